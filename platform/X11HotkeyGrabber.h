#pragma once

#include "platform/GlobalHotkeys.h"
#include "platform/KeyClock.h"

#include <QAbstractNativeEventFilter>
#include <QKeySequence>
#include <QObject>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

struct xcb_connection_t;

// Passive grabs of the hotkeys on the X11 root window, made on Qt's own
// connection, and the native event filter that reports their presses and
// releases. A key held down reports one press and, when let go, one release:
// the server's auto-repeat is asked to be detectable, and where it is not,
// a release followed by a press of the same key at the same time is a repeat.
class X11HotkeyGrabber : public QAbstractNativeEventFilter {
public:
    // With the server's time of the key (see lagMs()).
    using PressHandler = std::function<void(Hotkey, std::uint32_t serverTime)>;
    // Called from inside Qt's event processing, like the press handler.
    using ReleaseHandler = std::function<void(Hotkey, std::uint32_t serverTime)>;

    // Null unless the application runs on X11.
    static std::unique_ptr<X11HotkeyGrabber> forApplication(PressHandler onPress, ReleaseHandler onRelease);
    ~X11HotkeyGrabber() override;

    // False when another client holds the key, or the keymap lacks it.
    bool grab(Hotkey key, const QKeySequence& sequence);
    // Whether another client holds the key now: grabbed and let go at once.
    // Never ask of a key this grabber holds.
    bool takenElsewhere(const QKeySequence& sequence);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    // How long ago, now, the server stamped `serverTime`: the server's clock
    // is set against ours by every timestamped event Qt reads.
    qint64 lagMs(std::uint32_t serverTime) const { return clock_.lagMs(serverTime, KeyClock::nowMs()); }

private:
    struct Grab {
        Hotkey key;
        std::uint8_t keycode;
        std::uint16_t modifiers;
    };
    struct X11Key {
        std::uint8_t keycode;
        std::uint16_t modifiers;
    };

    X11HotkeyGrabber(void* display, xcb_connection_t* connection, std::uint32_t root, std::uint16_t numLockMask,
                     PressHandler onPress, ReleaseHandler onRelease);

    std::optional<X11Key> x11KeyOf(const QKeySequence& sequence) const;
    // Every lock variant of the key, or none where another client holds one.
    bool grabAllVariants(const X11Key& key);
    const Grab* grabOf(std::uint8_t keycode, std::optional<std::uint16_t> modifiers) const;
    void pressed(const Grab& grab, std::uint32_t time);
    void released(const Grab& grab, std::uint32_t time);
    void reportReleaseUnlessRepeated(Hotkey key, std::uint32_t time);

    std::vector<std::uint16_t> lockVariants() const;
    void ungrab(const X11Key& key, const std::vector<std::uint16_t>& variants);

    void* display_;
    xcb_connection_t* connection_;
    std::uint32_t root_;
    std::uint16_t numLockMask_;
    PressHandler onPress_;
    ReleaseHandler onRelease_;
    std::vector<Grab> grabs_;
    std::array<bool, 4> held_{};
    // Server time of each key's last release, until its report is due.
    std::array<std::optional<std::uint32_t>, 4> releasedAt_{};
    // Their reports die with this grabber.
    QObject pendingReleases_;
    KeyClock clock_;
};
