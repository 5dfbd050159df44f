#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <array>
#include <memory>
#include <vector>

class QShortcut;
class QWidget;
class X11HotkeyGrabber;

enum class Hotkey { F9, F10, F7, F8 };

// F9, F10, F7 and F8 without modifiers, system-wide while this object lives.
// On X11 they are grabbed on the root window (also with NumLock or CapsLock
// on); a key another program holds is missing here. Where no global grab is
// possible, they become application-wide shortcuts of `window`.
class GlobalHotkeys : public QObject {
    Q_OBJECT
public:
    explicit GlobalHotkeys(QWidget* window);
    ~GlobalHotkeys() override;   // releases the keys: they reach other programs again

    bool isGlobal() const;                  // false after the fallback
    bool isRegistered(Hotkey key) const;
    QString fallbackNotice() const;         // empty unless fallen back

signals:
    void pressed(Hotkey key);
    // Only where the keys are global: a held key's release, once.
    void released(Hotkey key);

private:
    bool registerKey(QWidget* window, Hotkey key);
    void emitFromEventLoop(Hotkey key);

    std::unique_ptr<X11HotkeyGrabber> grabber_;
    std::array<bool, 4> registered_{};
    bool global_ = false;
    std::vector<QPointer<QShortcut>> shortcuts_;   // owned by the window
};
