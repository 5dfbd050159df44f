#pragma once

#include "audio/BinDetail.h"

#include <array>
#include <memory>
#include <vector>

struct AVTXContext;

// The levels of the voice's bands (150 Hz to 7.5 kHz, where a fricative lies) over the latest 12-16 ms
// of sound. Rates above 16 kHz are thinned to about 16 kHz first (by
// averaging), which keeps a two-hour film's bands to well under a second.
class BandLevels {
public:
    explicit BandLevels(int sampleRate);
    ~BandLevels();
    BandLevels(BandLevels&&) noexcept;
    BandLevels& operator=(BandLevels&&) noexcept;

    void add(float sample);
    // Forgets the sound so far, as after a seek.
    void clear();
    std::array<float, BinDetail::Bands> levelsDb();

private:
    struct TransformFreer {
        void operator()(AVTXContext* transform) const;
    };
    // The transform's SIMD code wants its buffers aligned as av_malloc aligns them.
    struct BufferFreer {
        void operator()(float* buffer) const;
    };
    using Buffer = std::unique_ptr<float[], BufferFreer>;

    int thinning_ = 1;
    int size_ = 256;
    std::vector<float> window_;
    std::vector<float> recent_;
    std::size_t next_ = 0;
    float pendingSum_ = 0.0f;
    int pendingCount_ = 0;
    std::array<int, BinDetail::Bands + 1> bandEdges_{};
    std::unique_ptr<AVTXContext, TransformFreer> transform_;
    void (*run_)(AVTXContext*, void*, void*, std::ptrdiff_t) = nullptr;
    Buffer input_;
    Buffer output_;
};
