#include "Desktop.h"
#include "E2eApp.h"

// Xlib's macros clash with Qt's names, so it comes last.
#include <X11/Xlib.h>

namespace {

constexpr int Deadline = 15000;

// Keys go to the window under the pointer, as with focus by the pointer:
// Qt then takes no window of its own for the active one.
void FocusFollowsThePointer(QWidget* under)
{
    const QPoint at = under->mapToGlobal(under->rect().center());
    Desktop::Run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                                             QString::number(at.y())});
    const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    QVERIFY(display);
    XSetInputFocus(display.get(), PointerRoot, RevertToPointerRoot, CurrentTime);
    XSync(display.get(), False);
}

} // namespace

// The rhythm of capture with the real keyboard on the real window.
class RhythmEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void f6FromTheEntryGoesBack_data();
    void f6FromTheEntryGoesBack();
};

void RhythmEndToEndTest::initTestCase()
{
    if (qgetenv("DISPLAY").isEmpty())
        QFAIL("needs the X server the test runner starts");
}

void RhythmEndToEndTest::f6FromTheEntryGoesBack_data()
{
    QTest::addColumn<bool>("byThePointer");
    QTest::newRow("the window focused") << false;
    QTest::newRow("focus by the pointer") << true;
}

// After Enter the caret is in the entry: F6 there replays the last seconds.
void RhythmEndToEndTest::f6FromTheEntryGoesBack()
{
    QFETCH(bool, byThePointer);
    E2eApp app;
    QVERIFY(app.startCapturing());
    QPair<QString, QString> times;
    app.captureLine(QStringLiteral("Hello"), times);
    QCOMPARE(app.form->focusWidget(), app.lineEntry());
    if (byThePointer) {
        FocusFollowsThePointer(app.lineEntry());
        QTRY_VERIFY_WITH_TIMEOUT(!app.form->isActiveWindow(), Deadline);
    }
    QTRY_VERIFY_WITH_TIMEOUT(app.player().position().milliseconds() > 4000, Deadline);
    const qint64 before = app.player().position().milliseconds();
    Desktop::Key(QStringLiteral("F6"));
    QTRY_VERIFY2_WITH_TIMEOUT(app.player().position().milliseconds() < before - 2000, qPrintable(app.loopState()), Deadline);
    // The key did not type; typing still does.
    Desktop::Type(QStringLiteral("x"));
    QTRY_COMPARE_WITH_TIMEOUT(app.lineEntry()->text(), QStringLiteral("x"), Deadline);
}

QTEST_MAIN(RhythmEndToEndTest)
#include "RhythmEndToEndTest.moc"
