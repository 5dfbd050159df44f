// How exact the marks and the segment loop are, with libmpv playing a clip on
// the X server in DISPLAY and real key presses from xdotool.
#include "../tests/e2e/Desktop.h"
#include "../tests/e2e/E2eApp.h"
#include "BenchTools.h"
#include "document/Timecode.h"

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>
#include <xcb/xcb.h>

namespace {

constexpr double FrameInterval = 1.0 / 25.0;

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

double Max(const std::vector<double>& values)
{
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

void Report(const char* what, const std::vector<double>& milliseconds, double limit)
{
    std::printf("%-40s %3zu samples  median %6.2f ms  max %6.2f ms  (limit %.2f ms: %s)\n", what,
                milliseconds.size(), Median(milliseconds), Max(milliseconds), limit,
                !milliseconds.empty() && Max(milliseconds) <= limit + 0.5 ? "met" : "NOT met");
}

// The player's position at the moment each key press reaches the program,
// before the window's own handling (filters installed later run first).
class KeyArrivals : public QAbstractNativeEventFilter {
public:
    explicit KeyArrivals(MediaPlayer& player) : player_(player) {}
    std::vector<double> positions;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type == "xcb_generic_event_t"
            && (static_cast<xcb_generic_event_t*>(message)->response_type & 0x7f) == XCB_KEY_PRESS)
            positions.push_back(player_.position().seconds);
        return false;
    }

private:
    MediaPlayer& player_;
};

// One line captured with real keys: F10 a second after the start, three
// wraps of the segment, a character and Enter. `overrun` is told how far
// each wrap ran past the end mark.
void CaptureLine(E2eApp& app, KeyArrivals& arrivals, std::vector<double>& markErrors,
                 const std::function<void(double)>& overrun, std::vector<double>& landings)
{
    const double start = app.player().position().seconds;
    WaitFor([&] { return app.player().position().seconds > start + 1.0; });
    const std::size_t before = arrivals.positions.size();
    Desktop::Key(QStringLiteral("F10"));
    WaitFor([&] { return !app.button("endTimeButton")->isEnabled(); });
    if (arrivals.positions.size() > before)
        markErrors.push_back(std::abs(*TimecodeMilliseconds(app.edit("endTimeField")->text()) - arrivals.positions[before] * 1000));

    // A wrap shows as the position going back; the seek's echo of the
    // target then gives way to the first position the player really has.
    double previous = app.player().position().seconds;
    const auto wrapped = [&] {
        const double now = app.player().position().seconds;
        const bool back = now < previous - 0.1;
        previous = now;
        return back;
    };
    for (int wraps = 0; wraps < 3;) {
        if (!WaitFor(wrapped))
            break;
        overrun(double(app.form->session().state().wrapMs - app.form->session().state().endMs.value_or(0)));
        const double target = app.form->session().state().startMs.value_or(0) / 1000.0;
        WaitFor([&] { return app.player().position().seconds != target; }, 1000);
        landings.push_back(std::abs(app.player().position().seconds - target) * 1000);
        previous = app.player().position().seconds;
        ++wraps;
    }
    Desktop::Focus(app.form->winId());
    Desktop::Type(QStringLiteral("x"));
    Desktop::Key(QStringLiteral("Return"));
    WaitFor([&] { return app.button("endTimeButton")->isEnabled(); });
}

// A minute of picture at 25 fps over two hours of AC-3 sound, so that the
// envelope is still being decoded while lines are captured.
QString LongSoundClip(const QString& folder)
{
    const QString path = QDir(folder).filePath(QStringLiteral("long-sound.mkv"));
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=64x48:rate=25:duration=60",
                                           "-f", "lavfi", "-i", "anoisesrc=c=pink:r=48000:a=0.1:d=7200", "-c:v", "libx264",
                                           "-preset", "ultrafast", "-c:a", "ac3", "-b:a", "192k", path});
    return ffmpeg.waitForFinished(-1) && ffmpeg.exitCode() == 0 ? path : QString();
}

// Lines captured while the envelope of a long sound decodes, and after.
void LoopWhileDecoding(E2eApp& app, KeyArrivals& arrivals)
{
    std::printf("making a clip with two hours of sound...\n");
    const QString clip = LongSoundClip(app.videos.path());
    app.form->openVideoFile(clip);
    if (clip.isEmpty() || !WaitFor([&] { return !app.player().position().text.isEmpty(); })) {
        std::printf("loop overrun while the envelope decodes: not measured (no clip)\n");
        return;
    }
    const EnvelopeLoader& envelope = app.form->session().envelope();
    std::vector<double> marks, decoding, decoded, landings;
    const auto overrun = [&](double ms) { (envelope.isFinished() ? decoded : decoding).push_back(ms); };
    Desktop::Key(QStringLiteral("F9"));
    for (int line = 0; line < 12 && (!envelope.isFinished() || decoded.size() < 9); ++line)
        CaptureLine(app, arrivals, marks, overrun, landings);
    std::printf("loop overrun while the envelope of two hours of sound decodes, against after it has finished:\n");
    Report("loop overrun, envelope decoding", decoding, FrameInterval * 1000 + 2);
    Report("loop overrun, envelope finished", decoded, FrameInterval * 1000 + 2);
    if (decoding.empty() || decoded.empty())
        std::printf("the envelope's effect on the loop: not measured (decoding ended before the first wrap)\n");
    else
        std::printf("the envelope's decoding %s the loop's overrun (max %.1f ms while decoding, %.1f ms after)\n",
                    Max(decoding) > Max(decoded) + 0.5 ? "WORSENS" : "does not worsen", Max(decoding), Max(decoded));
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    E2eApp app;
    if (!app.exposed())
        return 1;
    app.form->openVideoFile(app.clip(QStringLiteral("bench.mp4"), 60.0));
    if (!WaitFor([&] { return !app.player().position().text.isEmpty(); }))
        return 1;
    KeyArrivals arrivals(app.player());
    application.installNativeEventFilter(&arrivals);

    std::vector<double> markErrors, overruns, landings;
    Desktop::Key(QStringLiteral("F9"));
    for (int line = 0; line < 8; ++line)
        CaptureLine(app, arrivals, markErrors, [&](double ms) { overruns.push_back(ms); }, landings);

    std::printf("Marks and segment loop (clip at 25 fps, frame interval %.0f ms)\n", FrameInterval * 1000);
    Report("F10 Timecode vs position at key arrival", markErrors, FrameInterval * 1000);
    Report("loop overrun past the end mark", overruns, FrameInterval * 1000 + 2);
    Report("first position after the jump back", landings, FrameInterval * 1000);
    LoopWhileDecoding(app, arrivals);
    return 0;
}
