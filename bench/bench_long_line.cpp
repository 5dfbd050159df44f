// Opening an existing subtitle file whose one text line is 1,000,000
// characters long, answering Yes to editing it: the time until the window
// answers again, split into the load and the first paint of the view, then a
// typed character in that line until the file holds it.
#include "../tests/app/AppFixture.h"
#include "../tests/support/MessageBoxCatcher.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTest>
#include <cstdio>

namespace {

constexpr int LineLength = 1'000'000;

QByteArray LongLineFile()
{
    QByteArray line;
    line.reserve(LineLength);
    while (line.size() < LineLength)
        line += "x";
    line.truncate(LineLength);
    return "1\r\n00:00:01:000 --> 00:00:02:000\r\n" + line + "\r\n\r\n";
}

double MsSince(QElapsedTimer& timer)
{
    const double ms = timer.nsecsElapsed() / 1e6;
    timer.restart();
    return ms;
}

}  // namespace

int main(int argc, char* argv[])
{
    // Offscreen unless told otherwise: a real X server shows what a user waits for.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    AppFixture app;
    QFile file(app.videoPath(QStringLiteral("talk.srt")));
    file.open(QIODevice::WriteOnly);
    file.write(LongLineFile());
    file.close();

    MessageBoxCatcher yes(QMessageBox::Yes);
    QElapsedTimer timer;
    timer.start();
    QElapsedTimer total;
    total.start();
    app.open(QStringLiteral("talk.mp4"));
    const double opening = MsSince(timer);
    DocumentView* view = app.documentView();
    view->repaint();
    QApplication::processEvents();
    const double painted = MsSince(timer);
    const double responsive = total.nsecsElapsed() / 1e6;

    view->setCaret(view->text()->lineStart(2) + LineLength / 2);
    QApplication::processEvents();
    const double caret = MsSince(timer);
    const qint64 size = QFileInfo(file).size();
    QTest::keyClick(view, Qt::Key_A);
    const double typed = MsSince(timer);

    std::printf("%d-character line (%lld bytes)\n", LineLength, static_cast<long long>(size));
    std::printf("open and load until the call returns     %9.1f ms\n", opening);
    std::printf("first paint of the view and pending events %7.1f ms\n", painted);
    std::printf("load until the window answers            %9.1f ms\n", responsive);
    std::printf("caret to the middle of the line, shown    %9.1f ms\n", caret);
    std::printf("a typed character there until saved       %9.1f ms%s\n", typed,
                QFileInfo(file).size() == size + 1 ? "" : "  (NOT on disk)");
    return 0;
}
