/*
 * Opens a video whose subtitle file already exists and checks both what the window and session
 * show and which bytes are left on disk. A test writes talk.srt where the session looks for it,
 * sets up a MessageBoxCatcher with the answer, and only then opens talk.mp4, because the question
 * comes up inside that call. Yes leads to the document view, with the last cue taken over and
 * playback asked to resume at its end; No moves the file to a backup and leaves an empty document
 * for capture. Playback is driven by hand: setting player->seconds and calling followPlayer()
 * makes one tick.
 */
#include "AppFixture.h"
#include "platform/GlobalHotkeys.h"
#include "support/MessageBoxCatcher.h"
#include "document/TextEncoding.h"
#include "document/Timecode.h"

#include <QDir>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QtTest>

namespace {

// The last cue ends at 00:01:04:500, that is 60 + 4.5 s: the tests expect it as 64500 ms in the
// state and as 64.5 s on the player. The file ends with a blank line, so a cue appended to it
// needs no separator.
const QByteArray TwoCues =
    "1\r\n00:00:01:000 --> 00:00:02:000\r\nA\r\n\r\n"
    "2\r\n00:01:02:003 --> 00:01:04:500\r\nB\r\n\r\n";

// WriteOnly truncates, so a file already at the path is replaced whole. No Text flag is given, so
// line breaks reach the disk untranslated, which the tests on bytes rely on. The QFile closes at
// the end of the scope, so the content is flushed before the caller opens the video.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// QtTest runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row and reads its columns with QFETCH.
class ExistingFileTest : public QObject {
    Q_OBJECT

private slots:
    void noFileAsksNothing();
    void yesLoadsWithoutRewriting_data();
    void yesLoadsWithoutRewriting();
    void yesResumesPlaybackOnTheNextTicks();
    void yesThenContinueAppendsCueOne();
    void hotkeysRestWhileTheQuestionIsOpen();
    void eachLineKeepsItsLineBreak();
    void legacyEncodingIsKept();
    void theEncodingIsShownAndLeavingItSaidOnce();
    void noMovesTheFileToItsBackup_data();
    void noMovesTheFileToItsBackup();
    void aFileThatCannotBeMovedAsideIsNeverWrittenOver();
    void aFileThatVanishesBeforeLoadingLeavesCaptureMode();
    void aTwentyMegabyteFileStaysUsable();
    void fileWithoutUsableLastTime_data();
    void fileWithoutUsableLastTime();
    void binaryFileIsRefused();
};

// With no talk.srt there the catcher stays empty, so it is the file that brings up the question.
// The subtitle path is set all the same, from the video's name: talk.mp4 gives talk.srt.
void ExistingFileTest::noFileAsksNothing()
{
    AppFixture app;
    MessageBoxCatcher catcher;
    app.open(QStringLiteral("talk.mp4"));
    QVERIFY(catcher.texts.isEmpty());
    QCOMPARE(app.form->session().state().subtitlePath, app.videoPath(QStringLiteral("talk.srt")));
}

// start and end are the texts of the file's last cue, and resume is that end in milliseconds:
// 01:00:05:000 is 3600 + 5 s, so 3605000. The row with the NUL passes its length, 41, because a
// plain C string would end at the NUL and lose the rest of the cue.
void ExistingFileTest::yesLoadsWithoutRewriting_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<qint64>("resume");
    QTest::newRow("last cue at a minute") << TwoCues << "00:01:02:003" << "00:01:04:500" << qint64(64500);
    QTest::newRow("last cue past an hour")
        << QByteArray("1\r\n01:00:01:000 --> 01:00:05:000\r\nA\r\n\r\n") << "01:00:01:000" << "01:00:05:000" << qint64(3605000);
    // Another editor's crash can leave one; the file stays the user's, NUL and all.
    QTest::newRow("a stray NUL")
        << QByteArray("1\r\n00:00:01:000 --> 00:00:02:000\r\nA\0B\r\n\r\n", 41) << "00:00:01:000" << "00:00:02:000" << qint64(2000);
}

void ExistingFileTest::yesLoadsWithoutRewriting()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(qint64, resume);
    AppFixture app;
    const QString srt = app.videoPath(QStringLiteral("talk.srt"));
    WriteFile(srt, file);
    QFile::setPermissions(srt, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Taken after the file is written and before the video is opened, so that even a rewrite with
    // the very same bytes can show up as a changed time.
    const QDateTime modified = QFileInfo(srt).lastModified();

    MessageBoxCatcher catcher(QMessageBox::Yes);
    app.open(QStringLiteral("talk.mp4"));
    QCOMPARE(catcher.texts, QStringList{QStringLiteral("SRT字幕文件已存在，是否打开编辑？")});
    QCOMPARE(app.form->session().document().text().toUtf8(), file);
    QVERIFY(app.documentView()->isVisible());
    QCOMPARE(app.form->focusWidget(), app.documentView());
    // The start button is off while the document is being edited; the tests for No and for a
    // failed load expect it on, as capture needs it.
    QVERIFY(!app.button("startTimeButton")->isEnabled());
    QCOMPARE(app.edit("startTimeField")->text(), start);
    QCOMPARE(app.edit("endTimeField")->text(), end);
    QCOMPARE(app.control<QLabel>("positionLabel")->text(), end);
    // The end of the last cue is where a next one would begin, so it is held as the saved start as
    // well as the position to resume from.
    QCOMPARE(app.form->session().state().savedStartText, end);
    QCOMPARE(app.form->session().state().resumeMs, resume);
    QVERIFY(!app.form->session().state().loading);
    QCOMPARE(QFileInfo(srt).lastModified(), modified);
    QCOMPARE(ReadBytes(srt), file);

    // The caret stands at the end after loading, so the letter lands behind the last byte. It is
    // on disk at once, without a save step.
    QTest::keyClick(app.documentView(), Qt::Key_X);
    QCOMPARE(ReadBytes(srt), file + "x");
}

void ExistingFileTest::yesResumesPlaybackOnTheNextTicks()
{
    AppFixture app;
    WriteFile(app.videoPath(QStringLiteral("talk.srt")), TwoCues);
    MessageBoxCatcher catcher(QMessageBox::Yes);
    app.player->playStateOverride = PlayState::Transitioning;
    app.open(QStringLiteral("talk.mp4"));
    // Asked at once, and on every report until the player reports playing.
    QVERIFY(app.form->session().state().resumePending);
    QCOMPARE(app.player->seconds, 64.5);
    app.player->seconds = 1.0;
    app.form->session().followPlayer();
    QCOMPARE(app.player->seconds, 64.5);
    app.player->seconds = 1.0;
    app.player->playStateOverride.reset();
    app.form->session().followPlayer();
    QCOMPARE(app.player->seconds, 64.5);
    QVERIFY(app.player->playing);
    QVERIFY(!app.form->session().state().resumePending);
    // Were the request still pending, this tick would pull the player back from 70.0 to 64.5.
    app.player->seconds = 70.0;
    app.form->session().followPlayer();
    QCOMPARE(app.player->seconds, 70.0);
}

// Keys pressed while the question is open must not mark anything: after the
// answer, the fields show the last cue the player loops.
void ExistingFileTest::hotkeysRestWhileTheQuestionIsOpen()
{
    AppFixture app;
    WriteFile(app.videoPath(QStringLiteral("talk.srt")), TwoCues);
    MessageBoxCatcher catcher(QMessageBox::Yes);
    // Runs while the message box is up, before its answer is given. A mark taken here would put
    // 00:00:30:000 into the fields compared below.
    catcher.beforeAnswer = [&app] {
        app.player->seconds = 30.0;
        for (Hotkey key : {Hotkey::MarkStart, Hotkey::MarkEnd, Hotkey::Continue})
            app.form->handleHotkey(key);
    };
    app.open(QStringLiteral("talk.mp4"));
    QCOMPARE(catcher.texts.size(), 1);
    QCOMPARE(app.form->session().state().startText, QStringLiteral("00:01:02:003"));
    QCOMPARE(app.form->session().state().endText, QStringLiteral("00:01:04:500"));
    QVERIFY(app.form->session().state().documentShown);
}

// Continuing after Yes turns the old end into the new start: 64.5 s gives 00:01:04:500, and the
// end marked at 66.0 s gives 00:01:06:000. The appended cue is numbered 1, not 3: the cues already
// in the file do not count, and they stay byte for byte as they were.
void ExistingFileTest::yesThenContinueAppendsCueOne()
{
    AppFixture app;
    const QString srt = app.videoPath(QStringLiteral("talk.srt"));
    WriteFile(srt, TwoCues);
    MessageBoxCatcher catcher(QMessageBox::Yes);
    app.open(QStringLiteral("talk.mp4"));
    // One tick with the player playing settles the resume, so no seek is outstanding when capture
    // continues.
    app.form->session().followPlayer();
    QVERIFY(!app.form->session().state().resumePending);
    app.form->session().continueCapture();
    QCOMPARE(app.edit("startTimeField")->text(), QStringLiteral("00:01:04:500"));
    QCOMPARE(app.player->seconds, 64.5);
    app.player->seconds = 66.0;
    app.form->session().markEnd();
    QTest::keyClicks(app.lineEntry(), QStringLiteral("C"));
    QTest::keyClick(app.lineEntry(), Qt::Key_Return);
    QCOMPARE(ReadBytes(srt),
             TwoCues + QStringLiteral("1\r\n00:01:04:500 --> 00:01:06:000\r\n{\\fn宋体\\fs18\\bord0\\shad3\\3c&HFFFFFF&}<b>C</b>\r\n\r\n").toUtf8());
}

void ExistingFileTest::eachLineKeepsItsLineBreak()
{
    AppFixture app;
    const QString srt = app.videoPath(QStringLiteral("talk.srt"));
    // Four lines with three kinds of break: LF after the number, a lone CR after the times, CRLF
    // after the text, LF for the blank line. Evening them out on loading would fail the comparison
    // of the text; doing so on saving would fail the last one.
    const QByteArray mixed = "1\n00:00:01:000 --> 00:00:02:000\rA\r\n\n";
    WriteFile(srt, mixed);
    MessageBoxCatcher catcher(QMessageBox::Yes);
    app.open(QStringLiteral("talk.mp4"));
    // Each line keeps its own break, before and after an edit elsewhere.
    QCOMPARE(app.form->session().document().text(), QString::fromLatin1(mixed));
    QCOMPARE(ReadBytes(srt), mixed);
    QTest::keyClick(app.documentView(), Qt::Key_X);
    QCOMPARE(ReadBytes(srt), mixed + "x");
}

// An edit is written in the encoding the file was read in. The expected bytes are the old ones
// followed by the new text in GB18030, so a file turned into UTF-8 would differ in its old part
// too.
void ExistingFileTest::legacyEncodingIsKept()
{
    AppFixture app;
    const QString srt = app.videoPath(QStringLiteral("talk.srt"));
    QStringEncoder gb18030("GB18030");
    const QByteArray file = gb18030.encode(QStringLiteral("1\r\n00:00:01:000 --> 00:00:02:000\r\n你好\r\n\r\n"));
    WriteFile(srt, file);
    MessageBoxCatcher catcher(QMessageBox::Yes);
    app.open(QStringLiteral("talk.mp4"));
    QVERIFY(app.form->session().document().text().contains(QStringLiteral("你好")));
    app.documentView()->insertText(QStringLiteral("世界"));
    // encode() returns a proxy that converts when it is turned into a byte array, hence the
    // explicit QByteArray before adding.
    QCOMPARE(ReadBytes(srt), file + QByteArray(gb18030.encode(QStringLiteral("世界"))));
}

// The accented letters are single bytes in windows-1252 and do not form valid UTF-8, so the file
// has to be read as something else. Which encoding is recognised is left open; it must not be
// UTF-8, and the status line must name it. The characters inserted later do not exist in
// windows-1252, which forces the change to UTF-8.
void ExistingFileTest::theEncodingIsShownAndLeavingItSaidOnce()
{
    AppFixture app;
    const QString srt = app.videoPath(QStringLiteral("talk.srt"));
    QStringEncoder latin("windows-1252");
    WriteFile(srt, latin.encode(QStringLiteral("1\r\n00:00:01:000 --> 00:00:02:000\r\nCaf\u00e9 cr\u00e8me br\u00fbl\u00e9e, \u00e0 la fa\u00e7on de Gen\u00e8ve\r\n\r\n")));
    MessageBoxCatcher catcher(QMessageBox::Yes);
    app.open(QStringLiteral("talk.mp4"));
    const QString encoding = EncodingDisplayName(app.form->session().document().encoding());
    QVERIFY(app.form->session().document().encoding() != TextEncoding::Utf8);
    QVERIFY2(app.control<QLabel>("statusLabel")->text().contains(encoding), qPrintable(app.control<QLabel>("statusLabel")->text()));

    app.documentView()->insertText(QStringLiteral("\u4e16"));
    app.documentView()->insertText(QStringLiteral("\u754c"));
    // The two texts are the opening question and one notice for both insertions. The wait runs the
    // event loop, as the notice may come after insertText() has returned; the count is compared
    // again at the end to show that no other has followed.
    QTRY_COMPARE(catcher.texts.size(), 2);
    QVERIFY(catcher.texts.last().contains(QStringLiteral("UTF-8")));
    QVERIFY(ReadBytes(srt).contains(QStringLiteral("\u4e16\u754c").toUtf8()));
    QCOMPARE(catcher.texts.size(), 2);
}

// The column decides the expected name: the file becomes talk.srt.bak, or talk.srt.1.bak when the
// first name is taken, so an older backup is not overwritten.
void ExistingFileTest::noMovesTheFileToItsBackup_data()
{
    QTest::addColumn<bool>("olderBackup");
    QTest::newRow("first backup") << false;
    QTest::newRow("older backup kept") << true;
}

void ExistingFileTest::noMovesTheFileToItsBackup()
{
    QFETCH(bool, olderBackup);
    AppFixture app;
    const QString srt = app.videoPath(QStringLiteral("talk.srt"));
    WriteFile(srt, TwoCues);
    if (olderBackup)
        WriteFile(srt + QStringLiteral(".bak"), "older");
    MessageBoxCatcher catcher(QMessageBox::No);
    app.open(QStringLiteral("talk.mp4"));
    QCOMPARE(catcher.texts.size(), 1);
    // The question says where the old file will go.
    QVERIFY(catcher.informativeTexts.first().contains(QStringLiteral("talk.srt") + (olderBackup ? ".1.bak" : ".bak")));
    // The file is moved, not copied, and no empty one is created in its place when the video
    // opens.
    QVERIFY(!QFile::exists(srt));
    QCOMPARE(ReadBytes(srt + (olderBackup ? QStringLiteral(".1.bak") : QStringLiteral(".bak"))), TwoCues);
    if (olderBackup)
        QCOMPARE(ReadBytes(srt + QStringLiteral(".bak")), QByteArray("older"));
    QVERIFY(app.form->session().document().isEmpty());
    QVERIFY(!app.documentView()->isVisible());
    QVERIFY(app.button("startTimeButton")->isEnabled());
}

// The answer is No, yet nothing is moved, because the content is refused before a question comes
// up. Capture still works: the two marks and the typed line make a cue that stays in the document,
// while writing it is refused with a further message. Document and file therefore differ at the
// end.
void ExistingFileTest::aFileThatCannotBeMovedAsideIsNeverWrittenOver()
{
    AppFixture app;
    const QString srt = app.videoPath(QStringLiteral("talk.srt"));
    // Binary data marks a file that is no subtitle file: it is never moved aside.
    const QByteArray notSubtitles = TwoCues + QByteArray("\0\x01\x02\x03\x04\x05\x06\x07", 8).repeated(20);
    // The 8 bytes repeated 20 times put 160 control bytes behind two valid cues, so good time
    // lines at the top do not make a file acceptable. The single NUL in yesLoadsWithoutRewriting
    // is accepted.
    WriteFile(srt, notSubtitles);
    MessageBoxCatcher catcher(QMessageBox::No);
    app.open(QStringLiteral("talk.mp4"));
    // Said, not asked about: there is nothing to edit and nothing to move.
    QTRY_COMPARE_WITH_TIMEOUT(catcher.texts.size(), 1, 5000);
    QVERIFY(catcher.texts.last().contains(QStringLiteral("talk.srt")));

    app.form->session().markStart();
    app.player->seconds = 2.0;
    app.form->session().markEnd();
    QTest::keyClicks(app.lineEntry(), QStringLiteral("new"));
    QTest::keyClick(app.lineEntry(), Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(catcher.texts.size() > 1, 5000);
    QCOMPARE(ReadBytes(srt), notSubtitles);
    QVERIFY(app.form->session().document().text().contains(QStringLiteral("new</b>")));
}

// The file is removed between the question, which needs it to exist, and the read that follows
// Yes. The failed load must leave nothing half done: loading and resumePending are off, and the
// window is ready to capture.
void ExistingFileTest::aFileThatVanishesBeforeLoadingLeavesCaptureMode()
{
    AppFixture app;
    const QString srt = app.videoPath(QStringLiteral("talk.srt"));
    WriteFile(srt, TwoCues);
    MessageBoxCatcher catcher(QMessageBox::Yes);
    catcher.beforeAnswer = [&] { QFile::remove(srt); };
    app.open(QStringLiteral("talk.mp4"));
    // The question, then the failed read, reported like any other failure.
    QCOMPARE(catcher.texts.size(), 2);
    QVERIFY(catcher.texts.last().contains(QStringLiteral("文件不存在")));
    QVERIFY(!app.form->session().state().loading);
    QVERIFY(!app.form->session().state().resumePending);
    QVERIFY(app.form->session().document().isEmpty());
    QVERIFY(!app.documentView()->isVisible());
    QVERIFY(app.button("startTimeButton")->isEnabled());
}

void ExistingFileTest::aTwentyMegabyteFileStaysUsable()
{
    AppFixture app;
    const QString srt = app.videoPath(QStringLiteral("talk.srt"));
    QByteArray big;
    // TwoCues has 78 bytes, so the loop stops at 268866 copies, 20971548 bytes, the first size not
    // below 20 MiB (20971520). The last cue still ends at 00:01:04:500.
    while (big.size() < 20 * 1024 * 1024)
        big += TwoCues;
    WriteFile(srt, big);
    MessageBoxCatcher catcher(QMessageBox::Yes);
    app.open(QStringLiteral("talk.mp4"));
    QCOMPARE(app.edit("endTimeField")->text(), QStringLiteral("00:01:04:500"));
    // The view opens on the end of the file, with the caret there in sight.
    DocumentView* view = app.documentView();
    QCOMPARE(view->caretPosition(), view->text()->size());
    QVERIFY(view->viewport()->rect().contains(view->caretRect(view->caretPosition())));

    // From a number line down onto its time line: the cue is taken and played.
    view->setCaret(view->text()->lineStart(4));
    QTest::keyClick(app.documentView(), Qt::Key_Down);
    QCOMPARE(app.edit("startTimeField")->text(), QStringLiteral("00:01:02:003"));
    QCOMPARE(app.player->seconds, 62.003);
    QCOMPARE(ReadBytes(srt).size(), big.size());
}

// A last cue that cannot be read is passed over for the one before it: with a letter among the
// digits or no milliseconds in cue 2, the end of cue 1 counts, 2500 ms. Where no readable time
// line is left, the end shows NoTimeText and playback resumes at 0.
void ExistingFileTest::fileWithoutUsableLastTime_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("end");
    QTest::addColumn<qint64>("resume");
    const QByteArray good = "1\r\n00:00:01:000 --> 00:00:02:500\r\nA\r\n\r\n";
    QTest::newRow("malformed last cue") << good + "2\r\n00:00:03:000 --> 00:0x:04:000\r\nB\r\n\r\n"
                                        << "00:00:02:500" << qint64(2500);
    QTest::newRow("no milliseconds") << good + "2\r\n00:00:01 --> 00:00:10\r\nB\r\n\r\n" << "00:00:02:500" << qint64(2500);
    // chopped(2) drops the blank line that closes the first cue, so the arrow line becomes a
    // second line of its text. An arrow alone does not make a time line.
    QTest::newRow("arrow in the last text") << good.chopped(2) + "a --> b\r\n\r\n" << "00:00:02:500" << qint64(2500);
    QTest::newRow("only malformed") << QByteArray("1\r\n00:00:01:000 --> 00:0x:02:000\r\nA\r\n\r\n") << NoTimeText << qint64(0);
    QTest::newRow("no time line") << QByteArray("just some text\r\n") << NoTimeText << qint64(0);
    QTest::newRow("empty file") << QByteArray() << NoTimeText << qint64(0);
}

void ExistingFileTest::fileWithoutUsableLastTime()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, end);
    QFETCH(qint64, resume);
    AppFixture app;
    // Stands for a position left from earlier. Without it, the rows that expect 0 would also pass
    // if loading did not set the position at all.
    app.form->session().state().resumeMs = 7000;
    const QString srt = app.videoPath(QStringLiteral("talk.srt"));
    WriteFile(srt, file);
    MessageBoxCatcher catcher(QMessageBox::Yes);
    // Held in transition, the player keeps the resume pending after open(), so it can be checked.
    // It is pending even where the position is 0.
    app.player->playStateOverride = PlayState::Transitioning;
    app.open(QStringLiteral("talk.mp4"));
    QVERIFY(app.documentView()->isVisible());
    QVERIFY(app.form->session().state().resumePending);
    QCOMPARE(app.edit("endTimeField")->text(), end);
    QVERIFY(IsWellFormedTimecode(app.edit("startTimeField")->text()));
    QCOMPARE(app.form->session().state().resumeMs, resume);
    QCOMPARE(ReadBytes(srt), file);
}

// Binary data is refused on reading, and the file is kept as it was.
void ExistingFileTest::binaryFileIsRefused()
{
    AppFixture app;
    const QString srt = app.videoPath(QStringLiteral("talk.srt"));
    // The length is passed because the data starts with a NUL, at which a C string would end: 4 +
    // 7 + 1 = 12 bytes.
    const QByteArray file("\x00\xff\xfe\x80garbage\x00", 12);
    WriteFile(srt, file);
    MessageBoxCatcher catcher(QMessageBox::Yes);
    app.open(QStringLiteral("talk.mp4"));
    // The one text is the refusal itself, so the question whether to edit was not asked, and the
    // Yes is not used.
    QTRY_COMPARE_WITH_TIMEOUT(catcher.texts.size(), 1, 5000);
    QVERIFY(catcher.texts.last().contains(QStringLiteral("二进制")));
    QVERIFY(app.form->session().document().isEmpty());
    QCOMPARE(ReadBytes(srt), file);
}

QTEST_MAIN(ExistingFileTest)
#include "ExistingFileTest.moc"
