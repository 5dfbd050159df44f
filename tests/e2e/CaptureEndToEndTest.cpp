/*
 * Drives the real window with real key presses while a generated clip plays, and checks the
 * capture of cues: marking start and end, looping the segment, and writing typed lines to the
 * subtitle file. Each test makes its own E2eApp, so settings, clip and subtitle file start afresh.
 * Keys are handled some time after they are sent, so the tests wait for a visible result before
 * they go on to the next step.
 */
#include "Desktop.h"
#include "E2eApp.h"
#include "style/StylePrefixes.h"
#include "document/Timecode.h"

#include <QThread>
#include <cmath>


namespace {

// Milliseconds. A QTRY wait ends as soon as its condition holds, so just a failing one takes this
// long.
constexpr int Deadline = 15000;

// The bytes one cue should have in the file, with CRLF line ends and the blank line that closes
// it. The strings go in with a single arg() call, so a %1 inside the text would stay as typed.
QByteArray CueBlock(int number, const QString& start, const QString& end, const QString& text)
{
    return QStringLiteral("%1\r\n%2 --> %3\r\n%4%5%6</b>\r\n\r\n")
        .arg(number).arg(start, end, DefaultPrefix1, DefaultPrefix2, text).toUtf8();
}

} // namespace

class CaptureEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void hotkeysMarkAndLoopWhileAnotherProgramHasTheFocus();
    void cuesAreTypedIntoTheFile();
    void aKeyHandledLateMarksWhereItWentDown();
};

void CaptureEndToEndTest::initTestCase()
{
    if (qgetenv("DISPLAY").isEmpty())
        QFAIL("needs the X server the test runner starts");
}

void CaptureEndToEndTest::hotkeysMarkAndLoopWhileAnotherProgramHasTheFocus()
{
    E2eApp app;
    QVERIFY(app.exposed());
    const QString clip = app.clip(QStringLiteral("talk.mp4"));
    QVERIFY(!clip.isEmpty());

    // Open the clip the way a user does: Alt+O, type the path, Enter.
    Desktop::Focus(app.form->winId());
    // Started before the key is sent: the script itself waits for the window to appear, and then
    // types the path into it.
    Desktop::Script answer(Desktop::TypeIntoWindow(QStringLiteral("Open"), clip));
    Desktop::Key(QStringLiteral("alt+o"));
    QTRY_VERIFY_WITH_TIMEOUT(!app.player().position().text.isEmpty(), Deadline);
    QCOMPARE(app.form->session().state().subtitlePath, app.videos.filePath(QStringLiteral("talk.srt")));

    Desktop::OtherProgram other;
    QVERIFY(other.isRunning());
    other.takeFocus();

    Desktop::Key(QStringLiteral("F9"));
    QTRY_COMPARE_WITH_TIMEOUT(app.edit("startTimeField")->text(), FirstStartText, Deadline);
    QTRY_VERIFY_WITH_TIMEOUT(app.player().position().seconds > 1.5, Deadline);

    Desktop::Key(QStringLiteral("F10"));
    QTRY_VERIFY_WITH_TIMEOUT(!app.button("endTimeButton")->isEnabled(), Deadline);
    const QString end = app.edit("endTimeField")->text();
    QCOMPARE(end.size(), 12);
    // The time text cuts the mark to the millisecond.
    QCOMPARE(TimecodeMilliseconds(end), app.form->session().state().endMs);
    QVERIFY(app.form->session().state().endMs > 1500);
    // focusWidget() is the window's own record of its focused child, so it holds even while
    // another program has the keyboard.
    QCOMPARE(app.form->focusWidget(), app.lineEntry());

    // Playback runs past the end and comes back to the start.
    QTRY_VERIFY_WITH_TIMEOUT(app.form->session().state().wrapMs > app.form->session().state().endMs, Deadline);
    // This is also true before the end is first reached, so it shows a return to the start just
    // because the wait for the wrap comes first.
    QTRY_VERIFY_WITH_TIMEOUT(app.player().position().milliseconds() < app.form->session().state().endMs, Deadline);
    QVERIFY(app.player().position().milliseconds() >= app.form->session().state().startMs.value_or(0) - 50);
}

void CaptureEndToEndTest::cuesAreTypedIntoTheFile()
{
    E2eApp app;
    QVERIFY(app.exposed());
    QVERIFY(app.openClip(QStringLiteral("talk.mp4")));

    QByteArray expected;
    // Pressed once for both lines: captureLine() sends no F9, so the second cue depends on Enter
    // starting the next one.
    Desktop::Key(QStringLiteral("F9"));
    for (const QString& text : {QStringLiteral("Hello"), QStringLiteral("World")}) {
        QPair<QString, QString> times;
        app.captureLine(text, times);
        expected += CueBlock(expected.isEmpty() ? 1 : 2, times.first, times.second, text);
        QCOMPARE(ReadBytes(app.form->session().state().subtitlePath), expected);
    }
}

// A machine too busy to handle F10 at once: Cuemint gets round to it 700 ms
// late, while the video plays on, and still marks where the key went down.
void CaptureEndToEndTest::aKeyHandledLateMarksWhereItWentDown()
{
    E2eApp app;
    QVERIFY(app.exposed());
    QVERIFY(app.openClip(QStringLiteral("talk.mp4")));
    const CaptureState& state = app.session().state();
    Desktop::Key(QStringLiteral("F9"));
    QTRY_VERIFY_WITH_TIMEOUT(state.startMs.has_value(), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(app.player().position().milliseconds() > *state.startMs + 1500, 15000);

    const double pressedAt = app.player().positionNow().seconds;
    // Detached, because Desktop::Key() would wait for xdotool to finish before the busy spell
    // could begin.
    QVERIFY(QProcess::startDetached(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("F10")}));
    // Busy: the key waits in the queue meanwhile.
    QThread::msleep(700);
    const double handledAt = app.player().positionNow().seconds;
    // Proves that playback went on during the sleep; otherwise an early mark would say nothing.
    QVERIFY(handledAt > pressedAt + 0.6);
    QTRY_VERIFY_WITH_TIMEOUT(state.marksLocked, 15000);
    const QString seen = QStringLiteral("pressed at %1, handled at %2, marked %3").arg(pressedAt).arg(handledAt).arg(*state.endMs / 1000.0);
    qInfo("%s", qPrintable(seen));
    // 0.35 s leaves room for xdotool to start, yet stays below the 0.6 s that a mark taken at
    // handling time would exceed.
    QVERIFY2(*state.endMs / 1000.0 < pressedAt + 0.35, qPrintable(seen));
}

QTEST_MAIN(CaptureEndToEndTest)
#include "CaptureEndToEndTest.moc"
