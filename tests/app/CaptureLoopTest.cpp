#include "AppFixture.h"
#include "GlobalHotkeys.h"
#include "Timecode.h"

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
    void endAtOrBeforeStartLocksWithoutLooping_data();
    void endAtOrBeforeStartLocksWithoutLooping();
    void wrapRecordsAndSeeksBack();
    void positionEqualToEndDoesNotWrap();
    void startOfExactlyZeroNeverLoops();
    void marksSurviveOpeningASecondVideo();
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
    QCOMPARE(app.edit("Edit1")->text(), NoTimeText);
    QCOMPARE(app.edit("Edit2")->text(), NoTimeText);
    QCOMPARE(app.control<QLabel>("Label1")->text(), NoTimeText);
    QVERIFY(app.button("StartTimeButton")->isEnabled());
    QVERIFY(app.button("EndTimeButton")->isEnabled());
    QCOMPARE(app.player->calls.mid(0, 2),
             (QStringList{QStringLiteral("open ") + app.videoPath(QStringLiteral("talk.mp4")), QStringLiteral("stop")}));
    QCOMPARE(app.form->State.VideoBaseName, QStringLiteral("talk"));
    QCOMPARE(app.form->State.SubtitlePath, app.videoPath(QStringLiteral("talk.srt")));
}

void CaptureLoopTest::firstStartBranch_data()
{
    QTest::addColumn<double>("position");
    QTest::newRow("at zero") << 0.0;
    QTest::newRow("not at zero") << 4.2;
}

void CaptureLoopTest::firstStartBranch()
{
    QFETCH(double, position);
    AppFixture app;
    app.open(QStringLiteral("talk.mp4"));
    app.player->position = position;
    app.form->MarkStart();
    QCOMPARE(app.edit("Edit1")->text(), FirstStartText);
    QCOMPARE(app.form->State.StartPos, position + 0.00101);
    QVERIFY(app.player->playing);
}

void CaptureLoopTest::secondStartRetakesThroughThePosition()
{
    AppFixture app;
    app.open(QStringLiteral("talk.mp4"));
    app.form->MarkStart();
    app.player->position = 5.25;
    app.form->MarkStart();
    QCOMPARE(app.edit("Edit1")->text(), QStringLiteral("00:00:05:250"));
    QCOMPARE(app.form->State.StartPos, 5.25);
}

void CaptureLoopTest::noPositionTextBecomesNoTimeText()
{
    AppFixture app;
    // No media: the start mark shows the no-position text until the next reading.
    app.form->MarkStart();
    QCOMPARE(app.edit("Edit1")->text(), NoPositionText);
    app.form->Tick();
    QCOMPARE(app.edit("Edit1")->text(), NoTimeText);

    app.edit("Edit1")->setText(NoPositionText);
    app.player->hasMedia = true;
    app.player->position = 3.0;
    app.form->MarkStart();
    QCOMPARE(app.edit("Edit1")->text(), FirstStartText);
}

void CaptureLoopTest::endMarkLocksAndMovesTheFocus()
{
    AppFixture app;
    app.open(QStringLiteral("talk.mp4"));
    app.player->position = 1.0;
    app.form->MarkStart();
    app.player->position = 2.5;
    app.form->MarkEnd();
    QCOMPARE(app.edit("Edit2")->text(), QStringLiteral("00:00:02:500"));
    QCOMPARE(app.form->State.EndPos, 2.5);
    QVERIFY(!app.button("StartTimeButton")->isEnabled());
    QVERIFY(!app.button("EndTimeButton")->isEnabled());
    QCOMPARE(app.form->focusWidget(), app.edit("InputEdit"));
}

void CaptureLoopTest::endAtOrBeforeStartLocksWithoutLooping_data()
{
    QTest::addColumn<double>("end");
    QTest::newRow("at the start") << 3.0;
    QTest::newRow("before the start") << 2.0;
}

void CaptureLoopTest::endAtOrBeforeStartLocksWithoutLooping()
{
    QFETCH(double, end);
    AppFixture app;
    app.open(QStringLiteral("talk.mp4"));
    app.form->MarkStart();
    app.player->position = 3.0;
    app.form->MarkStart();
    app.player->position = end;
    app.form->MarkEnd();
    QVERIFY(!app.button("EndTimeButton")->isEnabled());
    app.player->position = 9.0;
    app.form->Tick();
    QCOMPARE(app.player->position, 9.0);
    QVERIFY(app.form->State.WrapTimecode.isEmpty());
}

void CaptureLoopTest::wrapRecordsAndSeeksBack()
{
    AppFixture app;
    app.open(QStringLiteral("talk.mp4"));
    app.form->MarkStart();
    app.player->position = 1.0;
    app.form->MarkStart();
    app.player->position = 2.0;
    app.form->MarkEnd();
    app.player->position = 2.04;
    app.form->Tick();
    QCOMPARE(app.form->State.WrapTimecode, QStringLiteral("00:00:02:040"));
    QCOMPARE(app.form->State.WrapPos, 2.04);
    QCOMPARE(app.player->position, 1.0);
    QVERIFY(app.player->playing);
}

void CaptureLoopTest::positionEqualToEndDoesNotWrap()
{
    AppFixture app;
    app.open(QStringLiteral("talk.mp4"));
    app.form->State.StartPos = 1.0;
    app.form->State.EndPos = 2.0;
    app.player->position = 2.0;
    app.form->Tick();
    QCOMPARE(app.player->position, 2.0);
}

void CaptureLoopTest::startOfExactlyZeroNeverLoops()
{
    AppFixture app;
    app.open(QStringLiteral("talk.mp4"));
    app.edit("Edit1")->setText(QStringLiteral("00:00:09:000"));
    app.player->position = 0.0;
    app.form->MarkStart();   // retaken through the position, not the first-start branch
    QCOMPARE(app.form->State.StartPos, 0.0);
    app.player->position = 2.0;
    app.form->MarkEnd();
    app.player->position = 5.0;
    app.form->Tick();
    QCOMPARE(app.player->position, 5.0);
}

void CaptureLoopTest::marksSurviveOpeningASecondVideo()
{
    AppFixture app;
    app.open(QStringLiteral("first.mp4"));
    app.form->State.StartPos = 1.0;
    app.form->State.EndPos = 2.0;
    app.open(QStringLiteral("second.mp4"));
    QCOMPARE(app.form->State.StartPos, 1.0);
    QCOMPARE(app.form->State.EndPos, 2.0);
    app.player->position = 2.5;
    app.form->Tick();
    QCOMPARE(app.player->position, 1.0);
    QCOMPARE(app.form->State.WrapPos, 2.5);
}

void CaptureLoopTest::disabledMarkButtonsIgnoreTheirHotkeys()
{
    AppFixture app;
    app.open(QStringLiteral("talk.mp4"));
    app.player->position = 1.0;
    app.form->HandleHotkey(Hotkey::F9);
    QCOMPARE(app.form->focusWidget(), app.button("StartTimeButton"));
    app.player->position = 2.0;
    app.form->HandleHotkey(Hotkey::F10);
    QCOMPARE(app.form->focusWidget(), app.edit("InputEdit"));

    app.player->position = 3.0;
    app.form->HandleHotkey(Hotkey::F9);
    app.form->HandleHotkey(Hotkey::F10);
    QCOMPARE(app.edit("Edit1")->text(), FirstStartText);
    QCOMPARE(app.form->State.EndPos, 2.0);
    QCOMPARE(app.form->focusWidget(), app.edit("InputEdit"));
}

void CaptureLoopTest::tickShowsTwelveCharacterTimecodesOnly_data()
{
    QTest::addColumn<QString>("positionText");
    QTest::addColumn<double>("position");
    QTest::addColumn<QString>("label");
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
    app.player->position = position;
    app.form->Tick();
    QCOMPARE(app.control<QLabel>("Label1")->text(), label);
}

void CaptureLoopTest::tickShowsTheStatus()
{
    AppFixture app;
    app.player->statusText = QStringLiteral("正在播放");
    app.form->Tick();
    QVERIFY(app.control<QLabel>("Label2")->text().startsWith(QStringLiteral("正在播放") + QString(21, QLatin1Char(' '))));
}

void CaptureLoopTest::closingReleasesThePlayer()
{
    AppFixture app;
    app.form->close();
    QVERIFY(!app.form->player());
    app.form->Tick();
}

QTEST_MAIN(CaptureLoopTest)
#include "CaptureLoopTest.moc"
