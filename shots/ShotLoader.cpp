/*
 * Runs a ShotDetection in the background for the opened path and answers queries from the
 * ShotStore that the detection fills as it goes. open() only clears the state, and start()
 * launches the job once per opened path. focus_ is atomic and read by the running job, so
 * focusOn() redirects it without a restart.
 */
#include "shots/ShotLoader.h"

#include "media/FrameRate.h"
#include "shots/ShotDetection.h"

#include <algorithm>
#include <limits>

ShotLoader::ShotLoader(QObject* parent, QString cacheFolder)
    : BackgroundLoader(parent)
    , cache_(std::move(cacheFolder))
{
}

ShotLoader::~ShotLoader()
{
    // The job reaches cache_, store_ and focus_ through `this`, so it has to end before these
    // members are destroyed, which happens ahead of the base class destructor.
    stop();
}

void ShotLoader::open(const QString& path)
{
    restart();
    path_ = path;
    store_->reset(0.0, UnknownFrameRate);
    focus_ = -1.0;
    started_ = false;
}

void ShotLoader::start()
{
    if (started_ || path_.isEmpty())
        return;
    started_ = true;
    launch([this, path = path_](std::stop_token stop, const DecodingReports& reports) {
        ShotDetection(path, cache_, *store_, focus_, reports).run(stop);
    });
}

// isKnown() holds everywhere from now on.
void ShotLoader::completing()
{
    emit regionUpdated(0.0, std::numeric_limits<double>::infinity());
}

void ShotLoader::focusOn(double seconds)
{
    // Clamped so that a request never looks like the -1 open() leaves for no focus.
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
    return isFinished() || store_->isExamined(fromSeconds, toSeconds);
}

double ShotLoader::progress() const
{
    return isFinished() ? 1.0 : store_->examinedFraction();
}
