/*
 * Plays short generated tones for marks through an mpv instance of its own. play() queues a tone
 * and returns; a failure shows up as an exception or later as an end-of-file event, and both go to
 * fail(), which reports only the first.
 */
#include "player/MpvMarkSounds.h"

#include <QCoreApplication>
#include <exception>
#include <utility>

namespace {

// Short enough to end before the next key; faded so that none clicks.
const char* ToneOf(MarkSound sound)
{
    switch (sound) {
    case MarkSound::Start:
        // The fade ends with the tone: 0.01 + 0.03 = 0.04 seconds.
        return "av://lavfi:sine=frequency=1760:duration=0.04,afade=t=out:start_time=0.01:duration=0.03";
    case MarkSound::End:
        return "av://lavfi:sine=frequency=1175:duration=0.04,afade=t=out:start_time=0.01:duration=0.03";
    case MarkSound::NotSnapped:
        return "av://lavfi:sine=frequency=330:duration=0.16,"
               "afade=t=in:duration=0.01,afade=t=out:start_time=0.08:duration=0.08";
    }
    return "";
}

MpvHandle::Options SoundOptions(const MpvHandle::Options& extraOptions)
{
    MpvHandle::Options options = {
        {"video", "no"},
        {"idle", "yes"},
        {"audio-client-name", "Cuemint marks"},
        {"input-default-bindings", "no"},
        {"load-scripts", "no"},
        {"ytdl", "no"},
        {"volume", "60"},
    };
    return options + extraOptions;
}

} // namespace

MpvMarkSounds::MpvMarkSounds(std::function<void(const QString& reason)> unavailable,
                             const MpvHandle::Options& extraOptions)
    : unavailable_(std::move(unavailable))
{
    try {
        // If this throws, mpv_ stays null and play() does nothing. The callback then runs inside
        // the constructor, so whatever it uses must already exist.
        mpv_ = std::make_unique<MpvHandle>(SoundOptions(extraOptions), [this](const mpv_event& event) { heard(event); });
    } catch (const std::exception& failure) {
        fail(QString::fromUtf8(failure.what()));
    }
}

MpvMarkSounds::~MpvMarkSounds() = default;

void MpvMarkSounds::play(MarkSound sound)
{
    if (!mpv_)
        return;
    try {
        // "replace" cuts off a tone still sounding.
        mpv_->commandAsync({"loadfile", ToneOf(sound), "replace"}, 0);
    } catch (const std::exception& failure) {
        fail(QString::fromUtf8(failure.what()));
    }
}

// The device is tried again with each sound: one plugged in later is used.
void MpvMarkSounds::heard(const mpv_event& event)
{
    if (event.event_id != MPV_EVENT_END_FILE)
        return;
    const auto* end = static_cast<const mpv_event_end_file*>(event.data);
    // A tone that ran out or was replaced ends for another reason and is no failure.
    if (end->reason == MPV_END_FILE_REASON_ERROR)
        fail(QString::fromUtf8(mpv_error_string(end->error)));
}

void MpvMarkSounds::fail(const QString& reason)
{
    if (std::exchange(failed_, true))
        return;
    unavailable_(reason);
}
