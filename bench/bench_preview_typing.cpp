// One typed character with a 2,000-cue document, in capture mode (the line
// entry while the segment loops) and in edit mode (a cue's text): the time
// until the preview script is handed to the player, the GUI thread's work
// for the keystroke, and with libmpv until its sub-text shows the character.
#include "../tests/app/AppFixture.h"
#include "../tests/e2e/E2eApp.h"
#include "../tests/support/MessageBoxCatcher.h"
#include "player/MpvPlayer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int Keystrokes = 100;

QString Timecode(double seconds)
{
    const int ms = qRound(seconds * 1000);
    return QStringLiteral("%1:%2:%3:%4")
        .arg(ms / 3600000, 2, 10, QLatin1Char('0'))
        .arg(ms / 60000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms / 1000 % 60, 2, 10, QLatin1Char('0'))
        .arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

// Cue 1 from 2 s to 8 s, the others from a minute on, past a short clip.
QByteArray Cues(int count)
{
    QByteArray text = "1\r\n00:00:02:000 --> 00:00:08:000\r\nE\r\n\r\n";
    for (int i = 1; i < count; ++i) {
        const double start = 60.0 + i * 3;
        text += QStringLiteral("%1\r\n%2 --> %3\r\n{\\fn宋体\\fs18\\bord0\\shad3\\3c&HFFFFFF&}<b>Line number %1 of the talk</b>\r\n\r\n")
                    .arg(i + 1).arg(Timecode(start), Timecode(start + 2.5)).toUtf8();
    }
    return text;
}

void Report(const char* what, std::vector<double> ms)
{
    if (ms.empty())
        return;
    std::sort(ms.begin(), ms.end());
    std::printf("  %-52s median %7.3f ms  p95 %7.3f ms  max %7.3f ms\n", what, ms[ms.size() / 2],
                ms[ms.size() * 95 / 100], ms.back());
}

void OpenExisting(const QString& srt, const QByteArray& bytes, const std::function<void()>& open)
{
    WriteBytes(srt, bytes);
    MessageBoxCatcher yes(QMessageBox::Yes);
    open();
}

void PutCaretAtEndOfBlock(DocumentView* view, int block)
{
    view->setCaret(view->text()->lineEnd(block));
}

// Over the scripted player everything runs on the GUI thread: the key's
// handling, then the queued rebuild that hands the script over.
void ScriptedKeystrokes(AppFixture& app, QWidget* target, const char* mode)
{
    std::vector<double> handed, key, rebuild;
    for (int i = 0; i < Keystrokes; ++i) {
        const int updates = app.player->subtitleUpdates;
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(target, Qt::Key_E);
        const double keyDone = timer.nsecsElapsed() / 1e6;
        while (app.player->subtitleUpdates == updates)
            QCoreApplication::processEvents();
        handed.push_back(timer.nsecsElapsed() / 1e6);
        key.push_back(keyDone);
        rebuild.push_back(handed.back() - keyDone);
    }
    std::printf("%s, scripted player\n", mode);
    Report("key until the script is handed over (= GUI busy)", handed);
    Report("  of which the key's own handling (save included)", key);
    Report("  of which the queued preview refresh", rebuild);
}

void Scripted()
{
    AppFixture app;
    OpenExisting(app.videoPath(QStringLiteral("talk.srt")), Cues(2000), [&] { app.open(QStringLiteral("talk.mp4")); });
    QCoreApplication::processEvents();
    PutCaretAtEndOfBlock(app.documentView(), 2);
    ScriptedKeystrokes(app, app.documentView(), "edit mode");

    app.session().continueCapture();
    app.player->seconds = 9.0;
    app.session().markStart();
    app.player->seconds = 11.0;
    app.session().markEnd();
    app.player->seconds = 11.04;
    app.session().followPlayer();
    ScriptedKeystrokes(app, app.lineEntry(), "capture mode");
}

// With libmpv: the GUI thread's work is the key and the one queued rebuild
// (mpv's events are handled between, and counted apart); sub-text is polled.
void MpvKeystrokes(E2eApp& app, QWidget* target, const std::function<QString()>& expected, const char* mode)
{
    auto& player = dynamic_cast<MpvPlayer&>(app.player());
    std::vector<double> busy, shown;
    int missed = 0;
    for (int i = 0; i < Keystrokes; ++i) {
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(target, Qt::Key_E);
        QCoreApplication::processEvents();
        busy.push_back(timer.nsecsElapsed() / 1e6);
        const QString text = expected();
        while (player.subtitleText() != text && timer.elapsed() < 2000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        if (player.subtitleText() == text)
            shown.push_back(timer.nsecsElapsed() / 1e6);
        else
            ++missed;
    }
    std::printf("%s, libmpv (vo=x11)\n", mode);
    Report("key and the queued rebuild (GUI busy)", busy);
    Report("key until mpv's sub-text shows it", shown);
    if (missed)
        std::printf("  %d keystrokes not shown within 2 s (the loop was outside the cue)\n", missed);
}

bool WaitFor(const std::function<bool()>& condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return condition();
}

void WithMpv(int cues)
{
    E2eApp app;
    if (!app.exposed())
        return;
    const QString clip = app.clip(QStringLiteral("talk.mp4"));
    if (clip.isEmpty())
        return;
    OpenExisting(app.videos.filePath(QStringLiteral("talk.srt")), Cues(cues), [&] { app.form->openVideoFile(clip); });
    std::printf("-- libmpv, %d-cue document\n", cues);
    if (!WaitFor([&] { return app.player().playState() == PlayState::Playing; })) {
        std::puts("libmpv did not play");
        return;
    }

    // The first cue loops while its text is typed into.
    DocumentView* view = app.documentView();
    view->setFocus();
    PutCaretAtEndOfBlock(view, 1);
    app.form->reviewCaretCue();
    PutCaretAtEndOfBlock(view, 2);
    if (!WaitFor([&] { return app.player().position().seconds > 2.5; })) {
        std::puts("the first cue did not replay");
        return;
    }
    MpvKeystrokes(app, view, [&] { return view->text()->line(2).toString(); }, "edit mode");

    app.session().continueCapture();
    app.player().seek(9.0);
    app.player().play();
    WaitFor([&] { return app.player().position().seconds > 9.1; });
    app.session().markStart();
    WaitFor([&] { return app.player().position().seconds > 11.0; });
    app.session().markEnd();
    WaitFor([&] { return app.session().state().wrapMs > app.session().state().endMs; });
    LineEntry* entry = app.lineEntry();
    MpvKeystrokes(app, entry, [&] { return entry->text(); }, "capture mode");
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    std::printf("One typed character, 2,000-cue document, %d keystrokes each\n", Keystrokes);
    Scripted();
    // The 1-cue run is the baseline: mpv shows a new subtitle with the next
    // video frame (25 a second here) however small the script.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        WithMpv(2000);
        WithMpv(1);
    }
    else
        std::puts("libmpv figures need an X server (bench/run starts one)");
    return 0;
}
