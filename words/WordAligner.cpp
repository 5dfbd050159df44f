/*
 * Forces a known list of words onto sound with pocketsphinx. Loading checks the model's files and
 * builds one decoder, which the aligner owns and frees. Each alignment then sets a grammar that
 * allows just those words in that order, decodes the samples as one utterance and reads the word
 * segments back. The decoder keeps its grammar and utterance state between calls, so every
 * utterance that is started must also be ended.
 */
#include "words/WordAligner.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include <pocketsphinx.h>
#include <sphinxbase/err.h>

namespace {

// The same name is used to set and to select the search, so each new line replaces the one before.
constexpr const char* GrammarName = "line";

// pocketsphinx ends the program on some missing files instead of failing,
// so what it reads is looked for first.
bool ModelComplete(const QDir& folder)
{
    for (const char* file : {"en-us/mdef", "en-us/means", "en-us/variances", "en-us/transition_matrices",
                             "en-us/feat.params", "en-us/noisedict", "cmudict-en-us.dict"})
        if (!QFileInfo(folder.filePath(QString::fromLatin1(file))).isReadable())
            return false;
    return true;
}

// Only letters and apostrophes reach the grammar: a typed word is never
// read as grammar syntax, nor as one of the dictionary's numbered variants.
bool IsPlainWord(const QByteArray& word)
{
    // The test is on bytes: capitals, digits and any letter outside ASCII fail it.
    return !word.isEmpty() && std::all_of(word.begin(), word.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || c == '\'';
    });
}

QByteArray Grammar(const std::vector<QByteArray>& words)
{
    // The words "run" and "now" give the rule `public <line> = run now ;`.
    QByteArray grammar = "#JSGF V1.0;\ngrammar line;\npublic <line> =";
    for (const QByteArray& word : words)
        grammar += ' ' + word;
    return grammar + " ;\n";
}

} // namespace

std::unique_ptr<WordAligner> WordAligner::load(const QString& modelFolder)
{
    const QDir folder(modelFolder);
    if (!ModelComplete(folder))
        return nullptr;
    err_set_logfp(nullptr);
    const QByteArray model = QFile::encodeName(folder.filePath(QStringLiteral("en-us")));
    const QByteArray dictionary = QFile::encodeName(folder.filePath(QStringLiteral("cmudict-en-us.dict")));
    // The whole clip is at hand: its own cepstral mean, and no frame dropped
    // as silence, which would shift every time after it.
    cmd_ln_t* config = cmd_ln_init(nullptr, ps_args(), TRUE, "-hmm", model.constData(), "-dict",
                                   dictionary.constData(), "-remove_silence", "no", "-cmn", "current", nullptr);
    if (!config)
        return nullptr;
    ps_decoder_t* decoder = ps_init(config);
    // The decoder holds its own reference to the configuration, so this one is released whether or
    // not `ps_init` succeeded.
    cmd_ln_free_r(config);
    if (!decoder)
        return nullptr;
    return std::unique_ptr<WordAligner>(new WordAligner(decoder));
}

WordAligner::WordAligner(ps_decoder_s* decoder)
    : decoder_(decoder)
{
}

WordAligner::~WordAligner()
{
    ps_free(decoder_);
}

bool WordAligner::knows(const QByteArray& word) const
{
    if (!IsPlainWord(word))
        return false;
    char* pronunciation = ps_lookup_word(decoder_, word.constData());
    // The looked-up string belongs to the caller; only whether there was one matters.
    ckd_free(pronunciation);
    return pronunciation != nullptr;
}

bool WordAligner::setGrammar(const std::vector<QByteArray>& words)
{
    return ps_set_jsgf_string(decoder_, GrammarName, Grammar(words).constData()) == 0
           && ps_set_search(decoder_, GrammarName) == 0;
}

std::optional<std::vector<AlignedWord>> WordAligner::align(std::span<const std::int16_t> samples,
                                                           const std::vector<QByteArray>& words)
{
    // The grammar is set last, so refused input leaves the decoder untouched.
    if (words.empty() || samples.empty() || !std::all_of(words.begin(), words.end(), IsPlainWord) || !setGrammar(words))
        return std::nullopt;
    if (ps_start_utt(decoder_) < 0)
        return std::nullopt;
    const bool processed = ps_process_raw(decoder_, samples.data(), samples.size(), FALSE, TRUE) >= 0;
    // The utterance is ended before `processed` is looked at; otherwise a failed decode would
    // leave it open and the next start would fail.
    if (ps_end_utt(decoder_) < 0 || !processed)
        return std::nullopt;
    std::vector<AlignedWord> aligned;
    for (ps_seg_t* segment = ps_seg_iter(decoder_); segment; segment = ps_seg_next(segment)) {
        const QByteArray word = ps_seg_word(segment);
        // Silence and noise segments carry these marks, which no plain word can begin with.
        if (word.startsWith('<') || word.startsWith('[') || word.startsWith('+'))
            continue;
        int first = 0;
        int last = 0;
        ps_seg_frames(segment, &first, &last);
        int32 acoustic = 0, language = 0, backoff = 0;
        ps_seg_prob(segment, &acoustic, &language, &backoff);
        // The score is averaged per frame, both ends included: frames 10 to 14 divide by 5.
        aligned.push_back({word, first, last, double(acoustic) / std::max(1, last - first + 1)});
    }
    // With no result the loop adds nothing, so that case is refused here too, as `words` is not
    // empty.
    if (aligned.size() != words.size())
        return std::nullopt;
    return aligned;
}
