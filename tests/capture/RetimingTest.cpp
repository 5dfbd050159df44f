/*
 * Moves cue edges by frames or to a given time and reads the result back from the subtitle file
 * and the session's state. A nudge finds its cue from a caret offset, or moves the marks of a line
 * not yet committed, while a dragged edge names its cue by the exact start of its time line. A
 * move stops at zero, at one frame from the cue's other edge and at the end of the video. Each
 * test opens its own session on a fresh folder, with the subtitle bytes written before the video
 * is opened.
 */
#include "capture/CaptureSession.h"
#include "support/FileSaves.h"
#include "support/RecordingPrompts.h"
#include "support/ScriptedPlayer.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// Moving a cue's edge or a looping line's mark by a frame or to a time: the
// document, the file and the loop follow, one change each.
class RetimingTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void aNudgeMovesTheCueUnderTheCaret_data();
    void aNudgeMovesTheCueUnderTheCaret();
    void aNudgeIsOneSaveAndOneUndo();
    void aNudgeMovesTheLoopingLinesMarks();
    void aDraggedEdgeMovesItsCue();
    void aStaleCueIsRefusedAndNothingChanges();

private:
    // Empty bytes mean that no subtitle file is written, so the session begins with no cues. The
    // file has to be there before the video is opened, as that is when it is read.
    void openWith(const QByteArray& srtBytes)
    {
        if (!srtBytes.isEmpty())
            WriteBytes(srt(), srtBytes);
        session_->openVideo(videos_.filePath(QStringLiteral("talk.mp4")));
    }
    // Line numbers count from 0 over the whole document, blank lines included; the result is a
    // character offset, valid until the text changes in length.
    qsizetype lineStart(int line) const
    {
        return session_->document().documentText().lineStart(line);
    }
    QString srt() const { return videos_.filePath(QStringLiteral("talk.srt")); }

    static inline const QByteArray TwoCues = "1\r\n00:00:01:000 --> 00:00:02:000\r\nfirst\r\nline two\r\n\r\n"
                                             "2\r\n00:00:03,000 --> 00:00:04,000\r\nsecond\r\n\r\n"
                                             "3\r\n00:00:05.000 --> 00:00:06.000\r\nthird\r\n\r\n"
                                             "4\r\n00:00:07:000 --> 00:00:07:010\r\nfourth\r\n\r\n";
    QTemporaryDir config_;
    QTemporaryDir videos_;
    ScriptedPlayer* player_ = nullptr;
    std::unique_ptr<CaptureSession> session_;
    QStringList reported_;
};

void RetimingTest::init()
{
    qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    QDir(videos_.path()).removeRecursively();
    QDir().mkpath(videos_.path());
    WriteBytes(videos_.filePath(QStringLiteral("talk.mp4")), "not played here");
    reported_.clear();
    auto player = std::make_unique<ScriptedPlayer>();
    player_ = player.get();
    session_ = std::make_unique<CaptureSession>(std::move(player), RecordingPrompts(reported_));
    session_->startUp();
}

void RetimingTest::cleanup()
{
    // The session ends while its folder and the message list are still there; the next init
    // empties both.
    session_.reset();
}

void RetimingTest::aNudgeMovesTheCueUnderTheCaret_data()
{
    QTest::addColumn<int>("caretLine");
    QTest::addColumn<int>("edge");
    // Signed: negative moves the edge earlier, positive later.
    QTest::addColumn<int>("frames");
    QTest::addColumn<double>("fps");
    // 0 leaves the length unknown, and then the end of the video sets no limit.
    QTest::addColumn<double>("videoSeconds");
    QTest::addColumn<QByteArray>("timeLine");
    QTest::addColumn<bool>("heldShort");

    const int start = int(CueEdge::Start);
    const int end = int(CueEdge::End);
    // A frame at 25 fps is 40 ms, so 1000 becomes 1040.
    QTest::newRow("number line, start later") << 0 << start << 1 << 25.0 << 0.0 << QByteArray("00:00:01:040 --> 00:00:02:000") << false;
    QTest::newRow("time line, start earlier") << 1 << start << -1 << 25.0 << 0.0 << QByteArray("00:00:00:960 --> 00:00:02:000") << false;
    QTest::newRow("second text line, end later") << 3 << end << 1 << 25.0 << 0.0 << QByteArray("00:00:01:000 --> 00:00:02:040") << false;
    // A frame at 24 fps is 41.67 ms: 2000 less that is 1958.33, written as 1958.
    QTest::newRow("frame of 24 fps") << 2 << end << -1 << 24.0 << 0.0 << QByteArray("00:00:01:000 --> 00:00:01:958") << false;
    // A rate of 0 is taken as 25 fps, so two frames are 80 ms.
    QTest::newRow("unknown rate: 25") << 2 << end << 2 << 0.0 << 0.0 << QByteArray("00:00:01:000 --> 00:00:02:080") << false;
    // Thirty frames are 1200 ms, which would put the start at -200; it stops at 0 and the session
    // says so.
    QTest::newRow("never below 0") << 1 << start << -30 << 25.0 << 0.0 << QByteArray("00:00:00:000 --> 00:00:02:000") << true;
    // The end would go to 400, before the start at 1000. It stops one frame after the start, at
    // 1040.
    QTest::newRow("end a frame after the start") << 1 << end << -40 << 25.0 << 0.0 << QByteArray("00:00:01:000 --> 00:00:01:040") << true;
    QTest::newRow("start a frame before the end") << 1 << start << 40 << 25.0 << 0.0 << QByteArray("00:00:01:960 --> 00:00:02:000") << true;
    QTest::newRow("comma kept") << 6 << start << 1 << 25.0 << 0.0 << QByteArray("00:00:03,040 --> 00:00:04,000") << false;
    QTest::newRow("full stop kept") << 10 << end << -1 << 25.0 << 0.0 << QByteArray("00:00:05.000 --> 00:00:05.960") << false;
    // Fifty frames would take the end from 6000 to 8000, but the video ends at 6500.
    QTest::newRow("never past the video's end") << 11 << end << 50 << 25.0 << 6.5 << QByteArray("00:00:05.000 --> 00:00:06.500") << true;
    // An edge already past a limit is not pulled back against the move asked.
    QTest::newRow("a cue under a frame is not shortened") << 15 << start << 1 << 25.0 << 0.0 << QByteArray("00:00:07:000 --> 00:00:07:010") << true;
    // The end, 7010, is already past the video's 7005. Holding it to the limit would move it
    // earlier though later was asked for, so it stays.
    QTest::newRow("an end past the video's end moves no later") << 15 << end << 1 << 25.0 << 7.005 << QByteArray("00:00:07:000 --> 00:00:07:010") << true;
}

void RetimingTest::aNudgeMovesTheCueUnderTheCaret()
{
    QFETCH(int, caretLine);
    QFETCH(int, edge);
    QFETCH(int, frames);
    QFETCH(double, fps);
    QFETCH(double, videoSeconds);
    QFETCH(QByteArray, timeLine);
    QFETCH(bool, heldShort);
    player_->fps = fps;
    player_->length = videoSeconds;
    openWith(TwoCues);
    session_->enterEditMode();
    // Made after the file is open and edit mode entered, so only messages from the nudge are
    // counted.
    QSignalSpy status(session_.get(), &CaptureSession::statusShown);
    // One character into the line, so the caret is not at a line's start: any place within the cue
    // has to find it.
    session_->nudge(CueEdge(edge), frames, int(lineStart(caretLine)) + 1);
    const QByteArray file = ReadBytes(srt());
    QVERIFY2(file.contains(timeLine), file.constData());
    // The other cue and the texts stay as they were.
    QCOMPARE(file.size(), TwoCues.size());
    QVERIFY2(reported_.isEmpty(), qPrintable(reported_.join(u'\n')));
    // Stopping short is said.
    QCOMPARE(status.size(), heldShort ? 1 : 0);
}

void RetimingTest::aNudgeIsOneSaveAndOneUndo()
{
    openWith(TwoCues);
    session_->enterEditMode();
    // Starts counting after the opening, so only saves made by the nudge count.
    FileSaves saves(srt());
    session_->nudge(CueEdge::End, 1, int(lineStart(1)));
    QCOMPARE(saves.count(), 1);
    // The loop follows the cue's new times.
    QCOMPARE(session_->state().endText, QStringLiteral("00:00:02:040"));
    QCOMPARE(session_->state().endMs, 2040);
    session_->document().documentText().undo();
    // The undo is saved as well and brings the file back byte for byte, so the nudge was a single
    // step.
    QCOMPARE(ReadBytes(srt()), TwoCues);
}

void RetimingTest::aNudgeMovesTheLoopingLinesMarks()
{
    openWith({});
    player_->fps = 25.0;
    player_->seconds = 10.0;
    session_->markStart();
    session_->markStart();
    player_->seconds = 12.0;
    session_->markEnd();
    // Forgets the calls made while marking, so the seek found below comes from the nudges.
    player_->calls.clear();
    // The document has no cue for offset 0 to fall in, so the marks move: 10000 less two frames of
    // 40 ms is 9920, and 12000 plus one is 12040.
    session_->nudge(CueEdge::Start, -2, 0);
    session_->nudge(CueEdge::End, 1, 0);
    QCOMPARE(session_->state().startText, QStringLiteral("00:00:09:920"));
    QCOMPARE(session_->state().endText, QStringLiteral("00:00:12:040"));
    QCOMPARE(session_->state().startMs, 9920);
    // Playback goes to the new start, to be heard from there.
    QVERIFY2(player_->calls.contains(QStringLiteral("seek 9.92")), qPrintable(player_->calls.join(u',')));
    // The committed cue takes the moved marks, not the times at which the keys were pressed.
    QVERIFY(session_->commit(QStringLiteral("moved")));
    QVERIFY(ReadBytes(srt()).contains("00:00:09:920 --> 00:00:12:040"));
}

void RetimingTest::aDraggedEdgeMovesItsCue()
{
    openWith(TwoCues);
    FileSaves saves(srt());
    // The time is absolute, in milliseconds, and need not fall on a frame. The comma form of the
    // time line is kept.
    session_->moveCueEdge(lineStart(6), CueEdge::End, 4500);
    QCOMPARE(saves.count(), 1);
    QVERIFY(ReadBytes(srt()).contains("00:00:03,000 --> 00:00:04,500"));
    // Dragged onto or past the other edge, it stops a frame short of it.
    session_->moveCueEdge(lineStart(10), CueEdge::Start, 7000);
    QVERIFY(ReadBytes(srt()).contains("00:00:05.960 --> 00:00:06.000"));
    // 500 lies before the start at 1000, so the end stops at 1040.
    session_->moveCueEdge(lineStart(1), CueEdge::End, 500);
    QVERIFY(ReadBytes(srt()).contains("00:00:01:000 --> 00:00:01:040"));
}

void RetimingTest::aStaleCueIsRefusedAndNothingChanges()
{
    openWith(TwoCues);
    QString thrown;
    try {
        // One character past the start of the time line, as when the text has changed since the
        // caller looked. No cue is found by such an offset, and the nearest one must not be taken
        // instead.
        session_->moveCueEdge(lineStart(6) + 1, CueEdge::End, 4500);
    } catch (const std::exception& failure) {
        thrown = QString::fromUtf8(failure.what());
    }
    // Still empty if nothing was thrown, so this fails both for a missing exception and for one
    // without a message.
    QVERIFY(!thrown.isEmpty());
    QCOMPARE(ReadBytes(srt()), TwoCues);
}

QTEST_MAIN(RetimingTest)
#include "RetimingTest.moc"
