/*
 * Delivers the hotkeys by one of three ways: the desktop's portal, X11 grabs, or shortcuts in the
 * application's own window. The constructor picks the way; with the portal, the window's shortcuts
 * serve until the desktop answers, and a refusal leads to X11 and, failing that, back to the
 * window. Each change of way updates way_, registered_ and notice_ together. Presses from any
 * source leave through the same signal, so a listener need not know which way is in use.
 */
#include "platform/GlobalHotkeys.h"

#include "platform/PortalShortcuts.h"
#include "platform/X11HotkeyGrabber.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace {

// The order the keys are registered in.
constexpr std::array kHotkeys{Hotkey::MarkStart, Hotkey::MarkEnd, Hotkey::EditMode, Hotkey::Continue};

// The key, flag and trigger arrays are indexed by the enumerator's value, so Hotkey's order and
// the arrays' size of 4 have to change together.
std::size_t indexOf(Hotkey key)
{
    return static_cast<std::size_t>(key);
}

}

// The values follow Hotkey's order, not the keys' numbers: MarkEnd has index 1 and gets F10,
// EditMode has index 2 and gets F7.
HotkeyKeys DefaultHotkeyKeys()
{
    return {QKeySequence(Qt::Key_F9), QKeySequence(Qt::Key_F10), QKeySequence(Qt::Key_F7), QKeySequence(Qt::Key_F8)};
}

bool IsWaylandSession()
{
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland";
}

GlobalHotkeys::GlobalHotkeys(QWidget* window, KeyWay way, const HotkeyKeys& keys)
    : window_(window),
      keys_(keys)
{
    for (Hotkey key : kHotkeys)
        triggers_[indexOf(key)] = keyName(key);
    if (way == KeyWay::Portal || (way == KeyWay::Auto && IsWaylandSession())) {
        // The shortcuts and the notice come before the request, so that the keys work while the
        // desktop decides and its answer replaces the notice instead of being overwritten by it.
        useWindow();
        notice_ = tr("正在向桌面申请全局快捷键；在此之前 F7–F10 仅在本窗口内有效");
        startPortal();
    } else if (way == KeyWay::Window) {
        useWindow();
        notice_ = tr("按设置（globalKeys=window），F7–F10 仅在本窗口内有效");
    } else if (!useX11()) {
        useWindow();
        notice_ = tr("全局热键不可用：F7–F10 仅在本窗口内有效");
    } else {
        notice_ = takenNotice();
    }
}

QString GlobalHotkeys::keyName(Hotkey key) const
{
    return keys_[indexOf(key)].toString(QKeySequence::NativeText);
}

bool GlobalHotkeys::holds(const QKeySequence& key) const
{
    for (Hotkey hotkey : kHotkeys) {
        // The first hotkey with this key decides. Under the portal or the window way the answer is
        // false even for a match.
        if (keys_[indexOf(hotkey)] == key)
            return way_ == Way::X11 && registered_[indexOf(hotkey)];
    }
    return false;
}

bool GlobalHotkeys::takenElsewhere(const QKeySequence& key)
{
    if (holds(key))
        return false;
    if (grabber_)
        return grabber_->takenElsewhere(key);
    if (IsWaylandSession())
        return false;
    // Made when first needed and then kept; if none could be made, the next call tries again.
    if (!probe_)
        probe_ = X11HotkeyGrabber::forApplication([](Hotkey, std::uint32_t) {}, [](Hotkey, std::uint32_t) {});
    return probe_ && probe_->takenElsewhere(key);
}

// Keys another program grabbed first, such as a second Cuemint.
QString GlobalHotkeys::takenNotice() const
{
    QStringList taken;
    for (Hotkey key : kHotkeys) {
        // A key left empty was never asked for, so it is not reported as taken. The flags mean
        // this only after useX11(), as useWindow() sets them all.
        if (!registered_[indexOf(key)] && !keys_[indexOf(key)].isEmpty())
            taken << keyName(key);
    }
    return taken.isEmpty() ? QString()
                           : tr("%1 已被另一个程序占用（也许是另一个 Cuemint），只在本窗口内有效；可在设置中换一个按键")
                                 .arg(taken.join(tr("、")));
}

GlobalHotkeys::~GlobalHotkeys()
{
    // The shortcuts belong to the window, which may outlive this object, so they are removed here
    // by hand.
    dropWindowKeys();
}

bool GlobalHotkeys::isGlobal() const
{
    return way_ != Way::Window;
}

bool GlobalHotkeys::isRegistered(Hotkey key) const
{
    return registered_[indexOf(key)];
}

QString GlobalHotkeys::fallbackNotice() const
{
    return notice_;
}

QString GlobalHotkeys::triggerOf(Hotkey key) const
{
    return triggers_[indexOf(key)];
}

QString GlobalHotkeys::otherTriggerOf(Hotkey key) const
{
    const QString& trigger = triggers_[indexOf(key)];
    return trigger == keyName(key) ? QString() : trigger;
}

void GlobalHotkeys::startPortal()
{
    portal_ = new PortalShortcuts(keys_, this);
    connect(portal_, &PortalShortcuts::bound, this, &GlobalHotkeys::portalBound);
    connect(portal_, &PortalShortcuts::failed, this, &GlobalHotkeys::portalFailed);
    connect(portal_, &PortalShortcuts::triggersChanged, this, [this](const QMap<QString, QString>& triggers) {
        portalBound(triggers);
    });
    // The desktop's clock is its own: set against ours by its deliveries.
    connect(portal_, &PortalShortcuts::pressed, this, [this](Hotkey key, quint64 stampMs) {
        // Recorded before it is measured, so the first delivery has lag 0. Stamps 1000 and 2000
        // arriving at 5000 and 6030 give offsets 4000 and 4030; the smaller one stays, and the
        // second press lags 30 ms.
        portalClock_.seen(qint64(stampMs), KeyClock::nowMs());
        // Until portalBound() has run, the window's shortcuts still report presses, and passing
        // this one on as well would double it.
        if (way_ == Way::Portal)
            emit pressed(key, portalClock_.lagMs(qint64(stampMs), KeyClock::nowMs()));
    });
    connect(portal_, &PortalShortcuts::released, this, [this](Hotkey key, quint64 stampMs) {
        portalClock_.seen(qint64(stampMs), KeyClock::nowMs());
        if (way_ == Way::Portal)
            emit released(key, portalClock_.lagMs(qint64(stampMs), KeyClock::nowMs()));
    });
    portal_->start();
}

// The desktop has the keys now: the window's own would report them twice.
void GlobalHotkeys::portalBound(const QMap<QString, QString>& triggers)
{
    dropWindowKeys();
    way_ = Way::Portal;
    QStringList named;
    QStringList moved;  // keys the desktop gave other than asked: said as long as they stay
    for (Hotkey key : kHotkeys) {
        const QString trigger = triggers.value(PortalShortcuts::idOf(key));
        registered_[indexOf(key)] = !trigger.isEmpty();
        triggers_[indexOf(key)] = trigger.isEmpty() ? tr("（未分配）") : trigger;
        const QString pair = tr("%1 → %2").arg(keyName(key), triggers_[indexOf(key)]);
        named << pair;
        // Asked for F9 and given Ctrl+F9, the pair is listed as moved. So is a key left
        // unassigned, because its placeholder differs from the key's name.
        if (!otherTriggerOf(key).isEmpty())
            moved << pair;
    }
    notice_ = moved.isEmpty() ? QString() : tr("桌面分配的全局快捷键：%1").arg(moved.join(tr("，")));
    emit wayChanged(tr("全局快捷键由桌面提供：%1").arg(named.join(tr("，"))));
}

void GlobalHotkeys::portalFailed(const QString& why)
{
    // Deleted later because this runs inside a signal that the portal object itself is emitting.
    portal_->deleteLater();
    portal_ = nullptr;
    // Has to precede both fallbacks, which add shortcuts of their own: two for one key would be
    // ambiguous to Qt, and activated would not fire.
    dropWindowKeys();
    if (useX11()) {
        notice_ = IsWaylandSession() ? tr("桌面的全局快捷键不可用（%1）：F7–F10 只在 X11 窗口有焦点时全局有效").arg(why)
                                     : tr("桌面的全局快捷键不可用（%1），改用 X11 按键抓取").arg(why);
        if (const QString taken = takenNotice(); !taken.isEmpty())
            notice_ += tr("；") + taken;
        emit wayChanged(notice_);
        return;
    }
    useWindow();
    notice_ = tr("桌面的全局快捷键不可用（%1）：F7–F10 仅在本窗口内有效").arg(why);
    emit wayChanged(notice_);
}

bool GlobalHotkeys::useX11()
{
    grabber_ = X11HotkeyGrabber::forApplication(
        [this](Hotkey key, std::uint32_t serverTime) { emitFromEventLoop(key, serverTime); },
        [this](Hotkey key, std::uint32_t serverTime) { emit released(key, grabber_->lagMs(serverTime)); });
    if (!grabber_)
        return false;
    way_ = Way::X11;
    for (Hotkey key : kHotkeys) {
        registered_[indexOf(key)] = grabber_->grab(key, keys_[indexOf(key)]);
        // One refused key does not end the X11 way: it gets a window shortcut, while isGlobal()
        // stays true and isRegistered() is false for that key.
        if (!registered_[indexOf(key)])
            useWindowFor(key);
    }
    return true;
}

void GlobalHotkeys::useWindow()
{
    way_ = Way::Window;
    for (Hotkey key : kHotkeys) {
        useWindowFor(key);
        registered_[indexOf(key)] = true;
    }
}

void GlobalHotkeys::useWindowFor(Hotkey key)
{
    if (keys_[indexOf(key)].isEmpty())
        return;
    auto* shortcut = new QShortcut(keys_[indexOf(key)], window_);
    shortcut->setContext(Qt::ApplicationShortcut);
    // A shortcut carries no time stamp, hence lag 0, and it reports no release.
    connect(shortcut, &QShortcut::activated, this, [this, key] { emit pressed(key, 0); });
    shortcuts_.emplace_back(shortcut);
}

void GlobalHotkeys::dropWindowKeys()
{
    // A shortcut that went with its window reads as null here, and deleting null does nothing.
    for (const QPointer<QShortcut>& shortcut : shortcuts_)
        delete shortcut.data();
    shortcuts_.clear();
}

// The grab's press arrives inside Qt's X event processing; a handler that
// opens a modal dialog should run from the event loop instead, as any click.
void GlobalHotkeys::emitFromEventLoop(Hotkey key, std::uint32_t serverTime)
{
    // The lag is worked out when the queued call runs, so it includes the wait in the queue. With
    // this object as the context, the call is dropped if the object is destroyed first.
    QMetaObject::invokeMethod(this, [this, key, serverTime] { emit pressed(key, grabber_ ? grabber_->lagMs(serverTime) : 0); },
                              Qt::QueuedConnection);
}
