#include "capture/CaptureSession.h"

#include "document/SubtitleText.h"
#include "document/Timecode.h"
#include "style/StyleSettingsStore.h"

// The video follows the choice even when the store refuses to keep it.
void CaptureSession::setPreviewShown(bool shown)
{
    preview_.setShown(shown);
    Preferences changed = preferences_;
    changed.previewShown = shown;
    setPreferences(changed);
}

void CaptureSession::setTypedLine(const QString& typed)
{
    const bool looping = state_.marksLocked && !state_.documentShown && state_.startMs && state_.endMs
        && *state_.startMs < *state_.endMs;
    if (!looping || typed.isEmpty()) {
        preview_.setTypedCue(std::nullopt);
        return;
    }
    // The times the cue will be written with: the first cue's start is not its mark.
    const qint64 start = TimecodeMilliseconds(state_.startText).value_or(*state_.startMs);
    const qint64 end = TimecodeMilliseconds(state_.endText).value_or(*state_.endMs);
    // A cue's lines are joined as players take them.
    preview_.setTypedCue(Cue::timed(start, end, CueTextLine(style_, TypedCueLines(typed).join(u"\r\n"), storedDefaultFlag_)));
}
