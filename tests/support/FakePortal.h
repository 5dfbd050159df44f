#pragma once

#include <QDBusConnection>
#include <QDateTime>
#include <QDBusInterface>
#include <QDBusReply>
#include <QProcess>
#include <QString>
#include <QTest>

// The stand-in portal (tests/platform/fake_portal.py) on the test's session
// bus, which dbus-run-session gives it; gone with this object.
class FakePortal {
public:
    // "bind", "error" or "decline"; false when it did not come up.
    [[nodiscard]] bool start(const QString& mode)
    {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(FAKE_PORTAL_SCRIPT), mode});
        return QTest::qWaitFor([this] {
            process_.waitForReadyRead(50);
            return process_.canReadLine() && process_.readLine().trimmed() == "ready";
        }, 15000);
    }

    ~FakePortal()
    {
        process_.kill();
        process_.waitForFinished();
    }

    // At `timestamp` on the desktop's clock, by default now.
    void press(const QString& id, quint64 timestamp = Now()) { control(QStringLiteral("Press"), id, timestamp); }
    void release(const QString& id, quint64 timestamp = Now()) { control(QStringLiteral("Release"), id, timestamp); }
    void reassign(const QString& id, const QString& trigger)
    {
        interface().call(QStringLiteral("Reassign"), id, trigger);
    }
    QString registeredApp()
    {
        return QDBusReply<QString>(interface().call(QStringLiteral("RegisteredApp"))).value();
    }

private:
    static quint64 Now() { return quint64(QDateTime::currentMSecsSinceEpoch()); }
    QDBusInterface interface()
    {
        return {QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
                QStringLiteral("io.github.cuemint.FakePortal")};
    }
    void control(const QString& method, const QString& id, quint64 timestamp)
    {
        interface().call(method, id, QVariant::fromValue<qulonglong>(timestamp));
    }

    QProcess process_;
};
