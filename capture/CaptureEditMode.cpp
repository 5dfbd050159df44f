#include "capture/CaptureSession.h"

#include "document/SubtitleText.h"
#include "document/Timecode.h"
#include "player/MediaPlayer.h"

#include <QScopeGuard>

void CaptureSession::enterEditMode()
{
    showDocumentForEditing();
    emit focusWanted(CaptureFocus::DocumentEnd);
}

void CaptureSession::showDocumentForEditing()
{
    const auto shown = qScopeGuard([this] { emit viewChanged(); });
    state_.documentShown = true;
    emit viewChanged();
    state_.marksLocked = true;
    player_->pause();
}

void CaptureSession::reviewCue(const QString& caretLine)
{
    if (!player_)
        return;
    const auto shown = qScopeGuard([this] { emit viewChanged(); });
    if (const auto cue = ParseCueLine(caretLine)) {
        // A half-typed time line is normal while editing: nothing to replay,
        // and nothing of it reaches the time fields.
        if (!IsWellFormedTimecode(cue->start))
            return;
        state_.startText = cue->start;
        state_.startPos = *ParseTimecode(cue->start);
        seekPlayer(*state_.startPos);
        if (!IsWellFormedTimecode(cue->end))
            return;
        state_.endText = cue->end;
        state_.endPos = *ParseTimecode(cue->end);
    }
    const double position = player_->position().seconds;
    if (state_.startPos.value_or(0.0) < position || state_.endPos.value_or(0.0) > position)
        player_->play();
    else
        player_->pause();
}

void CaptureSession::continueCapture()
{
    const auto shown = qScopeGuard([this] { emit viewChanged(); });
    seekPlayer(state_.resumePos);
    state_.startPos = state_.resumePos;
    player_->pause();
    state_.startText = state_.savedStartText.isEmpty() ? state_.positionText : state_.savedStartText;
    // A line goes on without an end: the last one's end went with its commit.
    state_.endText = NoTimeText;
    state_.marksLocked = false;
    emit focusWanted(CaptureFocus::LineEntry);
    state_.documentShown = false;
}
