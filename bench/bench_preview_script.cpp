// The preview's ASS script made from a 2,000-cue document, as each change in
// edit mode would make it, and the one-cue addition a typed character in
// capture mode needs on top of a script already made.

#include "BenchTools.h"
#include "document/AssScript.h"
#include "document/SubtitleText.h"
#include "document/Timecode.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int CueCount = 2000;
constexpr int RunCount = 200;

// Every other cue in each style, every tenth over two lines.
QString Document()
{
    const QString defaultTags = QStringLiteral("{\\fn宋体\\fs18\\bord0\\shad3\\3c&HFFFFFF&}<b>");
    const QString customTags = QStringLiteral("<font color=#FF8000>{\\fnArial\\fs20\\pos(190,270)\\}");
    QString text;
    for (int cue = 1; cue <= CueCount; ++cue) {
        const double start = cue * 2.5;
        const QString typed = QStringLiteral("Line number %1 of the talk, typed by hand").arg(cue)
                              + (cue % 10 == 0 ? QStringLiteral("\r\nand its second line") : QString());
        const QString line = cue % 2 ? defaultTags + typed + QStringLiteral("</b>") : customTags + typed;
        text += QString::number(cue) + QStringLiteral("\r\n") + TimeLine(TimecodeAt(start, TimeLineForm::Comma), TimecodeAt(start + 2.0, TimeLineForm::Comma))
                + QStringLiteral("\r\n") + line + QStringLiteral("\r\n\r\n");
    }
    return text;
}

Figures Measure(const std::function<qsizetype()>& run)
{
    std::vector<double> ms;
    qsizetype sink = 0;
    for (int i = 0; i < RunCount; ++i) {
        QElapsedTimer timer;
        timer.start();
        sink += run();
        ms.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    if (sink < 0)
        std::puts("");
    return {ms[ms.size() / 2], ms[ms.size() * 95 / 100], ms.back()};
}

void Print(const char* name, const Figures& f)
{
    std::printf("%-34s median %7.3f ms   p95 %7.3f ms   max %7.3f ms\n", name, f.median, f.p95, f.max);
}

}  // namespace

int main()
{
    const QString document = Document();
    const QString script = AssScript(document);
    const Cue typed = Cue::timed(5001000, 5003500, QStringLiteral("{\\fn宋体\\fs18\\bord0\\shad3\\3c&HFFFFFF&}<b>typed so far"));

    std::printf("%d cues, %lld characters of document, %lld of script, %d runs each\n", CueCount,
                qlonglong(document.size()), qlonglong(script.size()), RunCount);
    Print("AssScript (whole document)", Measure([&] { return AssScript(document).size(); }));
    Print("AssScriptWithCue (typed line)", Measure([&] { return AssScriptWithCue(script, typed).size(); }));
    return 0;
}
