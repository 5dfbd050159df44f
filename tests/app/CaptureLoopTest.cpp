/*
 * Drives a capture session against a player whose position the tests set, and checks how start and
 * end marks are taken, refused, looped and cleared. A test writes app.player->seconds, then calls
 * markStart or markEnd, then followPlayer by hand as one tick, which is where a wrap past the end
 * is noticed. The position has to be set before the call that reads it. Each test builds its own
 * AppFixture, so marks do not carry over.
 */
#include "AppFixture.h"
#include "platform/GlobalHotkeys.h"
#include "document/Timecode.h"

#include <QtTest>

class CaptureLoopTest : public QObject {
    Q_OBJECT

private slots:
    void openingResetsTheFields();
    void firstStartBranch_data();
    void firstStartBranch();
    void secondStartRetakesThroughThePosition();
    void noPositionTextBecomesNoTimeText();
    void endMarkLocksAndMovesTheFocus();
    void endAtOrBeforeStartIsRefused_data();
    void endAtOrBeforeStartIsRefused();
    void wrapRecordsAndSeeksBack();
    void positionEqualToEndDoesNotWrap();
    void aLineFromZeroLoops();
    void openingASecondVideoClearsMarksAndLoop();
    void disabledMarkButtonsIgnoreTheirHotkeys();
    void tickShowsTwelveCharacterTimecodesOnly_data();
    void tickShowsTwelveCharacterTimecodesOnly();
    void tickShowsTheStatus();
    void closingReleasesThePlayer();
};

void CaptureLoopTest::openingResetsTheFields()
{
    AppFixture app;
    app.open(QStringLiteral("talk.mp4"));
    QCOMPARE(app.edit("startTimeField")->text(), NoTimeText);
    QCOMPARE(app.edit("endTimeField")->text(), NoTimeText);
    QCOMPARE(app.control<QLabel>("positionLabel")->text(), NoTimeText);
    QVERIFY(app.button("startTimeButton")->isEnabled());
    QVERIFY(app.button("endTimeButton")->isEnabled());
    // Opening must load the file first and stop it second; mid(0, 2) ignores whatever the player
    // is asked to do afterwards.
    QCOMPARE(app.player->calls.mid(0, 2),
             (QStringList{QStringLiteral("open ") + app.videoPath(QStringLiteral("talk.mp4")), QStringLiteral("stop")}));
    QCOMPARE(app.form->session().state().videoBaseName, QStringLiteral("talk"));
    QCOMPARE(app.form->session().state().subtitlePath, app.videoPath(QStringLiteral("talk.srt")));
}

void CaptureLoopTest::firstStartBranch_data()
{
    QTest::addColumn<double>("position");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<qint64>("startMs");
    // At position 0 the first start is stored as 1 ms, not 0, and the field shows FirstStartText
    // instead of a reading.
    QTest::newRow("from the very start") << 0.0 << FirstStartText << qint64(1);
    // Playback started from the player's own controls is marked where it is.
    QTest::newRow("already under way") << 4.2 << QStringLiteral("00:00:04:200") << qint64(4200);
}

void CaptureLoopTest::firstStartBranch()
{
    QFETCH(double, position);
    QFETCH(QString, shown);
    QFETCH(qint64, startMs);
    AppFixture app;
    app.open(QStringLiteral("talk.mp4"));
    app.player->seconds = position;
    app.form->session().markStart();
    QCOMPARE(app.edit("startTimeField")->text(), shown);
    QCOMPARE(app.form->session().state().startMs, startMs);
    QVERIFY(app.player->playing);
}

void CaptureLoopTest::secondStartRetakesThroughThePosition()
{
    AppFixture app;
    app.open(QStringLiteral("talk.mp4"));
    app.form->session().markStart();
    app.player->seconds = 5.25;
    app.form->session().markStart();
    QCOMPARE(app.edit("startTimeField")->text(), QStringLiteral("00:00:05:250"));
    QCOMPARE(app.form->session().state().startMs, 5250);
}

void CaptureLoopTest::noPositionTextBecomesNoTimeText()
{
    AppFixture app;
    app.open(QStringLiteral("talk.mp4"));
    // Not loaded yet: the start mark shows the no-position text until the next reading.
    app.session().state().startText = QStringLiteral("00:00:09:000");
    // An override holding an empty string makes the player report no position text; reset()
    // further down gives it back its own text.
    app.player->positionTextOverride = QString();
    app.form->session().markStart();
    QCOMPARE(app.edit("startTimeField")->text(), NoPositionText);
    app.form->session().followPlayer();
    QCOMPARE(app.edit("startTimeField")->text(), NoTimeText);

    // NoPositionText in startText does not count as an earlier start, so at 0.0 the mark takes the
    // first-start branch again. With a time there, the same position would give 0 ms, as
    // aLineFromZeroLoops checks.
    app.session().state().startText = (NoPositionText);
    app.player->positionTextOverride.reset();
    app.player->seconds = 0.0;
    app.form->session().markStart();
    QCOMPARE(app.edit("startTimeField")->text(), FirstStartText);
}

void CaptureLoopTest::endMarkLocksAndMovesTheFocus()
{
    AppFixture app;
    app.open(QStringLiteral("talk.mp4"));
    app.player->seconds = 1.0;
    app.form->session().markStart();
    app.player->seconds = 2.5;
    // The end at 2.5 s is later than the start at 1.0 s, so it is taken as 2500 ms. Both mark
    // buttons then stay locked until the line is committed, and focus goes to the entry for
    // typing.
    app.form->session().markEnd();
    QCOMPARE(app.edit("endTimeField")->text(), QStringLiteral("00:00:02:500"));
    QCOMPARE(app.form->session().state().endMs, 2500);
    QVERIFY(!app.button("startTimeButton")->isEnabled());
    QVERIFY(!app.button("endTimeButton")->isEnabled());
    QCOMPARE(app.form->focusWidget(), app.lineEntry());
}

void CaptureLoopTest::endAtOrBeforeStartIsRefused_data()
{
    QTest::addColumn<double>("end");
    QTest::addColumn<bool>("locks");
    // An end at or before the start is never marked: it would reach a time line.
    QTest::newRow("at the start") << 3.0 << false;
    QTest::newRow("before the start") << 2.0 << false;
}

void CaptureLoopTest::endAtOrBeforeStartIsRefused()
{
    QFETCH(double, end);
    QFETCH(bool, locks);
    AppFixture app;
    app.open(QStringLiteral("talk.mp4"));
    app.form->session().markStart();
    app.player->seconds = 3.0;
    app.form->session().markStart();
    app.player->seconds = end;
    // Ends of 3.0 s and 2.0 s both fail to be later than the start, so the button stays enabled
    // for another try and the status line gives the reason.
    app.form->session().markEnd();
    QCOMPARE(app.button("endTimeButton")->isEnabled(), !locks);
    QCOMPARE(app.edit("endTimeField")->text(), locks ? QStringLiteral("00:00:03:000") : NoTimeText);
    QCOMPARE(app.control<QLabel>("statusLabel")->text().contains(QStringLiteral("不晚于")), !locks);
    // At 9.0 s an end that had been kept would send the player back to 3.0 s. The position stays
    // put and no wrap is recorded.
    app.player->seconds = 9.0;
    app.form->session().followPlayer();
    QCOMPARE(app.player->seconds, 9.0);
    QVERIFY(app.form->session().state().wrapTimecode.isEmpty());
}

void CaptureLoopTest::wrapRecordsAndSeeksBack()
{
    AppFixture app;
    app.open(QStringLiteral("talk.mp4"));
    app.form->session().markStart();
    app.player->seconds = 1.0;
    app.form->session().markStart();
    app.player->seconds = 2.0;
    app.form->session().markEnd();
    // The tick comes 40 ms after the end mark. The wrap is stored at the time really reached, 2040
    // ms and not 2000, because a later commit starts the next line there; the player goes back to
    // 1.0 s and keeps playing.
    app.player->seconds = 2.04;
    app.form->session().followPlayer();
    QCOMPARE(app.form->session().state().wrapTimecode, QStringLiteral("00:00:02:040"));
    QCOMPARE(app.form->session().state().wrapMs, 2040);
    QCOMPARE(app.player->seconds, 1.0);
    QVERIFY(app.player->playing);
}

void CaptureLoopTest::positionEqualToEndDoesNotWrap()
{
    AppFixture app;
    app.open(QStringLiteral("talk.mp4"));
    // The loop is set up in the state itself. 2.0 s is exactly the 2000 ms end, and a wrap needs a
    // position greater than that; with >= the player would be put back to 1.0 s.
    app.form->session().state().startMs = 1000;
    app.form->session().state().endMs = 2000;
    app.player->seconds = 2.0;
    app.form->session().followPlayer();
    QCOMPARE(app.player->seconds, 2.0);
}

// 0 is a time like any other: a line that starts at the very start loops.
void CaptureLoopTest::aLineFromZeroLoops()
{
    AppFixture app;
    app.open(QStringLiteral("talk.mp4"));
    app.session().state().startText = (QStringLiteral("00:00:09:000"));
    app.player->seconds = 0.0;
    app.form->session().markStart();   // retaken through the position, not the first-start branch
    QCOMPARE(app.form->session().state().startMs, 0);
    app.player->seconds = 2.0;
    app.form->session().markEnd();
    // This tick is past the 2.0 s end and goes back to 0. A check that took a start of 0 for no
    // start would leave the player at 5.0 s.
    app.player->seconds = 5.0;
    app.form->session().followPlayer();
    QCOMPARE(app.player->seconds, 0.0);
    QCOMPARE(app.form->session().state().wrapMs, 5000);
}

void CaptureLoopTest::openingASecondVideoClearsMarksAndLoop()
{
    AppFixture app;
    app.open(QStringLiteral("first.mp4"));
    app.player->seconds = 1.0;
    app.form->session().markStart();
    app.form->session().markStart();
    app.player->seconds = 2.0;
    app.form->session().markEnd();
    // Opening must drop the old marks and the lock on the buttons, or 2.5 s in the new video would
    // count as past the old 2.0 s end and be sent back to 1.0 s.
    app.open(QStringLiteral("second.mp4"));
    QVERIFY(!app.form->session().state().startMs);
    QVERIFY(!app.form->session().state().endMs);
    QVERIFY(app.button("endTimeButton")->isEnabled());
    app.player->seconds = 2.5;
    app.form->session().followPlayer();
    QCOMPARE(app.player->seconds, 2.5);
    QVERIFY(app.form->session().state().wrapTimecode.isEmpty());
}

void CaptureLoopTest::disabledMarkButtonsIgnoreTheirHotkeys()
{
    AppFixture app;
    app.open(QStringLiteral("talk.mp4"));
    app.form->handleHotkey(Hotkey::MarkStart);
    QCOMPARE(app.form->focusWidget(), app.button("startTimeButton"));
    app.player->seconds = 2.0;
    app.form->handleHotkey(Hotkey::MarkEnd);
    QCOMPARE(app.form->focusWidget(), app.lineEntry());

    // The end mark at 2.0 s has locked both buttons. A hotkey that went past the lock would move
    // the start to 00:00:03:000; instead the marks and the focus stay as they were.
    app.player->seconds = 3.0;
    app.form->handleHotkey(Hotkey::MarkStart);
    app.form->handleHotkey(Hotkey::MarkEnd);
    QCOMPARE(app.edit("startTimeField")->text(), FirstStartText);
    QCOMPARE(app.form->session().state().endMs, 2000);
    QCOMPARE(app.form->focusWidget(), app.lineEntry());
    QVERIFY(!app.button("startTimeButton")->isEnabled());
    // The locked button's tooltip names the Enter key, since committing the line is what unlocks
    // the marks.
    QVERIFY(app.button("startTimeButton")->toolTip().contains(QStringLiteral("回车")));
}

void CaptureLoopTest::tickShowsTwelveCharacterTimecodesOnly_data()
{
    QTest::addColumn<QString>("positionText");
    QTest::addColumn<double>("position");
    QTest::addColumn<QString>("label");
    // 65.25 s gives 00:01:05:250, twelve characters. The last two rows share the position 3725.5 s
    // and differ in the player's text alone: 1:02:05 with :500 would be eleven characters, so
    // NoTimeText is shown in its place.
    QTest::newRow("below an hour") << QStringLiteral("01:05") << 65.25 << QStringLiteral("00:01:05:250");
    QTest::newRow("from an hour on") << QStringLiteral("01:02:05") << 3725.5 << QStringLiteral("01:02:05:500");
    QTest::newRow("one-digit hours") << QStringLiteral("1:02:05") << 3725.5 << NoTimeText;
}

void CaptureLoopTest::tickShowsTwelveCharacterTimecodesOnly()
{
    QFETCH(QString, positionText);
    QFETCH(double, position);
    QFETCH(QString, label);
    AppFixture app;
    app.open(QStringLiteral("talk.mp4"));
    app.player->positionTextOverride = positionText;
    app.player->seconds = position;
    app.form->session().followPlayer();
    QCOMPARE(app.control<QLabel>("positionLabel")->text(), label);
}

void CaptureLoopTest::tickShowsTheStatus()
{
    AppFixture app;
    app.player->statusText = QStringLiteral("正在播放");
    app.form->session().followPlayer();
    // The status is padded with 21 blanks, and startsWith leaves room for more text after them. No
    // video is open, so a tick has to work without one.
    QVERIFY(app.control<QLabel>("statusLabel")->text().startsWith(QStringLiteral("正在播放") + QString(21, QLatin1Char(' '))));
}

void CaptureLoopTest::closingReleasesThePlayer()
{
    AppFixture app;
    app.form->close();
    QVERIFY(!app.form->session().player());
    // A tick after closing meets a null player and has to cope with it. Nothing is compared
    // afterwards; the test passes if the call returns.
    app.form->session().followPlayer();
}

QTEST_MAIN(CaptureLoopTest)
#include "CaptureLoopTest.moc"
