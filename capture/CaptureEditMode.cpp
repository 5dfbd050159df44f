#include "capture/CaptureSession.h"

#include "document/SrtReader.h"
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

// Only a line where a time line stands replays its cue: a look-alike in a
// cue's text leaves the loop as it is.
void CaptureSession::reviewCue(qsizetype caretPosition)
{
    if (!player_)
        return;
    const auto shown = qScopeGuard([this] { emit viewChanged(); });
    const QString& raw = document_.rawText();
    if (const auto place = TimeLinePlaceAt(raw, caretPosition)) {
        const QStringView line = QStringView(raw).sliced(place->begin, place->size());
        if (const auto times = ReadTimeLine(line)) {
            state_.startText = line.sliced(times->start.begin, times->start.size()).toString();
            state_.endText = line.sliced(times->end.begin, times->end.size()).toString();
            state_.startMs = times->startMs;
            state_.endMs = times->endMs;
            seekPlayer(times->startMs);
        } else if (line.contains(u"-->")) {
            reviewHalfTypedTimeLine(line);
            return;
        }
    }
    const qint64 position = player_->position().milliseconds();
    if (state_.startMs.value_or(0) < position || state_.endMs.value_or(0) > position)
        player_->play();
    else
        player_->pause();
}

// A time line being typed: its start plays once it is whole, and nothing of
// its end reaches the fields.
void CaptureSession::reviewHalfTypedTimeLine(QStringView line)
{
    const QString start = TrimControl(line.first(line.indexOf(u"-->")).toString());
    const auto startMs = TimecodeMilliseconds(start);
    if (!startMs)
        return;
    state_.startText = start;
    state_.startMs = startMs;
    seekPlayer(*startMs);
}

void CaptureSession::continueCapture()
{
    const auto shown = qScopeGuard([this] { emit viewChanged(); });
    seekPlayer(state_.resumeMs);
    state_.startMs = state_.resumeMs;
    player_->pause();
    state_.startText = state_.savedStartText.isEmpty() ? state_.positionText : state_.savedStartText;
    // A line goes on without an end: the last one's end went with its commit.
    state_.endText = NoTimeText;
    state_.marksLocked = false;
    emit focusWanted(CaptureFocus::LineEntry);
    state_.documentShown = false;
}
