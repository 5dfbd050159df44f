#pragma once

#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <optional>

// How long ago a key went down, from the time its source stamped on it (the
// X server's clock, the desktop's): the source's clock is set against ours
// by the quickest delivery seen, so what is left is how late the key is
// being handled. Nothing is known before the first delivery; a lag past
// `MostLagMs` is taken for a clock that jumped, not for a key.
class KeyClock {
public:
    static constexpr qint64 MostLagMs = 2000;

    // Our clock, in milliseconds.
    static qint64 nowMs()
    {
        using namespace std::chrono;
        return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    }

    // Something stamped `stampMs` was delivered at `localMs`, our clock.
    void seen(qint64 stampMs, qint64 localMs)
    {
        const qint64 offset = localMs - stampMs;
        offset_ = offset_ ? std::min(*offset_, offset) : offset;
    }

    // How long before `localMs` the key stamped `stampMs` went down.
    qint64 lagMs(qint64 stampMs, qint64 localMs) const
    {
        if (!offset_)
            return 0;
        const qint64 lag = localMs - stampMs - *offset_;
        return lag > 0 && lag <= MostLagMs ? lag : 0;
    }

private:
    std::optional<qint64> offset_;
};
