#include "shots/ShotLoader.h"

#include "media/FrameRate.h"
#include "shots/ShotDetection.h"

#include <QMetaObject>

#include <limits>

ShotLoader::ShotLoader(QObject* parent, QString cacheFolder)
    : QObject(parent)
    , cache_(std::move(cacheFolder))
{
}

ShotLoader::~ShotLoader()
{
    stop();
}

void ShotLoader::stop()
{
    if (worker_.joinable()) {
        worker_.request_stop();
        worker_.join();
    }
}

template <typename Report>
void ShotLoader::post(unsigned generation, Report report)
{
    QMetaObject::invokeMethod(
        this,
        [this, generation, report = std::move(report)] {
            if (generation == generation_)
                report();
        },
        Qt::QueuedConnection);
}

void ShotLoader::open(const QString& path)
{
    stop();
    ++generation_;
    path_ = path;
    store_->reset(0.0, UnknownFrameRate);
    focus_ = -1.0;
    started_ = finished_ = fromCache_ = false;
    if (!note_.isEmpty()) {
        note_.clear();
        emit noteChanged(note_);
    }
}

void ShotLoader::start()
{
    if (started_ || path_.isEmpty())
        return;
    started_ = true;
    const unsigned generation = generation_;
    ShotEvents events;
    events.regionUpdated = [this, generation](double from, double to) {
        post(generation, [this, from, to] { emit regionUpdated(from, to); });
    };
    events.progressed = [this, generation](double fraction) {
        post(generation, [this, fraction] { emit progressChanged(fraction); });
    };
    events.noted = [this, generation](const QString& note) {
        post(generation, [this, note] {
            note_ = note;
            emit noteChanged(note_);
        });
    };
    events.finished = [this, generation](bool fromCache) {
        post(generation, [this, fromCache] {
            finished_ = true;
            fromCache_ = fromCache;
            emit progressChanged(1.0);
            emit regionUpdated(0.0, std::numeric_limits<double>::infinity());
            emit finished();
        });
    };
    worker_ = std::jthread([this, path = path_, events = std::move(events)](std::stop_token stopToken) {
        ShotDetection(path, cache_, *store_, focus_, events).run(stopToken);
    });
}

void ShotLoader::focusOn(double seconds)
{
    focus_ = std::max(seconds, 0.0);
}

std::vector<double> ShotLoader::cuts() const
{
    return store_->cuts();
}

std::vector<double> ShotLoader::cuts(double fromSeconds, double toSeconds) const
{
    return store_->cuts(fromSeconds, toSeconds);
}

double ShotLoader::framesPerSecond() const
{
    return store_->framesPerSecond();
}

bool ShotLoader::isKnown(double fromSeconds, double toSeconds) const
{
    return finished_ || store_->isExamined(fromSeconds, toSeconds);
}

double ShotLoader::progress() const
{
    return finished_ ? 1.0 : store_->examinedFraction();
}
