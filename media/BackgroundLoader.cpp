/*
 * Runs a decoding on a worker thread and brings its reports to the GUI thread as queued calls.
 * Each report carries the generation it was made for, and restart() raises the number, so late
 * reports of an earlier file are dropped. restart() comes before launch().
 */
#include "media/BackgroundLoader.h"

#include <QMetaObject>

#include <utility>

BackgroundLoader::BackgroundLoader(QObject* parent)
    : QObject(parent)
{
}

void BackgroundLoader::stop()
{
    // Joining a thread that was never started would throw. The join waits until the decoding
    // returns, so a decoding has to heed its stop token.
    if (worker_.joinable()) {
        worker_.request_stop();
        worker_.join();
    }
}

void BackgroundLoader::restart()
{
    stop();
    ++generation_;
    finished_ = false;
    if (!note_.isEmpty()) {
        note_.clear();
        emit noteChanged(note_);
    }
}

void BackgroundLoader::launch(Decoding decoding)
{
    worker_ = std::jthread([decoding = std::move(decoding), reports = reportsFor(generation_)](std::stop_token stop) {
        decoding(stop, reports);
    });
}

template <typename Report>
void BackgroundLoader::post(unsigned generation, Report report)
{
    QMetaObject::invokeMethod(
        this,
        [this, generation, report = std::move(report)] {
            // Compared on delivery, on the GUI thread, so generation_ needs no lock.
            if (generation == generation_)
                report();
        },
        Qt::QueuedConnection);
}

DecodingReports BackgroundLoader::reportsFor(unsigned generation)
{
    DecodingReports reports;
    reports.regionUpdated = [this, generation](double from, double to) {
        post(generation, [this, from, to] { emit regionUpdated(from, to); });
    };
    reports.progressed = [this, generation](double fraction) {
        post(generation, [this, fraction] { emit progressChanged(fraction); });
    };
    reports.noted = [this, generation](const QString& note) {
        post(generation, [this, note] {
            note_ = note;
            emit noteChanged(note_);
        });
    };
    reports.finished = [this, generation] {
        post(generation, [this] {
            // Set before the signals, so that their receivers already see isFinished() as true.
            finished_ = true;
            emit progressChanged(1.0);
            completing();
            emit finished();
        });
    };
    return reports;
}
