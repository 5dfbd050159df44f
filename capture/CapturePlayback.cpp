#include "capture/CaptureSession.h"

#include "audio/SpeechDetector.h"
#include "capture/MarkOrder.h"
#include "document/SubtitleText.h"
#include "document/Timecode.h"
#include "player/MediaPlayer.h"
#include "player/PositionText.h"
#include "shots/ShotRules.h"

#include <QScopeGuard>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The detector's noise floor needs some sound before the onset to settle on.
constexpr double SpeechContextSeconds = 10.0;

// Whole seconds and milliseconds both from the one chosen time.
QString MarkText(double seconds)
{
    return FormatTimecode(PositionText(seconds), seconds);
}

} // namespace

QString CaptureSession::currentTimecode()
{
    if (state_.resumePending) {
        seekPlayer(state_.resumePos);
        player_->play();
        if (player_->playState() == PlayState::Playing)
            state_.resumePending = false;
    }
    // Seconds and milliseconds from one reading, so that a reading across a
    // second boundary cannot put a time almost a second off.
    const PositionReading reading = player_->position();
    state_.lastPositionString = reading.text;
    const QString timecode = FormatTimecode(reading.text, reading.seconds);
    bool fieldsChanged = false;
    for (QString* field : {&state_.startText, &state_.endText}) {
        if (*field == NoPositionText) {
            *field = NoTimeText;
            fieldsChanged = true;
        }
    }
    if (fieldsChanged)
        emit viewChanged();
    return timecode;
}

void CaptureSession::showPosition(const QString& text)
{
    if (state_.positionText == text)
        return;
    state_.positionText = text;
    emit positionShown(text);
}

// The media time moves at the playback speed, and only while it plays.
std::pair<double, QString> CaptureSession::keyMoment(qint64 keyLagMs)
{
    const bool playing = player_->playState() == PlayState::Playing;
    const QString nowText = currentTimecode();
    if (!playing || keyLagMs <= 0)
        return {player_->position().seconds, nowText};
    // The last report may be as late as the key: the player is asked.
    const double now = player_->positionNow().seconds;
    // Whole milliseconds, as the time text has them.
    const double then = std::max(0.0, std::round((now - keyLagMs / 1000.0 * player_->speed()) * 1000.0) / 1000.0);
    return {then, MarkText(then)};
}

void CaptureSession::markStart(qint64 keyLagMs)
{
    const auto shown = qScopeGuard([this] { emit viewChanged(); });
    startKeyHeldFrom_.reset();
    if (preferences_.holdToSpot)
        startKeyHeldFrom_ = player_->position().seconds;
    // Playback started from the player's own controls is marked where it is.
    const bool fromTheVeryStart = player_->position().seconds < 0.001;
    const bool wasPlaying = player_->playState() == PlayState::Playing;
    player_->play();
    const QString start = state_.startText;
    if (fromTheVeryStart && (TrimControl(start) == NoPositionText || start == NoTimeText)) {
        // The first mark shows as 00:00:00:001, and lies just past it.
        state_.startPos = player_->position().seconds + 0.00101;
        state_.startText = FirstStartText;
    } else {
        const auto [key, keyText] = keyMoment(wasPlaying ? keyLagMs : 0);
        const Mark mark = placeMark(key, MarkKind::Start);
        state_.startText = mark.seconds == key ? keyText : MarkText(mark.seconds);
        state_.startPos = mark.seconds;
    }
}

void CaptureSession::startKeyReleased(qint64 keyLagMs)
{
    const auto heldFrom = std::exchange(startKeyHeldFrom_, std::nullopt);
    if (heldFrom && player_->position().seconds - *heldFrom >= MinimumHoldSeconds)
        markEnd(keyLagMs);
}

void CaptureSession::markEnd(qint64 keyLagMs)
{
    startKeyHeldFrom_.reset();
    const auto shown = qScopeGuard([this] { emit viewChanged(); });
    const auto [key, keyText] = keyMoment(keyLagMs);
    const Mark mark = placeMark(key, MarkKind::End);
    const QString end = mark.seconds == key ? keyText : MarkText(mark.seconds);
    if (!EndsAfterStart(state_.startText, end)) {
        emit statusShown(tr("结束时间 %1 不晚于开始时间 %2：请在开始时间之后按结束键。")
                             .arg(end, state_.startText));
        return;
    }
    state_.endPos = mark.seconds;
    state_.endText = end;
    // Only wraps past this end tell where the next line starts.
    state_.wrapTimecode.clear();
    state_.wrapPos = 0.0;
    lockMarks();
}

void CaptureSession::redoMarks()
{
    const auto shown = qScopeGuard([this] { emit viewChanged(); });
    state_.marksLocked = false;
    state_.endPos.reset();
    state_.endText = NoTimeText;
    state_.wrapTimecode.clear();
    state_.wrapPos = 0.0;
    if (state_.startPos)
        seekPlayer(*state_.startPos);
    player_->play();
    emit statusShown(tr("标记已解除，输入的文字保留：按 F9 重新标记开始，按 F10 重新标记结束。"));
}

void CaptureSession::togglePlayback()
{
    if (player_->playState() == PlayState::Playing)
        player_->pause();
    else
        player_->play();
}

void CaptureSession::skipBack()
{
    seekPlayer(std::max(0.0, player_->position().seconds - SkipBackSeconds));
}

Mark CaptureSession::placeMark(double keySeconds, MarkKind kind)
{
    Mark mark = placeMarkBySpeech(keySeconds, kind);
    if (!preferences_.snapToShots)
        return mark;
    const CueEdge edge = kind == MarkKind::Start ? CueEdge::Start : CueEdge::End;
    const double onShots = followShots(mark.seconds, edge, state_.startPos.value_or(0.0));
    if (onShots != mark.seconds) {
        mark = {onShots, true};
        emit statusShown(kind == MarkKind::Start ? tr("起点已移到镜头切换处：%1").arg(MarkText(onShots))
                                                 : tr("终点已移到镜头切换前 2 帧：%1").arg(MarkText(onShots)));
    }
    return mark;
}

double CaptureSession::followShots(double seconds, CueEdge edge, double cueStart) const
{
    if (!preferences_.snapToShots)
        return seconds;
    const double fps = frameRate();
    const double reach = 2.0 * ShotRules::NearFrames / fps;
    const std::vector<double> cuts = shots_.cuts(std::min(seconds, cueStart) - reach, seconds + reach);
    return edge == CueEdge::Start ? ShotRules::snapStart(seconds, cuts, fps)
                                  : ShotRules::snapEnd(seconds, cueStart, cuts, fps);
}

Mark CaptureSession::placeMarkBySpeech(double keySeconds, MarkKind kind)
{
    const MarkSettings settings{preferences_.snapToSpeech, preferences_.snapWindowMs, preferences_.reactionOffsetMs};
    if (!settings.snapToSpeech && settings.reactionOffsetMs == 0)
        return {keySeconds, false};
    // A start stays after the cue before it, an end after its start.
    const double lowerBound = kind == MarkKind::Start
        ? ParseTimecode(document_.lastCueTimes().end).value_or(0.0)
        : state_.startPos.value_or(0.0);
    SpeechRegions speech;
    if (settings.snapToSpeech)
        speech = SpeechDetector().detect(envelope_.snapshot(keySeconds - SpeechContextSeconds, keySeconds + 1.0));
    const Mark mark = markTime(keySeconds, kind, settings, speech, lowerBound);
    // A mark that did not snap says so, in place of an earlier mark's note.
    if (mark.snapped)
        emit statusShown(kind == MarkKind::Start ? tr("起点已对齐到语音开始：%1").arg(MarkText(mark.seconds))
                                                 : tr("终点已对齐到语音结束：%1").arg(MarkText(mark.seconds)));
    else if (settings.snapToSpeech)
        emit statusShown(kind == MarkKind::Start
                             ? tr("起点未对齐：附近没有可靠的语音开始，取按键时刻（减去反应时间补偿）。")
                             : tr("终点未对齐：附近没有可靠的语音结束，取按键时刻（减去反应时间补偿）。"));
    return mark;
}

void CaptureSession::lockMarks()
{
    if (state_.marksLocked)
        return;
    emit focusWanted(CaptureFocus::LineEntry);
    state_.marksLocked = true;
}
