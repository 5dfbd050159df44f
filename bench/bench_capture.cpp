// How exact the marks and the segment loop are, with libmpv playing a clip on
// the X server in DISPLAY and real key presses from xdotool.
#include "../tests/e2e/Desktop.h"
#include "../tests/e2e/E2eApp.h"
#include "GlobalHotkeys.h"
#include "Timecode.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr double FrameInterval = 1.0 / 25.0;

bool WaitFor(const std::function<bool()>& condition, int milliseconds = 15000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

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
    std::printf("%-44s median %7.2f ms  max %7.2f ms  (limit %.2f ms: %s)\n", what, Median(milliseconds),
                Max(milliseconds), limit, Max(milliseconds) <= limit ? "met" : "NOT met");
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    E2eApp app;
    if (!app.exposed())
        return 1;
    const QString clip = app.clip(QStringLiteral("bench.mp4"), 60.0);
    app.form->OpenVideoFile(clip);
    if (!WaitFor([&] { return !app.player().currentPositionString().isEmpty(); }))
        return 1;

    // The position at the moment each key event arrives, read before the window handles it.
    std::vector<double> arrivals;
    auto* hotkeys = app.form->findChild<GlobalHotkeys*>();
    QObject::connect(hotkeys, &GlobalHotkeys::pressed, hotkeys,
                     [&] { arrivals.push_back(app.player().currentPosition()); }, Qt::DirectConnection);

    std::vector<double> markErrors, overruns, landings;
    Desktop::Key(QStringLiteral("F9"));
    for (int line = 0; line < 8; ++line) {
        const double start = app.player().currentPosition();
        WaitFor([&] { return app.player().currentPosition() > start + 1.0; });
        const std::size_t before = arrivals.size();
        Desktop::Key(QStringLiteral("F10"));
        WaitFor([&] { return !app.button("EndTimeButton")->isEnabled(); });
        if (arrivals.size() > before)
            markErrors.push_back(std::abs(*ParseTimecode(app.edit("Edit2")->text()) - arrivals.back()) * 1000);

        for (int pass = 0; pass < 3; ++pass) {
            const double wrapBefore = app.form->State.WrapPos;
            WaitFor([&] { return app.form->State.WrapPos != wrapBefore; });
            overruns.push_back((app.form->State.WrapPos - app.form->State.EndPos) * 1000);
            // Where the seek landed, once the player reports a position of its own again.
            const double target = app.form->State.StartPos;
            WaitFor([&] { return app.player().currentPosition() != target; });
            landings.push_back(std::abs(app.player().currentPosition() - target) * 1000);
        }
        Desktop::Focus(app.form->winId());
        Desktop::Type(QStringLiteral("x"));
        Desktop::Key(QStringLiteral("Return"));
        WaitFor([&] { return app.button("EndTimeButton")->isEnabled(); });
    }

    std::printf("Marks and segment loop (clip at 25 fps, frame interval %.0f ms)\n", FrameInterval * 1000);
    Report("F10 Timecode vs position at key arrival", markErrors, FrameInterval * 1000);
    Report("loop overrun past the end mark", overruns, FrameInterval * 1000 + 2);
    Report("loop landing vs the start mark", landings, FrameInterval * 1000);
    return 0;
}
