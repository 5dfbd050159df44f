// The 200,000-cue file as a user meets it: the real window on the X server,
// libmpv playing a real clip with the preview shown. From answering Yes to
// the question about the existing file until a key typed at the end of the
// document is in the file, and the resident memory then. bench_edit measures
// the same over a scripted player.
#include "LargeTalkWindow.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTest>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    E2eApp app;
    if (!app.exposed() || app.clip(QStringLiteral("talk.mp4"), 60.0).isEmpty()) {
        std::printf("no window or no clip\n");
        return 1;
    }
    const qint64 bigSize = WriteLargeTalk(app);
    std::printf("resident memory before opening: %.0f MB\n", ResidentMegabytes());

    QElapsedTimer sinceYes;
    const bool shown = OpenWithYes(app, sinceYes);
    const double opened = sinceYes.nsecsElapsed() / 1e6;
    if (!shown) {
        std::printf("the document did not show\n");
        return 1;
    }
    const bool held = TypeAtTheEnd(app, bigSize);
    const double total = sinceYes.nsecsElapsed() / 1e6;
    std::printf("200,000-cue file (%lld bytes), libmpv with the preview shown: Yes until the document shows %.0f ms,"
                " until a typed key is in the file %.0f ms (limit 1000 ms: %s)%s\n",
                static_cast<long long>(bigSize), opened, total, total < 1000 ? "met" : "NOT met",
                held ? "" : ", NOT on disk");
    const double resident = ResidentMegabytes();
    std::printf("resident memory then: %.0f MB (limit 300 MB: %s)\n", resident, resident < 300 ? "met" : "NOT met");
    WaitFor([&] { return app.session().cueIndexer().index().cues.size() == 200000; });
    std::printf("resident memory once the cues are read: %.0f MB\n", ResidentMegabytes());
    return 0;
}
