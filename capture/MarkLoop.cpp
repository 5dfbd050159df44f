/*
 * Sets the start and end of the line being captured and replays the stretch between them. A key
 * press becomes a media time, which speech detection and the reaction offset may move, then shot
 * changes, before it is written to the shared CaptureState. missedSpeech_ carries the outcome of
 * the speech step to the code that fills the state and picks the signal, so it must be read before
 * tellMarked() clears it. An accepted end locks the marks, and redoMarks() unlocks them.
 */
#include "capture/MarkLoop.h"

#include "audio/EnvelopeLoader.h"
#include "audio/SpeechDetector.h"
#include "audio/VoiceDetector.h"
#include "capture/MarkOrder.h"
#include "document/SubtitleDocument.h"
#include "document/SubtitleText.h"
#include "document/Timecode.h"
#include "player/MediaPlayer.h"
#include "shots/ShotLoader.h"
#include "shots/ShotRules.h"
#include "style/Preferences.h"

#include <QCoreApplication>
#include <QScopeGuard>
#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// The detector's noise floor needs some sound before the onset to settle on.
constexpr double SpeechContextSeconds = 10.0;

QString MarkText(qint64 milliseconds)
{
    return TimecodeOfMilliseconds(milliseconds, TimeLineForm::Colon);
}

} // namespace

// The texts are translated under the session's name, where they were written first.
MarkLoop::MarkLoop(Surroundings surroundings)
    : around_(std::move(surroundings))
{
}

// The media time moves at the playback speed, and only while it plays.
std::pair<qint64, QString> MarkLoop::keyMoment(qint64 keyLagMs)
{
    MediaPlayer& player = *around_.player;
    const bool playing = player.playState() == PlayState::Playing;
    const QString nowText = around_.timecodeNow();
    if (!playing || keyLagMs <= 0)
        return {player.position().milliseconds(), nowText};
    // The last report may be as late as the key: the player is asked.
    const qint64 now = player.positionNow().milliseconds();
    // A lag of 80 ms at speed 1.5 is 120 ms of video, so a key handled at 10000 lies at 9880. The
    // clamp keeps a key near the beginning from going below zero.
    const qint64 then = std::max<qint64>(0, now - std::llround(keyLagMs * player.speed()));
    return {then, MarkText(then)};
}

void MarkLoop::markStart(qint64 keyLagMs)
{
    CaptureState& state = around_.state;
    MediaPlayer& player = *around_.player;
    const auto shown = qScopeGuard([this] { emit viewChanged(); });
    startKeyHeldFromMs_.reset();
    // The first-mark branch below skips the speech step, so an earlier miss has to be cleared
    // here.
    missedSpeech_ = false;
    if (around_.preferences.holdToSpot)
        startKeyHeldFromMs_ = player.position().milliseconds();
    // Playback started from the player's own controls is marked where it is.
    const bool fromTheVeryStart = player.position().milliseconds() == 0;
    // Read before play(): a key that sets a paused video going has no lag to take off, as the
    // picture was standing still.
    const bool wasPlaying = player.playState() == PlayState::Playing;
    player.play();
    const QString start = state.startText;
    if (fromTheVeryStart && (TrimControl(start) == NoPositionText || start == NoTimeText)) {
        // The first mark shows as 00:00:00:001, and lies there.
        state.startMs = TimecodeMilliseconds(FirstStartText);
        state.startText = FirstStartText;
        state.startHeard = false;
    } else {
        const auto [key, keyText] = keyMoment(wasPlaying ? keyLagMs : 0);
        const qint64 mark = placeMark(key, MarkKind::Start);
        // An unmoved mark keeps the text that came with the key; a moved one needs a text made
        // from its own time.
        state.startText = mark == key ? keyText : MarkText(mark);
        state.startMs = mark;
        state.startHeard = around_.preferences.snapToSpeech && !missedSpeech_;
    }
    tellMarked(MarkKind::Start);
}

void MarkLoop::startKeyReleased(qint64 keyLagMs)
{
    // Taking the value out lets one press mark at most one end. The hold is counted in video time:
    // at speed 2, holding for 150 ms already makes 300.
    const auto heldFrom = std::exchange(startKeyHeldFromMs_, std::nullopt);
    if (heldFrom && around_.player->position().milliseconds() - *heldFrom >= MinimumHoldMilliseconds)
        markEnd(keyLagMs);
}

void MarkLoop::markEnd(qint64 keyLagMs)
{
    CaptureState& state = around_.state;
    // An end key pressed during the hold takes over: the later release finds no value and marks
    // nothing.
    startKeyHeldFromMs_.reset();
    const auto shown = qScopeGuard([this] { emit viewChanged(); });
    const auto [key, keyText] = keyMoment(keyLagMs);
    const qint64 mark = placeMark(key, MarkKind::End);
    const QString end = mark == key ? keyText : MarkText(mark);
    // An end equal to the start is refused too. Returning here leaves the former end, its flags
    // and the lock as they were.
    if (!EndsAfterStart(state.startText, end)) {
        emit statusShown(QCoreApplication::translate("CaptureSession",
                             "结束时间 %1 不晚于开始时间 %2：请在开始时间之后按结束键。").arg(end, state.startText));
        return;
    }
    state.endMs = mark;
    state.endHeard = around_.preferences.snapToSpeech && !missedSpeech_;
    state.endBeforeKey = mark < key;
    state.endText = end;
    // Only wraps past this end tell where the next line starts.
    state.wrapTimecode.clear();
    state.wrapMs = 0;
    tellMarked(MarkKind::End);
    lockMarks();
}

void MarkLoop::redoMarks()
{
    CaptureState& state = around_.state;
    const auto shown = qScopeGuard([this] { emit viewChanged(); });
    // The start mark stays and playback goes back to it, so a new end can be marked right away.
    state.marksLocked = false;
    state.endMs.reset();
    state.endText = NoTimeText;
    state.wrapTimecode.clear();
    state.wrapMs = 0;
    if (state.startMs)
        around_.seek(*state.startMs);
    around_.player->play();
    emit statusShown(QCoreApplication::translate("CaptureSession",
                         "标记已解除，输入的文字保留：按 F9 重新标记开始，按 F10 重新标记结束。"));
}

void MarkLoop::wrapAtEnd()
{
    CaptureState& state = around_.state;
    // If the start did not lie before the end, the seek could land past the end and wrap again and
    // again.
    if (state.startMs && state.endMs && *state.startMs < *state.endMs
        && around_.player->position().milliseconds() > *state.endMs) {
        // Both are read before the seek, which moves the position they record.
        state.wrapTimecode = around_.timecodeNow();
        state.wrapMs = around_.player->position().milliseconds();
        around_.seek(*state.startMs);
    }
}

qint64 MarkLoop::placeMark(qint64 keyMs, MarkKind kind)
{
    // Speech goes first, so that the shot rules judge the time the mark would really get.
    const qint64 mark = placeMarkBySpeech(keyMs, kind);
    if (!around_.preferences.snapToShots)
        return mark;
    const CueEdge edge = kind == MarkKind::Start ? CueEdge::Start : CueEdge::End;
    const qint64 shotMark = onShots(edge, mark, around_.state.startMs.value_or(0));
    if (shotMark != mark)
        emit statusShown(kind == MarkKind::Start
                             ? QCoreApplication::translate("CaptureSession", "起点已移到镜头切换处：%1").arg(MarkText(shotMark))
                             : QCoreApplication::translate("CaptureSession", "终点已移到镜头切换前 2 帧：%1").arg(MarkText(shotMark)));
    return shotMark;
}

qint64 MarkLoop::onShots(CueEdge edge, qint64 milliseconds, qint64 cueStartMs) const
{
    // For direct callers; placeMark() asks the same before it calls.
    if (!around_.preferences.snapToShots)
        return milliseconds;
    const double fps = around_.frameRate();
    // Twice the distance the rules count as near, in seconds: 12 frames at 24 fps would give 2 ×
    // 12 / 24 = 1.
    const double reach = 2.0 * ShotRules::NearFrames / fps;
    std::vector<qint64> cutsMs;
    // Starting from the earlier of the two times makes the search for an end cover the whole cue,
    // not just the surroundings of the end.
    for (const double cut : around_.shots.cuts(SecondsOf(std::min(milliseconds, cueStartMs)) - reach,
                                               SecondsOf(milliseconds) + reach))
        cutsMs.push_back(NearestMilliseconds(cut));
    return edge == CueEdge::Start ? ShotRules::snapStart(milliseconds, cutsMs, fps)
                                  : ShotRules::snapEnd(milliseconds, cueStartMs, cutsMs, fps);
}

std::pair<SpeechRegions, SpeechRegions> MarkLoop::speechWithin(double fromSeconds, double toSeconds) const
{
    // The regions found are not cut back to fromSeconds, so callers may get speech that lies in
    // the context before it.
    const AudioEnvelope around = around_.envelope.snapshot(fromSeconds - SpeechContextSeconds, toSeconds);
    const VoiceDetector voiceDetector;
    return {voiceDetector.widen(SpeechDetector().detect(around), around), voiceDetector.detect(around)};
}

qint64 MarkLoop::placeMarkBySpeech(qint64 keyMs, MarkKind kind)
{
    const Preferences& preferences = around_.preferences;
    const MarkSettings settings{preferences.snapToSpeech, preferences.snapWindowMs, preferences.reactionOffsetMs};
    missedSpeech_ = false;
    // Nothing could move the mark, so the sound is not read at all.
    if (!settings.snapToSpeech && settings.reactionOffsetMs == 0)
        return keyMs;
    // A start stays after the cue before it, an end after its start.
    const qint64 lowerBound = kind == MarkKind::Start
        ? TimecodeMilliseconds(around_.document.lastCueTimes().end).value_or(0)
        : around_.state.startMs.value_or(0);
    const double key = SecondsOf(keyMs);
    SpeechRegions speech;
    SpeechRegions voice;
    // A key at 42 s asks for 42 to 43 and, with the context, reads sound from 32 on. With only an
    // offset set, both lists stay empty.
    if (settings.snapToSpeech)
        std::tie(speech, voice) = speechWithin(key, key + 1.0);
    const Mark mark = markTime(key, kind, settings, speech, SecondsOf(lowerBound), voice);
    const qint64 placed = NearestMilliseconds(mark.seconds);
    // Only a snap that was asked for can be missed; an offset alone leaves this false and shows no
    // message.
    missedSpeech_ = settings.snapToSpeech && !mark.snapped;
    // A mark that did not snap says so, in place of an earlier mark's note.
    if (mark.snapped)
        emit statusShown(kind == MarkKind::Start
                             ? QCoreApplication::translate("CaptureSession", "起点已对齐到语音开始：%1").arg(MarkText(placed))
                             : QCoreApplication::translate("CaptureSession", "终点已对齐到语音结束：%1").arg(MarkText(placed)));
    else if (settings.snapToSpeech)
        emit statusShown(kind == MarkKind::Start
                             ? QCoreApplication::translate("CaptureSession",
                                   "起点未对齐：附近没有可靠的语音开始，取按键时刻（减去反应时间补偿）。")
                             : QCoreApplication::translate("CaptureSession",
                                   "终点未对齐：附近没有可靠的语音结束，取按键时刻（减去反应时间补偿）。"));
    return placed;
}

void MarkLoop::tellMarked(MarkKind kind)
{
    // A miss takes the place of the start or end event, and clearing it keeps it from being told
    // again.
    if (std::exchange(missedSpeech_, false))
        emit marked(MarkEvent::NotSnapped);
    else
        emit marked(kind == MarkKind::Start ? MarkEvent::StartMarked : MarkEvent::EndMarked);
}

void MarkLoop::lockMarks()
{
    // An end marked again while locked still moves, but its text is not asked for a second time.
    if (around_.state.marksLocked)
        return;
    // Directly connected receivers still find the marks unlocked; the flag is set once they
    // return.
    emit lineMarked();
    around_.state.marksLocked = true;
}
