#include "capture/CaptureSession.h"
#include "document/Timecode.h"
#include "support/RecordingPrompts.h"
#include "support/ScriptedPlayer.h"
#include "support/TestClip.h"
#include "support/TestFiles.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

constexpr int Deadline = 30000;
// The stand-in for a line of speech in the clip.
constexpr double ToneFrom = 2.0;
constexpr double ToneTo = 3.5;
constexpr double NoKey = -1.0;

} // namespace

Q_DECLARE_METATYPE(MarkEvent)

// Marks placed by the snapping and offset preferences, through the session:
// a scripted player standing where each key arrives, the envelope decoded
// from a real clip with a tone at known times.
class CaptureSnappingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void aMarkLandsByThePreferences_data();
    void aMarkLandsByThePreferences();
    void aMarkTellsWhatItDid_data();
    void aMarkTellsWhatItDid();
    void theSnappedLineIsLoopedAndSaved();
    void theNextLineKeepsTheRulesGap_data();
    void theNextLineKeepsTheRulesGap();
    void theSpeedIsClampedToldAndKept();

private:
    void openClip()
    {
        session_->openVideo(clip_);
        QTRY_VERIFY_WITH_TIMEOUT(session_->envelope().isFinished(), Deadline);
        // The first start only starts playback; the next one is a mark.
        session_->markStart();
    }
    void prefer(bool snap, int offsetMs, const QString& ruleSet = RuleSetNames::None)
    {
        Preferences preferences = session_->preferences();
        preferences.snapToSpeech = snap;
        preferences.reactionOffsetMs = offsetMs;
        preferences.ruleSet = ruleSet;
        session_->setPreferences(preferences);
    }

    QTemporaryDir config_;
    QTemporaryDir folder_;
    QString clip_;
    ScriptedPlayer* player_ = nullptr;
    std::unique_ptr<CaptureSession> session_;
};

void CaptureSnappingTest::initTestCase()
{
    clip_ = makeToneClip(folder_.path(), QStringLiteral("talk.wav"), 8.0, ToneFrom, ToneTo);
    QVERIFY(!clip_.isEmpty());
}

void CaptureSnappingTest::init()
{
    qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    QFile::remove(folder_.filePath(QStringLiteral("talk.srt")));
    auto player = std::make_unique<ScriptedPlayer>();
    player_ = player.get();
    session_ = std::make_unique<CaptureSession>(std::move(player), SilentPrompts(true));
    session_->startUp();
}

void CaptureSnappingTest::aMarkLandsByThePreferences_data()
{
    QTest::addColumn<bool>("snap");
    QTest::addColumn<int>("offsetMs");
    QTest::addColumn<bool>("isStart");
    QTest::addColumn<double>("key");
    QTest::addColumn<qint64>("expected");
    QTest::addColumn<qint64>("tolerance");
    QTest::addColumn<bool>("snapped");

    const qint64 exact = 0;
    const qint64 aBin = 10;
    QTest::newRow("off: a start at the key") << false << 0 << true << 2.3 << qint64(2300) << exact << false;
    QTest::newRow("off: an end at the key") << false << 0 << false << 3.8 << qint64(3800) << exact << false;
    QTest::newRow("offset alone: a start before the key") << false << 250 << true << 2.3 << qint64(2050) << exact << false;
    QTest::newRow("offset alone: an end before the key") << false << 250 << false << 3.8 << qint64(3550) << exact << false;
    QTest::newRow("snapping: a start at the onset") << true << 0 << true << 2.3 << qint64(ToneFrom * 1000) << aBin << true;
    QTest::newRow("snapping: an end where the sound stops") << true << 250 << false << 3.8 << qint64(ToneTo * 1000) << aBin << true;
    QTest::newRow("snapping finds nothing: the offset applies") << true << 200 << true << 5.0 << qint64(4800) << exact << false;
    QTest::newRow("the onset out of the window: the key") << true << 0 << true << 2.7 << qint64(2700) << exact << false;
}

void CaptureSnappingTest::aMarkLandsByThePreferences()
{
    QFETCH(bool, snap);
    QFETCH(int, offsetMs);
    QFETCH(bool, isStart);
    QFETCH(double, key);
    QFETCH(qint64, expected);
    QFETCH(qint64, tolerance);
    QFETCH(bool, snapped);
    prefer(snap, offsetMs);
    openClip();
    if (!isStart) {
        player_->seconds = 1.0;
        session_->markStart();
    }
    QSignalSpy statuses(session_.get(), &CaptureSession::statusShown);

    player_->seconds = key;
    isStart ? session_->markStart() : session_->markEnd();

    const CaptureState& state = session_->state();
    const qint64 placed = (isStart ? state.startMs : state.endMs).value_or(-1);
    QVERIFY2(std::abs(placed - expected) <= tolerance, qPrintable(QString::number(placed)));
    // The field shows the one placed time.
    const QString field = isStart ? state.startText : state.endText;
    QCOMPARE(field, TimecodeOfMilliseconds(placed, TimeLineForm::Colon));
    // The status line says whether a snapping mark moved to speech; the time only when it did.
    const QString status = statuses.isEmpty() ? QString() : statuses.last().first().toString();
    QCOMPARE(status.contains(field), snapped);
    QCOMPARE(status.contains(QStringLiteral("未对齐")), snap && !snapped);
}

void CaptureSnappingTest::aMarkTellsWhatItDid_data()
{
    QTest::addColumn<bool>("snap");
    QTest::addColumn<double>("startKey");
    QTest::addColumn<double>("endKey");
    QTest::addColumn<QList<MarkEvent>>("expected");

    using enum MarkEvent;
    QTest::newRow("off: a start") << false << 2.3 << NoKey << QList{StartMarked};
    QTest::newRow("off: a start and an end") << false << 2.3 << 3.8 << QList{StartMarked, EndMarked};
    QTest::newRow("snapping: both snap") << true << 2.3 << 3.8 << QList{StartMarked, EndMarked};
    QTest::newRow("snapping: no onset near the start") << true << 5.0 << NoKey << QList{NotSnapped};
    QTest::newRow("snapping: no speech end near the end") << true << 2.3 << 6.0 << QList{StartMarked, NotSnapped};
    QTest::newRow("an end refused before its start tells nothing") << true << 5.0 << 4.0 << QList{NotSnapped};
}

// One event for each mark placed, the start's and the end's, or that one missed the speech.
void CaptureSnappingTest::aMarkTellsWhatItDid()
{
    QFETCH(bool, snap);
    QFETCH(double, startKey);
    QFETCH(double, endKey);
    QFETCH(QList<MarkEvent>, expected);
    prefer(snap, 0);
    openClip();
    QList<MarkEvent> events;
    connect(session_.get(), &CaptureSession::marked, this, [&events](MarkEvent event) { events << event; });

    player_->seconds = startKey;
    session_->markStart();
    if (endKey != NoKey) {
        player_->seconds = endKey;
        session_->markEnd();
    }
    QCOMPARE(events, expected);
}

void CaptureSnappingTest::theSnappedLineIsLoopedAndSaved()
{
    prefer(true, 0);
    openClip();
    player_->seconds = 2.25;
    session_->markStart();
    player_->seconds = 3.75;
    session_->markEnd();
    const CaptureState& state = session_->state();
    const QString start = state.startText;
    const QString end = state.endText;
    QCOMPARE(start.left(9), QStringLiteral("00:00:02:"));
    QCOMPARE(end.left(9), QStringLiteral("00:00:03:"));

    player_->seconds = (*state.endMs + 40) / 1000.0;
    player_->report();
    QCOMPARE(player_->position().milliseconds(), *state.startMs);
    QSignalSpy statuses(session_.get(), &CaptureSession::statusShown);
    QVERIFY(session_->commit(QStringLiteral("Hello")));
    QVERIFY(ReadBytes(folder_.filePath(QStringLiteral("talk.srt"))).contains(QStringLiteral("%1 --> %2").arg(start, end).toUtf8()));
    // The note on the committed line's marks goes with it.
    QVERIFY(!statuses.isEmpty());
    QVERIFY(!statuses.last().first().toString().contains(end));
}

void CaptureSnappingTest::theNextLineKeepsTheRulesGap_data()
{
    QTest::addColumn<QString>("ruleSet");
    QTest::addColumn<bool>("snap");
    QTest::addColumn<double>("fps");
    QTest::addColumn<qint64>("gapMs");  // after the placed end; 0: where playback ran past it

    const QString rules = RuleSetNames::EnglishAdult;
    const QString none = RuleSetNames::None;
    QTest::newRow("none, at the key, 25 fps") << none << false << 25.0 << qint64(0);
    QTest::newRow("none, snapped, 25 fps") << none << true << 25.0 << qint64(40);
    QTest::newRow("none, at the key, 29.97 fps") << none << false << 29.97 << qint64(0);
    QTest::newRow("none, snapped, 29.97 fps") << none << true << 29.97 << qint64(34);
    QTest::newRow("rules, at the key, 25 fps") << rules << false << 25.0 << qint64(80);
    QTest::newRow("rules, snapped, 25 fps") << rules << true << 25.0 << qint64(80);
    QTest::newRow("rules, at the key, 29.97 fps") << rules << false << 29.97 << qint64(67);
    QTest::newRow("rules, snapped, 29.97 fps") << rules << true << 29.97 << qint64(67);
}

// F10 alone after a commit: the next line's start keeps the rule set's gap
// after the end as placed, where an end snapped before the key; without
// rules it is where playback ran past the end, a frame after the key, or a
// frame after an end that snapped before it.
void CaptureSnappingTest::theNextLineKeepsTheRulesGap()
{
    QFETCH(QString, ruleSet);
    QFETCH(bool, snap);
    QFETCH(double, fps);
    QFETCH(qint64, gapMs);
    prefer(snap, 0, ruleSet);
    openClip();
    player_->fps = fps;
    player_->seconds = 2.3;
    session_->markStart();
    const double key = 3.8;
    player_->seconds = key;
    session_->markEnd();
    const CaptureState& state = session_->state();
    const qint64 end = *state.endMs;
    QCOMPARE(end < 3500 + 20, snap);

    player_->seconds = key + 1.0 / fps;
    player_->report();
    const qint64 wrap = state.wrapMs;
    QVERIFY(wrap > qint64(key * 1000));
    QVERIFY(session_->commit(QStringLiteral("Hello")));

    const qint64 expected = gapMs == 0 ? wrap : end + gapMs;
    QCOMPARE(state.startMs, expected);
    QCOMPARE(TimecodeMilliseconds(state.startText), expected);
    QCOMPARE(player_->position().milliseconds(), expected);
    QCOMPARE(state.resumeMs, expected);
}

void CaptureSnappingTest::theSpeedIsClampedToldAndKept()
{
    for (const auto& [asked, expected] : {std::pair{0.3, 0.5}, std::pair{2.5, 2.0}, std::pair{0.74, 0.75}}) {
        session_->setPlaybackSpeed(asked);
        QCOMPARE(player_->playbackSpeed, expected);
        QCOMPARE(ReadPreferences().playbackSpeed, expected);
    }
    // A speed chosen on the player (its menu) is kept once it reports.
    player_->playbackSpeed = 1.5;
    player_->report();
    QCOMPARE(ReadPreferences().playbackSpeed, 1.5);

    // A new session starts the player at the kept speed.
    auto player = std::make_unique<ScriptedPlayer>();
    const ScriptedPlayer* restarted = player.get();
    CaptureSession again(std::move(player), SilentPrompts(true));
    QCOMPARE(restarted->playbackSpeed, 1.5);
}

QTEST_MAIN(CaptureSnappingTest)
#include "CaptureSnappingTest.moc"
