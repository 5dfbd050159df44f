#include "shots/CutJudge.h"

#include <algorithm>
#include <utility>

namespace {

// Less than this mean change per cell (of 255) is never a cut: a dissolve
// or a fade changes each picture far less, a cut between two dark scenes
// more.
constexpr double LeastDifference = 8.0;
// How much more than the most of the recent pairs a cut's pair differs,
// cell by cell or in its levels of brightness.
constexpr double DifferenceRise = 8.0;
// A picture this close to the one before a cut, against the cut's own
// difference, shows the cut was a flash.
constexpr double ReturnShare = 0.5;
// Cuts this many frames apart or closer are one.
constexpr double OneCutFrames = 2.5;
// Pictures closer than this many frame times follow each other.
constexpr double AdjacentFrames = 1.5;

} // namespace

CutJudge::CutJudge(double framesPerSecond)
    : frameSeconds_(1.0 / framesPerSecond)
{
}

CutJudge::Verdict CutJudge::add(double seconds, LumaPicture picture)
{
    Verdict verdict = Verdict::Unsure;
    if (last_.empty() || !last_.sameShape(picture)) {
        finish();
        recent_.clear();
    } else {
        const bool flashEnded = weighWaiting(seconds, picture);
        const Pair pair{picture.differenceAfterMotion(last_), picture.levelDifference(last_),
                        seconds - lastSeconds_ < AdjacentFrames * frameSeconds_};
        verdict = judge(seconds, pair, flashEnded);
        recent_.push_back(pair);
        if (recent_.size() > RecentPairs)
            recent_.pop_front();
    }
    last_ = std::move(picture);
    lastSeconds_ = seconds;
    return verdict;
}

CutJudge::Verdict CutJudge::judge(double seconds, const Pair& pair, bool flashEnded)
{
    if (!pair.adjacent || recent_.size() < RecentPairs)
        return Verdict::Unsure;
    if (pair.difference < LeastDifference || flashEnded)
        return Verdict::NoCut;
    const double strength = strengthOf(pair);
    if (strength >= 1.0) {
        propose({seconds, strength, pair.difference, last_});
        return Verdict::MayCut;
    }
    // Pairs across skipped pictures differ more than pairs of neighbours.
    const bool allAdjacent = std::all_of(recent_.begin(), recent_.end(), [](const Pair& each) { return each.adjacent; });
    return allAdjacent ? Verdict::NoCut : Verdict::Unsure;
}

void CutJudge::finish()
{
    for (const Candidate& candidate : waiting_)
        cuts_.push_back(candidate.seconds);
    waiting_.clear();
}

std::vector<double> CutJudge::takeCuts()
{
    return std::exchange(cuts_, {});
}

bool CutJudge::weighWaiting(double seconds, const LumaPicture& picture)
{
    const bool flashEnded = std::erase_if(waiting_, [&](const Candidate& candidate) {
        return picture.differenceAfterMotion(candidate.before) < candidate.difference * ReturnShare;
    }) > 0;
    while (!waiting_.empty() && seconds - waiting_.front().seconds >= (FlashFrames - 0.5) * frameSeconds_) {
        cuts_.push_back(waiting_.front().seconds);
        waiting_.pop_front();
    }
    return flashEnded;
}

double CutJudge::strengthOf(const Pair& pair) const
{
    double mostDifference = 0.0;
    double mostLevelDifference = 0.0;
    for (const Pair& each : recent_) {
        mostDifference = std::max(mostDifference, each.difference);
        mostLevelDifference = std::max(mostLevelDifference, each.levelDifference);
    }
    return std::max(pair.difference - mostDifference, pair.levelDifference - mostLevelDifference) / DifferenceRise;
}

void CutJudge::propose(Candidate candidate)
{
    if (!waiting_.empty()) {
        Candidate& previous = waiting_.back();
        if (candidate.seconds - previous.seconds < OneCutFrames * frameSeconds_) {
            if (previous.strength < candidate.strength)
                previous = std::move(candidate);
            return;
        }
    }
    waiting_.push_back(std::move(candidate));
}
