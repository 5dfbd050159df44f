/*
 * Plays each row's steps into a CaptureSession built on a ScriptedPlayer, then compares the
 * outcome with that row's expectations. flow() prepares the files and a fresh session, and run()
 * turns one step at a time into a direct change to the player, a video opening or a key action
 * sent through RunAsTheWindowDoes. Steps share the session's state, so their order within a row
 * matters. The checks come only after the last step.
 */
#include "capture/CaptureSession.h"
#include "document/Timecode.h"
#include "support/RecordingPrompts.h"
#include "support/ScriptedPlayer.h"
#include "support/WindowGate.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// Mistakes a user makes in the first hour, each a script of keys over a
// scripted player: what reaches the file, the status line and the player.
class FirstHourFlowsTest : public QObject {
    Q_OBJECT

private slots:
    void flow_data();
    void flow();

private:
    void run(const QString& step);

    // Not owned: the session holds the player, so this pointer is good only while that session
    // lives.
    ScriptedPlayer* player_ = nullptr;
    std::unique_ptr<CaptureSession> session_;
    QTemporaryDir videos_;
    QString video_;
};

namespace {

// The last cue ends at 4.5 s, which is where rows that press F8 expect the next line to start.
const QByteArray TwoCues = "1\r\n00:00:01:000 --> 00:00:02:000\r\nA\r\n\r\n"
                           "2\r\n00:00:03:000 --> 00:00:04:500\r\nB\r\n\r\n";

// The first arg() fills %1; the second fills %2 to %5 in a single pass, so a percent sign in the
// text is not taken for a placeholder.
QByteArray CueBlock(int number, const QString& start, const QString& end, const QString& text)
{
    return QStringLiteral("%1\r\n%2 --> %3\r\n%4%5</b>\r\n\r\n")
        .arg(number).arg(start, end, DefaultPair, text).toUtf8();
}

}  // namespace

// Whatever follows the first space is the argument: "at 2.25" gives 2.25, "Enter a" gives "a". An
// "at" step only moves the clock; the loop is tested by a later "report". An unknown step fails
// the test but returns only from here.
void FirstHourFlowsTest::run(const QString& step)
{
    const QString argument = step.section(u' ', 1);
    if (step == u"open")
        session_->openVideo(video_);
    else if (step == u"cannot play")
        player_->playStateOverride = PlayState::Ready;
    else if (step.startsWith(u"at "))
        player_->seconds = argument.toDouble();
    else if (step == u"report")
        player_->report();
    else if (step == u"F7")
        RunAsTheWindowDoes(*session_, CaptureAction::EditMode, [this] { session_->enterEditMode(); });
    else if (step == u"F8")
        RunAsTheWindowDoes(*session_, CaptureAction::Continue, [this] { session_->continueCapture(); });
    else if (step == u"F9")
        RunAsTheWindowDoes(*session_, CaptureAction::MarkStart, [this] { session_->markStart(); });
    else if (step == u"F10")
        RunAsTheWindowDoes(*session_, CaptureAction::MarkEnd, [this] { session_->markEnd(); });
    else if (step.startsWith(u"Enter "))
        RunAsTheWindowDoes(*session_, CaptureAction::Commit, [this, &argument] { session_->commit(argument); });
    else
        QFAIL(qPrintable("unknown step " + step));
}

void FirstHourFlowsTest::flow_data()
{
    // Empty means that no subtitle file exists beforehand.
    QTest::addColumn<QByteArray>("existing");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QByteArray>("saved");
    // A fragment that at least one status message must contain; empty demands that every message
    // contain the player's own status text.
    QTest::addColumn<QString>("status");
    QTest::addColumn<double>("position");
    QTest::addColumn<bool>("playing");

    // Compared with what ReadBytes gives for the subtitle path, so these rows pass only when
    // nothing was written there.
    const QByteArray none = "<missing>";
    // F8 leaves the player paused and F10 does not start it: no wrap is seen.
    QTest::newRow("reopen, F8, F10, Enter, F10, Enter")
        << TwoCues << QStringList{"open", "F8", "at 5", "F10", "Enter a", "at 6", "F10", "Enter b"}
        << TwoCues + CueBlock(1, "00:00:04:500", "00:00:05:000", "a") + CueBlock(2, "00:00:05:000", "00:00:06:000", "b")
        << QString() << 6.0 << true;
    // The first F9 only starts playback and the second marks the start, hence the pair.
    QTest::newRow("no wrap: the next line starts at the last end")
        << QByteArray() << QStringList{"open", "at 1", "F9", "F9", "at 2", "F10", "Enter a"}
        << CueBlock(1, "00:00:01:000", "00:00:02:000", "a") << QString() << 2.0 << true;
    // The report at 2.25 is past the end at 2.0, so the line loops; after the commit the player
    // stands at 2.25, not 2.0.
    QTest::newRow("a wrap: the next line starts there")
        << QByteArray() << QStringList{"open", "at 1", "F9", "F9", "at 2", "F10", "at 2.25", "report", "Enter a"}
        << CueBlock(1, "00:00:01:000", "00:00:02:000", "a") << QString() << 2.25 << true;
    QTest::newRow("end before the start")
        << QByteArray() << QStringList{"open", "at 5", "F9", "F9", "at 4", "F10", "Enter a"}
        << none << "不晚于" << 4.0 << true;
    // F10 right after F8 reads where the line starts: a cue of no length is never written.
    QTest::newRow("an end at the start")
        << TwoCues << QStringList{"open", "F8", "F10", "Enter a"} << TwoCues << "不晚于" << 4.5 << false;
    QTest::newRow("keys before any video")
        << QByteArray() << QStringList{"F9", "F10", "Enter a", "F9"}
        << none << "请先打开" << 0.0 << false;
    QTest::newRow("a file that cannot play")
        << QByteArray() << QStringList{"open", "cannot play", "F9", "F10", "Enter a"}
        << none << "请先打开" << 0.0 << false;
    // Had the first video's marks from 1 to 2 survived, the report at 3 would send the player back
    // to 1.
    QTest::newRow("another video clears the loop")
        << QByteArray() << QStringList{"open", "at 1", "F9", "F9", "at 2", "F10", "open", "at 3", "report"}
        << none << QString() << 3.0 << false;
}

void FirstHourFlowsTest::flow()
{
    QFETCH(QByteArray, existing);
    QFETCH(QStringList, steps);
    QFETCH(QByteArray, saved);
    QFETCH(QString, status);
    QFETCH(double, position);
    QFETCH(bool, playing);

    // Set before the session is built, so preferences kept by another row cannot reach this one.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    video_ = videos_.filePath(QStringLiteral("notes.txt"));
    const QString srt = videos_.filePath(QStringLiteral("notes.srt"));
    WriteBytes(video_, "not a video");
    // The folder is shared by all rows, so a subtitle file left by the previous one must go first.
    QFile::remove(srt);
    if (!existing.isEmpty())
        WriteBytes(srt, existing);

    auto player = std::make_unique<ScriptedPlayer>();
    player_ = player.get();
    QStringList failures;
    session_ = std::make_unique<CaptureSession>(std::move(player), RecordingPrompts(failures));
    QStringList statuses;
    // Connected before startUp() so that messages shown during start-up are checked too.
    connect(session_.get(), &CaptureSession::statusShown, this,
            [&statuses](const QString& text) { statuses << text; });
    session_->startUp();

    for (const QString& step : steps)
        run(step);

    QCOMPARE(ReadBytes(srt), saved);
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
    if (status.isEmpty())
        QCOMPARE(statuses.filter(player_->statusText).size(), statuses.size());
    else
        QVERIFY2(!statuses.filter(status).isEmpty(), qPrintable(statuses.join(u'\n')));
    QCOMPARE(player_->seconds, position);
    QCOMPARE(player_->playing, playing);
    // A field may be blank when no mark was placed, but a partial or malformed time fails.
    for (const QString* field : {&session_->state().startText, &session_->state().endText})
        QVERIFY2(field->isEmpty() || IsWellFormedTimecode(*field), qPrintable(*field));
}

QTEST_MAIN(FirstHourFlowsTest)
#include "FirstHourFlowsTest.moc"
