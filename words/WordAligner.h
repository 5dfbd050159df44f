#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

struct ps_decoder_s;

// One word of an alignment, in the recogniser's 10 ms frames from the
// clip's start, with how well the sound fits its phones.
struct AlignedWord {
    QByteArray word;
    int firstFrame = 0;
    int lastFrame = 0;          // the word's own last frame
    double scorePerFrame = 0;   // acoustic log-likelihood per frame; nearer 0 fits better
};

// pocketsphinx's English acoustic model and pronouncing dictionary, forcing
// the typed words, in order, onto a clip of speech. Loaded once (about a
// tenth of a second); not thread-safe: one thread owns it.
class WordAligner {
public:
    static constexpr int SampleRate = 16000;
    static constexpr int FramesPerSecond = 100;
    static inline const QString InstalledModel = QStringLiteral("/usr/share/pocketsphinx/model/en-us");

    // Nothing when the model is not installed there (pocketsphinx-en-us) or will not load.
    static std::unique_ptr<WordAligner> load(const QString& modelFolder = InstalledModel);
    ~WordAligner();
    WordAligner(const WordAligner&) = delete;
    WordAligner& operator=(const WordAligner&) = delete;

    // Whether the dictionary can say `word`: lower-case letters and apostrophes only.
    bool knows(const QByteArray& word) const;
    // `words` (all known; nothing when one is not plain) over `samples` (16 kHz mono), silence or noise
    // allowed around and between them; nothing when they cannot be fitted at all.
    std::optional<std::vector<AlignedWord>> align(std::span<const std::int16_t> samples,
                                                  const std::vector<QByteArray>& words);

private:
    explicit WordAligner(ps_decoder_s* decoder);
    bool setGrammar(const std::vector<QByteArray>& words);

    ps_decoder_s* decoder_;
};
