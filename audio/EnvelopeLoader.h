#pragma once

#include "audio/AudioEnvelope.h"
#include "audio/EnvelopeStore.h"
#include "media/BackgroundLoader.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>

// Builds a media file's envelope on its own thread: the stretch around the
// focus (the playhead) first, then the whole file behind it. Reads copy out
// under a short lock and never wait for decoding. Its note says why there is
// no envelope ("无音轨", "无法解码音频：…").
class EnvelopeLoader : public BackgroundLoader {
    Q_OBJECT

public:
    explicit EnvelopeLoader(QObject* parent = nullptr);
    ~EnvelopeLoader() override;

    // Stops the file before (if any) and starts on this one.
    void open(const QString& path);
    // Decode around `seconds` (about ±10 s) before anything else.
    void focusOn(double seconds);

    AudioEnvelope snapshot() const;
    AudioEnvelope snapshot(double fromSeconds, double toSeconds) const;
    // True when every bin of [from, to], clipped to the file, is known.
    bool isKnown(double fromSeconds, double toSeconds) const;
    double progress() const;

private:
    std::unique_ptr<EnvelopeStore> store_ = std::make_unique<EnvelopeStore>();
    std::atomic<int> focusBin_{-1};
};
