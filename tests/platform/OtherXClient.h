/*
 * Wraps one xcb connection for tests that need a rival for key grabs and a view of the keyboard.
 * The constructor connects and finds the root window on which grabs are made, so connected()
 * should be checked before anything else is called. Queries wait for the server's reply and give 0
 * when there is none.
 */
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

// A second X client on a connection of its own: it holds keys against the
// program under test and reads the keyboard's state.
class OtherXClient {
public:
    OtherXClient()
    {
        int screenNumber = 0;
        connection_ = xcb_connect(nullptr, &screenNumber);
        if (!connected())
            return;
        // The server lists its screens in order, so stepping on screenNumber times reaches the
        // default one.
        auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        for (int i = 0; i < screenNumber; ++i)
            xcb_screen_next(&screens);
        root_ = screens.data->root;
    }
    // xcb_connect returns an object even on failure, and that too has to be disconnected.
    ~OtherXClient() { xcb_disconnect(connection_); }
    OtherXClient(const OtherXClient&) = delete;
    OtherXClient& operator=(const OtherXClient&) = delete;

    bool connected() const { return xcb_connection_has_error(connection_) == 0; }

    xcb_keycode_t keycodeOf(xcb_keysym_t keysym) const
    {
        const xcb_setup_t* setup = xcb_get_setup(connection_);
        // Both ends count: keycodes 8 to 255 make 248.
        const int count = setup->max_keycode - setup->min_keycode + 1;
        const Reply<xcb_get_keyboard_mapping_reply_t> mapping(xcb_get_keyboard_mapping_reply(
            connection_, xcb_get_keyboard_mapping(connection_, setup->min_keycode, count), nullptr));
        if (!mapping)
            return 0;
        const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
        const int perKeycode = mapping->keysyms_per_keycode;
        // The table holds perKeycode keysyms for each keycode in turn. With 7 per keycode and a
        // minimum of 8, index 15 belongs to keycode 8 + 15 / 7 = 10.
        for (int i = 0; i < count * perKeycode; ++i) {
            if (keysyms[i] == keysym)
                return static_cast<xcb_keycode_t>(setup->min_keycode + i / perKeycode);
        }
        return 0;
    }

    // The modifier bit the key sets, 0 if it sets none.
    std::uint16_t modifierOf(xcb_keycode_t keycode) const
    {
        const Reply<xcb_get_modifier_mapping_reply_t> mapping(xcb_get_modifier_mapping_reply(
            connection_, xcb_get_modifier_mapping(connection_), nullptr));
        if (!mapping)
            return 0;
        const xcb_keycode_t* keycodes = xcb_get_modifier_mapping_keycodes(mapping.get());
        const int perModifier = mapping->keycodes_per_modifier;
        // Eight modifiers with perModifier keycodes each, in bit order. With 2 per modifier, index
        // 9 is in row 4, which gives 1 << 4 = 16.
        for (int i = 0; i < 8 * perModifier; ++i) {
            if (keycodes[i] == keycode)
                return static_cast<std::uint16_t>(1u << (i / perModifier));
        }
        return 0;
    }

    // The mask also has bits for pointer buttons and other modifiers, so callers pick out the ones
    // they need.
    std::uint16_t modifierState() const
    {
        const Reply<xcb_query_pointer_reply_t> pointer(
            xcb_query_pointer_reply(connection_, xcb_query_pointer(connection_, root_), nullptr));
        return pointer ? pointer->mask : 0;
    }

    // False when another client holds the key with these modifiers.
    bool grab(xcb_keycode_t keycode, std::uint16_t modifiers)
    {
        const auto cookie = xcb_grab_key_checked(connection_, 0, root_, modifiers, keycode,
                                                 XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        // Waits for the server's verdict; no error means the grab holds.
        const Reply<xcb_generic_error_t> error(xcb_request_check(connection_, cookie));
        return !error;
    }

    void ungrab(xcb_keycode_t keycode)
    {
        // Drops this client's grabs of the key under any modifiers. The request has no reply to
        // wait for, so the flush is what sends it.
        xcb_ungrab_key(connection_, keycode, root_, XCB_MOD_MASK_ANY);
        xcb_flush(connection_);
    }

private:
    // xcb allocates replies and errors with malloc, so they need free and not delete.
    struct Free {
        void operator()(void* p) const { std::free(p); }
    };
    template <typename T>
    using Reply = std::unique_ptr<T, Free>;

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
};
