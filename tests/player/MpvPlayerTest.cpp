/*
 * Drives a real MpvPlayer whose video and audio go to mpv's null outputs, so files are opened and
 * timed without a picture or a sound card. Pausing, stopping and seeking are expected to show in
 * the state and position at once, while loading, playing on and refusals come later from mpv and
 * are polled up to Deadline. initTestCase makes the clips that the tests open, and each test
 * builds its own player. StillPosition and PositionTrail watch the position over time, to prove
 * that it stands still or moves forward.
 */
#include "document/AssScript.h"
#include "player/MpvPlayer.h"
#include "player/PositionText.h"
#include "support/TestClip.h"

#include <QAbstractButton>
#include <QAction>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QRandomGenerator>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QScopeGuard>
#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <memory>
#include <stdexcept>

namespace {

constexpr int Deadline = 15000;

std::unique_ptr<MpvPlayer> makePlayer(QWidget* parent = nullptr)
{
    return std::make_unique<MpvPlayer>(parent, QList<QPair<QByteArray, QByteArray>>{{"vo", "null"}, {"ao", "null"}});
}

// Polled by QTRY: true once the position has stayed put for `ms`.
class StillPosition {
public:
    explicit StillPosition(const MediaPlayer& player)
        : player_(player)
    {
    }

    // Each change of position restarts the clock, so the result is true only after a stretch of
    // more than ms without one. The first call just starts the clock. It has to be called again
    // and again, since movement between calls is seen no other way.
    bool heldFor(int ms)
    {
        const double position = player_.position().seconds;
        if (!since_.isValid() || position != last_) {
            last_ = position;
            since_.start();
        }
        return since_.hasExpired(ms);
    }

private:
    const MediaPlayer& player_;
    double last_ = -1;
    QElapsedTimer since_;
};

// Reads the position every millisecond, as the capture loop does, so that a
// stale position shown for a moment after a jump is caught.
class PositionTrail {
public:
    explicit PositionTrail(const MediaPlayer& player)
        : player_(player)
    {
        // One reading is taken at once, so first() and last() have a value before the timer has
        // fired. The later ones need a running event loop, which the QTRY macros provide.
        sample();
        QObject::connect(&timer_, &QTimer::timeout, [this] { sample(); });
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.start(1);
    }

    double last() const { return readings_.last(); }
    double first() const { return readings_.first(); }
    // Equal neighbours count as sorted, so a position read twice between two updates is no step
    // back.
    bool neverWentBack() const { return std::is_sorted(readings_.begin(), readings_.end()); }

private:
    void sample() { readings_ << player_.position().seconds; }

    const MediaPlayer& player_;
    // Declared before the timer and so destroyed after it: no tick can reach a list that is gone.
    QList<double> readings_;
    QTimer timer_;
};

}

class TestMpvPlayer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void noMedia();
    void openStartsPlaying();
    void pauseHoldsThePosition();
    void stopRightAfterOpen();
    void stopWhilePlaying();
    void seekReportsTheTargetAtOnce_data();
    void seekReportsTheTargetAtOnce();
    void seekWhilePaused();
    void seekBeforeLoading();
    void positionTextForms_data();
    void positionTextForms();
    void endOfMediaStaysOpen();
    void openReplacesThePlayingFile();
    void unplayableFile_data();
    void unplayableFile();
    void contextMenuCommands();
    void ownControlsDriveThePlayer();
    void speedReachesMpvAndIsShown();
    void refusedOptionIsReported();
    void refusedRequestShowsInTheStatus();
    void previewIsOneTrackHoweverOftenItChanges();
    void previewShowsTheCuesAfterANul();
    void fifoBesideTheVideoIsLeftAlone_data();
    void fifoBesideTheVideoIsLeftAlone();

private:
    [[nodiscard]] bool openAndPlay(MpvPlayer& player, const QString& path);

    QTemporaryDir dir_;
    QString clip_;
    QString shortClip_;
    QString hourClip_;
};

void TestMpvPlayer::initTestCase()
{
    QVERIFY(dir_.isValid());
    clip_ = makeTestClip(dir_.path(), QStringLiteral("clip.mp4"), {.seconds = 10, .silentAudio = true});
    QVERIFY(!clip_.isEmpty());
    // Short enough for a test to play it to its end, and past one second so that the end does not
    // read as 00:00.
    shortClip_ = makeTestClip(dir_.path(), QStringLiteral("short.mp4"), {.seconds = 1.5});
    QVERIFY(!shortClip_.isEmpty());
    // One frame a second keeps an hour of video small, and the 5 seconds past 3600 leave room to
    // play on in the form with hours.
    hourClip_ = makeTestClip(dir_.path(), QStringLiteral("hour.mp4"), {.seconds = 3605, .framesPerSecond = 1});
    QVERIFY(!hourClip_.isEmpty());
}

bool TestMpvPlayer::openAndPlay(MpvPlayer& player, const QString& path)
{
    player.open(path);
    // Runs the event loop while waiting, and gives false if the file is not playing by the
    // deadline.
    return QTest::qWaitFor([&] { return player.playState() == PlayState::Playing; }, Deadline);
}

void TestMpvPlayer::noMedia()
{
    const auto player = makePlayer();
    QCOMPARE(player->position().text, QString());
    QCOMPARE(player->position().seconds, 0.0);
    QVERIFY(player->playState() != PlayState::Playing);
    QCOMPARE(player->status(), QStringLiteral("就绪"));

    // With nothing open, both requests must leave no trace. The text stays empty, unlike the 00:00
    // of a file that is open and stopped.
    player->play();
    player->seek(5.0);
    QCOMPARE(player->position().text, QString());
    QCOMPARE(player->position().seconds, 0.0);
    QVERIFY(player->playState() != PlayState::Playing);
}

void TestMpvPlayer::openStartsPlaying()
{
    const auto player = makePlayer();
    player->open(clip_);
    // Read before the event loop has run, so this is the state open() itself sets, not one
    // reported by mpv.
    QCOMPARE(player->status(), QStringLiteral("正在打开…"));
    QCOMPARE(player->position().text, QString());
    QVERIFY(player->playState() != PlayState::Playing);

    QTRY_COMPARE_WITH_TIMEOUT(player->playState(), PlayState::Playing, Deadline);
    QCOMPARE(player->status(), QStringLiteral("正在播放"));
    QTRY_VERIFY_WITH_TIMEOUT(player->position().seconds > 0.3, Deadline);
    // Text and seconds are taken from a single reading, because a second call could already fall
    // into the next second.
    const PositionReading reading = player->position();
    QCOMPARE(reading.text, PositionText(reading.seconds));
}

void TestMpvPlayer::pauseHoldsThePosition()
{
    const auto player = makePlayer();
    QVERIFY(openAndPlay(*player, clip_));
    QTRY_VERIFY_WITH_TIMEOUT(player->position().seconds > 0.3, Deadline);

    player->pause();
    QCOMPARE(player->playState(), PlayState::Paused);
    QCOMPARE(player->status(), QStringLiteral("已暂停"));
    // The state changes at once, but mpv may still report a time or two, so the position has to
    // settle before it is relied on.
    StillPosition still(*player);
    QTRY_VERIFY_WITH_TIMEOUT(still.heldFor(700), Deadline);
    // A second pause has to leave the player paused, not toggle it back to playing.
    player->pause();
    QCOMPARE(player->playState(), PlayState::Paused);

    const double pausedAt = player->position().seconds;
    player->play();
    QCOMPARE(player->playState(), PlayState::Playing);
    QTRY_VERIFY_WITH_TIMEOUT(player->position().seconds > pausedAt + 0.2, Deadline);
}

void TestMpvPlayer::stopRightAfterOpen()
{
    const auto player = makePlayer();
    player->open(clip_);
    // The stop comes before the file has loaded, and must win over the open that would otherwise
    // start playing.
    player->stop();

    QTRY_COMPARE_WITH_TIMEOUT(player->playState(), PlayState::Stopped, Deadline);
    QCOMPARE(player->status(), QStringLiteral("已停止"));
    StillPosition still(*player);
    QTRY_VERIFY_WITH_TIMEOUT(still.heldFor(700), Deadline);
    QCOMPARE(player->position().seconds, 0.0);
    // The text is 00:00 and not empty, so the file is still open; play() below starts it from
    // there.
    QCOMPARE(player->position().text, QStringLiteral("00:00"));

    player->play();
    QTRY_VERIFY_WITH_TIMEOUT(player->position().seconds > 0.2, Deadline);
}

void TestMpvPlayer::stopWhilePlaying()
{
    const auto player = makePlayer();
    QVERIFY(openAndPlay(*player, clip_));
    QTRY_VERIFY_WITH_TIMEOUT(player->position().seconds > 1.0, Deadline);

    player->stop();
    QCOMPARE(player->playState(), PlayState::Stopped);
    // Checked at once and again after 700 ms of standing still, as a time reported late from the
    // old playback would show up in between.
    QCOMPARE(player->position().seconds, 0.0);
    StillPosition still(*player);
    QTRY_VERIFY_WITH_TIMEOUT(still.heldFor(700), Deadline);
    QCOMPARE(player->position().seconds, 0.0);
    QCOMPARE(player->position().text, QStringLiteral("00:00"));
}

void TestMpvPlayer::seekReportsTheTargetAtOnce_data()
{
    QTest::addColumn<double>("playFrom");
    QTest::addColumn<double>("target");

    // Forward plays past 0.3 and jumps to 6.5. Back plays past 2.0 and jumps to 1.25, where a
    // stale reading would make the trail go 1.25, 2.0, 1.3 and fail the order check.
    QTest::newRow("forward") << 0.3 << 6.5;
    QTest::newRow("back") << 2.0 << 1.25;
}

void TestMpvPlayer::seekReportsTheTargetAtOnce()
{
    QFETCH(double, playFrom);
    QFETCH(double, target);
    const auto player = makePlayer();
    QVERIFY(openAndPlay(*player, clip_));
    QTRY_VERIFY_WITH_TIMEOUT(player->position().seconds > playFrom, Deadline);

    player->seek(target);
    // Compared exactly and read twice with no event loop in between: the target is given as it was
    // asked for, and reading it does not use it up.
    QCOMPARE(player->position().seconds, target);
    QCOMPARE(player->position().seconds, target);
    QCOMPARE(player->position().text, PositionText(target));
    QCOMPARE(player->playState(), PlayState::Playing);

    // Plays on from the target, never showing the time from before the jump.
    PositionTrail trail(*player);
    QTRY_VERIFY_WITH_TIMEOUT(trail.last() > target + 0.3, Deadline);
    // The trail starts without a pause after the jump, so its first reading would be below the
    // target if the old time came through on the way forward.
    QVERIFY(trail.first() >= target);
    QVERIFY(trail.neverWentBack());
    QCOMPARE(player->playState(), PlayState::Playing);
}

void TestMpvPlayer::seekWhilePaused()
{
    const auto player = makePlayer();
    QVERIFY(openAndPlay(*player, clip_));
    player->pause();

    player->seek(4.0);
    QCOMPARE(player->position().seconds, 4.0);
    StillPosition still(*player);
    QTRY_VERIFY_WITH_TIMEOUT(still.heldFor(700), Deadline);
    // Once the seek is done the time may be mpv's own and not the number asked for, so a small
    // difference is allowed.
    QVERIFY(qAbs(player->position().seconds - 4.0) < 0.05);
    QCOMPARE(player->playState(), PlayState::Paused);
}

void TestMpvPlayer::seekBeforeLoading()
{
    const auto player = makePlayer();
    player->open(clip_);
    // Asked for while the file is still opening, the jump has to be kept and applied on loading.
    // Playback that began at 0 would fail the first check after Playing.
    player->seek(4.0);

    QTRY_COMPARE_WITH_TIMEOUT(player->playState(), PlayState::Playing, Deadline);
    QVERIFY(player->position().seconds >= 4.0);
    QTRY_VERIFY_WITH_TIMEOUT(player->position().seconds > 4.3, Deadline);
}

void TestMpvPlayer::positionTextForms_data()
{
    QTest::addColumn<double>("target");
    QTest::addColumn<QString>("text");

    QTest::newRow("minutes") << 125.25 << "02:05";
    // Fractions are cut off, not rounded: 3599.9 stays 59:59 and does not become 01:00:00. From
    // 3600 on the text gains an hours part, as in the next row.
    QTest::newRow("just below the hour") << 3599.9 << "59:59";
    QTest::newRow("past the hour") << 3601.5 << "01:00:01";
}

void TestMpvPlayer::positionTextForms()
{
    QFETCH(double, target);
    QFETCH(QString, text);
    const auto player = makePlayer();
    QVERIFY(openAndPlay(*player, hourClip_));

    player->seek(target);
    QCOMPARE(player->position().text, text);
    const PositionReading reading = player->position();
    QCOMPARE(reading.text, text);
    QCOMPARE(reading.seconds, target);

    // The farthest target, 3601.5, leaves 3.5 seconds of the clip, enough for this extra one.
    QTRY_VERIFY_WITH_TIMEOUT(player->position().seconds >= target + 1.0, Deadline);
    const PositionReading later = player->position();
    QCOMPARE(later.text, PositionText(later.seconds));
}

void TestMpvPlayer::endOfMediaStaysOpen()
{
    const auto player = makePlayer();
    QVERIFY(openAndPlay(*player, shortClip_));

    QTRY_COMPARE_WITH_TIMEOUT(player->playState(), PlayState::MediaEnded, Deadline);
    QCOMPARE(player->status(), QStringLiteral("播放结束"));
    // The position stays near the end of the 1.5 second clip, where a stop would have put it back
    // to 0.
    QCOMPARE(player->position().text, QStringLiteral("00:01"));
    QVERIFY(player->position().seconds > 1.0);

    // A jump back from the end plays on, as the segment loop needs.
    player->seek(0.25);
    QCOMPARE(player->position().seconds, 0.25);
    QCOMPARE(player->playState(), PlayState::Playing);
    PositionTrail trail(*player);
    QTRY_VERIFY_WITH_TIMEOUT(trail.last() > 0.5, Deadline);
    QVERIFY(trail.neverWentBack());
    // The end has to be reported a second time after the jump back, or a loop would run just once.
    QTRY_COMPARE_WITH_TIMEOUT(player->playState(), PlayState::MediaEnded, Deadline);
}

void TestMpvPlayer::openReplacesThePlayingFile()
{
    const auto player = makePlayer();
    QVERIFY(openAndPlay(*player, clip_));
    QTRY_VERIFY_WITH_TIMEOUT(player->position().seconds > 0.5, Deadline);

    player->open(hourClip_);
    // Belongs to the file being opened, not to the one still playing: 3601 lies far beyond the 10
    // second clip, so reaching it shows which file is on.
    player->seek(3601.0);
    QCOMPARE(player->status(), QStringLiteral("正在打开…"));
    QTRY_COMPARE_WITH_TIMEOUT(player->playState(), PlayState::Playing, Deadline);
    QVERIFY(player->position().seconds >= 3601.0);
    // Eight characters are the form with hours, such as 01:00:01, against five for 00:01.
    QTRY_COMPARE_WITH_TIMEOUT(player->position().text.size(), 8, Deadline);
}

void TestMpvPlayer::unplayableFile_data()
{
    QTest::addColumn<QString>("make");
    QTest::addColumn<QByteArray>("content");

    QByteArray garbage(64 * 1024, Qt::Uninitialized);
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    QRandomGenerator random(7);
    random.fillRange(reinterpret_cast<quint32*>(garbage.data()), garbage.size() / sizeof(quint32));
    QTest::newRow("garbage bytes") << "file" << garbage;
    QTest::newRow("empty file") << "file" << QByteArray();
    // The playlist points at a clip that plays, so following it would end in Playing and be
    // noticed.
    QTest::newRow("playlist named as a video") << "file" << "#EXTM3U\n" + QFile::encodeName(clip_) + '\n';
    QTest::newRow("folder named as a video") << "folder" << QByteArray();
    QTest::newRow("missing file") << "none" << QByteArray();
}

void TestMpvPlayer::unplayableFile()
{
    QFETCH(QString, make);
    QFETCH(QByteArray, content);
    // The row's name is part of the path, so no row meets what another one left behind. For "none"
    // nothing is created there.
    const QString path = dir_.filePath(QStringLiteral("broken %1.mp4").arg(QTest::currentDataTag()));
    if (make == QLatin1String("file")) {
        // Goes out of scope before the player opens the path, which closes the file and writes out
        // its content.
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    } else if (make == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(path));
        // A playable clip inside the folder would start if mpv took the folder as a list of files.
        QVERIFY(QFile::copy(clip_, QDir(path).filePath(QStringLiteral("inside.mp4"))));
    }
    const auto player = makePlayer();

    player->open(path);
    const QString fileName = QFileInfo(path).fileName();
    QTRY_VERIFY_WITH_TIMEOUT(player->status().contains(fileName), Deadline);
    QVERIFY(player->playState() != PlayState::Playing);
    QCOMPARE(player->position().seconds, 0.0);
    QCOMPARE(player->position().text, QString());

    // None of these may bring the failed file back: there is nothing to stop, play or jump in.
    player->stop();
    player->play();
    player->seek(2.0);
    QCOMPARE(player->position().seconds, 0.0);
    QVERIFY(player->playState() != PlayState::Playing);

    // The same player has to recover, with the error gone from its status.
    QVERIFY(openAndPlay(*player, clip_));
    QCOMPARE(player->status(), QStringLiteral("正在播放"));
}

void TestMpvPlayer::contextMenuCommands()
{
    const auto player = makePlayer();
    QVERIFY(openAndPlay(*player, clip_));
    // Gives the first action with this text, or null if there is none. That is why the three are
    // verified before they are triggered.
    const auto command = [&](const QString& text) {
        for (QAction* action : player->findChildren<QAction*>()) {
            if (action->text() == text)
                return action;
        }
        return static_cast<QAction*>(nullptr);
    };
    QVERIFY(command(QStringLiteral("暂停")));
    QVERIFY(command(QStringLiteral("播放")));
    QVERIFY(command(QStringLiteral("停止")));

    command(QStringLiteral("暂停"))->trigger();
    QCOMPARE(player->playState(), PlayState::Paused);
    command(QStringLiteral("播放"))->trigger();
    QCOMPARE(player->playState(), PlayState::Playing);
    command(QStringLiteral("停止"))->trigger();
    QCOMPARE(player->playState(), PlayState::Stopped);
    QCOMPARE(player->position().seconds, 0.0);
}

// The text beside the time shows the speed mpv reports back, so it shows
// only once mpv plays at it; the menu's choice is reported like a seek.
void TestMpvPlayer::speedReachesMpvAndIsShown()
{
    const auto player = makePlayer();
    QVERIFY(openAndPlay(*player, clip_));
    const QLabel* speedText = player->findChild<QLabel*>(QStringLiteral("speedText"));
    QVERIFY(speedText);
    QCOMPARE(speedText->text(), QStringLiteral("1×"));

    player->setSpeed(0.5);
    // speed() gives the requested value at once, while the label has to be waited for.
    QCOMPARE(player->speed(), 0.5);
    QTRY_COMPARE_WITH_TIMEOUT(speedText->text(), QStringLiteral("0.5×"), Deadline);

    int reports = 0;
    player->setReportListener([&] { ++reports; });
    const auto actions = player->findChildren<QAction*>();
    const auto fast = std::find_if(actions.begin(), actions.end(),
                                   [](const QAction* action) { return action->text() == QStringLiteral("速度 2×"); });
    QVERIFY(fast != actions.end());
    (*fast)->trigger();
    QCOMPARE(player->speed(), 2.0);
    // Read with no wait after the trigger, so the menu has to report within the call itself.
    QVERIFY(reports > 0);
    QTRY_COMPARE_WITH_TIMEOUT(speedText->text(), QStringLiteral("2×"), Deadline);
}

void TestMpvPlayer::ownControlsDriveThePlayer()
{
    QWidget panel;
    panel.resize(400, 400);
    // Given a parent, the player is part of a visible window, which the mouse clicks below need.
    const auto player = makePlayer(&panel);
    int reports = 0;
    player->setReportListener([&reports] { ++reports; });
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    auto* volume = player->findChild<QSlider*>(QStringLiteral("volumeBar"));
    QVERIFY(volume && volume->isEnabled());
    QCOMPARE(volume->value(), 50);
    player->setDisplayRect(QRect(0, 0, 353, 308));
    QCOMPARE(player->geometry(), QRect(0, 0, 353, 308));
    QVERIFY(openAndPlay(*player, clip_));

    auto* playPause = player->findChild<QAbstractButton*>(QStringLiteral("playPauseButton"));
    QTest::mouseClick(playPause, Qt::LeftButton);
    QCOMPARE(player->playState(), PlayState::Paused);
    QTest::mouseClick(playPause, Qt::LeftButton);
    QCOMPARE(player->playState(), PlayState::Playing);

    // A click on the position bar goes there, and the session hears of it.
    auto* bar = player->findChild<QSlider*>(QStringLiteral("positionBar"));
    // The range follows the length of the clip, which is known only after loading. A click before
    // that would be scaled against a shorter range.
    QTRY_VERIFY_WITH_TIMEOUT(bar->maximum() >= 95, Deadline);
    const int before = reports;
    // Three quarters of 10 seconds is 7.5. The check for more than 6.0 leaves room for the bar's
    // handle and margins.
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() * 3 / 4, bar->height() / 2));
    QVERIFY(reports > before);
    QTRY_VERIFY_WITH_TIMEOUT(player->position().seconds > 6.0, Deadline);
}

void TestMpvPlayer::refusedOptionIsReported()
{
    try {
        // The refusal comes out of the constructor as an exception, and its text has to name the
        // option.
        MpvPlayer player(nullptr, {{"no-such-option", "1"}});
        QFAIL("an option mpv refuses must fail the player");
    } catch (const std::runtime_error& error) {
        QVERIFY2(QByteArray(error.what()).contains("no-such-option"), error.what());
    }
}

// A request mpv turns down later, on its own thread, reaches the status and
// the report listener, and goes once a request is taken again.
void TestMpvPlayer::refusedRequestShowsInTheStatus()
{
    const auto player = makePlayer();
    QVERIFY(openAndPlay(*player, clip_));
    int reports = 0;
    player->setReportListener([&] { ++reports; });
    // Slower than mpv allows. The call itself returns normally and the refusal follows later, so
    // it is polled for.
    player->setSpeed(0.0001);
    QTRY_VERIFY_WITH_TIMEOUT(player->status().contains(QStringLiteral("拒绝")), Deadline);
    QVERIFY(reports > 0);
    player->setSpeed(1.0);
    QTRY_VERIFY_WITH_TIMEOUT(!player->status().contains(QStringLiteral("拒绝")), Deadline);
}

// Every script handed over becomes a track of mpv's; one left behind keeps
// its script, its renderer state and its demuxer until the file closes.
void TestMpvPlayer::previewIsOneTrackHoweverOftenItChanges()
{
    const auto player = makePlayer();
    QVERIFY(openAndPlay(*player, clip_));
    const auto show = [&](int line) {
        // The cue runs from 0 to 100000 and so covers the whole of both clips: whatever the
        // position, its text is the one on show.
        player->showSubtitles(AssScript(QString()) + AssDialogue(Cue::timed(0, 100000, QStringLiteral("Line %1").arg(line))));
    };
    for (int line = 1; line <= 40; ++line) {
        show(line);
        // Gives the event loop a turn between changes, so that answers to earlier scripts are
        // handled among the later ones.
        QCoreApplication::processEvents();
    }
    QTRY_COMPARE_WITH_TIMEOUT(player->subtitleText(), QStringLiteral("Line 40"), Deadline);
    QTRY_COMPARE_WITH_TIMEOUT(player->subtitleTrackCount(), 1, Deadline);

    // Kept across the opening of another file.
    QVERIFY(openAndPlay(*player, shortClip_));
    show(41);
    QTRY_COMPARE_WITH_TIMEOUT(player->subtitleText(), QStringLiteral("Line 41"), Deadline);
    QTRY_COMPARE_WITH_TIMEOUT(player->subtitleTrackCount(), 1, Deadline);

    show(42);
    // Follows the new script with no wait, so a track still being added must go as well, not
    // appear after the hiding.
    player->hideSubtitles();
    QTRY_COMPARE_WITH_TIMEOUT(player->subtitleTrackCount(), 0, Deadline);
    QCOMPARE(player->subtitleText(), QString());
}

// mpv reads the script as a C string: a NUL would end it there.
void TestMpvPlayer::previewShowsTheCuesAfterANul()
{
    const auto player = makePlayer();
    QVERIFY(openAndPlay(*player, clip_));
    // The first cue holds the NUL and lies at 50 seconds, beyond the 10 second clip. The second
    // runs from 0 to 100 seconds, so Later is shown only if the script was read past the NUL.
    const QString document = QStringLiteral("1\r\n00:00:50:000 --> 00:00:51:000\r\nA") + QChar(0)
                             + QStringLiteral("B\r\n\r\n2\r\n00:00:00:000 --> 00:01:40:000\r\nLater\r\n\r\n");
    player->showSubtitles(AssScript(document));
    QTRY_COMPARE_WITH_TIMEOUT(player->subtitleText(), QStringLiteral("Later"), Deadline);
}

void TestMpvPlayer::fifoBesideTheVideoIsLeftAlone_data()
{
    QTest::addColumn<QString>("fifoName");

    QTest::newRow("subtitles") << "talk.srt";
    QTest::newRow("styled subtitles") << "talk.ass";
    QTest::newRow("audio") << "talk.mka";
    QTest::newRow("cover art") << "cover.jpg";
}

// mpv would open a file named like the video's subtitles, audio or cover
// itself, and opening a FIFO waits for a writer that never comes.
void TestMpvPlayer::fifoBesideTheVideoIsLeftAlone()
{
    QFETCH(QString, fifoName);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // The name talk.mp4 is what ties the FIFOs to the video: three of the rows use the same base
    // name.
    QVERIFY(QFile::copy(clip_, folder.filePath(QStringLiteral("talk.mp4"))));
    const QByteArray fifo = QFile::encodeName(folder.filePath(fifoName));
    QCOMPARE(mkfifo(fifo.constData(), 0600), 0);
    const auto player = makePlayer();
    // A player stuck opening the FIFO is let go, so that a failure cannot hang the test.
    const auto release = qScopeGuard([&] {
        // With O_NONBLOCK this succeeds only if someone is reading or waiting to read, and closing
        // then gives that reader its end of file. With no reader it fails at once and there is
        // nothing to close. Declared after the player, the guard runs before the player is
        // destroyed.
        const int writer = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
            ::close(writer);
    });

    QVERIFY(openAndPlay(*player, folder.filePath(QStringLiteral("talk.mp4"))));
    // A position that moves on shows that playback is under way and not held up by the FIFO.
    QTRY_VERIFY_WITH_TIMEOUT(player->position().seconds > 0.3, Deadline);
}

QTEST_MAIN(TestMpvPlayer)
#include "MpvPlayerTest.moc"
