#include "app/AudioStrip.h"

#include "player/MediaPlayer.h"

#include <cmath>

namespace {

// A key moves an edge as far as a drag across this many pixels, past the magnet's reach.
constexpr double KeyStepPixels = 12.0;

bool IsForward(SearchDirection direction)
{
    return direction == SearchDirection::Forward;
}

struct FoundEdge {
    CueEdge edge = CueEdge::Start;
    qsizetype timeLineBegin = -1;
    qint64 ms = 0;
};

// The start or end of any cue nearest after `from` (before it when not
// `forward`); of several at one time, the first in document order.
std::optional<FoundEdge> NearestEdge(const CueIndex& index, qint64 from, bool forward)
{
    std::optional<FoundEdge> nearest;
    for (const Cue& cue : index.cues) {
        for (const auto& [edge, ms] : {std::pair{CueEdge::Start, cue.startMs}, std::pair{CueEdge::End, cue.endMs}}) {
            const bool ahead = forward ? ms > from : ms < from;
            if (ahead && (!nearest || (forward ? ms < nearest->ms : ms > nearest->ms)))
                nearest = FoundEdge{edge, cue.timeLine.begin, ms};
        }
    }
    return nearest;
}

} // namespace

qint64 AudioStrip::playheadMilliseconds() const
{
    const MediaPlayer* player = session_.player();
    return player ? player->position().milliseconds() : 0;
}

// Absent once the mark is taken back or the cue's time line is gone.
std::optional<qint64> AudioStrip::edgeMilliseconds(const Grip& grip, const CueIndex& index) const
{
    const CaptureState& state = session_.state();
    if (grip.kind == Grip::Kind::Mark) {
        if (!state.marksLocked || state.documentShown)
            return std::nullopt;
        return grip.edge == CueEdge::Start ? state.startMs : state.endMs;
    }
    const auto cue = index.cueAt(grip.timeLineBegin);
    if (!cue || index.cues[size_t(*cue)].timeLine.begin != grip.timeLineBegin)
        return std::nullopt;
    const Cue& found = index.cues[size_t(*cue)];
    return grip.edge == CueEdge::Start ? found.startMs : found.endMs;
}

// A selection is of the subtitle file it was made in.
std::optional<qint64> AudioStrip::selectedEdgeMilliseconds(const CueIndex& index) const
{
    if (!selected_ || selectedIn_ != session_.state().subtitlePath)
        return std::nullopt;
    return edgeMilliseconds(*selected_, index);
}

// From the selected edge while the playhead stands on it, as a seek may land
// a little before its target; else from the playhead.
std::optional<QString> AudioStrip::goToCueEdge(SearchDirection direction)
{
    const std::shared_ptr<const CueIndex> index = session_.cuesNow();
    qint64 from = playheadMilliseconds();
    if (const auto selected = selectedEdgeMilliseconds(*index);
        selected && std::abs(*selected - from) < session_.framesMilliseconds(1))
        from = *selected;
    const bool forward = IsForward(direction);
    const std::optional<FoundEdge> found = NearestEdge(*index, from, forward);
    if (!found)
        return forward ? tr("播放头之后没有字幕的开始或结束。") : tr("播放头之前没有字幕的开始或结束。");
    selected_ = Grip{Grip::Kind::Cue, found->edge, found->timeLineBegin, SecondsOf(found->ms)};
    selectedIn_ = session_.state().subtitlePath;
    scroll_ = 0.0;
    session_.player()->seekMilliseconds(found->ms);
    update();
    return std::nullopt;
}

// Its start; asked again for the same cue or line, the other edge.
void AudioStrip::select(Grip grip)
{
    if (selected_ && selectedIn_ == session_.state().subtitlePath && selected_->kind == grip.kind
        && selected_->timeLineBegin == grip.timeLineBegin)
        grip.edge = selected_->edge == CueEdge::Start ? CueEdge::End : CueEdge::Start;
    selected_ = grip;
    selectedIn_ = session_.state().subtitlePath;
    update();
}

std::optional<QString> AudioStrip::selectCue()
{
    const CaptureState& state = session_.state();
    if (state.marksLocked && !state.documentShown && state.startMs && state.endMs) {
        select(Grip{Grip::Kind::Mark, CueEdge::Start, -1, SecondsOf(*state.startMs)});
        return std::nullopt;
    }
    const std::shared_ptr<const CueIndex> index = session_.cuesNow();
    const auto cue = index->cueShowingOrNext(playheadMilliseconds());
    if (!cue)
        return tr("播放头处及之后没有字幕。");
    const Cue& chosen = index->cues[size_t(*cue)];
    select(Grip{Grip::Kind::Cue, CueEdge::Start, chosen.timeLine.begin, SecondsOf(chosen.startMs)});
    if (state.documentShown)
        emit cueSelected(chosen.timeLine.begin);
    return std::nullopt;
}

// A step that the magnet would pull back to where the edge was goes its whole way instead.
std::optional<QString> AudioStrip::moveSelectedEdge(SearchDirection direction, bool exactly)
{
    const auto ms = selectedEdgeMilliseconds(*session_.cuesNow());
    if (!ms)
        return tr("请先在音频条上选中一条字幕或这一句的标记。");
    const double from = SecondsOf(*ms);
    const double sign = IsForward(direction) ? 1.0 : -1.0;
    double to = std::max(0.0, from + sign * KeyStepPixels * secondsPerPixel());
    if (!exactly) {
        speechAround(to);
        if (const double drawn = magnetised(to, false); (drawn - from) * sign > 0)
            to = drawn;
    }
    if (selected_->kind == Grip::Kind::Mark)
        emit markDragged(selected_->edge, NearestMilliseconds(to));
    else
        emit cueEdgeDragged(selected_->timeLineBegin, selected_->edge, NearestMilliseconds(to));
    update();
    return std::nullopt;
}
