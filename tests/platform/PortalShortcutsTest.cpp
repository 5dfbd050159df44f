/*
 * Runs PortalShortcuts, and GlobalHotkeys on top of it, against a FakePortal whose mode decides
 * whether it binds the keys, answers with an error or declines. A test starts the fake first,
 * attaches its spies and then lets the object under test make its request. Presses, releases and
 * changed keys are sent once the binding has been reported. Answers come back through the event
 * loop, so the tests wait for signals instead of reading results straight after the call.
 */
#include "platform/GlobalHotkeys.h"
#include "platform/PortalShortcuts.h"
#include "support/FakePortal.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

// The keys through the desktop's GlobalShortcuts portal, against a stand-in
// portal on a private session bus: bound, pressed and released, changed by
// the desktop, and every way it can fail.
class PortalShortcutsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Both the fake and the code under test talk over this bus, so without it the run stops
        // here with the reason.
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "needs the session bus dbus-run-session gives");
    }

    void bindsTheKeysAndReportsPressAndRelease()
    {
        FakePortal fake;
        QVERIFY(fake.start(QStringLiteral("bind")));
        // Set before start(), as the fake is expected to have been given this very name once the
        // keys are bound.
        QGuiApplication::setDesktopFileName(QStringLiteral("io.github.cuemint.Cuemint"));
        PortalShortcuts portal;
        // The spies are attached before start() so that no early signal is missed.
        QSignalSpy bound(&portal, &PortalShortcuts::bound);
        QSignalSpy pressed(&portal, &PortalShortcuts::pressed);
        QSignalSpy released(&portal, &PortalShortcuts::released);
        portal.start();
        QTRY_COMPARE_WITH_TIMEOUT(bound.count(), 1, 10000);
        QCOMPARE(fake.registeredApp(), QStringLiteral("io.github.cuemint.Cuemint"));
        const auto triggers = bound.first().first().value<QMap<QString, QString>>();
        QCOMPARE(triggers.value("mark-start"), QStringLiteral("F9"));
        QCOMPARE(triggers.value("mark-end"), QStringLiteral("F10"));
        // The fake grants Shift+F7 for the edit key, which shows that the map holds what the
        // desktop gave, not what was asked for.
        QCOMPARE(triggers.value("edit"), QStringLiteral("Shift+F7"));
        QCOMPARE(triggers.value("continue"), QStringLiteral("F8"));

        fake.press(QStringLiteral("mark-start"), 1234);
        QTRY_COMPARE_WITH_TIMEOUT(pressed.count(), 1, 5000);
        QCOMPARE(pressed.first().at(0).value<Hotkey>(), Hotkey::MarkStart);
        // The second argument is the time handed to the fake, passed on unchanged.
        QCOMPARE(pressed.first().at(1).value<quint64>(), quint64(1234));
        fake.release(QStringLiteral("mark-start"), 1700);
        QTRY_COMPARE_WITH_TIMEOUT(released.count(), 1, 5000);
        QCOMPARE(released.first().at(0).value<Hotkey>(), Hotkey::MarkStart);
        // An id that belongs to none of the keys goes first. Were it reported, it would be the
        // second press, ahead of Continue.
        fake.press(QStringLiteral("someone-else"));
        fake.press(QStringLiteral("continue"));
        QTRY_COMPARE_WITH_TIMEOUT(pressed.count(), 2, 5000);
        QCOMPARE(pressed.last().at(0).value<Hotkey>(), Hotkey::Continue);
    }

    // The keys asked for are the ones chosen, in the portal's own way of writing them.
    void asksForTheChosenKeys()
    {
        FakePortal fake;
        QVERIFY(fake.start(QStringLiteral("bind")));
        // The position in the list decides the key: the first is checked as mark-start, the second
        // as mark-end and the last, left empty, as continue.
        PortalShortcuts portal({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_J), QKeySequence(Qt::Key_F10),
                                QKeySequence(Qt::ALT | Qt::Key_BracketLeft), QKeySequence()});
        QSignalSpy bound(&portal, &PortalShortcuts::bound);
        portal.start();
        QTRY_COMPARE_WITH_TIMEOUT(bound.count(), 1, 10000);
        const auto triggers = bound.first().first().value<QMap<QString, QString>>();
        // The modifiers are in capitals and joined by plus signs, while the letter is in lower
        // case although Shift is held: Ctrl+Shift+J becomes CTRL+SHIFT+j.
        QCOMPARE(triggers.value("mark-start"), QStringLiteral("CTRL+SHIFT+j"));
        QCOMPARE(triggers.value("mark-end"), QStringLiteral("F10"));
        // No sequence means no trigger. value() gives the same empty string when the id is not in
        // the map.
        QCOMPARE(triggers.value("continue"), QString());
    }

    void aKeyTheDesktopChangesIsTold()
    {
        FakePortal fake;
        QVERIFY(fake.start(QStringLiteral("bind")));
        PortalShortcuts portal;
        QSignalSpy bound(&portal, &PortalShortcuts::bound);
        QSignalSpy changed(&portal, &PortalShortcuts::triggersChanged);
        portal.start();
        QTRY_COMPARE_WITH_TIMEOUT(bound.count(), 1, 10000);
        // Sent after the binding, and reported by a signal of its own whose map has the same ids
        // as the one from bound.
        fake.reassign(QStringLiteral("mark-end"), QStringLiteral("Ctrl+F10"));
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 5000);
        const auto triggers = changed.first().first().value<QMap<QString, QString>>();
        QCOMPARE(triggers.value("mark-end"), QStringLiteral("Ctrl+F10"));
    }

    void failures_data()
    {
        QTest::addColumn<QString>("mode");  // empty: no portal at all
        QTest::newRow("no portal") << QString();
        QTest::newRow("the portal answers with an error") << QStringLiteral("error");
        QTest::newRow("the user declines") << QStringLiteral("decline");
    }

    void failures()
    {
        QFETCH(QString, mode);
        FakePortal fake;
        // For an empty mode the fake exists but is not started, so nobody answers the request.
        if (!mode.isEmpty())
            QVERIFY(fake.start(mode));
        PortalShortcuts portal;
        QSignalSpy bound(&portal, &PortalShortcuts::bound);
        QSignalSpy failed(&portal, &PortalShortcuts::failed);
        portal.start();
        QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 10000);
        QVERIFY(!failed.first().first().toString().isEmpty());
        // Failure and success exclude each other: an attempt that failed must not have reported a
        // binding as well.
        QCOMPARE(bound.count(), 0);
    }

    // While the desktop answers, the keys work in the window; once it has
    // bound them they come from it, and a refusal leaves them in the window
    // (no X11 here) with the status saying why.
    void globalHotkeysTakeThePortalOrFallBack_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("global");
        QTest::newRow("bound") << QStringLiteral("bind") << true;
        QTest::newRow("declined") << QStringLiteral("decline") << false;
    }

    void globalHotkeysTakeThePortalOrFallBack()
    {
        QFETCH(QString, mode);
        QFETCH(bool, global);
        FakePortal fake;
        QVERIFY(fake.start(mode));
        QWidget window;
        GlobalHotkeys hotkeys(&window, KeyWay::Portal);
        QSignalSpy changed(&hotkeys, &GlobalHotkeys::wayChanged);
        QSignalSpy pressed(&hotkeys, &GlobalHotkeys::pressed);
        // Checked before the event loop has run, so the portal's answer cannot have been handled
        // yet: the keys are not global and the notice already says so.
        QVERIFY(!hotkeys.isGlobal());
        QVERIFY(!hotkeys.fallbackNotice().isEmpty());
        // The signal comes for a binding and for a refusal alike, so one wait serves both rows.
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 10000);
        QCOMPARE(hotkeys.isGlobal(), global);
        // The desktop gave Shift+F7 for F7: that is said as long as it holds.
        QVERIFY2(hotkeys.fallbackNotice().contains(global ? QStringLiteral("Shift+F7") : QStringLiteral("本窗口")),
                 qPrintable(hotkeys.fallbackNotice()));
        // After a refusal the signal's own text must name the window too, as the notice does. The
        // rest needs a bound key, so this row ends here.
        if (!global) {
            QVERIFY2(changed.first().first().toString().contains(QStringLiteral("本窗口")),
                     qPrintable(changed.first().first().toString()));
            return;
        }
        QCOMPARE(hotkeys.triggerOf(Hotkey::EditMode), QStringLiteral("Shift+F7"));
        // A press sent by the portal has to come out of GlobalHotkeys, which shows that the two
        // are connected after the change.
        fake.press(QStringLiteral("mark-end"));
        QTRY_COMPARE_WITH_TIMEOUT(pressed.count(), 1, 5000);
        QCOMPARE(pressed.first().first().value<Hotkey>(), Hotkey::MarkEnd);
    }
};

QTEST_MAIN(PortalShortcutsTest)
#include "PortalShortcutsTest.moc"
