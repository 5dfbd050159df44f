/*
 * Reads the player's position as a timecode, hands the mark keys to the mark loop and steers
 * playback. followPlayer() calls currentTimecode() on the player's reports and passes a
 * 12-character result to showPosition(), so reading the time also carries out a pending resume.
 */
#include "capture/CaptureSession.h"

#include "document/Timecode.h"
#include "player/MediaPlayer.h"

#include <algorithm>

QString CaptureSession::currentTimecode()
{
    if (state_.resumePending) {
        seekPlayer(state_.resumeMs);
        player_->play();
        // Until the player really plays, the flag stays set and the next call seeks and plays
        // again.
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
    // Sent once, after both fields are settled, so listeners never see one replaced and the other
    // not.
    if (fieldsChanged)
        emit viewChanged();
    return timecode;
}

void CaptureSession::showPosition(const QString& text)
{
    // Player reports can repeat the same time; only a new text is signalled.
    if (state_.positionText == text)
        return;
    state_.positionText = text;
    emit positionShown(text);
}

void CaptureSession::markStart(qint64 keyLagMs)
{
    markLoop_.markStart(keyLagMs);
}

void CaptureSession::startKeyReleased(qint64 keyLagMs)
{
    markLoop_.startKeyReleased(keyLagMs);
}

void CaptureSession::markEnd(qint64 keyLagMs)
{
    markLoop_.markEnd(keyLagMs);
}

void CaptureSession::redoMarks()
{
    markLoop_.redoMarks();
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
    // At 1200 ms the difference is -1800, so playback goes to 0. seekPlayer() also refocuses the
    // envelope and shot loaders.
    seekPlayer(std::max<qint64>(0, player_->position().milliseconds() - SkipBackMilliseconds));
}
