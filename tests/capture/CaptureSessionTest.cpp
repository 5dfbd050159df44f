/*
 * Takes CaptureSession through marking, looping, committing and editing with a player whose
 * position the test sets by hand, and checks the session's state and the bytes of talk.srt. The
 * session owns the player, and the test keeps a bare pointer to move it; a change of position
 * counts for the loop only once report() is called. Most tests go through open, markLine and
 * commit in that order. Those that need another player or other prompts replace init's session and
 * must start the new one up themselves.
 */
#include "capture/CaptureSession.h"
#include "document/Timecode.h"
#include "support/RecordingPrompts.h"
#include "support/ScriptedPlayer.h"
#include "style/StyleSettingsStore.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// The capture workflow without any window: a scripted player that reports
// only when the test says so, real files, the real settings store.
class CaptureSessionTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void aLineIsMarkedLoopedAndCommittedOnReports();
    void oneEnterIsOneSave();
    void oneTypedCharacterInEditModeIsOneSave();
    void theCommittedCueIsSavedBeforeThePlayerFails();
    void theStyleInForceIsNotReadPerLine();
    void openingAsksBeforeAnythingChanges();
    void anEndNoLaterThanItsStartIsRefused_data();
    void anEndNoLaterThanItsStartIsRefused();
    void aWrongMarkIsRedoneWhileItsLineLoops();
    void aMarkIsTakenWhereTheKeyWentDown_data();
    void aMarkIsTakenWhereTheKeyWentDown();
    void aMarkCutsThePlayersSecondsAsItsFieldDoes_data();
    void aMarkCutsThePlayersSecondsAsItsFieldDoes();
    void actionsSayWhetherTheyMayRun_data();
    void actionsSayWhetherTheyMayRun();
    void unreadableSettingsAreMovedAside_data();
    void unreadableSettingsAreMovedAside();

private:
    void open()
    {
        // An empty file is enough, since the scripted player decodes nothing. init has removed
        // talk.srt, so the session starts without cues.
        QFile video(videos_.filePath(QStringLiteral("talk.mp4")));
        QVERIFY(video.open(QIODevice::WriteOnly));
        session_->openVideo(video.fileName());
    }
    // Marks a line from `start` to `end`, in seconds. Where two start presses fall at different
    // positions, as in aMarkIsTakenWhereTheKeyWentDown, the later one sets the start; here both
    // fall on `start`. The marks lock only if `end` is later by at least a millisecond.
    void markLine(double start, double end)
    {
        player_->seconds = start;
        session_->markStart();
        session_->markStart();
        player_->seconds = end;
        session_->markEnd();
    }
    QString srt() const { return videos_.filePath(QStringLiteral("talk.srt")); }

    QTemporaryDir config_;
    QTemporaryDir videos_;
    // Not owned: it points into the player session_ holds, so it must be set anew whenever a test
    // replaces the session.
    ScriptedPlayer* player_ = nullptr;
    std::unique_ptr<CaptureSession> session_;
    QStringList reported_;
    // The prompt reads this each time it is asked, so a test can open or close the question under
    // a running session.
    bool questionOpen_ = false;
};

void CaptureSessionTest::init()
{
    qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    // Otherwise the cues of an earlier test, in a file some tests leave read-only, would be loaded
    // by open().
    QFile::remove(srt());
    reported_.clear();
    auto player = std::make_unique<ScriptedPlayer>();
    // Taken before the move below, which leaves `player` null.
    player_ = player.get();
    CapturePrompts prompts = RecordingPrompts(reported_);
    prompts.questionOpen = [this] { return questionOpen_; };
    questionOpen_ = false;
    session_ = std::make_unique<CaptureSession>(std::move(player), std::move(prompts));
    session_->startUp();
}

void CaptureSessionTest::aMarkIsTakenWhereTheKeyWentDown_data()
{
    QTest::addColumn<bool>("playing");
    QTest::addColumn<double>("speed");
    QTest::addColumn<qint64>("lagMs");
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("end");
    QTest::newRow("playing") << true << 1.0 << qint64(300) << qint64(9700) << qint64(11700);
    // The lag is time on the clock, so it is scaled by the speed: 300 ms at double speed are 600
    // ms of video, and 10000 - 600 gives 9400.
    QTest::newRow("twice as fast") << true << 2.0 << qint64(300) << qint64(9400) << qint64(11400);
    QTest::newRow("no lag known") << true << 1.0 << qint64(0) << qint64(10000) << qint64(12000);
    // A paused video was where it is now when the key went down.
    QTest::newRow("paused") << false << 1.0 << qint64(300) << qint64(10000) << qint64(12000);
}

// The key went down `lagMs` before Cuemint got round to it (a busy
// machine): the mark is where the video was then.
void CaptureSessionTest::aMarkIsTakenWhereTheKeyWentDown()
{
    QFETCH(bool, playing);
    QFETCH(double, speed);
    QFETCH(qint64, lagMs);
    QFETCH(qint64, start);
    QFETCH(qint64, end);
    open();
    // This first press only leads up to the second, which takes the mark under test at 10.0.
    player_->seconds = 9.0;
    session_->markStart();
    player_->playbackSpeed = speed;
    player_->playing = playing;
    player_->seconds = 10.0;
    session_->markStart(lagMs);
    QCOMPARE(session_->state().startMs, start);
    QCOMPARE(session_->state().startText, TimecodeOfMilliseconds(start, TimeLineForm::Colon));
    // Set again so that the end is marked in the row's own state, whatever marking the start did
    // to playback.
    player_->playing = playing;
    player_->seconds = 12.0;
    session_->markEnd(lagMs);
    QCOMPARE(session_->state().endMs, end);
}

void CaptureSessionTest::aMarkCutsThePlayersSecondsAsItsFieldDoes_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<qint64>("milliseconds");
    // Rounding would give 2000 here; cutting gives 1999.
    QTest::newRow("just short of a second") << 1.9996 << qint64(1999);
    QTest::newRow("just short of a minute") << 59.9996 << qint64(59999);
    QTest::newRow("a whole millisecond") << 2.04 << qint64(2040);
    // This is the double just below 16. Cut as it stands it would lose a millisecond and give
    // 15999; taken at 15 significant digits it is 16 exactly.
    QTest::newRow("a hair below its 15 digits") << 15.999999999999998 << qint64(16000);
    QTest::newRow("past an hour") << 3723.4567 << qint64(3723456);
}

// Milliseconds are cut, never rounded, where the player's seconds come in,
// so that the field and the mark hold the one same time.
void CaptureSessionTest::aMarkCutsThePlayersSecondsAsItsFieldDoes()
{
    QFETCH(double, seconds);
    QFETCH(qint64, milliseconds);
    open();
    player_->seconds = 1.0;
    session_->markStart();
    player_->seconds = seconds;
    session_->markStart();
    QCOMPARE(session_->state().startMs, milliseconds);
    // Reading the field's text back must give the stored mark, so the two cannot drift apart by a
    // millisecond.
    QCOMPARE(TimecodeMilliseconds(session_->state().startText), session_->state().startMs);
    // A second later, so that the end is accepted rather than refused as no later than the start.
    player_->seconds = seconds + 1.0;
    session_->markEnd();
    QCOMPARE(TimecodeMilliseconds(session_->state().endText), session_->state().endMs);
}

void CaptureSessionTest::aLineIsMarkedLoopedAndCommittedOnReports()
{
    open();
    markLine(1.0, 2.0);
    QVERIFY(session_->state().marksLocked);

    // Nothing polls: the loop runs when the player reports a new position.
    player_->seconds = 2.04;
    // The position is already past the end at 2.0, but the session has not been told yet.
    QCOMPARE(session_->state().wrapMs, 0);
    player_->report();
    // The report came 40 ms past the end, and wrapMs keeps the point where playback turned back.
    QCOMPARE(session_->state().wrapMs, 2040);
    QCOMPARE(player_->seconds, 1.0);
    // The jump back to 1.0 has not been reported yet, so the text still shows the last report.
    QCOMPARE(session_->state().positionText, QStringLiteral("00:00:02:040"));

    QVERIFY(session_->commit(QStringLiteral("Hello")));
    QCOMPARE(ReadBytes(srt()), QStringLiteral("1\r\n00:00:01:000 --> 00:00:02:000\r\n%1Hello</b>\r\n\r\n")
                                   .arg(DefaultPair).toUtf8());
    // The next line starts at 2.040, where the loop turned back, and not at the marked end of
    // 2.000.
    QCOMPARE(session_->state().startText, QStringLiteral("00:00:02:040"));
    QCOMPARE(session_->state().endText, NoTimeText);
    QVERIFY(!session_->state().marksLocked);
    // With no marks set, commit refuses by its return value and reports nothing.
    QVERIFY(!session_->commit(QStringLiteral("not marked")));
    QVERIFY(reported_.isEmpty());
}

void CaptureSessionTest::oneEnterIsOneSave()
{
    open();
    markLine(1.0, 2.0);
    session_->commit(QStringLiteral("Hello"));

    // With the file read-only the one save fails once, and the cue stays in the document.
    QFile::setPermissions(srt(), QFileDevice::ReadOwner);
    markLine(3.0, 4.0);
    // Set up after the first line was committed, so it counts the second alone.
    QSignalSpy committed(session_.get(), &CaptureSession::lineCommitted);
    // A failed save comes out of commit as an exception and not through the prompts, so reported_
    // stays empty and the failure is told once.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, session_->commit(QStringLiteral("kept")));
    QVERIFY(reported_.isEmpty());
    QVERIFY(session_->document().text().contains(QStringLiteral("kept</b>")));
    // The cue is committed all the same, so a second Enter cannot add it twice.
    QCOMPARE(committed.count(), 1);
    QVERIFY(!session_->state().marksLocked);
    QVERIFY(!session_->commit(QStringLiteral("kept")));
    QCOMPARE(session_->document().text().count(QStringLiteral("kept</b>")), 1);
}

void CaptureSessionTest::oneTypedCharacterInEditModeIsOneSave()
{
    open();
    markLine(1.0, 2.0);
    session_->commit(QStringLiteral("Hello"));
    session_->enterEditMode();
    // The save has to fail for this test, so it needs a user whom the permission binds; root could
    // write all the same.
    QFile::setPermissions(srt(), QFileDevice::ReadOwner);
    DocumentText& document = session_->document().documentText();
    document.replace(document.size(), 0, QStringLiteral("x"));
    // Here the failure goes to the prompts, not to the caller as with commit. Each failing save
    // would add a message, so one message means one save.
    QCOMPARE(reported_.size(), 1);
    QVERIFY(reported_.first().contains(QStringLiteral("talk.srt")));
}

// A player that fails on the jump to the next line must not cost the line.
void CaptureSessionTest::theCommittedCueIsSavedBeforeThePlayerFails()
{
    // Seeks as usual until `fail` is set, so that opening and marking work and only the jump
    // during commit throws.
    class FailingSeek : public ScriptedPlayer {
    public:
        bool fail = false;
        void seek(double target) override
        {
            if (fail)
                throw std::runtime_error("seek failed");
            ScriptedPlayer::seek(target);
        }
    };
    auto player = std::make_unique<FailingSeek>();
    FailingSeek* failing = player.get();
    // Replaces the pointer to init's player, which goes away when session_ is assigned; markLine
    // would otherwise move a dead one.
    player_ = failing;
    session_ = std::make_unique<CaptureSession>(std::move(player), SilentPrompts(true));
    session_->startUp();
    open();
    markLine(1.0, 2.0);
    failing->fail = true;
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, session_->commit(QStringLiteral("Hello")));
    // commit threw, yet the cue is on disk: the save must come before the seek, or the line would
    // be lost with it.
    QVERIFY(ReadBytes(srt()).contains("Hello</b>\r\n\r\n"));
}

// The settings file is read at start and written when the style is saved;
// what it holds meanwhile does not reach the lines.
void CaptureSessionTest::theStyleInForceIsNotReadPerLine()
{
    open();
    // QFile::remove fails for a missing file, so this also shows that starting up left a store
    // behind.
    QVERIFY(QFile::remove(StyleStore::StorePath()));
    markLine(1.0, 2.0);
    session_->setTypedLine(QStringLiteral("Hello"));
    QVERIFY(session_->commit(QStringLiteral("Hello")));
    QVERIFY(ReadBytes(srt()).contains((DefaultPair + "Hello</b>").toUtf8()));
    // Committing neither read the settings back nor wrote them out again.
    QVERIFY(!QFileInfo::exists(StyleStore::StorePath()));
}

// While the question about the next video's subtitle file is open, the
// session is still wholly the last video's.
void CaptureSessionTest::openingAsksBeforeAnythingChanges()
{
    QStringList seenWhenAsked;
    auto player = std::make_unique<ScriptedPlayer>();
    player_ = player.get();
    CapturePrompts prompts = SilentPrompts(true);
    // Runs in the middle of openVideo and notes what the session holds at that moment: the path
    // asked about, the subtitle path and end text still in force, and any player call that names
    // the new video.
    prompts.editExistingFile = [this, &seenWhenAsked](const QString& subtitlePath) {
        seenWhenAsked << subtitlePath << session_->state().subtitlePath << session_->state().endText
                      << player_->calls.filter(QStringLiteral("second.mp4")).join(u',');
        return true;
    };
    session_ = std::make_unique<CaptureSession>(std::move(player), std::move(prompts));
    session_->startUp();
    // talk.srt does not exist yet, so this first opening asks nothing and leaves seenWhenAsked
    // empty.
    open();
    markLine(1.0, 2.0);
    const QString second = videos_.filePath(QStringLiteral("second.srt"));
    // Only the subtitle file is made; second.mp4 itself is not on disk, and the scripted player is
    // content with its path.
    WriteBytes(second, "1\r\n00:00:05:000 --> 00:00:06:000\r\nB\r\n\r\n");
    session_->openVideo(videos_.filePath(QStringLiteral("second.mp4")));
    // The first entry is the new file, but the next two are still the old video's, and the empty
    // last one says the player has not been told of second.mp4.
    QCOMPARE(seenWhenAsked, (QStringList{second, srt(), QStringLiteral("00:00:02:000"), QString()}));
    QCOMPARE(session_->state().subtitlePath, second);
    // Once the answer is yes, the end of the loaded file's only cue takes the place of the old
    // mark.
    QCOMPARE(session_->state().endText, QStringLiteral("00:00:06:000"));
}

void CaptureSessionTest::anEndNoLaterThanItsStartIsRefused_data()
{
    QTest::addColumn<double>("end");
    QTest::newRow("the same position") << 2.0;
    // F10 during the seek that follows Enter reads where the line starts.
    QTest::newRow("the same millisecond") << 2.0004;
}

// A cue of no length would never show: its end is refused with a word, and
// nothing can be committed with it.
void CaptureSessionTest::anEndNoLaterThanItsStartIsRefused()
{
    QFETCH(double, end);
    open();
    QSignalSpy status(session_.get(), &CaptureSession::statusShown);
    markLine(2.0, end);
    QVERIFY(!session_->state().marksLocked);
    QCOMPARE(session_->state().endText, NoTimeText);
    QVERIFY(!status.isEmpty());
    // The word shown names the start that the end would have to pass.
    QVERIFY(status.last().first().toString().contains(QStringLiteral("00:00:02:000")));
    QVERIFY(!session_->commit(QStringLiteral("never shown")));
    // The file is first made by a save, so its absence shows that the refused commit wrote
    // nothing.
    QVERIFY(!QFileInfo::exists(srt()));
}

void CaptureSessionTest::aWrongMarkIsRedoneWhileItsLineLoops()
{
    open();
    markLine(1.0, 2.0);
    // Paused on purpose, to show below that redoing the marks sets the video going again.
    player_->playing = false;
    session_->setTypedLine(QStringLiteral("Hello"));

    session_->redoMarks();
    QVERIFY(!session_->state().marksLocked);
    QCOMPARE(session_->state().endText, NoTimeText);
    // Playback returns to the old start, so the line can be heard again from its beginning.
    QCOMPARE(player_->seconds, 1.0);
    QVERIFY(player_->playing);
    // No loop holds playback any more: it runs past the old end.
    player_->seconds = 2.5;
    player_->report();
    QCOMPARE(player_->seconds, 2.5);

    // Only the end is marked anew. The start of 1.000 was kept, as the file's 1.000 to 2.500
    // shows.
    session_->markEnd();
    QVERIFY(session_->state().marksLocked);
    QVERIFY(session_->commit(QStringLiteral("Hello")));
    QCOMPARE(ReadBytes(srt()), QStringLiteral("1\r\n00:00:01:000 --> 00:00:02:500\r\n%1Hello</b>\r\n\r\n")
                                   .arg(DefaultPair).toUtf8());
}

// How far a row takes the session before it asks. Every stage but the first opens the video, and
// the last three add one step each.
enum class SessionStage { NoVideo, VideoOpen, LineMarked, Editing, QuestionOpen };

void CaptureSessionTest::actionsSayWhetherTheyMayRun_data()
{
    QTest::addColumn<SessionStage>("stage");
    QTest::addColumn<CaptureAction>("action");
    QTest::addColumn<bool>("allowed");
    // Refused and greyed are separate: committing before marking is refused but not greyed, while
    // marking during a loop is both.
    QTest::addColumn<bool>("greyed");
    // A piece of the reason in the interface's language, such as a key's name, 视频 for video or 回车
    // for Enter. Left empty, it means that no reason may be given at all.
    QTest::addColumn<QString>("reasonNames");
    using S = SessionStage;
    using A = CaptureAction;
    QTest::newRow("mark before any video") << S::NoVideo << A::MarkStart << false << false << QStringLiteral("视频");
    QTest::newRow("commit before any video") << S::NoVideo << A::Commit << false << false << QStringLiteral("视频");
    QTest::newRow("edit before any video") << S::NoVideo << A::EditMode << false << false << QStringLiteral("视频");
    QTest::newRow("style before any video") << S::NoVideo << A::Style << true << false << QString();
    QTest::newRow("mark with a video") << S::VideoOpen << A::MarkEnd << true << false << QString();
    QTest::newRow("commit before marking") << S::VideoOpen << A::Commit << false << false << QStringLiteral("F9");
    QTest::newRow("mark while a line loops") << S::LineMarked << A::MarkStart << false << true << QStringLiteral("回车");
    QTest::newRow("commit while a line loops") << S::LineMarked << A::Commit << true << false << QString();
    QTest::newRow("commit while editing") << S::Editing << A::Commit << false << false << QStringLiteral("F8");
    QTest::newRow("mark while editing") << S::Editing << A::MarkEnd << false << true << QStringLiteral("F8");
    QTest::newRow("redo while a line loops") << S::LineMarked << A::RedoMarks << true << false << QString();
    // Redo is refused without a reason here, and again while editing.
    QTest::newRow("redo with nothing marked") << S::VideoOpen << A::RedoMarks << false << false << QString();
    QTest::newRow("redo while editing") << S::Editing << A::RedoMarks << false << false << QString();
    QTest::newRow("continue while editing") << S::Editing << A::Continue << true << false << QString();
    QTest::newRow("mark during a question") << S::QuestionOpen << A::MarkStart << false << false << QString();
    QTest::newRow("edit during a question") << S::QuestionOpen << A::EditMode << false << false << QString();
}

// Keys, buttons and menus ask the same rules; a refusal has a reason to show, unless a question is open.
void CaptureSessionTest::actionsSayWhetherTheyMayRun()
{
    QFETCH(SessionStage, stage);
    QFETCH(CaptureAction, action);
    QFETCH(bool, allowed);
    QFETCH(bool, greyed);
    QFETCH(QString, reasonNames);
    if (stage != SessionStage::NoVideo)
        open();
    if (stage == SessionStage::LineMarked)
        markLine(1.0, 2.0);
    if (stage == SessionStage::Editing)
        session_->enterEditMode();
    // Set after open(), so that the question stands only for the check and not while the video is
    // being opened.
    questionOpen_ = stage == SessionStage::QuestionOpen;

    const ActionCheck check = session_->check(action);
    QCOMPARE(check.allowed, allowed);
    QCOMPARE(check.greyed, greyed);
    QVERIFY2(check.reason.contains(reasonNames), qPrintable(check.reason));
    // Every string contains the empty one, so the line above proves nothing for rows without a
    // reason; this one does.
    QCOMPARE(check.reason.isEmpty(), reasonNames.isEmpty());
}

void CaptureSessionTest::unreadableSettingsAreMovedAside_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<bool>("movedAside");

    // Made by formula, so every run gets the same bytes: the first is 13, the second (7919 + 13) %
    // 251 = 151.
    QByteArray random(512, '\0');
    for (int i = 0; i < random.size(); ++i)
        random[i] = char((i * 7919 + 13) % 251);
    QTest::newRow("random bytes") << random << false << true;
    QTest::newRow("a folder") << QByteArray() << true << true;
    QTest::newRow("a readable store") << QByteArray("[General]\nsrtDefault=0\n") << false << false;
}

// A store that cannot be read is moved aside with a word, and capture goes on
// with the defaults: new cues keep their style tags.
void CaptureSessionTest::unreadableSettingsAreMovedAside()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, folder);
    QFETCH(bool, movedAside);
    const QString store = StyleStore::StorePath();
    QDir configDir(QFileInfo(store).path());
    // The rows share one settings folder, so what an earlier row moved aside would spoil the count
    // below. It may be a file or a folder, hence the two ways to remove it.
    for (const QString& aside : configDir.entryList({QStringLiteral("*.unreadable-*")}))
        QVERIFY(QFile::remove(configDir.filePath(aside)) || QDir(configDir.filePath(aside)).removeRecursively());
    QFile::remove(store);
    if (folder)
        QVERIFY(QDir().mkpath(store));
    else
        WriteBytes(store, contents);

    // init has already started the session with a store of its own; this second start meets the
    // one the row has put in its place.
    session_->startUp();

    // Folders are listed too, because a store that is a folder is moved aside as one.
    const QStringList aside = configDir.entryList({QStringLiteral("*.unreadable-*")},
                                                  QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(aside.size(), movedAside ? 1 : 0);
    QCOMPARE(reported_.size(), movedAside ? 1 : 0);
    if (movedAside) {
        QVERIFY(reported_.first().contains(QDir::toNativeSeparators(store)));
        // QCOMPARE leaves the function when it fails, so `aside` holds exactly one name by now and
        // first() is valid.
        QVERIFY(reported_.first().contains(aside.first()));
        // What is moved aside keeps its bytes, so nothing of the user's is lost; a folder has none
        // to compare.
        if (!folder)
            QCOMPARE(ReadBytes(configDir.filePath(aside.first())), contents);
    }
    // Asked in every row, the readable store included, whose file was written with srtDefault=0.
    QCOMPARE(ReadDefaultFlag(), QStringLiteral("1"));
    open();
    markLine(1.0, 2.0);
    QVERIFY(session_->commit(QStringLiteral("Hello")));
    QVERIFY(ReadBytes(srt()).contains((DefaultPair + "Hello</b>").toUtf8()));
}

QTEST_MAIN(CaptureSessionTest)
#include "CaptureSessionTest.moc"
