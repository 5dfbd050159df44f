#include "capture/CaptureSession.h"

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
    const bool looping = state_.marksLocked && !state_.documentShown && state_.startPos < state_.endPos;
    if (!looping || typed.isEmpty()) {
        preview_.setTypedCue(std::nullopt);
        return;
    }
    preview_.setTypedCue(SrtCue{state_.startPos, state_.endPos, CueTextLine(style_, typed, ReadDefaultFlag())});
}
