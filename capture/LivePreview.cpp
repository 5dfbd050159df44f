#include "capture/LivePreview.h"

#include "document/AssScript.h"
#include "player/MediaPlayer.h"

namespace {

// Seconds of cues handed over before and after the playhead, and how close
// to the window's end the playhead may come before the window moves on.
constexpr double Behind = 30;
constexpr double Ahead = 120;
constexpr double Lead = 30;

bool Overlaps(const SrtCue& cue, double from, double to)
{
    return cue.end >= from && cue.start <= to;
}

}  // namespace

LivePreview::LivePreview(std::function<const std::vector<SrtCue>&()> cues, std::function<MediaPlayer*()> player)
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

void LivePreview::setTypedCue(const std::optional<SrtCue>& cue)
{
    if (typedCue_ == cue)
        return;
    typedCue_ = cue;
    refreshLater();
}

void LivePreview::playheadAt(double seconds)
{
    if (seconds >= window_.from && seconds <= window_.to - Lead)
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
        const double playhead = player->position().seconds;
        window_ = {playhead - Behind, playhead + Ahead};
        script_ = AssScript(QString());
        for (const SrtCue& cue : cues_()) {
            if (Overlaps(cue, window_.from, window_.to))
                script_ += AssDialogue(cue);
        }
    }
    player->showSubtitles(typedCue_ ? AssScriptWithCue(script_, *typedCue_) : script_);
}
