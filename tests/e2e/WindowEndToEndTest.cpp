/*
 * Exercises the main window as a user would, with X key presses and clicks, and checks the result
 * in the widgets, the player, the session's state and the saved talk.srt. The tests share no
 * state: each builds its own E2eApp and waits for it to be exposed before sending input. After an
 * action they poll for its effect, since the window handles input in its own event loop.
 */
#include "Desktop.h"
#include "E2eApp.h"
#include "document/SrtReader.h"
#include "document/Timecode.h"
#include "support/TestFiles.h"

#include <QAbstractButton>
#include <QSlider>

namespace {

constexpr int Deadline = 15000;

} // namespace

// The window driven with the real keyboard and mouse: a wrong mark redone,
// the player's own controls, full screen.
class WindowEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void aWrongEndIsRedoneWhileTheLineLoops();
    void theOwnControlsDriveThePlayerAndF9MarksWhereItIs();
    void aDoubleClickShowsTheVideoFullScreen();
};

void WindowEndToEndTest::initTestCase()
{
    if (qgetenv("DISPLAY").isEmpty())
        QFAIL("needs the X server the test runner starts");
}

void WindowEndToEndTest::aWrongEndIsRedoneWhileTheLineLoops()
{
    E2eApp app;
    QVERIFY(app.exposed());
    QVERIFY(app.openClip(QStringLiteral("talk.mp4")));
    Desktop::Focus(app.form->winId());

    Desktop::Key(QStringLiteral("F9"));
    QTRY_VERIFY_WITH_TIMEOUT(app.player().position().seconds > 1.0, Deadline);
    Desktop::Key(QStringLiteral("F10"));
    // The end button serves as the sign of a taken end: it is disabled once F10 has marked one and
    // enabled again after Escape.
    QTRY_VERIFY_WITH_TIMEOUT(!app.button("endTimeButton")->isEnabled(), Deadline);
    // Kept as a number, because the session's end changes when the mark is redone.
    const qint64 wrongEnd = app.form->session().state().endMs.value_or(0);
    Desktop::Type(QStringLiteral("Hi"));
    QTRY_COMPARE_WITH_TIMEOUT(app.lineEntry()->text(), QStringLiteral("Hi"), Deadline);

    Desktop::Key(QStringLiteral("Escape"));
    QTRY_VERIFY_WITH_TIMEOUT(app.button("endTimeButton")->isEnabled(), Deadline);
    // Escape gives up the end mark only; the typed text must survive.
    QCOMPARE(app.lineEntry()->text(), QStringLiteral("Hi"));
    // Playback runs on past the wrong end; F10 takes the right one.
    QTRY_VERIFY_WITH_TIMEOUT(app.player().position().milliseconds() > wrongEnd + 500, Deadline);
    // The 500 ms margin tells the two marks apart: after a wrong end at 1200, the saved end must
    // be above 1700.
    Desktop::Key(QStringLiteral("F10"));
    QTRY_VERIFY_WITH_TIMEOUT(!app.button("endTimeButton")->isEnabled(), Deadline);
    Desktop::Focus(app.form->winId());
    Desktop::Key(QStringLiteral("Return"));
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(app.videos.filePath(QStringLiteral("talk.srt"))), Deadline);

    const SrtReading reading = ReadSrt(QString::fromUtf8(ReadBytes(app.videos.filePath(QStringLiteral("talk.srt")))));
    QCOMPARE(reading.cues.size(), size_t(1));
    QVERIFY(reading.cues.front().endMs > wrongEnd + 500);
}

void WindowEndToEndTest::theOwnControlsDriveThePlayerAndF9MarksWhereItIs()
{
    E2eApp app;
    QVERIFY(app.exposed());
    QVERIFY(app.openClip(QStringLiteral("talk.mp4")));

    auto* bar = app.form->findChild<QSlider*>(QStringLiteral("positionBar"));
    // Until the bar has a range, a click at its middle stands for no position in the clip.
    QTRY_VERIFY_WITH_TIMEOUT(bar->maximum() > 0, Deadline);
    Desktop::Click(bar, QPoint(bar->width() / 2, bar->height() / 2));
    QTRY_VERIFY_WITH_TIMEOUT(app.player().position().seconds > 8.0, Deadline);
    Desktop::Click(app.form->findChild<QAbstractButton*>(QStringLiteral("playPauseButton")));
    QTRY_COMPARE_WITH_TIMEOUT(app.player().playState(), PlayState::Playing, Deadline);

    Desktop::Key(QStringLiteral("F9"));
    // A start that is not set counts as 0 and keeps the poll going. Past 8000 ms, the mark must
    // come from where the click put the player.
    QTRY_VERIFY_WITH_TIMEOUT(app.form->session().state().startMs.value_or(0) > 8000, Deadline);
    QVERIFY(app.edit("startTimeField")->text() != FirstStartText);
}

void WindowEndToEndTest::aDoubleClickShowsTheVideoFullScreen()
{
    E2eApp app;
    QVERIFY(app.exposed());
    QWidget* video = app.control("videoPanel");
    const QPoint middle = video->mapToGlobal(video->rect().center());
    // Both clicks come from one xdotool call, so they follow closely enough to count as a double
    // click.
    Desktop::Run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(middle.x()),
                                             QString::number(middle.y()), QStringLiteral("click"), QStringLiteral("--repeat"),
                                             QStringLiteral("2"), QStringLiteral("1")});
    QTRY_VERIFY_WITH_TIMEOUT(app.form->isFullScreen(), Deadline);
    // The entry's visibility shows that the layout changes with full screen and comes back after
    // Escape.
    QVERIFY(!app.lineEntry()->isVisible());
    Desktop::Focus(app.form->winId());
    Desktop::Key(QStringLiteral("Escape"));
    QTRY_VERIFY_WITH_TIMEOUT(!app.form->isFullScreen(), Deadline);
    QVERIFY(app.lineEntry()->isVisible());
}

QTEST_MAIN(WindowEndToEndTest)
#include "WindowEndToEndTest.moc"
