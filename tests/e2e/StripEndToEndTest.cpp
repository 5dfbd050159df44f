#include "Desktop.h"
#include "E2eApp.h"
#include "app/AudioStrip.h"
#include "document/SrtReader.h"
#include "support/TestFiles.h"

namespace {

constexpr int Deadline = 15000;
// The clip's frame, 25 frames a second.
constexpr qint64 FrameMs = 40;

} // namespace

// Timing fixed with the real keyboard and mouse: a looping line's marks
// nudged by a frame, then a cue's end dragged on the audio strip.
class StripEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void marksAreNudgedAndAnEdgeIsDragged();
};

void StripEndToEndTest::initTestCase()
{
    if (qgetenv("DISPLAY").isEmpty())
        QFAIL("needs the X server the test runner starts");
}

void StripEndToEndTest::marksAreNudgedAndAnEdgeIsDragged()
{
    E2eApp app;
    QVERIFY(app.exposed());
    QVERIFY(app.openClip(QStringLiteral("talk.mp4")));
    Desktop::Focus(app.form->winId());
    const CaptureState& state = app.form->session().state();

    Desktop::Key(QStringLiteral("F9"));
    QTRY_VERIFY_WITH_TIMEOUT(app.player().position().seconds > 2.0, Deadline);
    Desktop::Key(QStringLiteral("F10"));
    QTRY_VERIFY_WITH_TIMEOUT(state.marksLocked, Deadline);
    const qint64 start = *state.startMs;
    const qint64 end = *state.endMs;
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
    const double playhead = app.player().position().seconds;
    const double endSeconds = reading.cues.front().endMs / 1000.0;
    const double target = endSeconds + 0.5;
    const QPoint from = strip->mapToGlobal(QPoint(int(std::lround(strip->xAt(endSeconds, playhead))), strip->height() / 2));
    const QPoint to = strip->mapToGlobal(QPoint(int(std::lround(strip->xAt(target, playhead))), strip->height() / 2));
    const auto at = [](const QPoint& point) { return QStringList{QString::number(point.x()), QString::number(point.y())}; };
    Desktop::Run(QStringLiteral("xdotool"), QStringList{"keydown", "shift", "mousemove", "--sync"} + at(from)
                                                + QStringList{"mousedown", "1", "mousemove", "--sync"} + at(to)
                                                + QStringList{"mouseup", "1", "keyup", "shift"});
    const double secondsPerPixel = strip->spanSeconds() / strip->width();
    QTRY_VERIFY_WITH_TIMEOUT((reading = ReadSrt(QString::fromUtf8(ReadBytes(srt))),
                              !reading.cues.empty() && std::abs(reading.cues.front().endMs / 1000.0 - target) <= 2 * secondsPerPixel),
                             Deadline);
}

QTEST_MAIN(StripEndToEndTest)
#include "StripEndToEndTest.moc"
