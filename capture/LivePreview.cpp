#include "capture/LivePreview.h"

#include "document/AssScript.h"
#include "player/MediaPlayer.h"

namespace {

// Cues handed over before and after the playhead, and how close to the
// window's end the playhead may come before the window moves on.
constexpr qint64 BehindMs = 30'000;
constexpr qint64 AheadMs = 120'000;
constexpr qint64 LeadMs = 30'000;

}  // namespace

LivePreview::LivePreview(std::function<const CueIndex&()> cues, std::function<MediaPlayer*()> player)
    : cues_(std::move(cues))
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

void LivePreview::cuesChanged()
{
    scriptStale_ = true;
    refreshLater();
}

void LivePreview::setTypedCue(const std::optional<Cue>& cue)
{
    if (typedCue_ == cue)
        return;
    typedCue_ = cue;
    refreshLater();
}

void LivePreview::playheadAt(qint64 milliseconds)
{
    if (milliseconds >= window_.fromMs && milliseconds <= window_.toMs - LeadMs)
        return;
    scriptStale_ = true;
    refreshLater();
}

// Queued rather than timed: it runs once the changes of this turn are all
// in, and nothing waits while nothing changes.
void LivePreview::refreshLater()
{
    if (!shown_ || std::exchange(refreshPosted_, true))
        return;
    QMetaObject::invokeMethod(this, [this] {
        // Run from the event loop: a player that refuses the script must not end the program.
        try {
            refresh();
        } catch (const std::exception& failure) {
            qWarning("The subtitle preview could not be shown: %s", failure.what());
        }
    }, Qt::QueuedConnection);
}

void LivePreview::refresh()
{
    refreshPosted_ = false;
    MediaPlayer* player = player_();
    if (!shown_ || !player)
        return;
    if (std::exchange(scriptStale_, false)) {
        const qint64 playhead = player->position().milliseconds();
        window_ = {playhead - BehindMs, playhead + AheadMs};
        script_ = AssScript(QString());
        const CueIndex& index = cues_();
        for (const qsizetype cue : index.cuesShowingWithin(window_.fromMs, window_.toMs))
            script_ += AssDialogue(index.cues[cue]);
    }
    player->showSubtitles(typedCue_ ? AssScriptWithCue(script_, *typedCue_) : script_);
}
