/*
 * Turns a decoded frame into a grid 64 cells wide whose height follows the shape the picture is
 * shown in. take() first sets rows_ and sizes cells_, then one of two routes fills them: spot
 * samples straight from the luma plane, or swscale for formats that cannot be sampled so. The cell
 * buffer and the scaler are kept from one frame to the next, so an instance serves one thread at a
 * time.
 */
#include "shots/LumaThumbnail.h"

#include <algorithm>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

namespace {

// Pixels averaged across and down each cell: enough to quiet grain.
constexpr int SamplesPerSide = 4;
// Component 0 of these formats is not luma, or cannot be addressed as whole bytes in memory.
constexpr int UnreadableFormat = AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_PAL | AV_PIX_FMT_FLAG_BITSTREAM
                                 | AV_PIX_FMT_FLAG_HWACCEL;

int rowsFor(const AVFrame& frame)
{
    // A numerator of 0 means the aspect is unknown; square pixels are assumed then.
    const AVRational aspect = frame.sample_aspect_ratio.num > 0 ? frame.sample_aspect_ratio : AVRational{1, 1};
    const double shown = static_cast<double>(frame.width) * aspect.num / aspect.den;
    // 1920x1080 with square pixels gives 64 * 1080 / 1920 = 36 rows. The clamp keeps extreme
    // shapes between 1 and 256 rows.
    return std::clamp(static_cast<int>(LumaThumbnail::Columns * frame.height / shown + 0.5), 1, LumaThumbnail::Columns * 4);
}

} // namespace

LumaThumbnail::~LumaThumbnail()
{
    sws_freeContext(scaler_);
}

std::optional<LumaPicture> LumaThumbnail::take(const AVFrame& frame)
{
    if (frame.width <= 0 || frame.height <= 0)
        return std::nullopt;
    rows_ = rowsFor(frame);
    cells_.resize(static_cast<std::size_t>(rows_) * Columns);
    const AVPixFmtDescriptor* format = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame.format));
    if (!format)
        return std::nullopt;
    const bool read = format->flags & UnreadableFormat || format->comp[0].depth > 16 ? scaleToGray(frame) : sampleLuma(frame);
    // The picture gets a copy of cells_, so the next frame can overwrite the buffer.
    return read ? std::optional<LumaPicture>(std::in_place, cells_, rows_) : std::nullopt;
}

bool LumaThumbnail::sampleLuma(const AVFrame& frame)
{
    const AVPixFmtDescriptor* format = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame.format));
    const AVComponentDescriptor& luma = format->comp[0];
    const bool wide = luma.depth > 8;
    const bool bigEndian = format->flags & AV_PIX_FMT_FLAG_BE;
    // Keeps the top 8 bits of the sample: 10 bits stored from bit 0 shift by 2 (1023 becomes 255),
    // 10 bits stored from bit 6 shift by 8.
    const int toEightBits = luma.shift + luma.depth - 8;
    const std::uint8_t* plane = frame.data[luma.plane];
    if (!plane)
        return false;
    const auto at = [&](int x, int y) -> int {
        const std::uint8_t* pixel = plane + static_cast<std::ptrdiff_t>(y) * frame.linesize[luma.plane]
                                    + static_cast<std::ptrdiff_t>(x) * luma.step + luma.offset;
        if (!wide)
            return *pixel;
        const int value = bigEndian ? (pixel[0] << 8 | pixel[1]) : (pixel[1] << 8 | pixel[0]);
        return (value >> toEightBits) & 0xFF;
    };
    for (int row = 0; row < rows_; ++row) {
        for (int column = 0; column < Columns; ++column) {
            int sum = 0;
            for (int sy = 0; sy < SamplesPerSide; ++sy) {
                const int y = static_cast<int>((row * SamplesPerSide + sy + 0.5) * frame.height / (rows_ * SamplesPerSide));
                for (int sx = 0; sx < SamplesPerSide; ++sx)
                    sum += at(static_cast<int>((column * SamplesPerSide + sx + 0.5) * frame.width
                                               / (Columns * SamplesPerSide)),
                              y);
            }
            cells_[static_cast<std::size_t>(row) * Columns + column]
                = static_cast<std::uint8_t>(sum / (SamplesPerSide * SamplesPerSide));
        }
    }
    return true;
}

bool LumaThumbnail::scaleToGray(const AVFrame& frame)
{
    // Hands back the same context while sizes and format stay the same and replaces it when they
    // change, so the result must go back into scaler_.
    scaler_ = sws_getCachedContext(scaler_, frame.width, frame.height, static_cast<AVPixelFormat>(frame.format),
                                   Columns, rows_, AV_PIX_FMT_GRAY8, SWS_AREA, nullptr, nullptr, nullptr);
    if (!scaler_)
        return false;
    std::uint8_t* destination[4] = {cells_.data(), nullptr, nullptr, nullptr};
    const int destinationStride[4] = {Columns, 0, 0, 0};
    return sws_scale(scaler_, frame.data, frame.linesize, 0, frame.height, destination, destinationStride) > 0;
}
