#pragma once

#include "app/ActionTable.h"
#include "platform/GlobalHotkeys.h"
#include "style/Preferences.h"

#include <QKeySequence>
#include <optional>

// The key the user chose for the action, or its own where they chose none.
QKeySequence ChosenKey(const ActionEntry& entry, const Preferences& preferences);
// The key as the settings file holds it: "Ctrl+J", or "none".
QString StoredKeyText(const QKeySequence& key);
// The action a system-wide key runs.
const QString& ActionOfHotkey(Hotkey key);
std::optional<Hotkey> HotkeyOfAction(const QString& name);
