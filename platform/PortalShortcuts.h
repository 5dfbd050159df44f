#pragma once

#include "platform/GlobalHotkeys.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QMap>
#include <QObject>
#include <QString>
#include <QVariantMap>

// One shortcut as the portal passes it: its id and properties
// ("description", "preferred_trigger", "trigger_description").
struct PortalShortcut {
    QString id;
    QVariantMap properties;
};
using PortalShortcutList = QList<PortalShortcut>;
Q_DECLARE_METATYPE(PortalShortcut)
Q_DECLARE_METATYPE(PortalShortcutList)

// The chosen keys system-wide through the desktop's GlobalShortcuts
// portal (xdg-desktop-portal), where X11 grabs see nothing: on Wayland.
// Every step is asynchronous, so nothing waits on the desktop or on the
// user approving the keys: start() returns at once, and bound() or
// failed() follows when the desktop has answered.
class PortalShortcuts : public QObject {
    Q_OBJECT
public:
    // `keys` are the triggers asked for; the desktop may give others.
    explicit PortalShortcuts(const HotkeyKeys& keys = DefaultHotkeyKeys(), QObject* parent = nullptr);

    // Registers the application, opens a session and asks for the keys.
    void start();

    // The portal's id of each key ("mark-start", …) and back.
    static QString idOf(Hotkey key);

signals:
    // The keys are bound; `triggers` holds what the desktop assigned to
    // each id (its own words, e.g. "F9"), empty where it assigned nothing.
    void bound(const QMap<QString, QString>& triggers);
    // The desktop changed the keys later (its own settings).
    void triggersChanged(const QMap<QString, QString>& triggers);
    // No keys from the portal, and why, for the status line.
    void failed(const QString& why);
    // `timestampMs` is the desktop's time of the key, in milliseconds.
    void pressed(Hotkey key, quint64 timestampMs);
    void released(Hotkey key, quint64 timestampMs);

private slots:
    void sessionCreated(uint response, const QVariantMap& results);
    void shortcutsBound(uint response, const QVariantMap& results);
    void activated(const QDBusObjectPath& session, const QString& id, qulonglong timestamp, const QVariantMap& options);
    void deactivated(const QDBusObjectPath& session, const QString& id, qulonglong timestamp, const QVariantMap& options);
    void shortcutsChanged(const QDBusObjectPath& session, const PortalShortcutList& shortcuts);

private:
    void registerApplication();
    void createSession();
    void bindShortcuts();
    // The request's Response is listened to before the call that makes it,
    // as the portal may answer before the call returns.
    QString listenForResponse(const QString& token, const char* slot);
    void stopListening(const QString& requestPath, const char* slot);
    void call(const QString& method, const QVariantList& arguments, const QString& requestPath, const char* slot);
    void fail(const QString& why);

    HotkeyKeys keys_;
    QString session_;
    QString request_;  // the request whose Response is awaited
    int requests_ = 0;
};

QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut);
const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut);
