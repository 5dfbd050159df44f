// The 200,000-cue file with a screen reader listening over AT-SPI (its own
// session bus, a stand-in reader that takes every text, caret and selection
// event): opening it, moving the caret and typing with each change told as
// it happens, reading it a line at a time as a reader does, and a change of
// every time line told.
#include "LargeTalkWindow.h"

#include <QAccessible>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <unistd.h>
#include <vector>

namespace {

void Report(const char* what, std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    std::printf("%-58s median %8.3f ms  p95 %8.3f ms  max %8.3f ms\n", what, ms[ms.size() / 2],
                ms[ms.size() * 95 / 100], ms.back());
}

template <class Step>
std::vector<double> Timed(int times, Step step)
{
    std::vector<double> ms;
    for (int i = 0; i < times; ++i) {
        QElapsedTimer timer;
        timer.start();
        step(i);
        ms.push_back(timer.nsecsElapsed() / 1e6);
        // The reader's questions about what it was told are answered between steps, as between keys.
        QCoreApplication::processEvents();
    }
    return ms;
}

bool ReadLine(QProcess& process, const QByteArray& expected)
{
    return WaitFor([&] { return process.canReadLine() && process.readLine().trimmed() == expected; }, 30000);
}

} // namespace

int main(int argc, char** argv)
{
    // A bus of its own, where the accessibility bus starts on demand.
    if (qEnvironmentVariableIsEmpty("CUEMINT_BENCH_OWN_BUS")) {
        qputenv("CUEMINT_BENCH_OWN_BUS", "1");
        execlp("dbus-run-session", "dbus-run-session", "--", argv[0], static_cast<char*>(nullptr));
        std::perror("dbus-run-session");
        return 1;
    }
    qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    QApplication application(argc, argv);
    QProcess reader;
    reader.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    reader.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(SCREEN_READER_LISTENER)});
    E2eApp app;
    if (!ReadLine(reader, "ready") || !WaitFor([] { return QAccessible::isActive(); }) || !app.exposed()
        || app.clip(QStringLiteral("talk.mp4"), 60.0).isEmpty()) {
        std::printf("no screen reader, no accessibility, no window or no clip\n");
        return 1;
    }
    const qint64 bigSize = WriteLargeTalk(app);

    QElapsedTimer sinceYes;
    if (!OpenWithYes(app, sinceYes)) {
        std::printf("the document did not show\n");
        return 1;
    }
    const bool held = TypeAtTheEnd(app, bigSize);
    std::printf("200,000-cue file (%lld bytes), a screen reader listening: Yes until a typed key is in the file %.0f ms%s\n",
                static_cast<long long>(bigSize), sinceYes.nsecsElapsed() / 1e6, held ? "" : ", NOT on disk");
    if (!ReadLine(reader, "heard")) {
        std::printf("the screen reader heard nothing\n");
        return 1;
    }

    DocumentView* view = app.documentView();
    Desktop::Focus(app.form->winId());
    view->setFocus();
    view->setCaret(view->text()->size() / 2);
    Report("Down, told to the reader", Timed(200, [view](int) { QTest::keyClick(view, Qt::Key_Down); }));
    Report("Shift+Right, told to the reader", Timed(200, [view](int) { QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier); }));
    view->setCaret(view->caretPosition());
    Report("a typed character, told to the reader", Timed(200, [view](int) { QTest::keyClick(view, Qt::Key_B); }));

    QAccessibleTextInterface* reading = QAccessible::queryAccessibleInterface(view)->textInterface();
    const int end = reading->characterCount();
    int start = 0;
    int stop = 0;
    Report("the line at an offset near the end", Timed(200, [&](int i) {
        reading->textAtOffset(end - 50 * i - 1, QAccessible::LineBoundary, &start, &stop);
    }));
    Report("the word after an offset near the end", Timed(200, [&](int i) {
        reading->textAfterOffset(end - 50 * i - 1, QAccessible::WordBoundary, &start, &stop);
    }));
    Report("a character's place on screen", Timed(200, [&](int i) { reading->characterRect(int(view->caretPosition()) - i); }));

    // What a restyle or a change of the time lines' form does: the whole text replaced at once.
    DocumentText* text = view->text();
    const auto rewrite = [&](QChar from, QChar to) {
        QString rewritten = text->text();
        for (qsizetype line = 0; line < text->lineCount(); ++line)
            if (text->line(line).contains(QStringLiteral(" --> ")) && rewritten[text->lineStart(line) + 8] == from)
                rewritten[text->lineStart(line) + 8] = to;
        return Timed(1, [&](int) { text->replace(0, text->size(), rewritten); });
    };
    Report("every time line rewritten in one edit, told", rewrite(u':', u','));
    if (!ReadLine(reader, "whole"))
        std::printf("the screen reader did not hear the whole text\n");
    view->hide();
    Report("the same with the document hidden, nothing told", rewrite(u',', u':'));
    reader.closeWriteChannel();
    WaitFor([&] { return reader.canReadLine(); }, 60000);
    std::printf("the screen reader heard: %s\n", reader.readLine().trimmed().constData());
    reader.waitForFinished();
    return 0;
}
