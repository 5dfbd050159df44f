#include "capture/LivePreview.h"

#include "document/AssScript.h"
#include "player/MediaPlayer.h"

LivePreview::LivePreview(std::function<QString()> documentText, std::function<MediaPlayer*()> player)
    : documentText_(std::move(documentText))
    , player_(std::move(player))
{
}

void LivePreview::setShown(bool shown)
{
    if (shown_ == shown)
        return;
    shown_ = shown;
    if (shown_) {
        refreshLater();
    } else if (MediaPlayer* player = player_()) {
        player->hideSubtitles();
    }
}

void LivePreview::documentChanged()
{
    scriptStale_ = true;
    refreshLater();
}

void LivePreview::setTypedCue(const std::optional<SrtCue>& cue)
{
    if (typedCue_ == cue)
        return;
    typedCue_ = cue;
    refreshLater();
}

// Queued rather than timed: it runs once the changes of this turn are all
// in, and nothing waits while nothing changes.
void LivePreview::refreshLater()
{
    if (!shown_ || std::exchange(refreshPosted_, true))
        return;
    QMetaObject::invokeMethod(this, &LivePreview::refresh, Qt::QueuedConnection);
}

void LivePreview::refresh()
{
    refreshPosted_ = false;
    MediaPlayer* player = player_();
    if (!shown_ || !player)
        return;
    if (std::exchange(scriptStale_, false))
        script_ = AssScript(documentText_());
    player->showSubtitles(typedCue_ ? AssScriptWithCue(script_, *typedCue_) : script_);
}
