// Delivery rules: every rule checked on 2,000 cues (the whole list and the
// two cues around a change, as after a keystroke), the figure of a typed
// line, the timing fix, and `cuemint --check` run on a 200,000-cue file.

#include "delivery/CueChecks.h"
#include "delivery/LineFigure.h"
#include "delivery/TimingFix.h"

#include "document/SrtWriter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Cues as Cuemint writes them, every tenth too fast or too close.
std::vector<Cue> Cues(int count, const QString& words)
{
    const QString prefix = QStringLiteral("{\\fn宋体\\fs18\\bord0\\shad3\\3c&HFFFFFF&}<b>");
    std::vector<Cue> cues;
    cues.reserve(count);
    for (int i = 0; i < count; ++i) {
        const qint64 start = i * 3000LL;
        // Cue 10 runs from 30,000 to 30,700 ms, while cue 11 runs from 33,000 to 35,500, half a
        // second before cue 12.
        const qint64 length = i % 10 == 0 ? 700 : 2500;
        // Only words goes through arg(), so it must hold %1; the style tags are joined on
        // afterwards and wrap just the first of the two lines.
        Cue cue = Cue::timed(start, start + length, prefix + words.arg(i) + QStringLiteral("</b>\r\n") + words.arg(i));
        cue.number = i + 1;
        cues.push_back(std::move(cue));
    }
    return cues;
}

struct Times {
    double bestMs = 0;
    double medianMs = 0;
};

// Times each run on its own and sorts the samples. runs must be at least 1, as front() of an empty
// list is undefined; with an even count the median is the upper middle one, the 101st of 200.
Times TimesOf(int runs, const std::function<qsizetype()>& run)
{
    std::vector<double> times;
    qsizetype sink = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        sink += run();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    // Gives the summed results a use, so that the compiler cannot drop the measured calls as
    // having no effect.
    if (sink < 0)
        std::puts("");
    std::sort(times.begin(), times.end());
    return {times.front(), times[times.size() / 2]};
}

double MedianMs(int runs, const std::function<qsizetype()>& run)
{
    return TimesOf(runs, run).medianMs;
}

void Print(const char* what, double ms)
{
    std::printf("%-58s %9.3f ms\n", what, ms);
}

// A whole process run is at the mercy of other work on the machine: the
// best run shows what the program itself takes.
void Print(const char* what, Times times)
{
    std::printf("%-58s %9.3f ms (best %.3f ms)\n", what, times.medianMs, times.bestMs);
}

// The cues are built once, outside the timings, and the problem count in the heading comes from a
// run that is not timed.
void BenchChecks(const char* language, const QString& words, const RuleSet& rules)
{
    const auto cues = Cues(2000, words);
    std::printf("%s, 2,000 cues (%zu problems)\n", language, CheckCues(cues, rules, 25).size());
    Print("  every rule on every cue", MedianMs(200, [&] { return qsizetype(CheckCues(cues, rules, 25).size()); }));
    Print("  every rule on the two cues around a change",
          MedianMs(2000, [&] { return qsizetype(CheckCues(cues, rules, 25, 1000, 1001).size()); }));
    // Cue 7 is not one of the short tenths, so the 2500 passed here is its real length in ms.
    // Splitting the cue with lines() is part of the figure.
    Print("  figure of the typed line",
          MedianMs(2000, [&] { return qsizetype(FigureOfLine(cues[7].lines(), 2500, rules).longestLine); }));
    Print("  timing fix", MedianMs(50, [&] { return qsizetype(FixTiming(cues, TimingRulesOf(rules), 25).cues.size()); }));
}

void BenchCommandLine()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("long.srt");
    QString text;
    // number can be dereferenced because Cues sets it on every cue. The last cue starts at
    // 599,997,000 ms, or 166:39:57, so the file also holds times of more than 99 hours.
    for (const Cue& cue : Cues(200000, QStringLiteral("Line %1 of a talk that goes on")))
        text += CueBlockText(*cue.number, cue.startMs, cue.endMs, cue.text,
                             TimeLineForm::Colon);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text.toUtf8()) < 0)
        return;
    // Closed before the first run, so that buffered text is on disk when the other process reads
    // it.
    file.close();
    std::printf("cuemint --check en-adult on 200,000 cues (%.1f MB)\n", file.size() / 1e6);
    qsizetype lines = 0;
    const Times times = TimesOf(7, [&] {
        QProcess process;
        // Output goes to the null device, so the time holds no reading of a pipe by this process.
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start(QStringLiteral(CUEMINT_BINARY), {QStringLiteral("--check"), QStringLiteral("en-adult"), path});
        process.waitForFinished(60000);
        return qsizetype(process.exitCode());
    });
    Print("  whole run, start to exit", times);
    // One more run, not timed, with its output kept: the count of problems is the count of line
    // ends in it.
    QProcess process;
    process.start(QStringLiteral(CUEMINT_BINARY), {QStringLiteral("--check"), QStringLiteral("en-adult"), path});
    process.waitForFinished(60000);
    lines = process.readAllStandardOutput().count('\n');
    std::printf("  problems reported: %lld\n", static_cast<long long>(lines));
    // The baseline for the whole run above: the difference between the two is roughly what the
    // cues themselves cost.
    Print("  start and exit only (--check on an empty file)", TimesOf(7, [&] {
              const QString empty = dir.filePath("empty.srt");
              // The temporary QFile creates or empties the file and closes it at the end of the
              // statement, before the process starts.
              QFile(empty).open(QIODevice::WriteOnly);
              QProcess process;
              process.start(QStringLiteral(CUEMINT_BINARY), {QStringLiteral("--check"), QStringLiteral("en-adult"), empty});
              process.waitForFinished(60000);
              return qsizetype(process.exitCode());
          }));
}

}  // namespace

int main()
{
    BenchChecks("English", QStringLiteral("Line %1 of the talk, at an ordinary pace"), EnglishAdultRules());
    BenchChecks("Simplified Chinese", QStringLiteral("第%1句，说得不快不慢"), ChineseAdultRules());
    BenchCommandLine();
    return 0;
}
