#include "capture/CaptureSession.h"

#include "delivery/RuleSet.h"
#include "document/SrtReader.h"
#include "document/Timecode.h"
#include "player/MediaPlayer.h"

#include <QScopeGuard>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

struct RawLine {
    qsizetype begin = 0;
    QStringView text;
};

RawLine LineAt(QStringView raw, qsizetype position)
{
    position = std::clamp<qsizetype>(position, 0, raw.size());
    const qsizetype begin = position == 0 ? 0 : raw.lastIndexOf(QChar::ParagraphSeparator, position - 1) + 1;
    qsizetype end = raw.indexOf(QChar::ParagraphSeparator, position);
    if (end < 0)
        end = raw.size();
    return {begin, raw.sliced(begin, end - begin)};
}

// Where a move of one edge lands: never below 0 nor past the video's end,
// and the end at least a frame after the start, as players drop a cue that
// ends where it starts. An edge already past a limit may move back towards
// it but never further. `held` when it stopped short of the asked time.
struct Retiming {
    qint64 startMs = 0;
    qint64 endMs = 0;
    bool held = false;
};

Retiming Retimed(qint64 startMs, qint64 endMs, CueEdge edge, qint64 askedMs, qint64 frameMs, qint64 videoEndMs)
{
    const bool start = edge == CueEdge::Start;
    const qint64 current = start ? startMs : endMs;
    const qint64 lowest = start ? 0 : startMs + frameMs;
    qint64 highest = videoEndMs > 0 ? videoEndMs : std::numeric_limits<qint64>::max();
    if (start)
        highest = std::min(highest, endMs - frameMs);
    const qint64 moved = askedMs >= current ? std::max(current, std::min(askedMs, highest))
                                            : std::min(current, std::max(askedMs, lowest));
    return {start ? moved : startMs, start ? endMs : moved, moved != askedMs};
}

} // namespace

// The one frame rate of nudges, rules, shot rules and the timing fix.
double CaptureSession::frameRate() const
{
    return UsableFrameRate(player_ ? player_->frameRate() : 0.0);
}

qint64 CaptureSession::framesMilliseconds(int frames) const
{
    return std::llround(frames * 1000.0 / frameRate());
}

void CaptureSession::nudge(CueEdge edge, int frames, int caretPosition)
{
    const qint64 step = framesMilliseconds(frames);
    if (state_.documentShown) {
        const auto cue = CueAt(document_.rawText(), caretPosition);
        if (!cue) {
            emit statusShown(tr("光标不在字幕块中：把光标放到要调整的字幕上。"));
            return;
        }
        const qint64 old = edge == CueEdge::Start ? cue->startMs : cue->endMs;
        retimeCue(cue->timeLine.begin, edge, old + step);
    } else if (state_.marksLocked && state_.startMs && state_.endMs) {
        moveMark(edge, (edge == CueEdge::Start ? *state_.startMs : *state_.endMs) + step);
    } else {
        emit statusShown(tr("微调时间：编辑状态下调整光标所在的字幕，采集时调整正在循环的这一句。"));
    }
}

void CaptureSession::moveCueEdge(qsizetype timeLineBegin, CueEdge edge, qint64 milliseconds)
{
    retimeCue(timeLineBegin, edge, milliseconds);
}

// The times after moving `edge` to `milliseconds` (shot changes followed);
// where the limits stop it short, the status line says so.
std::pair<qint64, qint64> CaptureSession::retimed(qint64 startMs, qint64 endMs, CueEdge edge, qint64 milliseconds)
{
    const qint64 asked = markLoop_.onShots(edge, milliseconds, startMs);
    const qint64 videoEndMs = player_ ? player_->durationMilliseconds() : 0;
    const Retiming retiming = Retimed(startMs, endMs, edge, asked, framesMilliseconds(1), videoEndMs);
    if (retiming.held) {
        const bool pastVideoEnd = videoEndMs > 0 && asked > videoEndMs;
        emit statusShown(asked < 0 ? tr("时间不能早于 0。")
                         : pastVideoEnd ? tr("时间停在视频的结尾。")
                                        : tr("结束时间停在开始之后一帧：字幕不能短于一帧。"));
    }
    return {retiming.startMs, retiming.endMs};
}

void CaptureSession::retimeCue(qsizetype timeLineBegin, CueEdge edge, qint64 milliseconds)
{
    const RawLine line = LineAt(document_.rawText(), timeLineBegin);
    const auto times = ReadTimeLine(line.text);
    if (line.begin != timeLineBegin || !times)
        throw std::runtime_error(tr("这条字幕刚被修改过，未调整它的时间：请再试一次。").toStdString());
    const auto [startMs, endMs] = retimed(times->startMs, times->endMs, edge, milliseconds);
    if (startMs == times->startMs && endMs == times->endMs)
        return;
    const TextSpan changed = edge == CueEdge::Start ? times->start : times->end;
    const QString text = TimecodeLike(line.text.sliced(changed.begin, changed.size()),
                                      edge == CueEdge::Start ? startMs : endMs);
    // One edit: one change, one save, one step of undo.
    document_.documentText().replace(line.begin + changed.begin, changed.size(), text);
    if (state_.documentShown)
        loopRetimedCue(startMs, endMs);
}

// The cue being edited loops between its new times at once.
void CaptureSession::loopRetimedCue(qint64 startMs, qint64 endMs)
{
    const auto shown = qScopeGuard([this] { emit viewChanged(); });
    state_.startMs = startMs;
    state_.endMs = endMs;
    state_.startText = TimecodeOfMilliseconds(startMs, TimeLineForm::Colon);
    state_.endText = TimecodeOfMilliseconds(endMs, TimeLineForm::Colon);
}

void CaptureSession::moveMark(CueEdge edge, qint64 milliseconds)
{
    if (!state_.marksLocked || state_.documentShown || !state_.startMs || !state_.endMs)
        return;
    const auto shown = qScopeGuard([this] { emit viewChanged(); });
    const auto [startMs, endMs] = retimed(*state_.startMs, *state_.endMs, edge, milliseconds);
    if (edge == CueEdge::Start) {
        state_.startMs = startMs;
        state_.startText = TimecodeOfMilliseconds(startMs, TimeLineForm::Colon);
        seekPlayer(startMs);
    } else {
        state_.endMs = endMs;
        state_.endText = TimecodeOfMilliseconds(endMs, TimeLineForm::Colon);
    }
}
