#include "capture/CaptureSession.h"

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
                            [&] { return CueTextLine(style_, typed, ReadDefaultFlag()); });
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
    changeThenSave([&] { RestyleDocument(document_, style, ReadDefaultFlag); });
}
