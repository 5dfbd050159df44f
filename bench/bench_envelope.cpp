// How soon the envelope around a seek point is there, how long the whole of a
// two-hour film takes, what it holds in memory, and whether the GUI thread
// ever waits on it. The film (a tiny picture with a key frame every 5 s, as
// films have them every few seconds, and AC-3 stereo sound) is made once
// beside this program and kept for later runs.
#include "AudioBenchTools.h"
#include "audio/EnvelopeLoader.h"
#include "audio/SpeechClip.h"
#include "audio/SpeechDetector.h"
#include "audio/VoiceDetector.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace {

// QString::number turns this into "7200" for ffmpeg. A change here takes effect only after the
// kept film is deleted, since film() looks for the file by name and does not check its length.
constexpr double FilmSeconds = 2 * 3600;
// The points jump back and forth, so a seek does not simply continue from where the one before it
// was. Each lies more than 10 s inside the film, which keeps the ±10 s stretch around it within
// the sound: the last possible one is 7090 to 7110 s of 7200.
constexpr double SeekPoints[] = {3600, 6000, 1800, 7100, 4500, 600};

// Gives the path of the kept film, making it first if needed, or nothing when ffmpeg or the rename
// fails. The film gets its final name only once ffmpeg has succeeded, so an interrupted run leaves
// a partial file that the check for the final name does not take for a film; -y overwrites it next
// time.
std::optional<QString> film()
{
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("film-2h.mkv"));
    if (QFileInfo::exists(path))
        return path;
    std::printf("making a two-hour film once (a minute or so)...\n");
    std::fflush(stdout);
    QElapsedTimer timer;
    timer.start();
    const QString seconds = QString::number(FilmSeconds);
    // The name still ends in .mkv because ffmpeg picks the container from the extension.
    const QString partial = path + QStringLiteral(".part.mkv");
    // Noise that talks: 2.5 s loud, 1.5 s quiet, over and over.
    if (!runProgram(QStringLiteral("ffmpeg"),
                    {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=64x48:rate=1:duration=" + seconds, "-f",
                     "lavfi", "-i", "anoisesrc=c=pink:r=48000:a=0.1:d=" + seconds, "-af",
                     "volume='if(lt(mod(t,4),2.5),1,0.03)':eval=frame", "-ac", "2", "-c:v", "libx264", "-preset",
                     "ultrafast", "-g", "5", "-c:a", "ac3", "-b:a", "192k", partial})
        || !QFile::rename(partial, path))
        return std::nullopt;
    std::printf("made in %.1f s\n", timer.elapsed() / 1000.0);
    return path;
}

// Reads the VmRSS line of /proc/self/status: "VmRSS:  51200 kB" without its first six characters,
// trimmed and split at the space, gives 51200. The result is 0 when the file cannot be opened or
// has no such line.
long residentKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return 0;
}

// Milliseconds from the call until the stretch around `seconds` is known.
double untilKnownAround(EnvelopeLoader& loader, double seconds, double radius)
{
    QElapsedTimer timer;
    timer.start();
    // After 30 s without the stretch the result is -1, which is printed like a time and stands for
    // "not ready".
    if (!WaitFor([&] { return loader.isKnown(seconds - radius, seconds + radius); }, 30000))
        return -1;
    return timer.nsecsElapsed() / 1e6;
}

void reportOpening(const QString& path, double at)
{
    EnvelopeLoader loader;
    QElapsedTimer timer;
    timer.start();
    loader.open(path);
    loader.focusOn(at);
    const double strip = untilKnownAround(loader, at, 5);
    // The second wait starts its own clock when the first has ended, so the first is added to
    // count from the opening: 40 ms for ±5 s and 15 ms more for ±10 s print as 40 and 55.
    const double window = untilKnownAround(loader, at, 10) + strip;
    std::printf("open, playhead at %6.0f s: ±5 s ready after %6.1f ms, ±10 s after %6.1f ms\n", at, strip, window);
}

void reportDetection(const AudioEnvelope& envelope)
{
    QElapsedTimer timer;
    timer.start();
    const auto whole = SpeechDetector().detect(envelope);
    const double wholeMs = timer.nsecsElapsed() / 1e6;
    std::vector<double> keysMs;
    for (const double at : SeekPoints) {
        timer.start();
        // Ten seconds before the key and one after it make the 11 s of the printed line. The cut
        // itself is timed along with the detection.
        const auto regions = SpeechDetector().detect(envelope.slice(AudioEnvelope::binAt(at - 10), AudioEnvelope::binAt(at + 1)));
        keysMs.push_back(timer.nsecsElapsed() / 1e6);
        Q_UNUSED(regions);
    }
    std::printf("speech regions over the whole film: %.1f ms (%zu regions); over the 11 s before a key: max %.3f ms\n",
                wholeMs, whole.regions().size(), percentile(keysMs, 1.0));
    // Made before the clock starts, so that only its work on the envelope is timed, not its
    // construction.
    const VoiceDetector voice;
    timer.start();
    const auto voiced = voice.detect(envelope);
    const double voiceMs = timer.nsecsElapsed() / 1e6;
    std::vector<double> voiceKeysMs;
    for (const double at : SeekPoints) {
        timer.start();
        const AudioEnvelope around = envelope.slice(AudioEnvelope::binAt(at - 10), AudioEnvelope::binAt(at + 1));
        // The loudness regions are widened by the voice detector, then the voice is detected by
        // itself; both are in the one figure, as is the slice above.
        const auto widened = voice.widen(SpeechDetector().detect(around), around);
        const auto regions = voice.detect(around);
        voiceKeysMs.push_back(timer.nsecsElapsed() / 1e6);
        Q_UNUSED(widened);
        Q_UNUSED(regions);
    }
    std::printf("voice over the whole film: %.1f ms (%zu regions); loudness, widening and voice over the 11 s before a "
                "key: max %.3f ms\n",
                voiceMs, voiced.regions().size(), percentile(voiceKeysMs, 1.0));
}

// Seeks while the whole file fills in, with the GUI thread's own work watched
// the way the strip would do it: a copy of ±5 s every 10 ms.
void reportFilling(const QString& path)
{
    // Taken before the loader exists, so the growth printed at the end covers the loader, the
    // timing lists and the full snapshot this function holds by then.
    const long residentBefore = residentKilobytes();
    EnvelopeLoader loader;
    std::vector<double> copiesMs;
    std::vector<double> gapsMs;
    QElapsedTimer sinceTick;
    QTimer strip;
    strip.setInterval(10);
    double playhead = 0;
    QObject::connect(&strip, &QTimer::timeout, [&] {
        // The first tick, and the first after each seek, has no earlier tick to measure from and
        // records no gap.
        if (sinceTick.isValid())
            gapsMs.push_back(sinceTick.nsecsElapsed() / 1e6);
        sinceTick.start();
        QElapsedTimer copy;
        copy.start();
        const AudioEnvelope shown = loader.snapshot(playhead - 5, playhead + 5);
        copiesMs.push_back(copy.nsecsElapsed() / 1e6);
        Q_UNUSED(shown);
    });

    QElapsedTimer whole;
    whole.start();
    loader.open(path);
    strip.start();
    std::vector<double> seeks;
    for (const double at : SeekPoints) {
        // The condition is never true, so this is a plain pause of 400 ms in which the filling
        // goes on before the next seek.
        WaitFor([] { return false; }, 400);
        playhead = at;
        loader.focusOn(at);
        // Drops the gap that spans the seek, so the gaps printed are those between ticks on the
        // same side of a seek.
        sinceTick.invalidate();
        const double ready = untilKnownAround(loader, at, 10);
        seeks.push_back(ready);
        std::printf("seek to %6.0f s while filling (%3.0f%% done): ±10 s ready after %6.1f ms\n", at,
                    loader.progress() * 100, ready);
    }
    // The result is not looked at: if ten minutes are not enough, the known bins printed below
    // stay short of the total.
    WaitFor([&] { return loader.isFinished(); }, 600000);
    const double wholeSeconds = whole.elapsed() / 1000.0;
    // Stopped before the detection, which keeps this thread busy, so that the tick figures
    // describe the filling alone.
    strip.stop();
    const AudioEnvelope envelope = loader.snapshot();
    std::printf("seeks: median %.1f ms, max %.1f ms (goal < 200 ms)\n", percentile(seeks, 0.5), percentile(seeks, 1.0));
    std::printf("whole file (%.0f s of sound, with the seeks above): %.1f s, %d bins known of %d\n", FilmSeconds,
                wholeSeconds, envelope.knownCount(), envelope.binCount());
    // The envelope's size is worked out from its bin count, while the resident growth printed
    // beside it is measured.
    const double binBytes = 5.0 + sizeof(BinDetail);
    std::printf("envelope held: %.2f MB (%d bins x %.0f bytes, their quarters and bands); resident memory grew by %.1f MB\n",
                envelope.binCount() * binBytes / 1e6, envelope.binCount(), binBytes,
                (residentKilobytes() - residentBefore) / 1024.0);
    reportDetection(envelope);
    std::printf("GUI thread while filling, a ±5 s copy: median %.3f ms, p99 %.3f ms, max %.3f ms (%zu copies)\n",
                percentile(copiesMs, 0.5), percentile(copiesMs, 0.99), percentile(copiesMs, 1.0), copiesMs.size());
    std::printf("GUI thread while filling, 10 ms ticks came: median %.1f ms, p99 %.1f ms, max %.1f ms apart\n",
                percentile(gapsMs, 0.5), percentile(gapsMs, 0.99), percentile(gapsMs, 1.0));
}

// With no focus set and no ticking copies, this is the time of the filling by itself, to hold
// against the run with seeks. A film of 7200 s done in 6 s prints as 1200x.
void reportWholeAlone(const QString& path)
{
    EnvelopeLoader loader;
    QElapsedTimer timer;
    timer.start();
    loader.open(path);
    WaitFor([&] { return loader.isFinished(); }, 600000);
    std::printf("whole file, no seeks: %.1f s (%.0fx real time); before the quarters and bands: 5.4 s on the development"
                " machine\n",
                timer.elapsed() / 1000.0, FilmSeconds / (timer.elapsed() / 1000.0));
}

// What fitting a committed line to its words reads: its marks and half a
// second either side, late in the film, decoded afresh for each line.
void reportLineSound(const QString& path)
{
    // A failed read is timed and added too, so there are three entries for the three figures
    // printed at the end; a change to the list of times must change that line as well.
    std::vector<double> reads;
    for (const double at : {600.0, 3600.0, 7100.0}) {
        QElapsedTimer timer;
        timer.start();
        const auto clip = ReadSpeechClip(path, at - 0.5, at + 4.5);
        reads.push_back(timer.nsecsElapsed() / 1e6);
        if (!clip)
            std::printf("the sound at %.0f s could not be read\n", at);
    }
    std::printf("a 5 s line's sound for fitting to words, at 600, 3600 and 7100 s: %.1f, %.1f, %.1f ms\n", reads[0],
                reads[1], reads[2]);
}

} // namespace

int main(int argc, char** argv)
{
    // Needed before film(), which asks for the folder of the program, and before the timer that
    // ticks during the filling.
    QCoreApplication application(argc, argv);
    const auto path = film();
    if (!path) {
        std::fprintf(stderr, "could not make the film\n");
        return 1;
    }
    std::printf("film: %s (%.0f MB)\n", qPrintable(*path), QFileInfo(*path).size() / 1e6);
    // At 0 s the stretches asked for begin before the film does, at -5 and -10 s; at 7150 s they
    // end 40 s or more before its end.
    for (const double at : {0.0, 3600.0, 7150.0})
        reportOpening(*path, at);
    reportFilling(*path);
    reportWholeAlone(*path);
    reportLineSound(*path);
    return 0;
}
