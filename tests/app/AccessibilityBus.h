#pragma once

#include <QAccessible>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QTest>

// Qt's bridge to the accessibility bus is active without a screen reader
// asking for it; the bus is the test's own (dbus-run-session).
inline const bool AccessibilityAlwaysOn = qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");

// Qt joins the accessibility bus once it runs, as a screen reader would start
// it; what the program tells goes to `catcher` instead of the bus.
inline bool JoinedAccessibilityBus(QAccessible::UpdateHandler catcher)
{
    const QDBusMessage address = QDBusMessage::createMethodCall(
        QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
    if (!AccessibilityAlwaysOn || QDBusConnection::sessionBus().call(address).type() != QDBusMessage::ReplyMessage)
        return false;
    QAccessible::installUpdateHandler(catcher);
    return QTest::qWaitFor([] { return QAccessible::isActive(); }, 15000);
}
