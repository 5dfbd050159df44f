/*
 * Resolves an action's key from the preferences and maps system-wide hotkeys to action names and
 * back. HotkeyOfAction searches through ActionOfHotkey, so the switch there is the one place that
 * pairs them.
 */
#include "app/ChosenKeys.h"

QKeySequence ChosenKey(const ActionEntry& entry, const Preferences& preferences)
{
    const auto chosen = preferences.keys.constFind(entry.name);
    // Fixed actions ignore a stored key; stored text that yields no key falls back to the default
    // as well.
    if (entry.reach == KeyReach::Fixed || chosen == preferences.keys.cend())
        return entry.defaultKey;
    return KeyOfStoredText(*chosen).value_or(entry.defaultKey);
}

QString StoredKeyText(const QKeySequence& key)
{
    return key.isEmpty() ? NoKeyText : key.toString(QKeySequence::PortableText);
}

const QString& ActionOfHotkey(Hotkey key)
{
    switch (key) {
    case Hotkey::MarkStart:
        return ActionNames::MarkStart;
    case Hotkey::MarkEnd:
        return ActionNames::MarkEnd;
    case Hotkey::EditMode:
        return ActionNames::EditMode;
    case Hotkey::Continue:
        // Leaves the switch for the shared return, so every path returns a reference.
        break;
    }
    return ActionNames::Continue;
}

std::optional<Hotkey> HotkeyOfAction(const QString& name)
{
    for (Hotkey key : {Hotkey::MarkStart, Hotkey::MarkEnd, Hotkey::EditMode, Hotkey::Continue}) {
        if (ActionOfHotkey(key) == name)
            return key;
    }
    return std::nullopt;
}
