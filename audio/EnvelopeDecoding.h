#pragma once

#include "audio/AudioDecoder.h"
#include "audio/EnvelopeStore.h"
#include "audio/LevelBinner.h"
#include "media/DecodingReports.h"

#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <stop_token>

// One file's envelope, decoded on the calling thread: first the bins around
// the focus (whenever it moves), then the whole file from the start.
class EnvelopeDecoding {
public:
    static constexpr int FocusRadiusBins = 10 * AudioEnvelope::BinsPerSecond;

    EnvelopeDecoding(QString path, EnvelopeStore& store, const std::atomic<int>& focusBin, DecodingReports reports);

    void run(std::stop_token stop);

private:
    enum class FillEnd { Reached, Yielded, StreamEnded, Failed };
    using ShouldYield = std::function<bool()>;

    void decode();
    bool complete() const;
    // One stretch: the focus while it is not all known, else the file front
    // to back until the focus moves. False when reading failed.
    bool fillNext(AudioDecoder& decoder);
    FillEnd fill(AudioDecoder& decoder, int fromBin, int toBin, const ShouldYield& shouldYield);
    bool fillFocus(AudioDecoder& decoder, int focus);
    void publish(const BinRun& run);
    void notify(bool now);
    void fail(const AudioDecoder& decoder);
    void report(const QString& note);

    QString path_;
    EnvelopeStore& store_;
    const std::atomic<int>& focusBin_;
    DecodingReports reports_;
    std::stop_token stop_;
    LevelBinner binner_{1};
    bool positioned_ = true;
    bool streamEnded_ = false;
    // A focus that could not be reached (no seeking in this file).
    int unreachableFocus_ = -1;
    int dirtyFrom_ = 0;
    int dirtyTo_ = 0;
    std::chrono::steady_clock::time_point lastNotice_;
};
