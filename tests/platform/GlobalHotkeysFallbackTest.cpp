/*
 * Checks the hotkeys when they cannot be taken globally and work as shortcuts of one window
 * instead. Each test makes its own window and GlobalHotkeys; key presses are simulated by Qt Test
 * and observed through the pressed signal. The last two tests cover both orders of destruction.
 */
#include "platform/GlobalHotkeys.h"

#include <QShortcut>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <memory>

// Without X11 (here the offscreen platform) the keys act only in this
// application.
class GlobalHotkeysFallbackTest : public QObject {
    Q_OBJECT

private slots:
    void fallsBackWithANotice()
    {
        QWidget window;
        GlobalHotkeys hotkeys(&window);

        QVERIFY(!hotkeys.isGlobal());
        QVERIFY(!hotkeys.fallbackNotice().isEmpty());
        // Falling back must still leave all four keys registered.
        for (Hotkey key : {Hotkey::MarkStart, Hotkey::MarkEnd, Hotkey::EditMode, Hotkey::Continue})
            QVERIFY(hotkeys.isRegistered(key));
    }

    void keyInTheWindowIsReported_data()
    {
        QTest::addColumn<Hotkey>("key");
        QTest::addColumn<Qt::Key>("qtKey");
        QTest::newRow("F9") << Hotkey::MarkStart << Qt::Key_F9;
        QTest::newRow("F10") << Hotkey::MarkEnd << Qt::Key_F10;
        QTest::newRow("F7") << Hotkey::EditMode << Qt::Key_F7;
        QTest::newRow("F8") << Hotkey::Continue << Qt::Key_F8;
    }

    void keyInTheWindowIsReported()
    {
        QFETCH(Hotkey, key);
        QFETCH(Qt::Key, qtKey);
        QWidget window;
        GlobalHotkeys hotkeys(&window);
        QSignalSpy spy(&hotkeys, &GlobalHotkeys::pressed);
        // Qt shortcuts fire only in an active window, so the key is sent after activation.
        QVERIFY(showActive(window));

        QTest::keyClick(&window, qtKey);

        // Exactly one report: a key handled twice would fail here.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<Hotkey>(), key);
    }

    void otherKeysAreNotReported()
    {
        QWidget window;
        GlobalHotkeys hotkeys(&window);
        QSignalSpy spy(&hotkeys, &GlobalHotkeys::pressed);
        QVERIFY(showActive(window));

        // A modifier makes it another key: Shift+F9 must not pass for F9.
        QTest::keyClick(&window, Qt::Key_F9, Qt::ShiftModifier);
        QTest::keyClick(&window, Qt::Key_F11);

        QVERIFY(spy.isEmpty());
    }

    void destroyingReleasesTheShortcuts()
    {
        QWidget window;
        auto hotkeys = std::make_unique<GlobalHotkeys>(&window);
        // The shortcuts are children of the window, so they would outlive the hotkeys unless these
        // delete them. Finding some first gives the later check its meaning.
        QVERIFY(!window.findChildren<QShortcut*>().isEmpty());

        hotkeys.reset();

        QVERIFY(window.findChildren<QShortcut*>().isEmpty());
    }

    void outlivingTheWindowIsHarmless()
    {
        auto window = std::make_unique<QWidget>();
        GlobalHotkeys hotkeys(window.get());

        // The window takes its child shortcuts with it. The hotkeys are destroyed afterwards, at
        // the end of the scope, and must not touch them again.
        window.reset();

        QVERIFY(!hotkeys.isGlobal());
    }

private:
    // Returns false if the window does not become active in time, so callers must check the
    // result.
    static bool showActive(QWidget& window)
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }
};

QTEST_MAIN(GlobalHotkeysFallbackTest)
#include "GlobalHotkeysFallbackTest.moc"
