/*
 * Sends real key presses through xdotool to an X server and checks what GlobalHotkeys reports
 * while an xmessage window has the focus. A second X client, other_, plays the rival: it reads the
 * lock state and tries grabs of its own. As the server refuses a grab that another client holds, a
 * refusal shows that GlobalHotkeys has the key. initTestCase has to succeed first, for init and
 * the lock helpers use the numLockMask_ and otherWindow_ it fills in.
 */
#include "platform/GlobalHotkeys.h"
#include "OtherXClient.h"

#include <QGuiApplication>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace {

constexpr int kTimeout = 10000;
constexpr auto kOtherProgramName = "cuemint-other-program";

bool runXdotool(const QStringList& arguments, QByteArray* output = nullptr)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    // A process that never started also ends here, since waitForFinished then returns false. The
    // output is written on success alone, so a caller's array is unchanged after a failure.
    if (!process.waitForFinished(kTimeout) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return false;
    if (output)
        *output = process.readAllStandardOutput();
    return true;
}

// Turns a lock key on for its lifetime, so that a failing test leaves the
// keyboard as it found it.
class LockOn {
public:
    // One press toggles a lock key, so the same press that turns it on here turns it off in the
    // destructor. This holds only if the lock was off before, which init() checks ahead of each
    // test.
    explicit LockOn(QString keysym) : keysym_(std::move(keysym)) { runXdotool({"key", keysym_}); }
    ~LockOn() { runXdotool({"key", keysym_}); }
    // A copy would press the key once more when destroyed and leave the lock on.
    LockOn(const LockOn&) = delete;
    LockOn& operator=(const LockOn&) = delete;

private:
    QString keysym_;
};

}

// The keys are pressed while another program's window has the focus.
class GlobalHotkeysX11Test : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        QVERIFY(other_.connected());
        // Which modifier bit NumLock has depends on the keyboard map, so the server is asked. With
        // 0, the NumLock variants in lockVariants() would be the same as the plain ones.
        numLockMask_ = other_.modifierOf(other_.keycodeOf(XK_Num_Lock));
        QVERIFY(numLockMask_ != 0);

        otherProgram_.start(QStringLiteral("xmessage"), {"-name", kOtherProgramName, "other program"});
        QVERIFY(otherProgram_.waitForStarted(kTimeout));
        QByteArray found;
        // With --sync the search waits until the window exists. It prints one window id per line,
        // of which the first is kept for init() to focus.
        QVERIFY(runXdotool({"search", "--sync", "--name", kOtherProgramName}, &found));
        otherWindow_ = QString::fromLatin1(found.split('\n').first());
        QVERIFY(!otherWindow_.isEmpty());
    }

    void cleanupTestCase()
    {
        otherProgram_.kill();
        otherProgram_.waitForFinished(kTimeout);
    }

    void init()
    {
        // A lock left on would turn LockOn's first press into switching it off, so the test stops
        // here instead.
        QCOMPARE(other_.modifierState() & lockBits(), 0);
        QVERIFY(runXdotool({"windowfocus", "--sync", otherWindow_}));
    }

    void grabsGlobally()
    {
        QWidget window;
        GlobalHotkeys hotkeys(&window);

        QVERIFY(hotkeys.isGlobal());
        QVERIFY(hotkeys.fallbackNotice().isEmpty());
        for (Hotkey key : {Hotkey::MarkStart, Hotkey::MarkEnd, Hotkey::EditMode, Hotkey::Continue})
            QVERIFY(hotkeys.isRegistered(key));
    }

    void pressElsewhereIsReported_data()
    {
        QTest::addColumn<Hotkey>("key");
        QTest::addColumn<QString>("keyName");
        QTest::addColumn<bool>("numLock");
        QTest::addColumn<bool>("capsLock");
        QTest::newRow("F9") << Hotkey::MarkStart << "F9" << false << false;
        QTest::newRow("F10") << Hotkey::MarkEnd << "F10" << false << false;
        QTest::newRow("F7") << Hotkey::EditMode << "F7" << false << false;
        QTest::newRow("F8") << Hotkey::Continue << "F8" << false << false;
        QTest::newRow("F9 with NumLock") << Hotkey::MarkStart << "F9" << true << false;
        QTest::newRow("F10 with CapsLock") << Hotkey::MarkEnd << "F10" << false << true;
        QTest::newRow("F8 with both locks") << Hotkey::Continue << "F8" << true << true;
    }

    void pressElsewhereIsReported()
    {
        QFETCH(Hotkey, key);
        QFETCH(QString, keyName);
        QFETCH(bool, numLock);
        QFETCH(bool, capsLock);
        QWidget window;
        GlobalHotkeys hotkeys(&window);
        QSignalSpy spy(&hotkeys, &GlobalHotkeys::pressed);
        // Empty for rows that leave the lock alone, since building a LockOn already presses the
        // key. Declared after hotkeys, so the locks go off again before the grabs are given up.
        std::optional<LockOn> numLockOn;
        std::optional<LockOn> capsLockOn;
        if (numLock)
            numLockOn.emplace(QStringLiteral("Num_Lock"));
        if (capsLock)
            capsLockOn.emplace(QStringLiteral("Caps_Lock"));
        // With NumLock on bit 16, the row with both locks waits for 16 | 2 = 18. The wait is
        // needed because LockOn does not check whether its press worked, and the state is read
        // over another connection.
        const int locks = (numLock ? numLockMask_ : 0) | (capsLock ? XCB_MOD_MASK_LOCK : 0);
        QTRY_COMPARE_WITH_TIMEOUT(other_.modifierState() & lockBits(), locks, kTimeout);

        QVERIFY(runXdotool({"key", keyName}));

        QTRY_VERIFY_WITH_TIMEOUT(!spy.isEmpty(), kTimeout);
        for (const QList<QVariant>& arguments : spy)
            QCOMPARE(arguments.at(0).value<Hotkey>(), key);
    }

    // Held past the server's repeat delay, the key repeats; it still reads as
    // one press while held and one release when let go.
    void heldKeyReportsOnePressAndOneRelease()
    {
        // Without auto-repeat the hold below would prove nothing, so the test fails rather than
        // passing idly.
        QVERIFY(autoRepeatDelayMs() > 0);
        // A delay of 400 ms gives a hold of 900 ms, leaving half a second for repeats to arrive.
        const int holdMs = autoRepeatDelayMs() + 500;
        QWidget window;
        GlobalHotkeys hotkeys(&window);
        QSignalSpy presses(&hotkeys, &GlobalHotkeys::pressed);
        QSignalSpy releases(&hotkeys, &GlobalHotkeys::released);

        QVERIFY(runXdotool({"keydown", "F9"}));
        // If a check fails during the hold, the key is still let go and does not stay down for the
        // next tests. Dismissed before the normal keyup, so that one is sent once and its result
        // checked.
        auto letGo = qScopeGuard([] { runXdotool({"keyup", "F9"}); });
        QTRY_COMPARE_WITH_TIMEOUT(presses.count(), 1, kTimeout);
        // The hold itself: nothing may arrive during it.
        QTest::qWait(holdMs);
        QCOMPARE(presses.count(), 1);
        QCOMPARE(releases.count(), 0);
        letGo.dismiss();
        QVERIFY(runXdotool({"keyup", "F9"}));

        QTRY_COMPARE_WITH_TIMEOUT(releases.count(), 1, kTimeout);
        QCOMPARE(releases.at(0).at(0).value<Hotkey>(), Hotkey::MarkStart);
        // A second tap shows that the held state was cleared by the first release. The presses
        // need no wait of their own, as a press comes before its release.
        QVERIFY(runXdotool({"key", "F9"}));
        QTRY_COMPARE_WITH_TIMEOUT(releases.count(), 2, kTimeout);
        QCOMPARE(presses.count(), 2);
    }

    void keyHeldByAnotherClientIsMissing()
    {
        const xcb_keycode_t f9 = other_.keycodeOf(XK_F9);
        // Set up before hotkeys, so it runs after hotkeys is destroyed and also when a check
        // fails.
        auto release = qScopeGuard([&] { other_.ungrab(f9); });
        QVERIFY(other_.grab(f9, 0));
        QWidget window;
        GlobalHotkeys hotkeys(&window);
        QSignalSpy spy(&hotkeys, &GlobalHotkeys::pressed);

        QVERIFY(!hotkeys.isRegistered(Hotkey::MarkStart));
        for (Hotkey key : {Hotkey::MarkEnd, Hotkey::EditMode, Hotkey::Continue})
            QVERIFY(hotkeys.isRegistered(key));

        // F9 would be reported before F10.
        QVERIFY(runXdotool({"key", "F9", "F10"}));
        QTRY_VERIFY_WITH_TIMEOUT(!spy.isEmpty(), kTimeout);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).value<Hotkey>(), Hotkey::MarkEnd);

        // No lock variant of F9 is left grabbed here either.
        for (std::uint16_t modifiers : lockVariants())
            QVERIFY(modifiers == 0 || other_.grab(f9, modifiers));
    }

    void keysAreReleasedAfterDestruction_data()
    {
        QTest::addColumn<uint>("keysym");
        QTest::newRow("F9") << uint{XK_F9};
        QTest::newRow("F10") << uint{XK_F10};
        QTest::newRow("F7") << uint{XK_F7};
        QTest::newRow("F8") << uint{XK_F8};
    }

    void keysAreReleasedAfterDestruction()
    {
        QFETCH(uint, keysym);
        const xcb_keycode_t keycode = other_.keycodeOf(keysym);
        auto release = qScopeGuard([&] { other_.ungrab(keycode); });
        QWidget window;
        auto hotkeys = std::make_unique<GlobalHotkeys>(&window);
        // A refusal for each of the four lock combinations shows that hotkeys holds the key
        // whatever the locks are.
        for (std::uint16_t modifiers : lockVariants())
            QVERIFY(!other_.grab(keycode, modifiers));

        hotkeys.reset();

        // Polled, because the ungrabs travel on a different connection from other_'s grabs and the
        // server may handle them later.
        QTRY_VERIFY_WITH_TIMEOUT(otherGrabsInEveryLockState(keycode), kTimeout);
    }

private:
    // The server's delay before a held key repeats; 0 when keys do not repeat.
    static int autoRepeatDelayMs()
    {
        // The smart pointer closes the connection on each return below; its deleter is not called
        // for a null display.
        const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
        if (!display)
            return 0;
        XKeyboardState state;
        XGetKeyboardControl(display.get(), &state);
        unsigned int delay = 0;
        unsigned int interval = 0;
        if (state.global_auto_repeat != AutoRepeatModeOn
            || !XkbGetAutoRepeatRate(display.get(), XkbUseCoreKbd, &delay, &interval))
            return 0;
        return static_cast<int>(delay);
    }

    int lockBits() const { return numLockMask_ | XCB_MOD_MASK_LOCK; }

    std::vector<std::uint16_t> lockVariants() const
    {
        const std::uint16_t capsLock = XCB_MOD_MASK_LOCK;
        // With NumLock on bit 16 this gives 0, 16, 2 and 18. The cast is there because | widens
        // its operands to int.
        return {0, numLockMask_, capsLock, static_cast<std::uint16_t>(numLockMask_ | capsLock)};
    }

    bool otherGrabsInEveryLockState(xcb_keycode_t keycode)
    {
        bool all = true;
        // The grab stands before && so that it is tried even after an earlier one failed. The
        // ungrab afterwards gives back what was taken, so that a retry starts afresh.
        for (std::uint16_t modifiers : lockVariants())
            all = other_.grab(keycode, modifiers) && all;
        other_.ungrab(keycode);
        return all;
    }

    OtherXClient other_;
    std::uint16_t numLockMask_ = 0;
    QProcess otherProgram_;
    QString otherWindow_;
};

QTEST_MAIN(GlobalHotkeysX11Test)
#include "GlobalHotkeysX11Test.moc"
