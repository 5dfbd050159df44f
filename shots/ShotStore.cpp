/*
 * Holds the cuts found so far and the spans of time already examined, shared between threads under
 * one mutex that each public method takes for its whole body. Both lists stay sorted, which the
 * binary searches rely on. Until end_ is set, the video's true end counts as unknown and duration_
 * serves only to estimate progress.
 */
#include "shots/ShotStore.h"

#include <algorithm>

namespace {

// Neighbouring pictures' timestamps meet exactly, but rounding in some
// containers leaves a hair between stretches that really touch.
constexpr double Touching = 1e-4;
// Cuts this many frames apart or closer are one.
constexpr double OneCutFrames = 2.5;

} // namespace

void ShotStore::reset(double durationSeconds, double framesPerSecond)
{
    std::scoped_lock lock(mutex_);
    cuts_.clear();
    examined_.clear();
    duration_ = durationSeconds;
    framesPerSecond_ = framesPerSecond;
    end_.reset();
    fromCache_ = false;
}

void ShotStore::fill(std::vector<double> cuts, double framesPerSecond)
{
    std::scoped_lock lock(mutex_);
    cuts_ = std::move(cuts);
    framesPerSecond_ = framesPerSecond;
    // With the end at zero, each query is clipped to nothing: every range counts as examined,
    // firstGap() finds none and the fraction is 1.
    examined_ = {{0.0, 0.0}};
    end_ = 0.0;
    duration_ = 0.0;
    fromCache_ = true;
}

void ShotStore::examined(double fromSeconds, double toSeconds, bool cut)
{
    std::scoped_lock lock(mutex_);
    if (cut) {
        // Found again a frame or two away, as stretches read apart may:
        // it stays where it was found first.
        const double near = OneCutFrames / framesPerSecond_;
        // The cut belongs to toSeconds, the later picture. At 25 fps `near` is 0.1 s: with a cut
        // at 10.00, one reported at 10.08 is dropped and one at 10.12 is added. Inserting at `at`
        // keeps the order.
        const auto at = std::lower_bound(cuts_.begin(), cuts_.end(), toSeconds - near);
        if (at == cuts_.end() || *at > toSeconds + near)
            cuts_.insert(at, toSeconds);
    }
    // Spans stay sorted and apart: merge the new one with every one it touches.
    auto first = std::lower_bound(examined_.begin(), examined_.end(), fromSeconds - Touching,
                                  [](const Span& span, double time) { return span.to < time; });
    auto last = first;
    Span merged{fromSeconds, toSeconds};
    // With 0–4 and 6–9 stored, adding 4–6 swallows both and leaves a single span 0–9.
    while (last != examined_.end() && last->from <= toSeconds + Touching) {
        merged.from = std::min(merged.from, last->from);
        merged.to = std::max(merged.to, last->to);
        ++last;
    }
    // When nothing touched, the erased range is empty and this is a plain insertion in order.
    examined_.insert(examined_.erase(first, last), merged);
}

void ShotStore::endAt(double seconds)
{
    std::scoped_lock lock(mutex_);
    end_ = seconds;
}

std::vector<double> ShotStore::cuts() const
{
    std::scoped_lock lock(mutex_);
    return cuts_;
}

std::vector<double> ShotStore::cuts(double fromSeconds, double toSeconds) const
{
    std::scoped_lock lock(mutex_);
    // Both ends are inclusive; fromSeconds must not exceed toSeconds, or the two iterators would
    // come in the wrong order.
    return {std::lower_bound(cuts_.begin(), cuts_.end(), fromSeconds),
            std::upper_bound(cuts_.begin(), cuts_.end(), toSeconds)};
}

double ShotStore::framesPerSecond() const
{
    std::scoped_lock lock(mutex_);
    return framesPerSecond_;
}

bool ShotStore::isExamined(double fromSeconds, double toSeconds) const
{
    std::scoped_lock lock(mutex_);
    return coveredLocked(fromSeconds, toSeconds);
}

// Takes no lock itself: the caller must hold mutex_.
bool ShotStore::coveredLocked(double from, double to) const
{
    from = std::max(from, 0.0);
    if (end_)
        to = std::min(to, *end_);
    // Nothing is left after clipping. With the end at 10, asking for 12 to 15 is true, since no
    // picture lies there; with the end unknown, an empty range is not vouched for.
    if (to <= from)
        return end_.has_value() || to < from;
    // One span has to cover the whole range, because spans that touch have already been merged.
    const auto span = std::lower_bound(examined_.begin(), examined_.end(), from - Touching,
                                       [](const Span& each, double time) { return each.to < time; });
    return span != examined_.end() && span->from <= from + Touching && span->to >= to - Touching;
}

std::optional<double> ShotStore::firstGap(double seconds) const
{
    std::scoped_lock lock(mutex_);
    seconds = std::max(seconds, 0.0);
    for (const Span& span : examined_) {
        if (span.to < seconds - Touching)
            continue;
        if (span.from > seconds + Touching)
            break;
        // Walks from span to span: with 0–4 and 6–9 examined, 1 gives 4, 5 gives 5 and 7 gives 9.
        // A time outside every span comes back unchanged, which ShotDetection::scanNext uses to
        // tell whether a scan got anywhere.
        seconds = std::max(seconds, span.to);
    }
    if (end_ && seconds >= *end_ - Touching)
        return std::nullopt;
    return seconds;
}

std::optional<double> ShotStore::nextExamined(double seconds) const
{
    std::scoped_lock lock(mutex_);
    for (const Span& span : examined_)
        if (span.from > seconds + Touching)
            return span.from;
    // No span starts later, so the end bounds the gap; empty while the end is unknown.
    return end_;
}

double ShotStore::examinedFraction() const
{
    std::scoped_lock lock(mutex_);
    const double whole = end_ ? *end_ : duration_;
    if (whole <= 0.0)
        return end_ ? 1.0 : 0.0;
    double done = 0.0;
    // Spans do not overlap, so nothing is counted twice; what reaches past the end is cut off.
    for (const Span& span : examined_)
        done += std::max(0.0, std::min(span.to, whole) - span.from);
    return std::clamp(done / whole, 0.0, 1.0);
}

bool ShotStore::cameFromCache() const
{
    std::scoped_lock lock(mutex_);
    return fromCache_;
}
