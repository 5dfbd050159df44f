// The text of a 2,000-cue document as a keystroke's save makes it, for a
// file whose lines all end in CR LF (one pass over the text) and for files
// where some lines end otherwise, whose breaks are read from the blocks.
#include "document/SubtitleDocument.h"

#include <QGuiApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int CueCount = 2000;
constexpr int SaveCount = 200;

// Every `oddEvery`-th line ends in LF instead of CR LF (never, for 0).
QByteArray Cues(int oddEvery)
{
    QByteArray text;
    int line = 0;
    const auto add = [&](const QByteArray& content) {
        text += content + (oddEvery > 0 && ++line % oddEvery == 0 ? "\n" : "\r\n");
    };
    for (int i = 1; i <= CueCount; ++i) {
        add(QByteArray::number(i));
        add("00:00:01:000 --> 00:00:02:500");
        add("{\\fnArial}{\\fs20}<b>Line number " + QByteArray::number(i) + " of the talk, typed by hand</b>");
        add("");
    }
    return text;
}

void Measure(const char* name, int oddEvery)
{
    SubtitleDocument document;
    const QByteArray file = Cues(oddEvery);
    document.load(file);
    std::vector<double> ms;
    bool same = true;
    for (int i = 0; i < SaveCount; ++i) {
        QElapsedTimer timer;
        timer.start();
        const QByteArray bytes = document.bytes();
        ms.push_back(timer.nsecsElapsed() / 1e6);
        same = same && bytes == file;
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-36s median %7.3f ms   p95 %7.3f ms   max %7.3f ms%s\n", name, ms[ms.size() / 2],
                ms[ms.size() * 95 / 100], ms.back(), same ? "" : "  (bytes CHANGED)");
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::printf("%d cues, bytes() %d times each\n", CueCount, SaveCount);
    Measure("all CR LF", 0);
    Measure("one line in 100 ends in LF", 100);
    Measure("every other line ends in LF", 2);
    return 0;
}
