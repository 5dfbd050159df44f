#include "Desktop.h"
#include "E2eApp.h"
#include "support/FakePortal.h"

namespace {

constexpr int Deadline = 15000;

QString Status(const E2eApp& app)
{
    return app.control<QLabel>("statusLabel")->text();
}

// The clip open, the keys bound by the portal, and `other` in front.
void OpenWithPortalKeys(E2eApp& app, Desktop::OtherProgram& other)
{
    QVERIFY(app.exposed());
    QVERIFY(app.openClip(QStringLiteral("talk.mp4")));
    // The stand-in desktop gives Shift+F7 for F7, which the status keeps saying.
    QTRY_VERIFY2_WITH_TIMEOUT(Status(app).contains(QStringLiteral("Shift+F7")), qPrintable(Status(app)), Deadline);
    QVERIFY(other.isRunning());
    other.takeFocus();
}

} // namespace

// On a Wayland desktop the keys come through its GlobalShortcuts portal:
// here a stand-in portal on a private bus, pressing and letting go while
// another program has the focus.
class PortalKeysEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void tapsThroughThePortalMarkALine();
    void holdingThroughThePortalMarksALine();
    void withoutAPortalTheKeysFallBackAndSaySo();
};

void PortalKeysEndToEndTest::initTestCase()
{
    if (qgetenv("DISPLAY").isEmpty())
        QFAIL("needs the X server the test runner starts");
}

void PortalKeysEndToEndTest::tapsThroughThePortalMarkALine()
{
    FakePortal portal;
    QVERIFY(portal.start(QStringLiteral("bind")));
    E2eApp app({{QStringLiteral("globalKeys"), QStringLiteral("portal")}});
    Desktop::OtherProgram other;
    OpenWithPortalKeys(app, other);
    if (QTest::currentTestFailed())
        return;

    // Also under the button of the key it stands for.
    QVERIFY2(app.button("editButton")->toolTip().contains(QStringLiteral("Shift+F7")), qPrintable(app.button("editButton")->toolTip()));
    QVERIFY(!app.button("startTimeButton")->toolTip().contains(QStringLiteral("Shift")));

    const CaptureState& state = app.session().state();
    portal.press(QStringLiteral("mark-start"));
    portal.release(QStringLiteral("mark-start"));
    QTRY_VERIFY_WITH_TIMEOUT(state.startMs.has_value(), Deadline);
    const qint64 start = *state.startMs;
    QTRY_VERIFY_WITH_TIMEOUT(app.player().position().milliseconds() > start + 1000, Deadline);
    portal.press(QStringLiteral("mark-end"));
    portal.release(QStringLiteral("mark-end"));
    QTRY_VERIFY_WITH_TIMEOUT(state.marksLocked, Deadline);
    QVERIFY(*state.endMs > start + 900);
}

void PortalKeysEndToEndTest::holdingThroughThePortalMarksALine()
{
    FakePortal portal;
    QVERIFY(portal.start(QStringLiteral("bind")));
    E2eApp app({{QStringLiteral("globalKeys"), QStringLiteral("portal")}, {QStringLiteral("holdToSpot"), QStringLiteral("1")}});
    Desktop::OtherProgram other;
    OpenWithPortalKeys(app, other);
    if (QTest::currentTestFailed())
        return;

    const CaptureState& state = app.session().state();
    portal.press(QStringLiteral("mark-start"));
    QTRY_VERIFY_WITH_TIMEOUT(state.startMs.has_value(), Deadline);
    const qint64 start = *state.startMs;
    QTRY_VERIFY_WITH_TIMEOUT(app.player().position().milliseconds() > start + 1000, Deadline);
    QVERIFY(!state.marksLocked);
    portal.release(QStringLiteral("mark-start"));
    QTRY_VERIFY_WITH_TIMEOUT(state.marksLocked, Deadline);
    QVERIFY(*state.endMs > start + 900);
}

// Here X11 is there to fall back on: the keys stay global, and the status
// says the portal was not.
void PortalKeysEndToEndTest::withoutAPortalTheKeysFallBackAndSaySo()
{
    E2eApp app({{QStringLiteral("globalKeys"), QStringLiteral("portal")}});
    QVERIFY(app.exposed());
    QTRY_VERIFY2_WITH_TIMEOUT(Status(app).contains(QStringLiteral("X11")), qPrintable(Status(app)), Deadline);
    QVERIFY(app.openClip(QStringLiteral("talk.mp4")));
    Desktop::OtherProgram other;
    QVERIFY(other.isRunning());
    other.takeFocus();
    Desktop::Key(QStringLiteral("F9"));
    QTRY_VERIFY_WITH_TIMEOUT(app.session().state().startMs.has_value(), Deadline);
}

QTEST_MAIN(PortalKeysEndToEndTest)
#include "PortalKeysEndToEndTest.moc"
