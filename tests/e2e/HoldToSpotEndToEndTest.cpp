/*
 * Keeps a key down on the X server by sending its key-down and key-up apart, and watches the
 * session's marks while the clip plays on. The server is asked for its repeat delay, since the
 * hold has to outlast it, and initTestCase stops the run when there is none. One data-driven test
 * shares its steps up to the key-up between both settings and then parts ways; another sends a
 * short tap. Both first set playback going with a plain F9, then wait on the player's position
 * instead of sleeping.
 */
#include "Desktop.h"
#include "E2eApp.h"
#include "style/Preferences.h"

#include <QScopeGuard>

// Xlib's macros clash with Qt's names, so it comes last.
#include <X11/XKBlib.h>

namespace {

constexpr int Deadline = 15000;

// The X server's delay before a held key repeats; 0 when keys do not repeat.
int autoRepeatDelayMs()
{
    // XCloseDisplay runs on each way out, but not for a null display, as unique_ptr skips its
    // deleter then.
    const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    if (!display)
        return 0;
    XKeyboardState state;
    XGetKeyboardControl(display.get(), &state);
    unsigned int delay = 0;
    unsigned int interval = 0;
    // Repeats switched off and a failed Xkb query both give 0, which initTestCase takes as a
    // reason to fail.
    if (state.global_auto_repeat != AutoRepeatModeOn || !XkbGetAutoRepeatRate(display.get(), XkbUseCoreKbd, &delay, &interval))
        return 0;
    return static_cast<int>(delay);
}

void preferHoldToSpot(E2eApp& app, bool on)
{
    // Starts from the session's present preferences, so that holdToSpot alone changes.
    Preferences preferences = app.session().preferences();
    preferences.holdToSpot = on;
    app.session().setPreferences(preferences);
}

} // namespace

// F9 held down with real keys while the line plays, long enough for the
// server to repeat it: with hold-to-spot the press marks the start and the
// release the end; without it, F9 marks the start alone, as always.
class HoldToSpotEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void holdingF9MarksTheLine_data();
    void holdingF9MarksTheLine();
    void aTapMarksTheStartAlone();
};

void HoldToSpotEndToEndTest::initTestCase()
{
    if (qgetenv("DISPLAY").isEmpty())
        QFAIL("needs the X server the test runner starts");
    // Without repeats a hold is one press, and the checks that repeats are ignored would prove
    // nothing.
    QVERIFY2(autoRepeatDelayMs() > 0, "the X server must repeat held keys for this test to mean anything");
}

void HoldToSpotEndToEndTest::holdingF9MarksTheLine_data()
{
    QTest::addColumn<bool>("holdToSpot");
    QTest::newRow("hold-to-spot on") << true;
    QTest::newRow("hold-to-spot off") << false;
}

void HoldToSpotEndToEndTest::holdingF9MarksTheLine()
{
    QFETCH(bool, holdToSpot);
    E2eApp app;
    QVERIFY(app.exposed());
    preferHoldToSpot(app, holdToSpot);
    // ReadPreferences is given no session, so this shows that the setting can be read back outside
    // it.
    QCOMPARE(ReadPreferences().holdToSpot, holdToSpot);
    QVERIFY(app.openClip(QStringLiteral("hold.mp4")));
    Desktop::Focus(app.form->winId());
    // The first start only sets playback going.
    Desktop::Key(QStringLiteral("F9"));
    // Past one second, the next start can be told from the first by being over 1000 ms.
    QTRY_VERIFY_WITH_TIMEOUT(app.player().position().seconds > 1.0, Deadline);

    Desktop::Run(QStringLiteral("xdotool"), {QStringLiteral("keydown"), QStringLiteral("F9")});
    // A failed check returns early; without this guard F9 would stay down on the server for
    // whatever runs next.
    auto letGo = qScopeGuard([] { Desktop::Run(QStringLiteral("xdotool"), {QStringLiteral("keyup"), QStringLiteral("F9")}); });
    QTRY_VERIFY_WITH_TIMEOUT(app.session().state().startMs.value_or(0) > 1000, Deadline);
    const qint64 start = *app.session().state().startMs;
    // Held well past the repeat delay: the repeats must not read as presses.
    const qint64 heldUntil = start + autoRepeatDelayMs() + 800;
    // Measured on the clip's own clock: a start of 1200 and a repeat delay of 500 keep the key
    // down until the position passes 2500.
    QTRY_VERIFY_WITH_TIMEOUT(app.player().position().milliseconds() > heldUntil, Deadline);
    QCOMPARE(app.session().state().startMs, start);
    QVERIFY(!app.session().state().endMs);
    // Dismissed because the key-up is now sent by hand, and should go out once.
    letGo.dismiss();
    Desktop::Run(QStringLiteral("xdotool"), {QStringLiteral("keyup"), QStringLiteral("F9")});

    if (!holdToSpot) {
        // An end that must not come cannot be waited for, so half a second more of playback gives
        // it time to show.
        const double later = app.player().position().seconds + 0.5;
        QTRY_VERIFY_WITH_TIMEOUT(app.player().position().seconds > later, Deadline);
        QVERIFY(!app.session().state().endMs);
        QCOMPARE(app.session().state().startMs, start);
        QVERIFY(app.button("endTimeButton")->isEnabled());
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(app.session().state().endMs.has_value(), Deadline);
    const qint64 end = *app.session().state().endMs;
    // With heldUntil at 2500 the end must lie from 2500 to 4499; one set by the first repeat, near
    // 1700, would fail.
    QVERIFY2(end >= heldUntil && end < heldUntil + 2000, qPrintable(app.loopState()));
    QCOMPARE(app.session().state().startMs, start);
    // The segment loops for typing as after F10.
    QTRY_VERIFY_WITH_TIMEOUT(!app.button("endTimeButton")->isEnabled(), Deadline);
    QTRY_VERIFY2_WITH_TIMEOUT(app.session().state().wrapMs > end, qPrintable(app.loopState()), Deadline);
    // Read before Return, while the fields still show this line.
    const QString startText = app.edit("startTimeField")->text();
    const QString endText = app.edit("endTimeField")->text();
    Desktop::Focus(app.form->winId());
    Desktop::Type(QStringLiteral("held line"));
    Desktop::Key(QStringLiteral("Return"));
    QTRY_VERIFY_WITH_TIMEOUT(app.button("endTimeButton")->isEnabled(), Deadline);
    const CueTimes times = app.session().document().lastCueTimes();
    QCOMPARE(times.start, startText);
    QCOMPARE(times.end, endText);
}

void HoldToSpotEndToEndTest::aTapMarksTheStartAlone()
{
    E2eApp app;
    QVERIFY(app.exposed());
    preferHoldToSpot(app, true);
    QVERIFY(app.openClip(QStringLiteral("tap.mp4")));
    Desktop::Focus(app.form->winId());
    Desktop::Key(QStringLiteral("F9"));
    QTRY_VERIFY_WITH_TIMEOUT(app.player().position().seconds > 1.0, Deadline);

    Desktop::Key(QStringLiteral("F9"));
    QTRY_VERIFY_WITH_TIMEOUT(app.session().state().startMs.value_or(0) > 1000, Deadline);
    // Gives a wrong end from the key's release time to appear before its absence is checked.
    const double later = app.player().position().seconds + 0.5;
    QTRY_VERIFY_WITH_TIMEOUT(app.player().position().seconds > later, Deadline);
    QVERIFY(!app.session().state().endMs);

    // The tap left the line open, so F10 must still be able to end it.
    Desktop::Key(QStringLiteral("F10"));
    QTRY_VERIFY_WITH_TIMEOUT(app.session().state().endMs.has_value(), Deadline);
    QTRY_VERIFY_WITH_TIMEOUT(!app.button("endTimeButton")->isEnabled(), Deadline);
}

QTEST_MAIN(HoldToSpotEndToEndTest)
#include "HoldToSpotEndToEndTest.moc"
