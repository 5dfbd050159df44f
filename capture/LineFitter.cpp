/*
 * Finds where a line's first and last typed words are heard in the video's sound. fit() queues a
 * request on a one-thread pool, heard() works there, and the result comes back through the event
 * loop to the fitter's own thread, the one place where generation_ and pending_ are touched.
 * open() raises the generation, so a result for an earlier video is dropped on arrival.
 */
#include "capture/LineFitter.h"

#include "audio/SpeechClip.h"
#include "words/SpokenWords.h"
#include "words/WordAligner.h"

#include <QFileInfo>
#include <QMetaObject>

#include <algorithm>

namespace {

// A line with more words the dictionary cannot say than this share is not
// worth forcing: what it says is mostly unknown.
constexpr double MostUnknownShare = 0.25;

} // namespace

LineFitter::LineFitter(QObject* parent)
    : QObject(parent)
{
    // With one thread, lines run in order and aligner_ needs no lock.
    pool_.setMaxThreadCount(1);
    pool_.setExpiryTimeout(-1);
}

LineFitter::~LineFitter()
{
    pool_.clear();
    pool_.waitForDone();
}

bool LineFitter::installed()
{
    return QFileInfo(WordAligner::InstalledModel + QStringLiteral("/cmudict-en-us.dict")).isReadable();
}

void LineFitter::open(const QString& videoPath, bool soon)
{
    pool_.clear();
    videoPath_ = videoPath;
    ++generation_;
    pending_ = 0;
    if (soon && installed())
        pool_.start([this] { aligner(); });
}

void LineFitter::fit(const FitRequest& request)
{
    ++pending_;
    // Path and generation are copied now, since open() may change both while the line waits.
    pool_.start([this, request, path = videoPath_, generation = generation_] {
        const std::optional<HeardEdges> spoken = heard(path, request);
        QMetaObject::invokeMethod(this, [this, request, spoken, generation] {
            // open() has already zeroed the count, so a stale report must not lower it.
            if (generation != generation_)
                return;
            --pending_;
            if (spoken)
                emit fitted(request, *spoken);
        }, Qt::QueuedConnection);
    });
}

WordAligner* LineFitter::aligner()
{
    if (!alignerTried_) {
        // Set before loading, so that a failed load is not repeated for each line.
        alignerTried_ = true;
        aligner_ = WordAligner::load();
    }
    return aligner_.get();
}

std::optional<HeardEdges> LineFitter::heard(const QString& videoPath, const FitRequest& request)
{
    WordAligner* words = aligner();
    if (!words)
        return std::nullopt;
    const std::vector<QByteArray> typed = SpokenWords(request.typed);
    std::vector<QByteArray> known;
    std::copy_if(typed.begin(), typed.end(), std::back_inserter(known),
                 [&](const QByteArray& word) { return words->knows(word); });
    // Of 8 words, 2 unknown pass (2 > 2 is false) and 3 do not. An empty line stops here too,
    // which keeps front() and back() below valid.
    if (known.empty() || double(typed.size() - known.size()) > MostUnknownShare * double(typed.size()))
        return std::nullopt;
    const auto clip = ReadSpeechClip(videoPath, request.startMs / 1000.0 - ReachSeconds,
                                     request.endMs / 1000.0 + ReachSeconds);
    if (!clip)
        return std::nullopt;
    const auto aligned = words->align(clip->samples, known);
    if (!aligned)
        return std::nullopt;
    const auto seconds = [&](int frame) { return clip->startSeconds + double(frame) / WordAligner::FramesPerSecond; };
    HeardEdges spoken;
    // Only known words were aligned, so the first of them is the typed first word only if that one
    // is known.
    if (words->knows(typed.front()))
        spoken.start = seconds(aligned->front().firstFrame);
    if (words->knows(typed.back()))
        spoken.end = seconds(aligned->back().lastFrame + 1);
    return spoken;
}
