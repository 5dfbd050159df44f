// Resident memory of the program with libmpv playing, the preview shown and
// hidden: after 500 characters typed into the line entry while its segment
// loops, and after 500 cues committed one after another. Each run is a
// process of its own, so that one run's heap does not flatter the next.
#include "../tests/e2e/E2eApp.h"
#include "BenchTools.h"
#include "player/MpvPlayer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <cmath>
#include <cstdio>
#include <malloc.h>

namespace {

constexpr int Steps = 500;
// Between keystrokes, as a quick typist leaves: the preview and mpv catch up.
constexpr int PaceMs = 30;

// A figure of /proc/self/status in MiB: VmRSS, and its parts RssAnon (the
// heap) and RssFile (mapped files, fonts among them).
double StatusMiB(const QByteArray& field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':'))
            return line.mid(field.size() + 1).trimmed().split(' ').first().toDouble() / 1024;
    }
    return 0;
}

// What malloc has handed out and not had back, in MiB, over all arenas.
double AllocatedMiB()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks + info.hblkhd) / (1024 * 1024);
}

struct Resident {
    double total = StatusMiB("VmRSS");
    double heap = StatusMiB("RssAnon");
    double files = StatusMiB("RssFile");
    double allocated = AllocatedMiB();
};

void Serve(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!timer.hasExpired(milliseconds))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// The segment from `from` to `to` marked, as F9 and F10 mark it.
void MarkAt(CaptureSession& session, double from, double to)
{
    CaptureState& state = session.state();
    state.startMs = std::llround(from * 1000);
    state.endMs = std::llround(to * 1000);
    state.startText = TimecodeAt(from);
    state.endText = TimecodeAt(to);
    state.marksLocked = true;
    emit session.viewChanged();
}

void TypeCharacters(E2eApp& app)
{
    LineEntry* entry = app.lineEntry();
    for (int i = 0; i < Steps; ++i) {
        QTest::keyClick(entry, char('a' + i % 26));
        Serve(PaceMs);
    }
}

void CommitCues(E2eApp& app)
{
    LineEntry* entry = app.lineEntry();
    for (int i = 0; i < Steps; ++i) {
        const double start = 1.0 + i * 0.1;
        MarkAt(app.session(), start, start + 0.1);
        entry->setText(QStringLiteral("Line number %1 of the talk").arg(i + 1));
        QTest::keyClick(entry, Qt::Key_Return);
        WaitFor([&] { return entry->text().isEmpty(); });
        Serve(PaceMs);
    }
}

int RunOne(const QString& what, bool shown)
{
    E2eApp app;
    if (!app.exposed()) {
        std::puts("the window was not shown");
        return 1;
    }
    const QString clip = app.clip(QStringLiteral("talk.mp4"), 120.0);
    app.form->openVideoFile(clip);
    // A new video waits, stopped, for F9.
    WaitFor([&] { return app.player().playState() == PlayState::Stopped; });
    app.player().play();
    if (clip.isEmpty() || !WaitFor([&] { return app.player().playState() == PlayState::Playing; })) {
        std::printf("libmpv did not play: %s\n", qPrintable(app.player().status()));
        return 1;
    }
    app.session().setPreviewShown(shown);
    WaitFor([&] { return app.player().position().seconds > 1.0; });
    MarkAt(app.session(), 1.0, 2.5);
    Serve(1000);
    const Resident before;
    if (what == QLatin1String("typed"))
        TypeCharacters(app);
    else
        CommitCues(app);
    Serve(2000);
    const Resident after;
    // What this gives back was free memory the heap held on to.
    malloc_trim(0);
    const Resident trimmed;
    std::printf("  %-9s preview %-6s %6.1f MiB -> %6.1f MiB (%+5.1f; heap %+5.1f, files %+5.1f; "
                "allocated %+5.1f; after malloc_trim %+5.1f), subtitle tracks in mpv: %d\n",
                qPrintable(what), shown ? "shown" : "hidden", before.total, after.total, after.total - before.total,
                after.heap - before.heap, after.files - before.files, after.allocated - before.allocated,
                trimmed.total - before.total, dynamic_cast<MpvPlayer&>(app.player()).subtitleTrackCount());
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc == 3) {
        QApplication application(argc, argv);
        return RunOne(QString::fromLatin1(argv[1]), qstrcmp(argv[2], "shown") == 0);
    }
    std::printf("Resident memory (VmRSS), libmpv (vo=x11), %d steps each\n", Steps);
    for (const char* what : {"typed", "committed"}) {
        for (const char* preview : {"shown", "hidden"}) {
            QProcess run;
            run.setProcessChannelMode(QProcess::ForwardedChannels);
            run.start(QString::fromLocal8Bit(argv[0]), {QString::fromLatin1(what), QString::fromLatin1(preview)});
            run.waitForFinished(-1);
        }
    }
    return 0;
}
