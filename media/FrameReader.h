#pragma once

#include "media/MediaStreamReader.h"

#include <optional>
#include <utility>

// A stream reader that hands out its own kind of frame, the one a seek read
// to see where it landed first.
template <typename Frame>
class FrameReader : public MediaStreamReader {
public:
    // The next frame, or nothing at the end of the stream (or when reading
    // failed, which problem() then says).
    std::optional<Frame> next()
    {
        if (landed_)
            return std::exchange(landed_, std::nullopt);
        return decodeNext();
    }

protected:
    using MediaStreamReader::MediaStreamReader;

    virtual std::optional<Frame> decodeNext() = 0;
    virtual double secondsOf(const Frame& frame) const = 0;

private:
    std::optional<double> land() final
    {
        landed_ = decodeNext();
        return landed_ ? std::optional<double>(secondsOf(*landed_)) : std::nullopt;
    }
    void forgetLanded() final { landed_.reset(); }

    std::optional<Frame> landed_;
};
