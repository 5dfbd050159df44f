#pragma once

#include "player/MarkSoundOutput.h"
#include "player/MpvHandle.h"

#include <QString>
#include <functional>
#include <memory>

// The mark sounds on a libmpv instance of their own: its own audio stream,
// never mixed into the video's. The tones are made by FFmpeg's lavfi as each
// is asked for, so no sound file ships.
class MpvMarkSounds : public MarkSoundOutput {
public:
    // `unavailable` hears once, with the reason, that no sound can be played.
    // `extraOptions` are mpv options set before start-up (tests name a device).
    explicit MpvMarkSounds(std::function<void(const QString& reason)> unavailable,
                           const MpvHandle::Options& extraOptions = {});
    ~MpvMarkSounds() override;

    void play(MarkSound sound) override;

private:
    void heard(const mpv_event& event);
    void fail(const QString& reason);

    std::function<void(const QString&)> unavailable_;
    std::unique_ptr<MpvHandle> mpv_;
    bool failed_ = false;
};
