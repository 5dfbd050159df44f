#pragma once

#include "audio/BinDetail.h"

#include <cstdint>
#include <optional>
#include <vector>

// Loudness of a stretch of audio in 10 ms bins: the RMS of the mono mix in
// dBFS, and which bins are known yet. Bins are numbered from the start of the
// media; an envelope may hold only a stretch of them (firstBin onwards).
// Bins read from a file also hold their detail (quarters and bands).
class AudioEnvelope {
public:
    static constexpr double BinSeconds = 0.01;
    static constexpr int BinsPerSecond = 100;
    // The level given to digital silence and to bins that are not known.
    static constexpr float SilenceDb = -100.0f;

    AudioEnvelope() = default;
    // binCount bins from firstBin on, none known yet.
    explicit AudioEnvelope(int binCount, int firstBin = 0);
    // Every bin known, from firstBin on.
    static AudioEnvelope fromLevels(std::vector<float> levelsDb, int firstBin = 0);

    static int binAt(double seconds);
    static double secondsAt(int bin);
    static float levelDb(double meanSquare);

    int firstBin() const { return firstBin_; }
    int endBin() const { return firstBin_ + binCount(); }
    int binCount() const { return static_cast<int>(levels_.size()); }
    int knownCount() const { return knownCount_; }

    bool isKnown(int bin) const;
    // SilenceDb outside the envelope or where the bin is not known.
    float level(int bin) const;
    void setLevel(int bin, float levelDb);
    void setLevel(int bin, float levelDb, const BinDetail& detail);
    // Nothing where the bin is not known or was given a level alone.
    std::optional<BinDetail> detail(int bin) const;
    // The level of one 2.5 ms quarter of a bin; the bin's own level without detail.
    float quarterLevel(int bin, int quarter) const;
    // Keeps firstBin; new bins are unknown.
    void resize(int binCount);

    // The first bin at or after `from` that is not known; endBin() when none.
    int firstUnknown(int from) const;
    bool allKnown(int from, int to) const;
    // The bins [from, to) clipped to this envelope, as their own envelope.
    AudioEnvelope slice(int from, int to) const;

private:
    int firstBin_ = 0;
    enum Knowledge : std::uint8_t { Unknown, LevelOnly, WithDetail };

    std::vector<float> levels_;
    std::vector<std::uint8_t> known_;
    // As long as levels_ once a detail is set; empty before.
    std::vector<BinDetail> details_;
    int knownCount_ = 0;
};
