#pragma once

#include "audio/AudioEnvelope.h"
#include "audio/EnvelopeStore.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <memory>
#include <thread>

// Builds a media file's envelope on its own thread: the stretch around the
// focus (the playhead) first, then the whole file behind it. The GUI thread
// calls the methods and receives the signals; reads copy out under a short
// lock and never wait for decoding.
class EnvelopeLoader : public QObject {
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
    bool isFinished() const { return finished_; }
    // Empty while all is well; otherwise why there is no envelope
    // ("无音轨", "无法解码音频：…").
    QString note() const { return note_; }

signals:
    void progressChanged(double fraction);
    void regionUpdated(double fromSeconds, double toSeconds);
    void noteChanged(const QString& note);
    void finished();

private:
    void stop();
    // Runs `report` on the GUI thread unless another file was opened since.
    template <typename Report>
    void post(unsigned generation, Report report);

    std::unique_ptr<EnvelopeStore> store_ = std::make_unique<EnvelopeStore>();
    std::atomic<int> focusBin_{-1};
    unsigned generation_ = 0;
    bool finished_ = false;
    QString note_;
    // Last, so that the thread is gone before anything it uses.
    std::jthread worker_;
};
