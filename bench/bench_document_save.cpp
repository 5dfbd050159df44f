// Whole-document saves as a keystroke in edit mode triggers them: the document view's
// text, its bytes (SubtitleDocument::bytes does both) and the safe write. A
// plain in-place write of the same bytes runs beside it: the cost of safety.

#include "BenchTools.h"
#include "document/SubtitleDocument.h"
#include "document/SubtitleFile.h"
#include "document/Timecode.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int CueCount = 2000;
constexpr int SaveCount = 200;
constexpr double TargetMedianMs = 2.0;
constexpr double TargetMaxMs = 16.0;

void FillDocument(SubtitleDocument& document)
{
    // Cues start 2.5 s apart and last 2 s, so none overlap: cue 1 runs from 2.5 to 4.5 s, cue 2000
    // from 5000 to 5002 s.
    for (int cue = 1; cue <= CueCount; ++cue) {
        const double start = cue * 2.5;
        document.appendCue(cue, TimecodeAt(start), TimecodeAt(start + 2.0), [cue] {
            return QStringLiteral("{\\fnArial}{\\fs20}<b>Line number %1 of the talk, typed by hand</b>").arg(cue);
        });
    }
}

// Times each save on its own, then reads the figures off the sorted times. With 200 saves the
// median is index 100, the upper of the two middle values, and p95 is index 190. SaveCount must
// stay above zero, as an empty list has no such elements.
Figures Measure(const std::function<void()>& save)
{
    std::vector<double> ms;
    for (int i = 0; i < SaveCount; ++i) {
        QElapsedTimer timer;
        timer.start();
        save();
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[ms.size() * 95 / 100], ms.back()};
}

void Print(const char* name, const Figures& f)
{
    std::printf("%-34s median %7.3f ms   p95 %7.3f ms   max %7.3f ms\n", name, f.median, f.p95, f.max);
}

}  // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin when the application object is built, so this must come first;
    // the benchmark then runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dir;
    SubtitleDocument document;
    FillDocument(document);
    const QString path = dir.filePath("talk.srt");
    const QString plainPath = dir.filePath("plain.srt");
    // Taken once, outside the timing, so the plain write below pays for the disk work alone, while
    // the safe save builds its bytes anew each round.
    const QByteArray bytes = document.bytes();

    const Figures safe = Measure([&] { WriteSubtitleFile(path, document.bytes()); });
    // The file closes as the lambda returns, before the timer is read, so flushing its buffer
    // counts towards the time.
    const Figures plain = Measure([&] {
        QFile file(plainPath);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(bytes);
    });

    std::printf("%d cues, %lld bytes, %d saves each, in %s\n", CueCount, qlonglong(bytes.size()), SaveCount,
                qPrintable(dir.path()));
    Print("bytes() + WriteSubtitleFile", safe);
    Print("plain in-place write", plain);
    // Only the safe save is judged. The maximum counts too, so a single save of 16 ms or more
    // among the 200 misses the target.
    const bool met = safe.median < TargetMedianMs && safe.max < TargetMaxMs;
    std::printf("target (median < %.0f ms, max < %.0f ms): %s\n", TargetMedianMs, TargetMaxMs,
                met ? "met" : "NOT met");
    return 0;
}
