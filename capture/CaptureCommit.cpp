#include "capture/CaptureSession.h"

#include "document/SubtitleText.h"
#include "document/Timecode.h"
#include "player/MediaPlayer.h"
#include "style/Restyle.h"
#include "style/StyleSettingsStore.h"

#include <QScopeGuard>

bool CaptureSession::commit(const QString& typed)
{
    if (!state_.marksLocked || typed.isEmpty())
        return false;
    const auto shown = qScopeGuard([this] { emit viewChanged(); });
    ++state_.cueCounter;
    // The whole cue is saved once, before anything can fail on the player.
    changeThenSave([&] {
        document_.appendCue(state_.cueCounter, state_.startText, state_.endText,
                            [&] { return CueTextLine(style_, typed, ReadDefaultFlag()); }, timeLineForm());
    });
    emit lineCommitted();
    state_.startText = state_.wrapTimecode;
    state_.marksLocked = false;
    state_.endText = NoTimeText;
    state_.startPos = state_.wrapPos;
    seekPlayer(state_.wrapPos);
    state_.resumePos = player_->position().seconds;
    state_.savedStartText = state_.startText;
    state_.savedEndText = state_.endText;
    return true;
}

void CaptureSession::restyle(const SubtitleStyle& style)
{
    restyle(style, timeLineForm());
}

// The choice is stored first: a store that refuses leaves the document as it
// was. Only a changed choice rewrites: a file that mixes the forms stays so.
void CaptureSession::restyle(const SubtitleStyle& style, TimeLineForm form)
{
    const bool changed = form != timeLineForm();
    if (changed) {
        Preferences chosen = preferences_;
        chosen.srtStandard = form == TimeLineForm::Comma;
        setPreferences(chosen);
    }
    changeThenSave([&] {
        RestyleDocument(document_, style, ReadDefaultFlag);
        if (!changed)
            return;
        const QString text = document_.text();
        if (const QString rewritten = RewriteTimeLines(text, form); rewritten != text)
            document_.replaceText(rewritten);
    });
}

TimeLineForm CaptureSession::timeLineForm() const
{
    return preferences_.srtStandard ? TimeLineForm::Comma : TimeLineForm::Colon;
}
