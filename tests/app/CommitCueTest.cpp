/*
 * Types lines into the entry, commits them and checks the resulting cues in the document and the
 * subtitle file. The usual path is MarkLine, which sets start, end and wrap, then TypeAndCommit,
 * which sends key events; the commit appends a numbered cue, saves, and moves the start on to the
 * wrap time. A line must be marked before Enter is pressed, or nothing is committed. Later tests
 * cover styles, failed saves, pasted text and long lines.
 */
#include "AppFixture.h"
#include "support/MessageBoxCatcher.h"
#include "style/StylePrefixes.h"
#include "style/StyleSettingsStore.h"
#include "document/Timecode.h"

#include <QClipboard>
#include <QtTest>

namespace {

// Marks a line from `start` to `end` and lets playback run past the end once.
void MarkLine(AppFixture& app, double start, double end, double wrap)
{
    // markStart and markEnd read the position when called, so it is set before each. On a freshly
    // opened video a start of 0.0 becomes 1 ms.
    app.player->seconds = start;
    app.form->session().markStart();
    app.player->seconds = end;
    app.form->session().markEnd();
    // The wrap must be greater than the end: the tick then records it and seeks back to the start,
    // and the next commit takes it as the following line's start.
    app.player->seconds = wrap;
    app.form->session().followPlayer();
}

void TypeAndCommit(AppFixture& app, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClicks(app.lineEntry(), text);
    QTest::keyClick(app.lineEntry(), Qt::Key_Return, modifiers);
}

// The default style's opening tags as literal text; a change to the default look makes the
// comparisons below fail.
const QString Bold = QStringLiteral("{\\fn宋体\\fs18\\bord0\\shad3\\3c&HFFFFFF&}<b>");

} // namespace

class CommitCueTest : public QObject {
    Q_OBJECT

private slots:
    void commitsTwoCuesIntoTheFile();
    void commitMovesOnToTheNextLine();
    void noCommitUnlessMarkedAndTyped_data();
    void noCommitUnlessMarkedAndTyped();
    void ctrlEnterCommitsBlanksAsTyped();
    void shiftEnterStartsASecondTextLine_data();
    void shiftEnterStartsASecondTextLine();
    void aPastedLineBreakIsABlank();
    void customFlagDropsTheClosingBold();
    void openingAVideoRestartsNumbersAndKeepsTheOldFile();
    void failedSavesKeepEveryTypedLine();
    void typingBeforeAnyVideoIsReportedAndKept();
    void aLineOfAnyLengthIsTaken();
};

void CommitCueTest::commitsTwoCuesIntoTheFile()
{
    AppFixture app;
    app.open(QStringLiteral("talk.mp4"));
    MarkLine(app, 0.0, 2.5, 2.54);
    TypeAndCommit(app, QStringLiteral("Hello"));
    // No start is marked for the second line: the commit already moved it to the wrap at 2.54 s,
    // hence 00:00:02:540 in cue 2.
    app.player->seconds = 4.0;
    app.form->session().markEnd();
    app.player->seconds = 4.02;
    app.form->session().followPlayer();
    TypeAndCommit(app, QStringLiteral("World"));

    // arg puts the tags in at both %1 places. Lines end in CRLF and a blank line closes each cue,
    // the last one too, so another cue can be appended directly.
    const QByteArray expected = QStringLiteral(
        "1\r\n00:00:00:001 --> 00:00:02:500\r\n%1Hello</b>\r\n\r\n"
        "2\r\n00:00:02:540 --> 00:00:04:000\r\n%1World</b>\r\n\r\n").arg(Bold).toUtf8();
    QCOMPARE(ReadBytes(app.videoPath(QStringLiteral("talk.srt"))), expected);
    QCOMPARE(app.form->session().document().text().toUtf8(), expected);
}

void CommitCueTest::commitMovesOnToTheNextLine()
{
    AppFixture app;
    app.open(QStringLiteral("talk.mp4"));
    MarkLine(app, 3.12, 5.48, 5.5);
    TypeAndCommit(app, QStringLiteral("line"));
    QVERIFY(app.lineEntry()->text().isEmpty());
    QCOMPARE(app.edit("startTimeField")->text(), QStringLiteral("00:00:05:500"));
    QCOMPARE(app.edit("endTimeField")->text(), NoTimeText);
    QVERIFY(app.button("startTimeButton")->isEnabled());
    QVERIFY(app.button("endTimeButton")->isEnabled());
    QCOMPARE(app.form->session().state().startMs, 5500);
    // The tick at 5.5 s sent the player back to 3.12 s; the commit has to bring it forward again
    // to the wrap, where the next line starts.
    QCOMPARE(app.player->seconds, 5.5);
    QCOMPARE(app.form->session().state().resumeMs, 5500);
    QCOMPARE(app.form->session().state().savedStartText, QStringLiteral("00:00:05:500"));
    QCOMPARE(app.form->focusWidget(), app.lineEntry());
}

void CommitCueTest::noCommitUnlessMarkedAndTyped_data()
{
    QTest::addColumn<bool>("marked");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("key");
    // Each row breaks one condition: text in the entry, an end mark, or Enter as the key.
    QTest::newRow("empty entry") << true << QString() << int(Qt::Key_Return);
    QTest::newRow("before the end mark") << false << QStringLiteral("text") << int(Qt::Key_Return);
    QTest::newRow("another key") << true << QStringLiteral("text") << int(Qt::Key_Tab);
}

void CommitCueTest::noCommitUnlessMarkedAndTyped()
{
    QFETCH(bool, marked);
    QFETCH(QString, typed);
    QFETCH(int, key);
    AppFixture app;
    app.open(QStringLiteral("talk.mp4"));
    if (marked)
        MarkLine(app, 1.0, 2.0, 2.1);
    else
        app.form->session().markStart();
    app.lineEntry()->setText(typed);
    // commitCue gets the key directly, so the Tab row tests the method's own check and not the
    // entry's key handling.
    app.form->commitCue(key);
    QVERIFY(app.form->session().document().isEmpty());
    QCOMPARE(app.form->session().state().cueCounter, 0);
    QVERIFY(!QFile::exists(app.videoPath(QStringLiteral("talk.srt"))));
}

void CommitCueTest::ctrlEnterCommitsBlanksAsTyped()
{
    AppFixture app;
    app.open(QStringLiteral("talk.mp4"));
    MarkLine(app, 1.0, 2.0, 2.1);
    TypeAndCommit(app, QStringLiteral("  "), Qt::ControlModifier);
    QVERIFY(app.form->session().document().text().contains(Bold + QStringLiteral("  </b>\r\n")));
}

void CommitCueTest::shiftEnterStartsASecondTextLine_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("commitModifiers");
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("closing");
    QTest::newRow("Enter, default style") << Qt::KeyboardModifiers(Qt::NoModifier) << "1" << "</b>";
    QTest::newRow("Ctrl+Enter, default style") << Qt::KeyboardModifiers(Qt::ControlModifier) << "1" << "</b>";
    QTest::newRow("Enter, no closing tag") << Qt::KeyboardModifiers(Qt::NoModifier) << "0" << "";
}

// The style's tags once in front of the first line, a closing tag after the
// last; the entry one row high until the second line begins.
void CommitCueTest::shiftEnterStartsASecondTextLine()
{
    QFETCH(Qt::KeyboardModifiers, commitModifiers);
    QFETCH(QString, flag);
    QFETCH(QString, closing);
    AppFixture app;
    app.open(QStringLiteral("talk.mp4"));
    // Flag 0 keeps both default prefixes, so the flag alone accounts for the missing closing tag.
    if (flag != QStringLiteral("1"))
        app.form->session().restyle(SubtitleStyle{DefaultPrefix1, DefaultPrefix2, flag}, TimeLineForm::Colon);
    MarkLine(app, 1.0, 2.0, 2.1);
    LineEntry* entry = app.lineEntry();
    QTest::keyClicks(entry, QStringLiteral("Hello"));
    const int oneRow = entry->height();
    QTest::keyClick(entry, Qt::Key_Return, Qt::ShiftModifier);
    // Shift+Enter must not commit: the document is still empty although both marks and some text
    // are there.
    QVERIFY(app.form->session().document().isEmpty());
    QTRY_VERIFY(entry->height() > oneRow);
    TypeAndCommit(app, QStringLiteral("world"), commitModifiers);
    // Both text lines belong to cue 1: the tags stand before Hello and are not repeated before
    // world.
    QCOMPARE(ReadBytes(app.videoPath(QStringLiteral("talk.srt"))),
             QStringLiteral("1\r\n00:00:01:000 --> 00:00:02:000\r\n%1Hello\r\nworld%2\r\n\r\n").arg(DefaultPair, closing).toUtf8());
    QVERIFY(entry->text().isEmpty());
    QTRY_COMPARE(entry->height(), oneRow);
}

// Only Shift+Enter breaks the line: a pasted break is a blank.
void CommitCueTest::aPastedLineBreakIsABlank()
{
    AppFixture app;
    QGuiApplication::clipboard()->setText(QStringLiteral("a\nb\r\nc"));
    app.lineEntry()->setFocus();
    QTest::keyClick(app.lineEntry(), Qt::Key_V, Qt::ControlModifier);
    // Breaks are replaced character by character: LF gives one blank, CRLF gives two.
    QCOMPARE(app.lineEntry()->text(), QStringLiteral("a b  c"));
}

void CommitCueTest::customFlagDropsTheClosingBold()
{
    AppFixture app;
    app.open(QStringLiteral("talk.mp4"));
    // A custom style saved, then the dialog closed on the default look
    // without saving: the stored flag, not the look, decides the "</b>".
    const SubtitleStyle custom{QStringLiteral("<font color=#FF0000>{\\fnArial\\fs20\\}"), QString(), QStringLiteral("0")};
    app.form->session().restyle(custom, app.form->session().timeLineForm());
    WriteDefaultFlag(custom.DefaultFlag);
    // This style carries flag 1 after 0 was stored. The cue takes its opening tags from here,
    // while the stored 0 leaves out the closing one.
    app.form->session().setStyle(SubtitleStyle{DefaultPrefix1, DefaultPrefix2, QStringLiteral("1")});
    MarkLine(app, 1.0, 2.0, 2.1);
    TypeAndCommit(app, QStringLiteral("x"));
    QVERIFY(app.form->session().document().text().endsWith(Bold + QStringLiteral("x\r\n\r\n")));
}

void CommitCueTest::openingAVideoRestartsNumbersAndKeepsTheOldFile()
{
    AppFixture app;
    app.open(QStringLiteral("one.mp4"));
    MarkLine(app, 1.0, 2.0, 2.1);
    TypeAndCommit(app, QStringLiteral("a"));
    // Read before the second video is opened, so that emptying the document would be caught if it
    // reached this file.
    const QByteArray first = ReadBytes(app.videoPath(QStringLiteral("one.srt")));
    app.open(QStringLiteral("two.mp4"));
    QVERIFY(app.form->session().document().isEmpty());
    QCOMPARE(ReadBytes(app.videoPath(QStringLiteral("one.srt"))), first);
    MarkLine(app, 3.0, 4.0, 4.1);
    TypeAndCommit(app, QStringLiteral("b"));
    // The cue counter starts again too: carried on, this cue would be number 2.
    QVERIFY(app.form->session().document().text().startsWith(QStringLiteral("1\r\n")));
}

void CommitCueTest::failedSavesKeepEveryTypedLine()
{
    AppFixture app;
    app.open(QStringLiteral("talk.mp4"));
    // Without write permission on the folder, talk.srt cannot be created. The catcher below has to
    // exist before Enter is pressed, or the failure's message box would wait for a user.
    QFile::setPermissions(app.videos.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    MessageBoxCatcher catcher;
    MarkLine(app, 1.0, 2.0, 2.1);
    TypeAndCommit(app, QStringLiteral("kept"));
    // One Enter is one save, so one failure and one box.
    QTRY_VERIFY_WITH_TIMEOUT(!catcher.texts.isEmpty(), 5000);
    QCOMPARE(catcher.texts.size(), 1);
    QVERIFY(catcher.texts.first().contains(QStringLiteral("talk.srt")));
    QVERIFY(!QFile::exists(app.videoPath(QStringLiteral("talk.srt"))));
    QVERIFY(app.form->session().document().text().contains(QStringLiteral("kept</b>")));

    // Once the folder allows it, the next save brings the file up to date.
    QFile::setPermissions(app.videos.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    MarkLine(app, 3.0, 4.0, 4.1);
    TypeAndCommit(app, QStringLiteral("next"));
    // The save writes the whole document and not just the new cue, so "kept" reaches the file
    // along with "next".
    QCOMPARE(QString::fromUtf8(ReadBytes(app.videoPath(QStringLiteral("talk.srt")))),
             app.form->session().document().text());
}

void CommitCueTest::typingBeforeAnyVideoIsReportedAndKept()
{
    AppFixture app;
    MessageBoxCatcher catcher;
    app.form->session().enterEditMode();
    // With no video open there is no subtitle file to save to. That has to be reported while the
    // typed character stays in the document.
    QTest::keyClicks(app.documentView(), QStringLiteral("a"));
    QTRY_VERIFY_WITH_TIMEOUT(!catcher.texts.isEmpty(), 5000);
    QCOMPARE(app.form->session().document().text(), QStringLiteral("a"));
}

// Past QLineEdit's usual 32,767 characters, pasted as a user would.
void CommitCueTest::aLineOfAnyLengthIsTaken()
{
    AppFixture app;
    app.open(QStringLiteral("talk.mp4"));
    MarkLine(app, 1.0, 2.0, 2.1);
    const QString line(40000, u'字');
    app.lineEntry()->insert(line);
    // The length is checked before Enter, so a cut made by the entry shows here and one made on
    // the way to the file shows below. The character takes three bytes in UTF-8, which makes
    // 120,000 bytes of text on disk.
    QCOMPARE(app.lineEntry()->text().size(), line.size());
    QTest::keyClick(app.lineEntry(), Qt::Key_Return);
    QVERIFY(ReadBytes(app.videoPath(QStringLiteral("talk.srt"))).contains((line + "</b>\r\n").toUtf8()));
}

QTEST_MAIN(CommitCueTest)
#include "CommitCueTest.moc"
