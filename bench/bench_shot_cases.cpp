// How shot detection fares on clips made to tempt it (fast texture,
// flashes, camera pans, a dissolve, beside plain hard cuts): per clip, the
// known cuts found at their frame, those missed, the cuts reported that are
// none, and how long the clip took per minute of video, small and at 720p.
#include "AudioBenchTools.h"
#include "shots/HardShotCases.h"
#include "shots/ShotLoader.h"

#include <QTemporaryDir>

#include <thread>

namespace {

// Serves both for one clip and as the running total of a width. where is filled for single clips
// only; the total's stays empty.
struct Tally {
    int atFrame = 0;
    int missed = 0;
    int falseCuts = 0;
    QStringList where;
};

// Looks through the two lists separately: known cuts give atFrame and missed, which add up to
// known.size(), and found cuts give falseCuts. Matching is not one to one, so two found cuts close
// to the same known cut are both accepted.
Tally tally(const std::vector<double>& found, const std::vector<double>& known)
{
    // At 25 frames a second this would be 0.02 s: a cut found at 4.01 matches one known at 4.00,
    // while one found at 4.04 counts as a false cut and leaves the known one missed.
    const double halfFrame = 0.5 / HardCaseFramesPerSecond;
    const auto near = [&](double a, double b) { return std::abs(a - b) <= halfFrame; };
    Tally result;
    for (const double cut : known) {
        const bool hit = std::any_of(found.begin(), found.end(), [&](double each) { return near(each, cut); });
        // The conditional yields the field itself, not a copy, so the increment lands in result.
        ++(hit ? result.atFrame : result.missed);
        if (!hit)
            result.where << QStringLiteral("missed %1").arg(cut, 0, 'f', 2);
    }
    for (const double each : found) {
        if (std::any_of(known.begin(), known.end(), [&](double cut) { return near(each, cut); }))
            continue;
        ++result.falseCuts;
        result.where << QStringLiteral("false %1").arg(each, 0, 'f', 2);
    }
    return result;
}

// A scan that takes only idle time gets none of a spinning wait's.
bool waitQuietly(const std::function<bool()>& condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        // Gives up after ten minutes. The condition is tested first, so one that already holds
        // returns at once.
        if (timer.elapsed() > 600000)
            return false;
        // No event loop runs in this program, so events queued for this thread are delivered here
        // while it waits.
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The ffprobe options leave the bare number as output. A failed run, text that is no number, or a
// length of zero gives nullopt, so measure can divide by the result.
std::optional<double> clipSeconds(const QString& path)
{
    const auto probed = runProgram("ffprobe", {"-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0", path});
    bool ok = false;
    const double seconds = probed ? QString::fromUtf8(*probed).trimmed().toDouble(&ok) : 0.0;
    return ok && seconds > 0 ? std::optional<double>(seconds) : std::nullopt;
}

// Makes the clip, scans it and adds its counts to total. A clip that cannot be made or scanned
// prints a line and leaves total as it was.
void measure(const HardShotCase& shotCase, int width, const QString& folder, Tally& total)
{
    const QString path = QDir(folder).filePath(QStringLiteral("%1-%2.mp4").arg(shotCase.name).arg(width));
    const auto made = runProgram("ffmpeg", QStringList{"-v", "error", "-y"} + hardShotCaseArguments(shotCase)
                                               + QStringList{"-c:v", "libx264", "-preset", "veryfast", path});
    const auto seconds = made ? clipSeconds(path) : std::nullopt;
    if (!seconds) {
        std::printf("%-16s could not make the clip\n", qPrintable(shotCase.name));
        return;
    }
    // A new, empty folder for each clip, so no earlier result can shorten the scan. Declared
    // before loader, it is removed only after loader is gone.
    QTemporaryDir cache;
    ShotLoader loader(nullptr, cache.path());
    QElapsedTimer timer;
    timer.start();
    loader.open(path);
    loader.start();
    // Ends on success, on a note or on the time limit; isFinished() below tells success from the
    // other two.
    waitQuietly([&] { return loader.isFinished() || !loader.note().isEmpty(); });
    const double elapsed = timer.elapsed() / 1000.0;
    if (!loader.isFinished()) {
        std::printf("%-16s failed: %s\n", qPrintable(shotCase.name), qPrintable(loader.note()));
        return;
    }
    const Tally found = tally(loader.cuts(), shotCase.cuts);
    total.atFrame += found.atFrame;
    total.missed += found.missed;
    total.falseCuts += found.falseCuts;
    // Scan time is scaled to a minute of video: 3 s for a 20 s clip prints 9.00. Making the clip
    // is not counted.
    std::printf("%-16s %2zu cuts: %2d found at their frame, %2d missed, %2d false; %.2f s per minute of video\n",
                qPrintable(shotCase.name), shotCase.cuts.size(), found.atFrame, found.missed, found.falseCuts,
                elapsed * 60 / *seconds);
    if (!found.where.isEmpty())
        std::printf("%-16s %s\n", "", qPrintable(found.where.join(QStringLiteral(", "))));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // Line buffering shows each clip's result as soon as it is ready, even when output goes to a
    // file or pipe. It has to be set before anything is printed.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QTemporaryDir folder;
    for (const int width : {320, 1280}) {
        std::printf("clips %d pixels across, H.264:\n", width);
        Tally total;
        for (const HardShotCase& shotCase : hardShotCases(width))
            measure(shotCase, width, folder.path(), total);
        std::printf("all clips: %d found at their frame, %d missed, %d false\n", total.atFrame, total.missed,
                    total.falseCuts);
    }
    return 0;
}
