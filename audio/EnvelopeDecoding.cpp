/*
 * Decodes one audio file into an EnvelopeStore, in stretches chosen anew as the focus moves.
 * decode() repeats fillNext(), which picks the focus stretch or the first unknown bin, and fill()
 * passes frames from the decoder through the binner to the store. The store is the record of what
 * remains to be done, so a stretch broken off halfway is simply picked up later. Once a stop
 * request is seen, neither finished() nor a note is reported.
 */
#include "audio/EnvelopeDecoding.h"

#include <QCoreApplication>

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <new>

namespace {

// AAC and its kind need a frame of run-up after a seek: start this much early
// and throw the first frame away.
constexpr double SeekRunUpSeconds = 0.5;
// Often enough for a progress bar, rare enough to cost the GUI nothing.
constexpr auto NoticeInterval = std::chrono::milliseconds(100);

} // namespace

EnvelopeDecoding::EnvelopeDecoding(QString path, EnvelopeStore& store, const std::atomic<int>& focusBin,
                                   DecodingReports reports)
    : path_(std::move(path))
    , store_(store)
    , focusBin_(focusBin)
    , reports_(std::move(reports))
{
}

void EnvelopeDecoding::run(std::stop_token stop)
{
    stop_ = stop;
    // Nothing may leave the thread: it would end the program.
    try {
        decode();
    } catch (const std::bad_alloc&) {
        report(QCoreApplication::translate("AudioDecoder", "无法解码音频：内存不足"));
    } catch (const std::exception& failure) {
        report(QCoreApplication::translate("AudioDecoder", "无法解码音频：%1").arg(QString::fromUtf8(failure.what())));
    }
}

void EnvelopeDecoding::decode()
{
    AudioDecoder decoder(path_, [stop = stop_] { return stop.stop_requested(); });
    if (!decoder.problem().isEmpty()) {
        fail(decoder);
        return;
    }
    // Sized from the stated duration, rounded up: 12.345 s gives 1235 bins. The store grows if
    // more arrives, and fill() sets the true length when the stream ends.
    store_.reset(static_cast<int>(std::ceil(decoder.durationSeconds() * AudioEnvelope::BinsPerSecond)));
    // The sample rate is known only now. The fresh binner stands at bin 0 like the newly opened
    // decoder, so a first fill from there needs no seek.
    binner_ = LevelBinner(decoder.sampleRate());
    while (!stop_.stop_requested() && !complete()) {
        if (!fillNext(decoder)) {
            fail(decoder);
            return;
        }
    }
    if (stop_.stop_requested())
        return;
    notify(true);
    reports_.finished();
}

bool EnvelopeDecoding::complete() const
{
    // Known bins alone prove nothing before the stream has ended: with a stated duration of 0
    // there are no bins, and the loop would stop before reading a frame.
    return streamEnded_ && store_.firstUnknown(0) >= store_.binCount();
}

bool EnvelopeDecoding::fillNext(AudioDecoder& decoder)
{
    // Read once, so that the checks below and the test for a moved focus compare against the same
    // value.
    const int focus = focusBin_.load();
    if (focus >= 0 && focus != unreachableFocus_
        && !store_.allKnown(focus - FocusRadiusBins, focus + FocusRadiusBins + 1)) {
        if (!fillFocus(decoder, focus)) {
            if (!decoder.problem().isEmpty())
                return false;
            // Without this the loop would try the same focus forever. It also covers a focus past
            // the end of the file, which the store never reports as known.
            unreachableFocus_ = focus;
        }
        return true;
    }
    const auto focusMoved = [&] { return focusBin_.load() != focus; };
    // Starts at the first gap but does not skip known bins further on; those are decoded again and
    // overwritten, which leaves the known count as it is.
    return fill(decoder, store_.firstUnknown(0), INT_MAX, focusMoved) != FillEnd::Failed;
}

bool EnvelopeDecoding::fillFocus(AudioDecoder& decoder, int focus)
{
    const int from = store_.firstUnknown(std::max(focus - FocusRadiusBins, 0));
    const int to = focus + FocusRadiusBins + 1;
    const FillEnd end = fill(decoder, from, to, [&] { return focusBin_.load() != focus; });
    notify(true);
    // Yielding counts as success, because the focus has moved or a stop was requested, and the
    // caller's loop deals with either.
    return end == FillEnd::Yielded || store_.allKnown(focus - FocusRadiusBins, to);
}

EnvelopeDecoding::FillEnd EnvelopeDecoding::fill(AudioDecoder& decoder, int fromBin, int toBin,
                                                 const ShouldYield& shouldYield)
{
    bool discardFirstFrame = false;
    // Seeks only when the binner is not already at the wanted bin, so consecutive stretches read
    // straight on.
    if (!positioned_ || binner_.nextBin() != fromBin) {
        // Bin 1234 starts at 12.34 s, so the seek aims at 11.84 s. The binner restarts at the
        // wanted bin itself and skips the samples before it.
        const double target = std::max(AudioEnvelope::secondsAt(fromBin) - SeekRunUpSeconds, 0.0);
        if (!decoder.seek(target))
            return FillEnd::Failed;
        // At the very start there is no run-up, and dropping a frame would lose real sound.
        discardFirstFrame = target > 0.0;
        binner_.restartAt(fromBin);
        positioned_ = true;
    }
    while (binner_.nextBin() < toBin) {
        if (stop_.stop_requested() || shouldYield())
            return FillEnd::Yielded;
        const auto decoded = decoder.next();
        if (!decoded) {
            if (!decoder.problem().isEmpty())
                return FillEnd::Failed;
            // The partly filled last bin has to be closed and stored before the binner's position
            // is taken as the file's length.
            publish(binner_.flush());
            store_.endAt(binner_.nextBin());
            streamEnded_ = true;
            positioned_ = false;
            return FillEnd::StreamEnded;
        }
        if (std::exchange(discardFirstFrame, false))
            continue;
        publish(binner_.add(*decoded));
    }
    return FillEnd::Reached;
}

void EnvelopeDecoding::publish(const BinRun& run)
{
    if (run.levels.empty())
        return;
    store_.publish(run);
    const int end = run.firstBin + static_cast<int>(run.levels.size());
    // Equal bounds mean that nothing is waiting to be reported.
    if (dirtyFrom_ == dirtyTo_) {
        dirtyFrom_ = run.firstBin;
        dirtyTo_ = end;
    } else {
        // One range covers all pending runs, gaps included: bins 0 to 50 and 900 to 950 are
        // reported as 0 to 950. A reported region is therefore not necessarily known throughout.
        dirtyFrom_ = std::min(dirtyFrom_, run.firstBin);
        dirtyTo_ = std::max(dirtyTo_, end);
    }
    notify(false);
}

void EnvelopeDecoding::notify(bool now)
{
    const auto time = std::chrono::steady_clock::now();
    // The pending range is kept, so a later notice still includes it.
    if (!now && time - lastNotice_ < NoticeInterval)
        return;
    lastNotice_ = time;
    if (dirtyFrom_ != dirtyTo_)
        reports_.regionUpdated(AudioEnvelope::secondsAt(dirtyFrom_), AudioEnvelope::secondsAt(dirtyTo_));
    dirtyFrom_ = dirtyTo_ = 0;
    reports_.progressed(store_.knownFraction());
}

void EnvelopeDecoding::fail(const AudioDecoder& decoder)
{
    report(decoder.problem().isEmpty() ? QCoreApplication::translate("AudioDecoder", "无法解码音频：无法跳转")
                                       : decoder.problem());
}

void EnvelopeDecoding::report(const QString& note)
{
    if (stop_.stop_requested())
        return;
    // Sends the bins still pending ahead of the note.
    notify(true);
    reports_.noted(note);
}
