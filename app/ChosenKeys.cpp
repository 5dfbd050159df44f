#include "app/ChosenKeys.h"

QKeySequence ChosenKey(const ActionEntry& entry, const Preferences& preferences)
{
    const auto chosen = preferences.keys.constFind(entry.name);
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
        break;
    }
    return ActionNames::Continue;
}
