/*
 * Drives edit mode through the application's form and checks what reaches the time fields, the
 * session's marks, the player and the saved subtitle file. Each test builds its own AppFixture and
 * opens talk.mp4, so no state passes from one test to the next. Most then load text with
 * EditDocument, place the caret and either call reviewCaretCue or send key and mouse events. The
 * player's position and playing flag are plain values that the tests set and read, so a test that
 * moves the player calls followPlayer itself when the session has to notice.
 */
#include "AppFixture.h"
#include "platform/GlobalHotkeys.h"
#include "document/Timecode.h"

#include <QtTest>

namespace {

// Positions count a line break as one character, even though the tests write it as \r\n. In
// "1\r\n00:00:05:000" the second line therefore starts at 2, not 3.
void PutCaret(DocumentView* view, qsizetype position)
{
    view->setCaret(position);
}

// An opened video (so that edits can be saved) in edit mode holding `text`.
void EditDocument(AppFixture& app, const QString& text)
{
    app.open(QStringLiteral("talk.mp4"));
    app.form->session().enterEditMode();
    app.form->session().document().replaceText(text);
}

} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// for the slot it is named after. Renaming one of such a pair without the other breaks the link.
class EditModeTest : public QObject {
    Q_OBJECT

private slots:
    void enteringShowsTheDocumentAtItsEnd();
    void review_data();
    void review();
    void clickingATimeLineLoopsItsCue();
    void typingInATimeLineRetakesIt();
    void shiftEnterBreaksTheLineAsEnterDoes();
    void aWrappedTimeLineIsOneLine();
    void enteringTwicePutsTheCaretBackAndPauses();
    void continueRestoresTheCapture_data();
    void continueRestoresTheCapture();
    void continueBeforeAnythingWasCommitted();
    void enterInEditModeAddsNoCue();
};

void EditModeTest::enteringShowsTheDocumentAtItsEnd()
{
    AppFixture app;
    app.open(QStringLiteral("talk.mp4"));
    // Starts out playing so that the last check shows that entering edit mode paused it. The line
    // appended next makes the document non-empty, so a caret at the end differs from one at 0.
    app.player->playing = true;
    app.form->session().document().appendLine(QStringLiteral("1"));
    app.form->handleHotkey(Hotkey::EditMode);
    QVERIFY(app.documentView()->isVisible());
    QVERIFY(!app.control("helpPanel")->isVisible());
    QCOMPARE(app.form->focusWidget(), app.documentView());
    QCOMPARE(app.documentView()->caretPosition(), app.documentView()->text()->size());
    QVERIFY(!app.button("startTimeButton")->isEnabled());
    QVERIFY(!app.button("endTimeButton")->isEnabled());
    QVERIFY(!app.player->playing);
}

// The edit columns are the expected field texts, the Ms columns the expected marks in
// milliseconds, and position is in seconds: a start of 5000 ms must put the player at 5.0.
void EditModeTest::review_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("edit1");
    QTest::addColumn<QString>("edit2");
    QTest::addColumn<qint64>("startMs");
    QTest::addColumn<qint64>("endMs");
    QTest::addColumn<double>("position");
    QTest::addColumn<bool>("playing");
    // Before each row: marks 100 and 200, fields "E1" and "E2", the player paused at 50.
    QTest::newRow("time line") << "00:00:05:000 --> 00:00:07:500" << "00:00:05:000" << "00:00:07:500" << qint64(5000) << qint64(7500) << 5.0 << true;
    QTest::newRow("past an hour") << "01:00:00:000 --> 01:00:02:000" << "01:00:00:000" << "01:00:02:000" << qint64(3600000) << qint64(3602000) << 3600.0 << true;
    // Commas are read like colons, 1 s and 250 ms giving 1250, and the field keeps the text as
    // typed.
    QTest::newRow("commas") << "00:00:01,250 --> 00:00:02,000" << "00:00:01,250" << "00:00:02,000" << qint64(1250) << qint64(2000) << 1.25 << true;
    // Both times are still taken and the player moves to the start, but it stays paused because
    // 5000 lies before 7000 and there is no span to loop.
    QTest::newRow("end before start") << "00:00:07:000 --> 00:00:05:000" << "00:00:07:000" << "00:00:05:000" << qint64(7000) << qint64(5000) << 7.0 << false;
    // A half-typed time never reaches the fields.
    QTest::newRow("end cut short") << "00:00:05:000 --> 00:00:07:5" << "00:00:05:000" << "E2" << qint64(5000) << qint64(200000) << 5.0 << false;
    QTest::newRow("nothing after the arrow") << "00:00:05:000 -->" << "00:00:05:000" << "E2" << qint64(5000) << qint64(200000) << 5.0 << false;
    // Without a readable start nothing is taken, not even the valid end, and the player is not
    // moved.
    QTest::newRow("half-typed start") << "ab:00:05:000 --> 00:00:07:000" << "E1" << "E2" << qint64(100000) << qint64(200000) << 50.0 << false;
    QTest::newRow("arrow in a cue text") << "he said --> go" << "E1" << "E2" << qint64(100000) << qint64(200000) << 50.0 << false;
    // With no arrow in the line the marks stay and the player runs on from 50, unlike the row
    // above, where an arrow without times leaves it paused.
    QTest::newRow("not a time line") << "just text" << "E1" << "E2" << qint64(100000) << qint64(200000) << 50.0 << true;
    QTest::newRow("empty last line") << "" << "E1" << "E2" << qint64(100000) << qint64(200000) << 50.0 << true;
}

void EditModeTest::review()
{
    QFETCH(QString, line);
    QFETCH(QString, edit1);
    QFETCH(QString, edit2);
    QFETCH(qint64, startMs);
    QFETCH(qint64, endMs);
    QFETCH(double, position);
    QFETCH(bool, playing);

    AppFixture app;
    EditDocument(app, QStringLiteral("1\r\n") + line);
    // Marks, field texts and position differ from what any row's times would give, so a value that
    // should stay untouched can be told from one that was taken. They are set after EditDocument
    // so that its work cannot overwrite them.
    app.form->session().state().startMs = 100000;
    app.form->session().state().endMs = 200000;
    app.session().state().startText = (QStringLiteral("E1"));
    app.session().state().endText = (QStringLiteral("E2"));
    app.player->seconds = 50.0;
    app.player->playing = false;

    // The first position of the row's line; for the empty row it is also the end of the document.
    PutCaret(app.documentView(), 2);
    app.form->reviewCaretCue();
    QCOMPARE(app.edit("startTimeField")->text(), edit1);
    QCOMPARE(app.edit("endTimeField")->text(), edit2);
    QCOMPARE(app.form->session().state().startMs, startMs);
    QCOMPARE(app.form->session().state().endMs, endMs);
    QCOMPARE(app.player->seconds, position);
    QCOMPARE(app.player->playing, playing);
}

void EditModeTest::clickingATimeLineLoopsItsCue()
{
    AppFixture app;
    EditDocument(app, QStringLiteral("1\r\n00:00:05:000 --> 00:00:07:500\r\nHello\r\n\r\n"));
    // Focus is moved away first, otherwise the focus check after the click would prove nothing.
    app.lineEntry()->setFocus();
    const QRect line = app.documentView()->caretRect(app.documentView()->text()->lineStart(1));
    QTest::mouseClick(app.documentView()->viewport(), Qt::LeftButton, {}, line.center() + QPoint(20, 0));
    // A click takes the keyboard back to the document.
    QCOMPARE(app.form->focusWidget(), app.documentView());
    QCOMPARE(app.form->session().state().startMs, 5000);
    QCOMPARE(app.form->session().state().endMs, 7500);
    QVERIFY(app.player->playing);
    // 7.6 s is past the end mark of 7500 ms, so following the player must send it back to the
    // start at 5.0.
    app.player->seconds = 7.6;
    app.form->session().followPlayer();
    QCOMPARE(app.player->seconds, 5.0);
}

void EditModeTest::typingInATimeLineRetakesIt()
{
    AppFixture app;
    EditDocument(app, QStringLiteral("1\r\n00:00:05:000 --> 00:00:07:500\r\n"));
    // Caret before the "5" of the start; Delete and "6" change it to 6 s.
    PutCaret(app.documentView(), 2 + 7);
    // No review is requested here: the key presses alone must update field, mark and player.
    // Between the two keys the start is half-typed.
    QTest::keyClick(app.documentView(), Qt::Key_Delete);
    QTest::keyClick(app.documentView(), Qt::Key_6);
    QCOMPARE(app.edit("startTimeField")->text(), QStringLiteral("00:00:06:000"));
    QCOMPARE(app.form->session().state().startMs, 6000);
    QCOMPARE(app.player->seconds, 6.0);
    // The edit is on disk without any save call, in a file named after the video and with \r\n
    // line breaks.
    QCOMPARE(ReadBytes(app.videoPath(QStringLiteral("talk.srt"))),
             QByteArray("1\r\n00:00:06:000 --> 00:00:07:500\r\n"));
}

// Qt's own text editors insert a U+2028 line separator for Shift+Enter, which would not be a line
// break in the subtitle file. The saved bytes must hold a plain \r\n.
void EditModeTest::shiftEnterBreaksTheLineAsEnterDoes()
{
    AppFixture app;
    EditDocument(app, QStringLiteral("ab"));
    PutCaret(app.documentView(), 1);
    QTest::keyClick(app.documentView(), Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(ReadBytes(app.videoPath(QStringLiteral("talk.srt"))), QByteArray("a\r\nb"));
}

// A time line is taken from any of the rows it wraps over; a look-alike in a
// cue's text is no time line, wrapped or not.
void EditModeTest::aWrappedTimeLineIsOneLine()
{
    AppFixture app;
    const QString words = QString(QStringLiteral("word ")).repeated(40);
    const QString text = QStringLiteral("1\r\n00:00:05:000 --> 00:00:07:500 ") + words + QStringLiteral("\r\n")
                         + words + QStringLiteral("00:00:09:000-->00:00:10:000");
    EditDocument(app, text);
    // The minimum is cleared first so that it cannot compete with the 250 pixel maximum, which
    // forces the 200 characters of filler to wrap.
    app.documentView()->setMinimumWidth(0);
    app.documentView()->setMaximumWidth(250);
    const DocumentText& document = *app.documentView()->text();
    // Layout may only catch up once events are processed, so this waits until the first displayed
    // row is shorter than the whole line. Without it the checks below could pass on unwrapped
    // text.
    QTRY_VERIFY_WITH_TIMEOUT(app.documentView()->displayLineAt(document.lineStart(1)).size() < document.line(1).size(), 5000);

    app.session().state().startText = QStringLiteral("E1");
    // Near the end of the cue text, where the wrapped row can look like a time line by itself.
    PutCaret(app.documentView(), document.lineEnd(2) - 1);
    app.form->reviewCaretCue();
    QCOMPARE(app.edit("startTimeField")->text(), QStringLiteral("E1"));

    // The caret is now among the filler words, away from the times, so they must come from the
    // whole line. The words after the end time do not spoil it.
    PutCaret(app.documentView(), document.lineEnd(1) - 1);
    app.form->reviewCaretCue();
    QCOMPARE(app.edit("startTimeField")->text(), QStringLiteral("00:00:05:000"));
    QCOMPARE(app.edit("endTimeField")->text(), QStringLiteral("00:00:07:500"));
}

void EditModeTest::enteringTwicePutsTheCaretBackAndPauses()
{
    AppFixture app;
    EditDocument(app, QStringLiteral("1\r\n2\r\n"));
    // Edit mode is already on; caret at 0 and a playing player make both effects of the second
    // hotkey visible.
    PutCaret(app.documentView(), 0);
    app.player->playing = true;
    app.form->handleHotkey(Hotkey::EditMode);
    QCOMPARE(app.documentView()->caretPosition(), app.documentView()->text()->size());
    QVERIFY(!app.player->playing);
    QVERIFY(!app.button("startTimeButton")->isEnabled());
}

void EditModeTest::continueRestoresTheCapture_data()
{
    QTest::addColumn<bool>("fromEditMode");
    QTest::newRow("edit mode") << true;
    QTest::newRow("capture mode") << false;
}

void EditModeTest::continueRestoresTheCapture()
{
    QFETCH(bool, fromEditMode);
    AppFixture app;
    app.open(QStringLiteral("talk.mp4"));
    // Continue has to return to 12500 ms, that is 12.5 s, and show the saved start text, with the
    // same outcome from either mode.
    app.form->session().state().resumeMs = 12500;
    app.form->session().state().savedStartText = QStringLiteral("00:00:12:500");
    app.form->session().state().endMs = 20000;
    if (fromEditMode)
        app.form->session().enterEditMode();
    app.player->playing = true;
    app.form->handleHotkey(Hotkey::Continue);
    QCOMPARE(app.player->seconds, 12.5);
    QCOMPARE(app.form->session().state().startMs, 12500);
    // The end mark survives although the end field is reset to NoTimeText.
    QCOMPARE(app.form->session().state().endMs, 20000);
    QVERIFY(!app.player->playing);
    QCOMPARE(app.edit("startTimeField")->text(), QStringLiteral("00:00:12:500"));
    QCOMPARE(app.edit("endTimeField")->text(), NoTimeText);
    QVERIFY(app.button("startTimeButton")->isEnabled());
    QVERIFY(app.button("endTimeButton")->isEnabled());
    QCOMPARE(app.form->focusWidget(), app.lineEntry());
    QVERIFY(!app.documentView()->isVisible());
    QVERIFY(app.control("helpPanel")->isVisible());
}

void EditModeTest::continueBeforeAnythingWasCommitted()
{
    AppFixture app;
    app.open(QStringLiteral("talk.mp4"));
    // Nothing has been committed, so there is no saved start to show: the field reads the followed
    // 3 s while the player goes back to 0.
    app.player->seconds = 3.0;
    app.form->session().followPlayer();
    app.form->session().continueCapture();
    QCOMPARE(app.edit("startTimeField")->text(), QStringLiteral("00:00:03:000"));
    QCOMPARE(app.edit("endTimeField")->text(), NoTimeText);
    QCOMPARE(app.player->seconds, 0.0);
}

// The entry is for capturing: Enter in edit mode adds no cue over the one
// reviewed last, keeps the typed text and says to continue first.
void EditModeTest::enterInEditModeAddsNoCue()
{
    AppFixture app;
    const QString text = QStringLiteral("1\r\n00:00:05:000 --> 00:00:07:500\r\nA\r\n\r\n");
    EditDocument(app, text);
    PutCaret(app.documentView(), 2);
    // Reviewing fills both marks from the cue, so Enter is not refused merely for lack of times.
    app.form->reviewCaretCue();
    app.lineEntry()->setFocus();
    QTest::keyClicks(app.lineEntry(), QStringLiteral("B"));
    QTest::keyClick(app.lineEntry(), Qt::Key_Return);
    QCOMPARE(app.form->session().document().text(), text);
    QCOMPARE(app.lineEntry()->text(), QStringLiteral("B"));
    // Edit mode's own note names F8 too: this is the refusal's.
    QVERIFY2(app.control<QLabel>("statusLabel")->text().contains(QStringLiteral("回车不加入字幕")),
             qPrintable(app.control<QLabel>("statusLabel")->text()));
    QVERIFY(app.documentView()->isVisible());

    // Continued, the kept text goes in with the next line's marks.
    app.form->session().continueCapture();
    // New marks at 8 and 9 s replace the reviewed 5000 and 7500, so the added cue shows which pair
    // was used.
    app.player->seconds = 8.0;
    app.form->session().markStart();
    app.player->seconds = 9.0;
    app.form->session().markEnd();
    QTest::keyClick(app.lineEntry(), Qt::Key_Return);
    QVERIFY(app.form->session().document().text().endsWith(
        QStringLiteral("\r\n00:00:08:000 --> 00:00:09:000\r\n{\\fn宋体\\fs18\\bord0\\shad3\\3c&HFFFFFF&}<b>B</b>\r\n\r\n")));
}

// Supplies main with a QApplication, which widgets need. The moc include after it is required
// because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(EditModeTest)
#include "EditModeTest.moc"
