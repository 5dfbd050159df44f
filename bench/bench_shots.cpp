// How fast shot changes are found in 1080p video, how soon the ±10 s around
// a seek are known, whether a playing loop beside the scan runs late, how
// many of the clip's known cuts are found at their frame, and the least a
// decode of its reference pictures costs. The clip (two minutes of 1080p
// H.264 with B-frames, a cut every 6 s) is made once beside this program and
// kept for later runs; the two-hour figures are extrapolated from it.
#include "AudioBenchTools.h"
#include "media/FfmpegHandles.h"
#include "shots/ShotLoader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <atomic>
#include <ctime>
#include <thread>

#include <sys/resource.h>

namespace {

constexpr double ClipSeconds = 120;
constexpr double CutEverySeconds = 6;
constexpr double FramesPerSecond = 24;
constexpr double FilmSeconds = 2 * 3600;
constexpr double SeekPoints[] = {61, 97, 13, 110, 40};
// About as long as the scan on an idle machine, so that the two loops'
// tails are drawn from as many turns.
constexpr int QuietLoopMs = 20000;
// What the processor-time estimates assume free for the scan.
constexpr double IdleCores = 2;

std::optional<QString> clip()
{
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("shots-1080p.mp4"));
    if (QFileInfo::exists(path))
        return path;
    std::printf("making a two-minute 1080p clip once (a few minutes)...\n");
    std::fflush(stdout);
    QElapsedTimer timer;
    timer.start();
    const QString partial = path + QStringLiteral(".part.mp4");
    // Moving test pictures that turn upside down and negative every 6 s,
    // under grain that changes every picture.
    const QString graph = QStringLiteral("testsrc2=s=1920x1080:r=24:d=%1,split[x][y];[y]vflip,negate[z];"
                                         "[x][z]overlay=enable='gte(mod(t+0.001,%2),%3)',noise=alls=6:allf=t[out]")
                              .arg(ClipSeconds)
                              .arg(2 * CutEverySeconds)
                              .arg(CutEverySeconds);
    if (!runProgram(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-filter_complex", graph, "-map", "[out]", "-c:v",
                                               "libx264", "-preset", "veryfast", "-crf", "23", partial})
        || !QFile::rename(partial, path))
        return std::nullopt;
    std::printf("made in %.1f s\n", timer.elapsed() / 1000.0);
    return path;
}

// WaitFor spins; a scan that takes only idle time would get none of it.
bool waitQuietly(const std::function<bool()>& condition, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

double cpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A stand-in for the player's loop at normal priority: 4 ms of work each
// 1/60 s; how late each turn starts past its due time.
class PlayingLoop {
public:
    PlayingLoop()
        : thread_([this](std::stop_token stop) { run(stop); })
    {
    }
    std::vector<double> stop()
    {
        thread_.request_stop();
        thread_.join();
        return lateMs_;
    }
    // Its own processor time, to be told apart from the scan's.
    double cpuSeconds() const { return cpuSeconds_; }

private:
    void run(std::stop_token stop)
    {
        using Clock = std::chrono::steady_clock;
        const auto period = std::chrono::microseconds(16667);
        auto due = Clock::now() + period;
        while (!stop.stop_requested()) {
            std::this_thread::sleep_until(due);
            lateMs_.push_back(std::chrono::duration<double, std::milli>(Clock::now() - due).count());
            const auto busyUntil = Clock::now() + std::chrono::milliseconds(4);
            volatile double sink = 0;
            while (Clock::now() < busyUntil)
                sink = sink + 1;
            // A turn that came late is dropped, as a player drops a frame,
            // so that one delay is not counted again in every turn after it.
            due = std::max(due + period, Clock::now());
        }
        timespec used{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
        cpuSeconds_ = used.tv_sec + used.tv_nsec / 1e9;
    }

    std::vector<double> lateMs_;
    double cpuSeconds_ = 0;
    std::jthread thread_;
};

void reportLoop(const char* when, const std::vector<double>& lateMs)
{
    std::printf("playing loop %s: late by median %.2f ms, p99 %.2f ms, max %.2f ms (%zu turns)\n", when,
                percentile(lateMs, 0.5), percentile(lateMs, 0.99), percentile(lateMs, 1.0), lateMs.size());
}

void reportAccuracy(const std::vector<double>& found)
{
    const double halfFrame = 0.5 / FramesPerSecond;
    int hits = 0;
    int expected = 0;
    for (double cut = CutEverySeconds; cut < ClipSeconds - 0.5; cut += CutEverySeconds) {
        ++expected;
        hits += std::any_of(found.begin(), found.end(), [&](double each) { return std::abs(each - cut) <= halfFrame; });
    }
    std::printf("accuracy: %d of %d cuts found at their frame, %zu reported that are none\n", hits, expected,
                found.size() - hits);
}

void reportWhole(const QString& path)
{
    QTemporaryDir cache;
    ShotLoader loader(nullptr, cache.path());
    const double cpuBefore = cpuSeconds();
    PlayingLoop playing;
    QElapsedTimer timer;
    timer.start();
    loader.open(path);
    loader.start();
    waitQuietly([&] { return loader.isFinished() || !loader.note().isEmpty(); }, 3600000);
    const double seconds = timer.elapsed() / 1000.0;
    const std::vector<double> lateMs = playing.stop();
    const double cpu = cpuSeconds() - cpuBefore - playing.cpuSeconds();
    if (!loader.note().isEmpty()) {
        std::printf("failed: %s\n", qPrintable(loader.note()));
        return;
    }
    const double perMinute = seconds / (ClipSeconds / 60);
    std::printf("whole clip (%.0f s of 1080p at %.0f fps): %.1f s, %.1fx real time, %.2f s per minute of video,"
                " %.1f s of CPU besides the playing loop (%.2f cores)\n",
                ClipSeconds, FramesPerSecond, seconds, ClipSeconds / seconds, perMinute, cpu, cpu / seconds);
    std::printf("a two-hour 1080p film at that rate: %.1f min (goal under 6 min, 1/20 of its running time)\n",
                perMinute * 120 / 60);
    // The scan only takes idle time, so on a shared machine its pace says
    // more about the others than about it; its processor time does not.
    std::printf("a two-hour 1080p film at that processor cost on %.0f idle cores: %.1f min\n", IdleCores,
                cpu * FilmSeconds / ClipSeconds / IdleCores / 60);
    reportLoop("while the scan runs", lateMs);
    reportAccuracy(loader.cuts());

    QElapsedTimer again;
    again.start();
    ShotLoader reopened(nullptr, cache.path());
    reopened.open(path);
    reopened.start();
    waitQuietly([&] { return reopened.isFinished(); }, 60000);
    std::printf("reopening: %.1f ms, from the cache: %s\n", again.nsecsElapsed() / 1e6,
                reopened.cameFromCache() ? "yes" : "no");
}

// Processor seconds to decode what the scan decodes (the pictures others
// refer to, without the loop filter) on one thread, nothing else: the least
// any scan of that kind costs, since splitting the work among threads only
// adds to it. Nothing when the clip cannot be decoded.
std::optional<double> referenceDecodingSeconds(const QString& path)
{
    AVFormatContext* opening = nullptr;
    if (avformat_open_input(&opening, path.toUtf8().constData(), nullptr, nullptr) < 0)
        return std::nullopt;
    const FormatHandle format(opening);
    const AVCodec* decoder = nullptr;
    const int index = av_find_best_stream(opening, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (index < 0)
        return std::nullopt;
    const CodecHandle context(avcodec_alloc_context3(decoder));
    if (!context || avcodec_parameters_to_context(context.get(), opening->streams[index]->codecpar) < 0)
        return std::nullopt;
    context->thread_count = 1;
    context->skip_frame = AVDISCARD_NONREF;
    context->skip_loop_filter = AVDISCARD_ALL;
    context->flags2 |= AV_CODEC_FLAG2_FAST;
    const PacketHandle packet(av_packet_alloc());
    const FrameHandle frame(av_frame_alloc());
    if (!packet || !frame || avcodec_open2(context.get(), decoder, nullptr) < 0)
        return std::nullopt;
    const double before = cpuSeconds();
    while (av_read_frame(opening, packet.get()) >= 0) {
        if (packet->stream_index == index)
            avcodec_send_packet(context.get(), packet.get());
        av_packet_unref(packet.get());
        while (avcodec_receive_frame(context.get(), frame.get()) == 0)
            av_frame_unref(frame.get());
    }
    avcodec_send_packet(context.get(), nullptr);
    while (avcodec_receive_frame(context.get(), frame.get()) == 0)
        av_frame_unref(frame.get());
    return cpuSeconds() - before;
}

void reportDecodingFloor(const QString& path)
{
    const auto seconds = referenceDecodingSeconds(path);
    if (!seconds) {
        std::printf("decoding floor: the clip could not be decoded\n");
        return;
    }
    const double perVideoSecond = *seconds / ClipSeconds;
    std::printf("decoding floor: its reference pictures alone take %.1f s of CPU on one thread (%.3f s per second"
                " of video)\n",
                *seconds, perVideoSecond);
    std::printf("  even split over %.0f idle cores without loss: a two-hour film %.1f min, the 20 s around a seek"
                " %.0f ms\n",
                IdleCores, perVideoSecond * FilmSeconds / IdleCores / 60,
                perVideoSecond * 2 * 10 * 1000 / IdleCores);
}

// Seeks while the whole clip is being scanned, as the window would focus.
void reportSeeks(const QString& path)
{
    QTemporaryDir cache;
    ShotLoader loader(nullptr, cache.path());
    loader.open(path);
    loader.start();
    std::vector<double> readyMs;
    std::vector<double> cpuMs;
    for (const double at : SeekPoints) {
        waitQuietly([] { return false; }, 500);
        QElapsedTimer timer;
        timer.start();
        const double cpuBefore = cpuSeconds();
        loader.focusOn(at);
        if (!waitQuietly([&] { return loader.isKnown(at - 10, at + 10); }, 60000)) {
            std::printf("seek to %4.0f s: ±10 s not known within 60 s\n", at);
            continue;
        }
        readyMs.push_back(timer.nsecsElapsed() / 1e6);
        cpuMs.push_back((cpuSeconds() - cpuBefore) * 1000);
        std::printf("seek to %4.0f s (%3.0f%% scanned): ±10 s known after %6.1f ms, %6.1f ms of CPU\n", at,
                    loader.progress() * 100, readyMs.back(), cpuMs.back());
    }
    std::printf("seeks: median %.1f ms, max %.1f ms (goal under 1000 ms)\n", percentile(readyMs, 0.5),
                percentile(readyMs, 1.0));
    // Until it is ready the scan does nothing else, so its processor time
    // over two cores is what the wait would be with nothing else running.
    std::printf("seeks at that processor cost on %.0f idle cores: median %.1f ms, max %.1f ms\n", IdleCores,
                percentile(cpuMs, 0.5) / IdleCores, percentile(cpuMs, 1.0) / IdleCores);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // Each figure shows as it comes, also when written to a file.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    const auto path = clip();
    if (!path) {
        std::fprintf(stderr, "could not make the clip\n");
        return 1;
    }
    std::printf("clip: %s (%.0f MB), %u hardware threads\n", qPrintable(*path), QFileInfo(*path).size() / 1e6,
                std::thread::hardware_concurrency());
    {
        PlayingLoop idle;
        waitQuietly([] { return false; }, QuietLoopMs);
        reportLoop("with nothing else running", idle.stop());
    }
    reportDecodingFloor(*path);
    reportWhole(*path);
    reportSeeks(*path);
    return 0;
}
