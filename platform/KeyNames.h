#pragma once

#include <QKeySequence>
#include <QString>

// A key's name as X11 and the desktop's shortcuts know it (the XKB keysym
// name: "F9", "j", "Left", "bracketleft"); empty for a key without one here.
QString KeysymNameOf(Qt::Key key);

// A key with its modifiers the way the GlobalShortcuts portal writes a
// trigger: "CTRL+SHIFT+F9"; empty where the key has no keysym name.
QString PortalTriggerOf(const QKeySequence& sequence);
