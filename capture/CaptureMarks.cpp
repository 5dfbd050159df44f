/*
 * Takes the start and end marks of a line from the player's position. Both marking methods need a
 * playable video and read the time through currentTimecode(), which may first move the player to a
 * pending resume position. An accepted end locks the marks, and check() then refuses further
 * marking and lets the line be committed.
 */
#include "capture/CaptureSession.h"

#include "document/SubtitleText.h"
#include "document/Timecode.h"
#include "player/MediaPlayer.h"

#include <QScopeGuard>

QString CaptureSession::currentTimecode()
{
    if (state_.resumePending) {
        player_->seek(state_.resumePos);
        player_->play();
        // Until the player reports that it is playing, the resume stays pending and the next call
        // seeks again.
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
    // Repeated readings of the same text send no signal.
    if (state_.positionText == text)
        return;
    state_.positionText = text;
    emit positionShown(text);
}

void CaptureSession::markStart()
{
    if (!playableVideoOpen())
        return;
    const auto shown = qScopeGuard([this] { emit viewChanged(); });
    player_->play();
    const QString start = state_.startText;
    // With no start yet, as after resetCapture(), the field gets a fixed first text instead of the
    // time read.
    if (TrimControl(start) == NoPositionText || start == NoTimeText) {
        // Above zero even at position 0, which arms the segment loop.
        state_.startPos = player_->position().seconds + 0.00101;
        state_.startText = FirstStartText;
    } else {
        // Before the position is read below, since this call may seek.
        state_.startText = currentTimecode();
        state_.startPos = player_->position().seconds;
    }
}

void CaptureSession::markEnd()
{
    if (!playableVideoOpen())
        return;
    const auto shown = qScopeGuard([this] { emit viewChanged(); });
    const QString end = currentTimecode();
    // A refused end leaves the marks unlocked and the old end in place, so the key can be pressed
    // again.
    if (EndsBeforeStart(state_.startText, end)) {
        emit statusShown(tr("结束时间 %1 早于开始时间 %2：请在开始时间之后按结束键。")
                             .arg(end, state_.startText));
        return;
    }
    state_.endPos = player_->position().seconds;
    state_.endText = end;
    // Only wraps past this end tell where the next line starts.
    state_.wrapTimecode.clear();
    state_.wrapPos = 0.0;
    lockMarks();
}

void CaptureSession::lockMarks()
{
    if (state_.marksLocked)
        return;
    // Sent before the lock is set, so a directly connected slot still sees the marks unlocked.
    emit focusWanted(CaptureFocus::LineEntry);
    state_.marksLocked = true;
}
