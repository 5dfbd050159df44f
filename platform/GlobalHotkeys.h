#pragma once

#include "platform/KeyClock.h"

#include <QKeySequence>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class PortalShortcuts;
class QShortcut;
class QWidget;
class X11HotkeyGrabber;

// The actions whose keys work system-wide; F9, F10, F7 and F8 unless chosen otherwise.
enum class Hotkey { MarkStart, MarkEnd, EditMode, Continue };

// The key of each Hotkey, in its order.
using HotkeyKeys = std::array<QKeySequence, 4>;
HotkeyKeys DefaultHotkeyKeys();

// How the keys reach Cuemint, in the order of the `globalKeys` setting's
// names: the portal on Wayland and X11 grabs elsewhere; the desktop's
// GlobalShortcuts portal; grabs on the X11 root window; only while Cuemint
// has the focus.
enum class KeyWay { Auto, Portal, X11, Window };

// The hotkeys' keys system-wide while this object lives, by the way the
// setting asks for. X11 grabs take the root window's keys (also with NumLock
// or CapsLock on); a key another program holds works in the window only, and
// the notice says so. The portal asks
// the desktop, which may ask the user and may assign other keys; its answer
// comes later, and the keys work in the window meanwhile. Where a way is
// missing or refused, the next one is taken (portal, X11, the window) and
// wayChanged() says which and why.
class GlobalHotkeys : public QObject {
    Q_OBJECT
public:
    explicit GlobalHotkeys(QWidget* window, KeyWay way = KeyWay::Auto, const HotkeyKeys& keys = DefaultHotkeyKeys());
    ~GlobalHotkeys() override;   // releases the keys: they reach other programs again

    bool isGlobal() const;                  // the keys come whatever has the focus
    bool isRegistered(Hotkey key) const;
    // The key is one of these hotkeys' and held system-wide by them.
    bool holds(const QKeySequence& key) const;
    QKeySequence keyOf(Hotkey key) const { return keys_[std::size_t(key)]; }
    // Another X11 client grabbed the key for the whole screen: nothing in
    // Cuemint's window would hear it. False where that cannot be told (Wayland).
    bool takenElsewhere(const QKeySequence& key);
    // What the user should keep seeing about the keys: that they work in the
    // window only, or not the way asked for, or that the desktop gave other
    // keys; empty while they work as asked.
    QString fallbackNotice() const;
    // What presses the key now, in the desktop's words where it assigned it.
    QString triggerOf(Hotkey key) const;
    // The desktop's key where it gave another than the one asked for; else empty.
    QString otherTriggerOf(Hotkey key) const;

signals:
    // `lagMs`: how long ago the key went down, where its source says (the X
    // server's or the desktop's time on it); 0 where nothing tells.
    void pressed(Hotkey key, qint64 lagMs);
    // Only where the keys are global: a held key's release, once.
    void released(Hotkey key, qint64 lagMs);
    // The keys came to work another way; `status` says which way and why.
    void wayChanged(const QString& status);

private:
    enum class Way { Portal, X11, Window };

    void startPortal();
    void portalBound(const QMap<QString, QString>& triggers);
    void portalFailed(const QString& why);
    bool useX11();
    void useWindow();
    void useWindowFor(Hotkey key);
    void dropWindowKeys();
    QString keyName(Hotkey key) const;
    QString takenNotice() const;
    void emitFromEventLoop(Hotkey key, std::uint32_t serverTime);

    QWidget* window_;
    HotkeyKeys keys_;
    Way way_ = Way::Window;
    std::unique_ptr<X11HotkeyGrabber> grabber_;
    std::unique_ptr<X11HotkeyGrabber> probe_;  // grabs nothing: asks who holds a key
    PortalShortcuts* portal_ = nullptr;   // a child, while it is the way asked for
    std::array<bool, 4> registered_{};
    std::array<QString, 4> triggers_;
    QString notice_;
    KeyClock portalClock_;
    std::vector<QPointer<QShortcut>> shortcuts_;   // owned by the window
};

// A Wayland session, where X11 grabs see only X11 windows' keys.
bool IsWaylandSession();
