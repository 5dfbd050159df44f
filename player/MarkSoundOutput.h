#pragma once

// The sounds a mark may make.
enum class MarkSound { Start, End, NotSnapped };

// Plays a mark's sound apart from the video's. Playing never waits for the
// sound and never fails aloud: an output that cannot sound says so its own way.
class MarkSoundOutput {
public:
    virtual ~MarkSoundOutput() = default;
    virtual void play(MarkSound sound) = 0;
};
