#pragma once

#include "platform/GlobalHotkeys.h"

#include <QAbstractNativeEventFilter>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct xcb_connection_t;

// Passive grabs of the hotkeys on the X11 root window, made on Qt's own
// connection, and the native event filter that reports their presses.
class X11HotkeyGrabber : public QAbstractNativeEventFilter {
public:
    using PressHandler = std::function<void(Hotkey)>;

    // Null unless the application runs on X11.
    static std::unique_ptr<X11HotkeyGrabber> forApplication(PressHandler onPress);
    ~X11HotkeyGrabber() override;

    // False when another client holds the key, or the keymap lacks it.
    bool grab(Hotkey key);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    struct Grab {
        Hotkey key;
        std::uint8_t keycode;
    };

    X11HotkeyGrabber(xcb_connection_t* connection, std::uint32_t root,
                     std::array<std::uint8_t, 4> keycodes, std::uint16_t numLockMask,
                     PressHandler onPress);

    std::vector<std::uint16_t> lockVariants() const;
    void ungrab(std::uint8_t keycode, const std::vector<std::uint16_t>& variants);

    xcb_connection_t* connection_;
    std::uint32_t root_;
    std::array<std::uint8_t, 4> keycodes_;
    std::uint16_t numLockMask_;
    PressHandler onPress_;
    std::vector<Grab> grabs_;
};
