#pragma once

#include <QtGlobal>

#include <optional>
#include <vector>

// The broadcast rules for timing against shot changes. `cutsMs` are sorted
// milliseconds (the first frame of each new shot); `fps` turns the rules'
// frame counts into milliseconds.
namespace ShotRules {

inline constexpr int NearFrames = 12;
inline constexpr int EndGapFrames = 2;

struct CueSpan {
    qint64 startMs = 0;
    qint64 endMs = 0;

    bool operator==(const CueSpan&) const = default;
};

// A start within 12 frames of a cut, either side, moves onto the nearest one.
qint64 snapStart(qint64 startMs, const std::vector<qint64>& cutsMs, double fps);
// An end within 12 frames before a cut, or less than 12 frames past a cut the
// cue began before, moves to 2 frames before that cut; never onto or before
// `startMs`.
qint64 snapEnd(qint64 endMs, qint64 startMs, const std::vector<qint64>& cutsMs, double fps);
// Both edges: the start first, then the end against the start it got.
CueSpan snapCue(CueSpan cue, const std::vector<qint64>& cutsMs, double fps);

// The candidate nearest `dragged` that lies within `tolerancePixels` on a
// strip drawn at `pixelsPerSecond`; candidates need not be sorted.
std::optional<double> magnet(double dragged, const std::vector<double>& candidates, double pixelsPerSecond,
                             double tolerancePixels);

} // namespace ShotRules
