/*
 * Drives the window with real X keyboard and mouse input, then checks the timings in the session's
 * state and in talk.srt as read back from disk. Input arrives through the X server, so the tests
 * poll for an effect before a later step builds on it. Drags on the audio strip are worked out
 * from the playhead, because the strip's time-to-pixel mapping takes it as an argument; playback
 * is therefore stopped before the points are computed.
 */
#include "Desktop.h"
#include "E2eApp.h"
#include "app/AudioStrip.h"
#include "document/SrtReader.h"
#include "document/Timecode.h"
#include "support/TestFiles.h"

namespace {

// In milliseconds. It is an upper limit for the polls, which end as soon as their condition holds.
constexpr int Deadline = 15000;
// The clip's frame, 25 frames a second.
constexpr qint64 FrameMs = 40;

double endSecondsOf(const QPair<QString, QString>& times)
{
    return TimecodeMilliseconds(times.second).value_or(0) / 1000.0;
}

} // namespace

// Timing fixed with the real keyboard and mouse: a looping line's marks
// nudged by a frame, then a cue's end dragged on the audio strip.
class StripEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void marksAreNudgedAndAnEdgeIsDragged();
    void shiftPlacesAnEdgeAtHumanPace_data();
    void shiftPlacesAnEdgeAtHumanPace();
    void keysSelectACueAndMoveItsEdges();
};

void StripEndToEndTest::initTestCase()
{
    // A failure in initTestCase keeps Qt Test from running the other slots, so a missing display
    // is reported once.
    if (qgetenv("DISPLAY").isEmpty())
        QFAIL("needs the X server the test runner starts");
}

void StripEndToEndTest::marksAreNudgedAndAnEdgeIsDragged()
{
    E2eApp app;
    QVERIFY(app.exposed());
    QVERIFY(app.openClip(QStringLiteral("talk.mp4")));
    Desktop::Focus(app.form->winId());
    // Held by reference, so that the polls below see the session's changes as they happen.
    const CaptureState& state = app.form->session().state();

    Desktop::Key(QStringLiteral("F9"));
    QTRY_VERIFY_WITH_TIMEOUT(app.player().position().seconds > 2.0, Deadline);
    Desktop::Key(QStringLiteral("F10"));
    QTRY_VERIFY_WITH_TIMEOUT(state.marksLocked, Deadline);
    // The marks are copied as numbers because the nudges change the state. The wait for
    // marksLocked comes first, as the optionals are dereferenced without a check.
    const qint64 start = *state.startMs;
    const qint64 end = *state.endMs;
    // The start goes one frame later and the end one frame earlier: marks of 0 and 2400 become 40
    // and 2360. The saved cue must carry these nudged values.
    Desktop::Key(QStringLiteral("alt+Right"));
    QTRY_VERIFY_WITH_TIMEOUT(*state.startMs == start + FrameMs, Deadline);
    Desktop::Key(QStringLiteral("alt+shift+Left"));
    QTRY_VERIFY_WITH_TIMEOUT(*state.endMs == end - FrameMs, Deadline);
    Desktop::Type(QStringLiteral("Hi"));
    QTRY_COMPARE_WITH_TIMEOUT(app.lineEntry()->text(), QStringLiteral("Hi"), Deadline);
    Desktop::Key(QStringLiteral("Return"));
    const QString srt = app.videos.filePath(QStringLiteral("talk.srt"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(srt), Deadline);
    SrtReading reading = ReadSrt(QString::fromUtf8(ReadBytes(srt)));
    QCOMPARE(reading.cues.size(), size_t(1));
    QCOMPARE(reading.cues.front().startMs, start + FrameMs);
    QCOMPARE(reading.cues.front().endMs, end - FrameMs);

    // In edit mode playback rests; the cue's end is dragged half a second later, Shift holding the magnet off.
    Desktop::Key(QStringLiteral("F7"));
    QTRY_VERIFY_WITH_TIMEOUT(state.documentShown, Deadline);
    auto* strip = app.control<AudioStrip>("audioStrip");
    QTRY_COMPARE_WITH_TIMEOUT(app.form->session().cueIndexer().index().cues.size(), size_t(1), Deadline);
    QTRY_VERIFY_WITH_TIMEOUT(app.player().playState() != PlayState::Playing, Deadline);
    // Read once and used for both ends of the drag. If playback still ran, the pixels computed
    // from it would no longer match the strip when the mouse gets there.
    const double playhead = app.player().position().seconds;
    const double endSeconds = reading.cues.front().endMs / 1000.0;
    const double target = endSeconds + 0.5;
    // xdotool takes screen coordinates in whole pixels, hence the rounding and the mapping to
    // global.
    const QPoint from = strip->mapToGlobal(QPoint(int(std::lround(strip->xAt(endSeconds, playhead))), strip->height() / 2));
    const QPoint to = strip->mapToGlobal(QPoint(int(std::lround(strip->xAt(target, playhead))), strip->height() / 2));
    const auto at = [](const QPoint& point) { return QStringList{QString::number(point.x()), QString::number(point.y())}; };
    // A single xdotool call runs its commands in order: Shift goes down before the press and comes
    // up only after the release, so it covers the whole drag.
    Desktop::Run(QStringLiteral("xdotool"), QStringList{"keydown", "shift", "mousemove", "--sync"} + at(from)
                                                + QStringList{"mousedown", "1", "mousemove", "--sync"} + at(to)
                                                + QStringList{"mouseup", "1", "keyup", "shift"});
    // Two pixels of tolerance make up for rounding at the grab and at the drop. A strip showing 10
    // s on 1000 pixels gives 0.01 s a pixel, so the end may be 0.02 s off.
    const double secondsPerPixel = strip->spanSeconds() / strip->width();
    // The comma expression reads the file afresh on each poll, and the check for empty guards
    // front() while no cue can be read.
    QTRY_VERIFY_WITH_TIMEOUT((reading = ReadSrt(QString::fromUtf8(ReadBytes(srt))),
                              !reading.cues.empty() && std::abs(reading.cues.front().endMs / 1000.0 - target) <= 2 * secondsPerPixel),
                             Deadline);
}

void StripEndToEndTest::shiftPlacesAnEdgeAtHumanPace_data()
{
    // The value decides when Shift goes down: before the mouse button, or after the fourth of the
    // eight moves.
    QTest::addColumn<bool>("shiftAtThePress");
    QTest::newRow("Shift held before the press") << true;
    QTest::newRow("Shift pressed halfway") << false;
}

// In edit mode, the caret in the document: Shift, held a moment as a hand
// does, neither replays the cue nor moves the strip, and the end lands where
// the mouse is let go.
void StripEndToEndTest::shiftPlacesAnEdgeAtHumanPace()
{
    QFETCH(bool, shiftAtThePress);
    E2eApp app;
    QVERIFY(app.startCapturing());
    QPair<QString, QString> times;
    app.captureLine(QStringLiteral("Hi"), times);
    Desktop::Key(QStringLiteral("F7"));
    QTRY_VERIFY_WITH_TIMEOUT(app.session().state().documentShown, Deadline);
    // The caret onto the cue's time line replays it; the player's own button pauses it there.
    Desktop::Key(QStringLiteral("ctrl+Home"));
    Desktop::Key(QStringLiteral("Down"));
    QTRY_VERIFY_WITH_TIMEOUT(app.player().playState() == PlayState::Playing, Deadline);
    // The playhead comes to rest near the edge to be dragged: with an end at 2.4 s, the pause
    // comes once playback is past 2.1 s.
    QTRY_VERIFY_WITH_TIMEOUT(app.player().position().seconds > endSecondsOf(times) - 0.3, Deadline);
    Desktop::Click(app.form->findChild<QWidget*>(QStringLiteral("playPauseButton")));
    QTRY_VERIFY_WITH_TIMEOUT(app.player().playState() != PlayState::Playing, Deadline);
    // The click on the button must leave the focus in the document, since Shift is to be tried
    // with the caret there.
    QCOMPARE(app.form->focusWidget(), app.documentView());
    auto* strip = app.control<AudioStrip>("audioStrip");
    QTRY_COMPARE_WITH_TIMEOUT(app.session().cueIndexer().index().cues.size(), size_t(1), Deadline);

    const double playhead = app.player().position().seconds;
    const double endSeconds = endSecondsOf(times);
    const double target = endSeconds + 0.6;
    const auto at = [&](double seconds) {
        return strip->mapToGlobal(QPoint(int(std::lround(strip->xAt(seconds, playhead))), strip->height() / 2));
    };
    const QPoint from = at(endSeconds);
    const QPoint to = at(target);
    // Gives shell text and moves nothing yet. --sync waits for the pointer to arrive, and the
    // pause after it spreads the drag over time.
    const auto moveTo = [](QPoint point) { return QStringLiteral("xdotool mousemove --sync %1 %2; sleep 0.05; ").arg(point.x()).arg(point.y()); };
    const QString shiftDown = QStringLiteral("xdotool keydown shift; sleep 0.5; ");
    QString commands = moveTo(from) + (shiftAtThePress ? shiftDown : QString()) + QStringLiteral("xdotool mousedown 1; ");
    // Multiplying before dividing makes the last step land exactly on the target. Over 80 pixels
    // the stops are 10, 20 and so on up to 80, and a late Shift goes down at 40.
    for (int step = 1; step <= 8; ++step) {
        commands += moveTo(from + (to - from) * step / 8);
        if (step == 4 && !shiftAtThePress)
            commands += shiftDown;
    }
    // The button is let go first, so Shift still holds at the drop.
    commands += QStringLiteral("xdotool mouseup 1; xdotool keyup shift");
    Desktop::Run(QStringLiteral("bash"), {QStringLiteral("-c"), commands});

    const QString srt = app.videos.filePath(QStringLiteral("talk.srt"));
    const double secondsPerPixel = strip->spanSeconds() / strip->width();
    SrtReading reading;
    // On failure the message gives the end in milliseconds, or -1 with no cue, and the aim in
    // seconds.
    QTRY_VERIFY2_WITH_TIMEOUT((reading = ReadSrt(QString::fromUtf8(ReadBytes(srt))),
                               !reading.cues.empty() && std::abs(reading.cues.front().endMs / 1000.0 - target) <= 2 * secondsPerPixel),
                              qPrintable(QStringLiteral("end %1, aimed at %2").arg(reading.cues.empty() ? -1 : reading.cues.front().endMs).arg(target)),
                              Deadline);
    // Neither pressing nor releasing Shift may have started the cue again.
    QVERIFY(app.player().playState() != PlayState::Playing);
}

// Without the mouse: the cue under the playhead selected, its start moved a
// step later, then the playhead on to its end, which moves a step earlier.
void StripEndToEndTest::keysSelectACueAndMoveItsEdges()
{
    E2eApp app;
    QVERIFY(app.reopenWithYes("1\r\n00:00:01:000 --> 00:00:02:000\r\nOne\r\n\r\n2\r\n00:00:04:000 --> 00:00:06:000\r\nTwo\r\n"));
    Desktop::Focus(app.form->winId());
    // The caret onto the first cue's time line plays it in a loop.
    Desktop::Key(QStringLiteral("ctrl+Home"));
    Desktop::Key(QStringLiteral("Down"));
    // An empty startMs compares unequal to 1000, so the poll simply goes on until the cue's marks
    // are loaded.
    QTRY_VERIFY_WITH_TIMEOUT(app.player().playState() == PlayState::Playing && app.session().state().startMs == 1000, Deadline);
    auto* strip = app.control<AudioStrip>("audioStrip");
    // A step is twelve pixels of the strip turned into seconds: 10 s shown on 1200 pixels make it
    // 0.1 s.
    const double step = 12 * strip->spanSeconds() / strip->width();
    const QString srt = app.videos.filePath(QStringLiteral("talk.srt"));
    using Times = std::pair<qint64, qint64>;
    // Reads the file again at each call. Without a cue it gives -1 for both times, which matches
    // no expected pair, so polling continues.
    const auto firstCue = [&] {
        const SrtReading reading = ReadSrt(QString::fromUtf8(ReadBytes(srt)));
        return reading.cues.empty() ? Times(-1, -1) : Times(reading.cues.front().startMs, reading.cues.front().endMs);
    };

    Desktop::Key(QStringLiteral("alt+Down"));
    Desktop::Key(QStringLiteral("ctrl+alt+shift+Right"));
    // Worked out from the cue's own start: with a step of 0.1 s, 1000 becomes 1100 while the end
    // stays 2000.
    const qint64 start = NearestMilliseconds(1.0 + step);
    QTRY_COMPARE_WITH_TIMEOUT(firstCue(), Times(start, 2000), Deadline);

    // The loop would carry the playhead away from the cue's end, so playback is paused before the
    // jump there. The click went to a button, so the window is given the focus again for the keys.
    Desktop::Click(app.form->findChild<QWidget*>(QStringLiteral("playPauseButton")));
    QTRY_VERIFY_WITH_TIMEOUT(app.player().playState() != PlayState::Playing, Deadline);
    Desktop::Focus(app.form->winId());
    Desktop::Key(QStringLiteral("alt+Next"));
    QTRY_VERIFY_WITH_TIMEOUT(std::abs(app.player().position().seconds - 2.0) < 0.05, Deadline);
    Desktop::Key(QStringLiteral("ctrl+alt+shift+Left"));
    // Now the end moves, to 1900 with a step of 0.1 s. The start must keep its earlier change.
    QTRY_COMPARE_WITH_TIMEOUT(firstCue(), Times(start, NearestMilliseconds(2.0 - step)), Deadline);
}

// The Q_OBJECT class is defined in this source file, so moc's output has to be included after it.
QTEST_MAIN(StripEndToEndTest)
#include "StripEndToEndTest.moc"
