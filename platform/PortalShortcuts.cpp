/*
 * Asks the desktop's GlobalShortcuts portal for the hotkeys over the session bus and turns its
 * D-Bus signals into Qt ones. start() sets off a chain where each step waits for the answer to the
 * one before: register the application, create a session, bind the keys. The last two are answered
 * by a Response signal on a request object, and request_ holds the path of the one awaited, so
 * only one may be open at a time. A refused session or binding ends the chain in failed(); a
 * refused registration does not. Key signals count only when they carry the handle kept in
 * session_.
 */
#include "platform/PortalShortcuts.h"

#include "platform/KeyNames.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QGuiApplication>

#include <array>
#include <optional>

namespace {

const QString Service = QStringLiteral("org.freedesktop.portal.Desktop");
const QString DesktopPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString ShortcutsInterface = QStringLiteral("org.freedesktop.portal.GlobalShortcuts");
const QString RegistryInterface = QStringLiteral("org.freedesktop.host.portal.Registry");
const QString RequestInterface = QStringLiteral("org.freedesktop.portal.Request");

// Walked both to bind the keys and to map ids back, so a hotkey left out here would be neither
// asked for nor recognised.
constexpr std::array Keys{Hotkey::MarkStart, Hotkey::MarkEnd, Hotkey::EditMode, Hotkey::Continue};

QString Description(Hotkey key)
{
    switch (key) {
    case Hotkey::MarkStart:
        return PortalShortcuts::tr("标记本句开始");
    case Hotkey::MarkEnd:
        return PortalShortcuts::tr("标记本句结束");
    case Hotkey::EditMode:
        return PortalShortcuts::tr("修改全部字幕");
    case Hotkey::Continue:
        break;
    }
    return PortalShortcuts::tr("继续添加字幕");
}

// The inverse of idOf(), found by comparing ids. An unknown id gives nothing, and the signal
// handlers then drop the event.
std::optional<Hotkey> KeyOf(const QString& id)
{
    for (const Hotkey key : Keys)
        if (PortalShortcuts::idOf(key) == id)
            return key;
    return std::nullopt;
}

// A request's object path is made of the caller's unique bus name and the
// token it chose, so its Response can be listened to before the call.
QString RequestPath(const QString& token)
{
    // The path must match the portal's own spelling, or the Response is never heard: ":1.42" loses
    // its colon and becomes "1_42", so token "cuemint1" gives
    // "/org/freedesktop/portal/desktop/request/1_42/cuemint1".
    QString sender = QDBusConnection::sessionBus().baseService();
    sender.remove(0, sender.startsWith(u':') ? 1 : 0).replace(u'.', u'_');
    return DesktopPath + QStringLiteral("/request/") + sender + u'/' + token;
}

QMap<QString, QString> TriggersOf(const PortalShortcutList& shortcuts)
{
    QMap<QString, QString> triggers;
    // A shortcut without a trigger_description still gets an entry, with empty text. Should an id
    // come twice, the later one wins.
    for (const PortalShortcut& shortcut : shortcuts)
        triggers.insert(shortcut.id, shortcut.properties.value(QStringLiteral("trigger_description")).toString());
    return triggers;
}

// The handle is a string by the portal's word, an object path in some of them.
QString SessionHandleOf(const QVariant& value)
{
    // Both forms end as plain text, which the key signals' session.path() can be compared with.
    return value.metaType() == QMetaType::fromType<QDBusObjectPath>() ? value.value<QDBusObjectPath>().path()
                                                                      : value.toString();
}

}  // namespace

// Written as one D-Bus structure, (sa{sv}), so that a list of them has the type BindShortcuts
// takes. The operator below must read the members in this same order.
QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcut& shortcut)
{
    argument.beginStructure();
    argument << shortcut.id << shortcut.properties;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcut& shortcut)
{
    argument.beginStructure();
    argument >> shortcut.id >> shortcut.properties;
    argument.endStructure();
    return argument;
}

PortalShortcuts::PortalShortcuts(const HotkeyKeys& keys, QObject* parent)
    : QObject(parent),
      keys_(keys)
{
    // QtDBus finds the two operators above through this registration. It has to come before the
    // list is sent in BindShortcuts or a slot taking one is connected.
    qDBusRegisterMetaType<PortalShortcut>();
    qDBusRegisterMetaType<PortalShortcutList>();
}

// These ids go out in bindShortcuts() and come back with each key signal through KeyOf(), so they
// must stay distinct.
QString PortalShortcuts::idOf(Hotkey key)
{
    switch (key) {
    case Hotkey::MarkStart:
        return QStringLiteral("mark-start");
    case Hotkey::MarkEnd:
        return QStringLiteral("mark-end");
    case Hotkey::EditMode:
        return QStringLiteral("edit");
    case Hotkey::Continue:
        break;
    }
    return QStringLiteral("continue");
}

void PortalShortcuts::start()
{
    if (!QDBusConnection::sessionBus().isConnected()) {
        // Told from the event loop, as every other answer is.
        QMetaObject::invokeMethod(this, [this] { fail(tr("没有会话总线（D-Bus）")); }, Qt::QueuedConnection);
        return;
    }
    registerApplication();
}

// Newer portals give a session only to a program they can tell by its
// desktop file; where there is no registry, the session is asked for anyway.
void PortalShortcuts::registerApplication()
{
    // With no desktop file name there is nothing to register under, so the chain goes straight to
    // the session.
    const QString appId = QGuiApplication::desktopFileName();
    if (appId.isEmpty())
        return createSession();
    QDBusMessage message = QDBusMessage::createMethodCall(Service, DesktopPath, RegistryInterface, QStringLiteral("Register"));
    message << appId << QVariantMap();
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(message), this);
    // The reply is awaited so that the registration is settled before the session is asked for,
    // but its outcome is not looked at: an error leads on to createSession() as well.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        createSession();
    });
}

void PortalShortcuts::createSession()
{
    // The counter keeps request paths apart: the first start() uses "cuemint1" here and "cuemint2"
    // in bindShortcuts().
    const QString token = QStringLiteral("cuemint%1").arg(++requests_);
    const QString path = listenForResponse(token, SLOT(sessionCreated(uint,QVariantMap)));
    const QVariantMap options{{QStringLiteral("handle_token"), token},
                              {QStringLiteral("session_handle_token"), QStringLiteral("cuemint")}};
    // The same slot text is used to connect, to disconnect after the answer and to disconnect on
    // an error; if they differed, the disconnect would not find the connection.
    call(QStringLiteral("CreateSession"), {options}, path, SLOT(sessionCreated(uint,QVariantMap)));
}

void PortalShortcuts::bindShortcuts()
{
    PortalShortcutList shortcuts;
    // keys_ is indexed by the hotkey's enum value, so the order of HotkeyKeys has to follow the
    // enum.
    for (const Hotkey key : Keys) {
        QVariantMap properties{{QStringLiteral("description"), Description(key)}};
        // Without a key of its own, the desktop may offer one.
        if (const QString trigger = PortalTriggerOf(keys_[std::size_t(key)]); !trigger.isEmpty())
            properties.insert(QStringLiteral("preferred_trigger"), trigger);
        shortcuts << PortalShortcut{idOf(key), properties};
    }
    const QString token = QStringLiteral("cuemint%1").arg(++requests_);
    const QString path = listenForResponse(token, SLOT(shortcutsBound(uint,QVariantMap)));
    // The arguments keep their D-Bus types through fromValue(): the session goes as an object
    // path, not as a string, and the shortcuts as a list of structures.
    call(QStringLiteral("BindShortcuts"),
         {QVariant::fromValue(QDBusObjectPath(session_)), QVariant::fromValue(shortcuts), QString(),
          QVariantMap{{QStringLiteral("handle_token"), token}}},
         path, SLOT(shortcutsBound(uint,QVariantMap)));
}

QString PortalShortcuts::listenForResponse(const QString& token, const char* slot)
{
    // Replaces the path of the request before, which must have been answered by now. The path is
    // also returned, so that call() can stop listening to its own request.
    request_ = RequestPath(token);
    QDBusConnection::sessionBus().connect(Service, request_, RequestInterface, QStringLiteral("Response"), this, slot);
    return request_;
}

void PortalShortcuts::stopListening(const QString& requestPath, const char* slot)
{
    QDBusConnection::sessionBus().disconnect(Service, requestPath, RequestInterface, QStringLiteral("Response"), this, slot);
}

void PortalShortcuts::call(const QString& method, const QVariantList& arguments, const QString& requestPath,
                           const char* slot)
{
    QDBusMessage message = QDBusMessage::createMethodCall(Service, DesktopPath, ShortcutsInterface, method);
    message.setArguments(arguments);
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(message), this);
    // A successful reply only says the request was accepted; the outcome comes by Response. After
    // an error no Response is to be expected, so the listener is removed here. The slot pointer
    // may be kept because SLOT() yields a string literal.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, requestPath, slot](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        if (!finished->isError())
            return;
        stopListening(requestPath, slot);
        fail(finished->error().message());
    });
}

void PortalShortcuts::sessionCreated(uint response, const QVariantMap& results)
{
    // Done before bindShortcuts(), which puts the next request's path into request_.
    stopListening(request_, SLOT(sessionCreated(uint,QVariantMap)));
    if (response != 0)
        return fail(tr("桌面没有开始全局快捷键会话"));
    // Set before anything else, as bindShortcuts() sends it and the handlers connected below
    // compare against it. They are connected before the binding so that a key pressed right after
    // it is not missed.
    session_ = SessionHandleOf(results.value(QStringLiteral("session_handle")));
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.connect(Service, DesktopPath, ShortcutsInterface, QStringLiteral("Activated"), this,
                SLOT(activated(QDBusObjectPath,QString,qulonglong,QVariantMap)));
    bus.connect(Service, DesktopPath, ShortcutsInterface, QStringLiteral("Deactivated"), this,
                SLOT(deactivated(QDBusObjectPath,QString,qulonglong,QVariantMap)));
    bus.connect(Service, DesktopPath, ShortcutsInterface, QStringLiteral("ShortcutsChanged"), this,
                SLOT(shortcutsChanged(QDBusObjectPath,PortalShortcutList)));
    bindShortcuts();
}

void PortalShortcuts::shortcutsBound(uint response, const QVariantMap& results)
{
    stopListening(request_, SLOT(shortcutsBound(uint,QVariantMap)));
    // The portal answers 0 for success, 1 when the user cancelled and another value for other
    // endings, so a refusal gets its own message.
    if (response == 1)
        return fail(tr("没有得到同意"));
    if (response != 0)
        return fail(tr("桌面没有绑定这些按键"));
    // A list nested in the results arrives still marshalled, and qdbus_cast unpacks it. If the
    // entry is absent, bound() is emitted with an empty map.
    emit bound(TriggersOf(qdbus_cast<PortalShortcutList>(results.value(QStringLiteral("shortcuts")))));
}

void PortalShortcuts::activated(const QDBusObjectPath& session, const QString& id, qulonglong timestamp,
                                const QVariantMap&)
{
    // The signal comes from the portal's common object path, so the session is checked as well as
    // the id.
    if (const auto key = KeyOf(id); key && session.path() == session_)
        emit pressed(*key, timestamp);
}

void PortalShortcuts::deactivated(const QDBusObjectPath& session, const QString& id, qulonglong timestamp,
                                  const QVariantMap&)
{
    if (const auto key = KeyOf(id); key && session.path() == session_)
        emit released(*key, timestamp);
}

void PortalShortcuts::shortcutsChanged(const QDBusObjectPath& session, const PortalShortcutList& shortcuts)
{
    if (session.path() == session_)
        emit triggersChanged(TriggersOf(shortcuts));
}

void PortalShortcuts::fail(const QString& why)
{
    emit failed(why);
}
