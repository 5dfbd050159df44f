#!/usr/bin/python3
"""A stand-in for the desktop's GlobalShortcuts portal, on the test's own session bus.

    fake_portal.py MODE

MODE: "bind" (the keys are bound; the desktop gives "edit" Shift+F7 instead of F7),
"error" (CreateSession fails), "decline" (the user says no to the keys).
Besides the portal's interfaces it serves io.github.cuemint.FakePortal, for the test:
Press(id, timestamp) and Release(id, timestamp) send Activated and Deactivated,
Reassign(id, trigger) sends ShortcutsChanged, RegisteredApp() names the app id
registered. It prints "ready" once its name is on the bus.
"""
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = "org.freedesktop.portal.Desktop"
PATH = "/org/freedesktop/portal/desktop"
SHORTCUTS = "org.freedesktop.portal.GlobalShortcuts"
REGISTRY = "org.freedesktop.host.portal.Registry"
REQUEST = "org.freedesktop.portal.Request"
SESSION = "org.freedesktop.portal.Session"
CONTROL = "io.github.cuemint.FakePortal"


def sender_part(sender):
    return sender[1:].replace(".", "_")


def shortcut_array(shortcuts):
    return dbus.Array([dbus.Struct((i, dbus.Dictionary(p, signature="sv"))) for i, p in shortcuts],
                      signature="(sa{sv})")


class Request(dbus.service.Object):
    @dbus.service.signal(REQUEST, signature="ua{sv}")
    def Response(self, response, results):
        pass


class Session(dbus.service.Object):
    @dbus.service.method(SESSION, in_signature="", out_signature="")
    def Close(self):
        self.remove_from_connection()


class Portal(dbus.service.Object):
    def __init__(self, bus, mode):
        super().__init__(bus, PATH)
        self.bus = bus
        self.mode = mode
        self.session = None
        self.shortcuts = []
        self.registered = ""

    def respond(self, path, response, results):
        """Answers on the request object after the call's reply, as a portal does."""
        request = Request(self.bus, path)

        def send():
            request.Response(dbus.UInt32(response), dbus.Dictionary(results, signature="sv"))
            request.remove_from_connection()
            return False

        GLib.timeout_add(20, send)
        return dbus.ObjectPath(path)

    def request_path(self, sender, options):
        return PATH + "/request/" + sender_part(sender) + "/" + str(options["handle_token"])

    @dbus.service.method(REGISTRY, in_signature="sa{sv}", out_signature="", sender_keyword="sender")
    def Register(self, app_id, options, sender=None):
        self.registered = str(app_id)

    @dbus.service.method(SHORTCUTS, in_signature="a{sv}", out_signature="o", sender_keyword="sender")
    def CreateSession(self, options, sender=None):
        if self.mode == "error":
            raise dbus.exceptions.DBusException("global shortcuts are turned off",
                                                name="org.freedesktop.portal.Error.NotAllowed")
        self.session = PATH + "/session/" + sender_part(sender) + "/" + str(options["session_handle_token"])
        Session(self.bus, self.session)
        return self.respond(self.request_path(sender, options), 0, {"session_handle": self.session})

    @dbus.service.method(SHORTCUTS, in_signature="oa(sa{sv})sa{sv}", out_signature="o", sender_keyword="sender")
    def BindShortcuts(self, session, shortcuts, parent_window, options, sender=None):
        path = self.request_path(sender, options)
        if self.mode == "decline":
            return self.respond(path, 1, {})
        self.shortcuts = []
        for shortcut_id, properties in shortcuts:
            trigger = "Shift+F7" if shortcut_id == "edit" else str(properties.get("preferred_trigger", ""))
            self.shortcuts.append((str(shortcut_id), {"description": str(properties["description"]),
                                                      "trigger_description": trigger}))
        return self.respond(path, 0, {"shortcuts": shortcut_array(self.shortcuts)})

    @dbus.service.signal(SHORTCUTS, signature="osta{sv}")
    def Activated(self, session, shortcut_id, timestamp, options):
        pass

    @dbus.service.signal(SHORTCUTS, signature="osta{sv}")
    def Deactivated(self, session, shortcut_id, timestamp, options):
        pass

    @dbus.service.signal(SHORTCUTS, signature="oa(sa{sv})")
    def ShortcutsChanged(self, session, shortcuts):
        pass

    @dbus.service.method(CONTROL, in_signature="st", out_signature="")
    def Press(self, shortcut_id, timestamp):
        self.Activated(dbus.ObjectPath(self.session), shortcut_id, dbus.UInt64(timestamp),
                       dbus.Dictionary({}, signature="sv"))

    @dbus.service.method(CONTROL, in_signature="st", out_signature="")
    def Release(self, shortcut_id, timestamp):
        self.Deactivated(dbus.ObjectPath(self.session), shortcut_id, dbus.UInt64(timestamp),
                         dbus.Dictionary({}, signature="sv"))

    @dbus.service.method(CONTROL, in_signature="ss", out_signature="")
    def Reassign(self, shortcut_id, trigger):
        self.shortcuts = [(i, dict(p, trigger_description=trigger) if i == shortcut_id else p)
                          for i, p in self.shortcuts]
        self.ShortcutsChanged(dbus.ObjectPath(self.session), shortcut_array(self.shortcuts))

    @dbus.service.method(CONTROL, in_signature="", out_signature="s")
    def RegisteredApp(self):
        return self.registered


def main():
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    portal = Portal(bus, sys.argv[1] if len(sys.argv) > 1 else "bind")
    name = dbus.service.BusName(NAME, bus)
    print("ready", flush=True)
    GLib.MainLoop().run()
    del portal, name


if __name__ == "__main__":
    main()
