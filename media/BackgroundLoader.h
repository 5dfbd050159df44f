#pragma once

#include "media/DecodingReports.h"

#include <QObject>
#include <QString>

#include <functional>
#include <stop_token>
#include <thread>

// One file at a time decoded on a thread of its own, its reports passed on to
// the GUI thread as signals; opening another file stops the thread and drops
// what it still had on the way. The GUI thread calls the methods and
// receives the signals.
class BackgroundLoader : public QObject {
    Q_OBJECT

public:
    bool isFinished() const { return finished_; }
    // Empty while all is well; otherwise why nothing could be read.
    QString note() const { return note_; }

signals:
    void progressChanged(double fraction);
    void regionUpdated(double fromSeconds, double toSeconds);
    void noteChanged(const QString& note);
    void finished();

protected:
    using Decoding = std::function<void(std::stop_token, const DecodingReports&)>;

    explicit BackgroundLoader(QObject* parent);

    // Stops the file before (if any) and forgets how it went.
    void restart();
    // Runs `decoding` on a thread of its own until it ends or restart().
    void launch(Decoding decoding);
    // Each loader calls it first thing in its destructor, while what the
    // thread uses is still there.
    void stop();
    // On the GUI thread once the decoding finished, after its last progress
    // and before finished().
    virtual void completing() {}

private:
    DecodingReports reportsFor(unsigned generation);
    // Runs `report` on the GUI thread unless another file was opened since.
    template <typename Report>
    void post(unsigned generation, Report report);

    unsigned generation_ = 0;
    bool finished_ = false;
    QString note_;
    std::jthread worker_;
};
