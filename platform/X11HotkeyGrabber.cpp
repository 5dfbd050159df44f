/*
 * Grabs hotkeys on the X11 root window and picks their events out of those Qt reads. grab() turns
 * a key sequence into a keycode and modifiers, takes it under each lock state and records it in
 * grabs_, where nativeEventFilter() later looks up incoming keys. pressed() and released() share
 * held_ and releasedAt_, which fold auto-repeat into one press and one release; the release is
 * therefore reported from a later turn of the event loop. Timestamped events of other kinds also
 * feed clock_, on which lagMs() rests.
 */
#include "platform/X11HotkeyGrabber.h"

#include "platform/KeyNames.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <utility>

// Xlib's macros clash with Qt's names, so it comes last.
#include <xcb/xcb.h>
#include <X11/XKBlib.h>
#include <X11/keysym.h>

namespace {

// The low byte of an event's state holds the modifiers, Shift to Mod5; the bits above it tell of
// pointer buttons, which must not keep a hotkey from matching.
constexpr std::uint16_t kKeyModifierBits = 0x00ff;

// Indexes held_ and releasedAt_, which have four slots, so the enum values must stay within 0 to
// 3.
std::size_t indexOf(Hotkey key)
{
    return static_cast<std::size_t>(key);
}

// The server's time on the events that carry one: keys, buttons, motion,
// crossings (one layout) and property changes.
std::optional<std::uint32_t> ServerTimeOf(const void* message, std::uint8_t type)
{
    // The core event codes from key press (2) to leave (8) are consecutive. Other types give
    // nothing and leave the clock alone.
    if (type >= XCB_KEY_PRESS && type <= XCB_LEAVE_NOTIFY)
        return static_cast<const xcb_key_press_event_t*>(message)->time;
    if (type == XCB_PROPERTY_NOTIFY)
        return static_cast<const xcb_property_notify_event_t*>(message)->time;
    return std::nullopt;
}

std::uint16_t numLockMask(Display* display)
{
    // Num Lock sits on whichever modifier the keymap gives it. The mask is 0 when it has none, and
    // Mod2, its customary place, is taken then.
    const unsigned int mask = XkbKeysymToModifiers(display, XK_Num_Lock);
    return mask != 0 ? static_cast<std::uint16_t>(mask) : std::uint16_t{XCB_MOD_MASK_2};
}

}

std::unique_ptr<X11HotkeyGrabber> X11HotkeyGrabber::forApplication(PressHandler onPress, ReleaseHandler onRelease)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection() || !x11->display())
        return nullptr;
    Display* display = x11->display();
    // Held keys then repeat as presses alone; a server without it is
    // handled by pairing a release with the press right after it.
    Bool detectable = False;
    XkbSetDetectableAutoRepeat(display, True, &detectable);
    // The constructor is private, out of reach of std::make_unique, hence the plain new.
    return std::unique_ptr<X11HotkeyGrabber>(new X11HotkeyGrabber(display, x11->connection(), DefaultRootWindow(display),
                                                                  numLockMask(display), std::move(onPress),
                                                                  std::move(onRelease)));
}

X11HotkeyGrabber::X11HotkeyGrabber(void* display, xcb_connection_t* connection, std::uint32_t root,
                                   std::uint16_t numLockMask, PressHandler onPress, ReleaseHandler onRelease)
    : display_(display),
      connection_(connection),
      root_(root),
      numLockMask_(numLockMask),
      onPress_(std::move(onPress)),
      onRelease_(std::move(onRelease))
{
    // The base class's destructor takes the filter out again.
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11HotkeyGrabber::~X11HotkeyGrabber()
{
    // The connection is Qt's and outlives this object, so the server would keep the grabs if they
    // were not given back here.
    for (const Grab& grab : grabs_)
        ungrab({grab.keycode, grab.modifiers}, lockVariants());
}

std::optional<X11HotkeyGrabber::X11Key> X11HotkeyGrabber::x11KeyOf(const QKeySequence& sequence) const
{
    // A grab covers one key with modifiers, so an empty sequence or a chord of several keys is
    // turned down.
    if (sequence.count() != 1)
        return std::nullopt;
    const QString name = KeysymNameOf(sequence[0].key());
    const KeySym keysym = name.isEmpty() ? NoSymbol : XStringToKeysym(name.toLatin1().constData());
    // Keycode 0 is no real key: it stands for a name, a keysym or a keymap entry that was not
    // found.
    const KeyCode keycode = keysym == NoSymbol ? 0 : XKeysymToKeycode(static_cast<Display*>(display_), keysym);
    if (keycode == 0)
        return std::nullopt;
    const Qt::KeyboardModifiers held = sequence[0].keyboardModifiers();
    // Qt's modifiers become X11 bits: Ctrl+Shift gives 4 | 1 = 5. Alt is taken as Mod1 and Meta as
    // Mod4.
    std::uint16_t modifiers = 0;
    if (held & Qt::ShiftModifier)
        modifiers |= XCB_MOD_MASK_SHIFT;
    if (held & Qt::ControlModifier)
        modifiers |= XCB_MOD_MASK_CONTROL;
    if (held & Qt::AltModifier)
        modifiers |= XCB_MOD_MASK_1;
    if (held & Qt::MetaModifier)
        modifiers |= XCB_MOD_MASK_4;
    return X11Key{keycode, modifiers};
}

bool X11HotkeyGrabber::grab(Hotkey key, const QKeySequence& sequence)
{
    const std::optional<X11Key> x11Key = x11KeyOf(sequence);
    if (!x11Key || !grabAllVariants(*x11Key))
        return false;
    // Recorded only once all variants are held, so grabs_ lists just what the filter and the
    // destructor should deal with.
    grabs_.push_back({key, x11Key->keycode, x11Key->modifiers});
    return true;
}

bool X11HotkeyGrabber::takenElsewhere(const QKeySequence& sequence)
{
    // A key the keymap lacks counts as not taken. For a key held here the trial grab would
    // succeed, and the ungrab after it would end the real one.
    const std::optional<X11Key> x11Key = x11KeyOf(sequence);
    if (!x11Key)
        return false;
    if (!grabAllVariants(*x11Key))
        return true;
    ungrab(*x11Key, lockVariants());
    return false;
}

bool X11HotkeyGrabber::grabAllVariants(const X11Key& key)
{
    const std::vector<std::uint16_t> variants = lockVariants();
    std::vector<xcb_void_cookie_t> cookies;
    // All requests are sent before the first is checked, which saves a wait per variant. The 0 is
    // owner_events: the events are then reported against the root window, as nativeEventFilter()
    // expects.
    for (std::uint16_t locks : variants)
        cookies.push_back(xcb_grab_key_checked(connection_, 0, root_, key.modifiers | locks, key.keycode,
                                               XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    std::vector<std::uint16_t> taken;
    for (std::size_t i = 0; i < cookies.size(); ++i) {
        // The error is allocated by xcb and belongs to the caller.
        if (xcb_generic_error_t* error = xcb_request_check(connection_, cookies[i]))
            std::free(error);
        else
            taken.push_back(variants[i]);
    }
    // Another client holds some variant (BadAccess): half a key would act
    // only with certain lock states, so give the rest back.
    if (taken.size() != variants.size()) {
        ungrab(key, taken);
        return false;
    }
    return true;
}

bool X11HotkeyGrabber::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks events sent by another client: 0x82 is still a key press, 2.
    const std::uint8_t type = event->response_type & 0x7f;
    // Comes before the filtering below, so that events unrelated to the hotkeys set the clock too.
    if (const auto stamp = ServerTimeOf(message, type))
        clock_.seen(*stamp, KeyClock::nowMs());
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    // Press and release events share one layout.
    const auto* key = static_cast<const xcb_key_press_event_t*>(message);
    // Keys reported to one of the application's windows are left to Qt.
    if (key->event != root_)
        return false;
    // A release comes with whatever modifiers are still down.
    if (type == XCB_KEY_RELEASE) {
        // If Ctrl is let go before F9, the release of F9 no longer carries Control and an exact
        // match would miss it, so the held grab is looked for instead.
        const Grab* grab = grabOf(key->detail, std::nullopt);
        if (grab)
            released(*grab, key->time);
        return grab != nullptr;
    }
    const std::uint16_t ignored = numLockMask_ | XCB_MOD_MASK_LOCK;
    // With Num Lock on Mod2 (0x10), Ctrl and mouse button 1 down, state 0x0114 becomes 0x14, then
    // 0x04: just Control, as recorded by grab().
    const Grab* grab = grabOf(key->detail, std::uint16_t(key->state & kKeyModifierBits & ~ignored));
    if (!grab)
        return false;
    pressed(*grab, key->time);
    return true;
}

// Without modifiers to match, the held one of the key's grabs.
const X11HotkeyGrabber::Grab* X11HotkeyGrabber::grabOf(std::uint8_t keycode, std::optional<std::uint16_t> modifiers) const
{
    // Several grabs may share a keycode and differ in modifiers. The pointer returned goes into
    // grabs_ and holds only until that vector changes.
    const auto found = std::find_if(grabs_.begin(), grabs_.end(), [&](const Grab& grab) {
        return grab.keycode == keycode && (modifiers ? grab.modifiers == *modifiers : held_[indexOf(grab.key)]);
    });
    return found == grabs_.end() ? nullptr : &*found;
}

void X11HotkeyGrabber::pressed(const Grab& grab, std::uint32_t time)
{
    const std::size_t index = indexOf(grab.key);
    // The server sends a repeat's release and press together, at one time.
    const bool repeatAfterRelease = releasedAt_[index] == time;
    releasedAt_[index].reset();
    // Catches detectable repeat, where further presses come with no release between them.
    const bool alreadyHeld = std::exchange(held_[index], true);
    if (!alreadyHeld && !repeatAfterRelease)
        onPress_(grab.key, time);
}

void X11HotkeyGrabber::released(const Grab& grab, std::uint32_t time)
{
    const std::size_t index = indexOf(grab.key);
    if (!held_[index])
        return;
    held_[index] = false;
    releasedAt_[index] = time;
    // A repeat's press is already queued behind its release: decide once
    // Qt has handled the events it has read.
    QMetaObject::invokeMethod(
        &pendingReleases_, [this, key = grab.key, time] { reportReleaseUnlessRepeated(key, time); },
        Qt::QueuedConnection);
}

void X11HotkeyGrabber::reportReleaseUnlessRepeated(Hotkey key, std::uint32_t time)
{
    const std::size_t index = indexOf(key);
    // A press since then has cleared the stamp, so the key was not really let go.
    if (releasedAt_[index] != time)
        return;
    releasedAt_[index].reset();
    onRelease_(key, time);
}

std::vector<std::uint16_t> X11HotkeyGrabber::lockVariants() const
{
    // X11 matches a grab's modifiers exactly, so each lock state needs a grab of its own. With Num
    // Lock on 0x10 and Caps Lock on 0x02 the masks are 0, 0x10, 0x02 and 0x12.
    const std::uint16_t capsLock = XCB_MOD_MASK_LOCK;
    return {0, numLockMask_, capsLock, static_cast<std::uint16_t>(numLockMask_ | capsLock)};
}

void X11HotkeyGrabber::ungrab(const X11Key& key, const std::vector<std::uint16_t>& variants)
{
    for (std::uint16_t locks : variants)
        xcb_ungrab_key(connection_, key.keycode, root_, key.modifiers | locks);
    // The ungrabs are only buffered until now; unflushed, other clients could still find the key
    // taken.
    xcb_flush(connection_);
}
