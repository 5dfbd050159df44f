/*
 * Drives the program with real key presses and a menu action, then compares the files on disk byte
 * for byte. The tests open the same one-frame cue in an app of their own, so none depends on what
 * another left behind. Edits reach talk.srt without a save command, which is why the checks poll
 * the file until it matches. Input goes through the X server, so window focus has to be set before
 * keys are sent.
 */
#include "Desktop.h"
#include "E2eApp.h"
#include "support/TestFiles.h"

#include <QClipboard>

namespace {

// Milliseconds, as an upper bound: the polling checks go on as soon as they hold.
constexpr int Deadline = 15000;

// A cue one frame long (the clip has 25 a second), its time line written with full stops.
const QByteArray OneFrameCue = "1\r\n00:00:05.000 --> 00:00:05.040\r\nA\r\n\r\n";

// Reads the label anew on each call, so a polling check sees the text change.
QString Status(const E2eApp& app)
{
    return app.control<QLabel>("statusLabel")->text();
}

} // namespace

// The user's work stays whole however the keys fall: a nudge never empties
// a cue, pasted text never writes a NUL, and an export never replaces a file
// without asking.
class WorkKeptEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void aNudgeStopsAFrameShortAndKeepsTheLinesForm();
    void aPasteLeavesItsNulsOut();
    void anExportAsksBeforeReplacingAFile();
};

void WorkKeptEndToEndTest::initTestCase()
{
    // A failure here keeps the test functions from running without a server.
    if (qgetenv("DISPLAY").isEmpty())
        QFAIL("needs the X server the test runner starts");
}

void WorkKeptEndToEndTest::aNudgeStopsAFrameShortAndKeepsTheLinesForm()
{
    E2eApp app;
    const QString srt = app.videos.filePath(QStringLiteral("talk.srt"));
    QVERIFY(app.reopenWithYes(OneFrameCue));
    app.documentView()->setCaret(app.documentView()->text()->lineStart(2));
    // X sends keys to the focused window and Qt passes them to the focused widget, so both are
    // set.
    Desktop::Focus(app.form->winId());
    app.documentView()->setFocus();
    Desktop::Key(QStringLiteral("alt+shift+Left"));
    // Taking a frame off the end would give 5.040 - 0.040 = 5.000, the start itself. The nudge is
    // refused with a message.
    QTRY_VERIFY_WITH_TIMEOUT(Status(app).contains(QStringLiteral("一帧")), Deadline);
    QCOMPARE(ReadBytes(srt), OneFrameCue);

    Desktop::Key(QStringLiteral("alt+shift+Right"));
    QTRY_COMPARE_WITH_TIMEOUT(ReadBytes(srt), QByteArray("1\r\n00:00:05.000 --> 00:00:05.080\r\nA\r\n\r\n"), Deadline);
    // The first press moves the start to 5.040, one frame before the end at 5.080. The other two
    // would empty the cue and must change nothing.
    Desktop::Key(QStringLiteral("alt+Right"));
    Desktop::Key(QStringLiteral("alt+Right"));
    Desktop::Key(QStringLiteral("alt+Right"));
    QTRY_COMPARE_WITH_TIMEOUT(ReadBytes(srt), QByteArray("1\r\n00:00:05.040 --> 00:00:05.080\r\nA\r\n\r\n"), Deadline);
}

void WorkKeptEndToEndTest::aPasteLeavesItsNulsOut()
{
    E2eApp app;
    const QString srt = app.videos.filePath(QStringLiteral("talk.srt"));
    QVERIFY(app.reopenWithYes(OneFrameCue));
    // The NUL sits between two letters, so text cut off at it would show as "Ax".
    QGuiApplication::clipboard()->setText(QStringLiteral("x") + QChar(0) + QStringLiteral("y"));
    app.documentView()->setCaret(app.documentView()->text()->lineEnd(2));
    Desktop::Focus(app.form->winId());
    app.documentView()->setFocus();
    Desktop::Key(QStringLiteral("ctrl+v"));
    QTRY_COMPARE_WITH_TIMEOUT(ReadBytes(srt), QByteArray("1\r\n00:00:05.000 --> 00:00:05.040\r\nAxy\r\n\r\n"), Deadline);
    QVERIFY2(Status(app).contains(QStringLiteral("NUL")), qPrintable(Status(app)));
}

void WorkKeptEndToEndTest::anExportAsksBeforeReplacingAFile()
{
    E2eApp app;
    const QString srt = app.videos.filePath(QStringLiteral("talk.srt"));
    QVERIFY(app.reopenWithYes(OneFrameCue));
    const QString vtt = app.videos.filePath(QStringLiteral("talk.vtt"));
    const QByteArray mine = "WEBVTT\n\n00:00:01.000 --> 00:00:02.000\nmy own\n\n";
    WriteBytes(vtt, mine);
    QAction* exportVtt = app.windowAction(QStringLiteral("导出为 WebVTT（.vtt）"));
    QVERIFY(exportVtt);

    {
        // The script is set up before the export is triggered, because the question has to be
        // answered while trigger() is still running.
        Desktop::Script cancel(Desktop::KeysInWindow(QStringLiteral("Cuemint"), app.form->winId(),
                                                     QStringLiteral("xdotool key Escape")));
        exportVtt->trigger();
    }
    QCOMPARE(ReadBytes(vtt), mine);
    QVERIFY2(Status(app).contains(QStringLiteral("未导出")), qPrintable(Status(app)));

    {
        // Enter takes the default: replace, the old file kept as a backup.
        Desktop::Script replace(Desktop::AnswerWindow(QStringLiteral("Cuemint"), app.form->winId()));
        exportVtt->trigger();
    }
    // Read without polling: the export is done when trigger() returns.
    QCOMPARE(ReadBytes(vtt), QByteArray("WEBVTT\n\n00:00:05.000 --> 00:00:05.040\nA\n\n"));
    QCOMPARE(ReadBytes(vtt + QStringLiteral(".bak")), mine);
}

QTEST_MAIN(WorkKeptEndToEndTest)
#include "WorkKeptEndToEndTest.moc"
