// Reading a document's cues: the whole read, the re-read after a one-character
// edit in the middle, the last cue read from the end, and the cue list the
// preview and the audio strip take, for 2,000 and 200,000 cues.

#include "document/Cue.h"
#include "document/SrtReader.h"
#include "document/SrtWriter.h"

#include <QElapsedTimer>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// About 90 characters a cue, as Cuemint writes them; 200,000 cues last 83 hours.
QString Document(int cueCount)
{
    const QString text = QStringLiteral("{\\fn宋体\\fs18\\bord0\\shad3\\3c&HFFFFFF&}<b>Line %1 of the talk</b>");
    QString document;
    document.reserve(qsizetype(cueCount) * 100);
    for (int cue = 1; cue <= cueCount; ++cue)
        document += CueBlockText(cue, cue * 1500LL, cue * 1500LL + 1000, text.arg(cue), TimeLineForm::Colon);
    return document;
}

double ThreadCpuMs()
{
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return time.tv_sec * 1e3 + time.tv_nsec / 1e6;
}

struct Median {
    double wallMs;
    double cpuMs;  // the thread's own time: what a shared, busy machine does not inflate
};

Median MedianMs(int runs, const std::function<qsizetype()>& run)
{
    std::vector<double> wall;
    std::vector<double> cpu;
    qsizetype sink = 0;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        const double cpuStart = ThreadCpuMs();
        timer.start();
        sink += run();
        wall.push_back(timer.nsecsElapsed() / 1e6);
        cpu.push_back(ThreadCpuMs() - cpuStart);
    }
    if (sink < 0)
        std::puts("");
    std::sort(wall.begin(), wall.end());
    std::sort(cpu.begin(), cpu.end());
    return {wall[wall.size() / 2], cpu[cpu.size() / 2]};
}

void Print(const char* name, Median median)
{
    std::printf("  %-36s %9.3f ms  (CPU %9.3f ms)\n", name, median.wallMs, median.cpuMs);
}

void Measure(int cueCount, int runs)
{
    const QString document = Document(cueCount);
    std::printf("%d cues, %.1f MB of text (UTF-16 %.1f MB)\n", cueCount, document.toUtf8().size() / 1e6,
                document.size() * 2 / 1e6);
    Print("ReadSrt, whole document", MedianMs(runs, [&] { return qsizetype(ReadSrt(document).cues.size()); }));

    const qsizetype middle = document.indexOf(QStringLiteral("Line %1 ").arg(cueCount / 2));
    const QString edited = QString(document).insert(middle, u'x');
    const SrtReading before = ReadSrt(document);
    Print("RereadAround, a character typed", MedianMs(runs, [&] {
              SrtReading reading = before;
              RereadAround(reading, edited, middle, 0, 1);
              return qsizetype(reading.cues.size());
          }));
    Print("  of it the copy of the reading", MedianMs(runs, [&] {
              const SrtReading reading = before;
              return qsizetype(reading.cues.size());
          }));
    Print("ReadLastCue (the resume)", MedianMs(runs, [&] { return ReadLastCue(document)->timeLine.begin; }));
    Print("ReadCues (preview, audio strip)", MedianMs(runs, [&] { return qsizetype(ReadCues(document).size()); }));
}

}  // namespace

int main()
{
    Measure(2000, 51);
    Measure(200000, 7);
    return 0;
}
