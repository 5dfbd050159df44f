#include "platform/GlobalHotkeys.h"

#include "platform/X11HotkeyGrabber.h"

#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace {

// The order the keys are registered in.
constexpr std::array kHotkeys{Hotkey::F9, Hotkey::F10, Hotkey::F7, Hotkey::F8};

std::size_t indexOf(Hotkey key)
{
    return static_cast<std::size_t>(key);
}

Qt::Key qtKey(Hotkey key)
{
    switch (key) {
    case Hotkey::F9:
        return Qt::Key_F9;
    case Hotkey::F10:
        return Qt::Key_F10;
    case Hotkey::F7:
        return Qt::Key_F7;
    case Hotkey::F8:
        return Qt::Key_F8;
    }
    return Qt::Key_unknown;
}

}

GlobalHotkeys::GlobalHotkeys(QWidget* window)
    : grabber_(X11HotkeyGrabber::forApplication([this](Hotkey key) { emitFromEventLoop(key); },
                                                [this](Hotkey key) { emit released(key); })),
      global_(grabber_ != nullptr)
{
    for (Hotkey key : kHotkeys)
        registered_[indexOf(key)] = registerKey(window, key);
}

GlobalHotkeys::~GlobalHotkeys()
{
    for (const QPointer<QShortcut>& shortcut : shortcuts_)
        delete shortcut.data();
}

bool GlobalHotkeys::isGlobal() const
{
    return global_;
}

bool GlobalHotkeys::isRegistered(Hotkey key) const
{
    return registered_[indexOf(key)];
}

QString GlobalHotkeys::fallbackNotice() const
{
    return global_ ? QString() : tr("全局热键不可用：F7–F10 仅在本窗口内有效");
}

bool GlobalHotkeys::registerKey(QWidget* window, Hotkey key)
{
    if (global_)
        return grabber_->grab(key);
    auto* shortcut = new QShortcut(QKeySequence(qtKey(key)), window);
    shortcut->setContext(Qt::ApplicationShortcut);
    connect(shortcut, &QShortcut::activated, this, [this, key] { emit pressed(key); });
    shortcuts_.emplace_back(shortcut);
    return true;
}

// The grab's press arrives inside Qt's X event processing; a handler that
// opens a modal dialog should run from the event loop instead, as any click.
void GlobalHotkeys::emitFromEventLoop(Hotkey key)
{
    QMetaObject::invokeMethod(this, [this, key] { emit pressed(key); }, Qt::QueuedConnection);
}
