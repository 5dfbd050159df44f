/*
 * Turns Qt keys into the text form used for portal shortcuts: modifier words and an X keysym name
 * joined by plus signs. An empty result means that the key has no name here, and PortalTriggerOf()
 * passes that on instead of building a trigger from modifiers alone.
 */
#include "platform/KeyNames.h"

#include <QHash>
#include <QStringList>

QString KeysymNameOf(Qt::Key key)
{
    // Counts on Qt numbering the function keys consecutively: F9 lies 8 past F1, and adding 1
    // gives "F9".
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return QStringLiteral("F%1").arg(key - Qt::Key_F1 + 1);
    // Qt's codes for these keys are the characters themselves, with letters in upper case. The
    // keysym of an unshifted letter is lower case, so Key_A becomes "a"; digits stay as they are.
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return QString(QChar(key)).toLower();
    static const QHash<int, QString> named{
        {Qt::Key_Space, QStringLiteral("space")},        {Qt::Key_Return, QStringLiteral("Return")},
        {Qt::Key_Enter, QStringLiteral("KP_Enter")},     {Qt::Key_Escape, QStringLiteral("Escape")},
        {Qt::Key_Tab, QStringLiteral("Tab")},            {Qt::Key_Backspace, QStringLiteral("BackSpace")},
        {Qt::Key_Insert, QStringLiteral("Insert")},      {Qt::Key_Delete, QStringLiteral("Delete")},
        {Qt::Key_Home, QStringLiteral("Home")},          {Qt::Key_End, QStringLiteral("End")},
        {Qt::Key_PageUp, QStringLiteral("Prior")},       {Qt::Key_PageDown, QStringLiteral("Next")},
        {Qt::Key_Left, QStringLiteral("Left")},          {Qt::Key_Right, QStringLiteral("Right")},
        {Qt::Key_Up, QStringLiteral("Up")},              {Qt::Key_Down, QStringLiteral("Down")},
        {Qt::Key_Pause, QStringLiteral("Pause")},        {Qt::Key_Print, QStringLiteral("Print")},
        {Qt::Key_ScrollLock, QStringLiteral("Scroll_Lock")}, {Qt::Key_Menu, QStringLiteral("Menu")},
        {Qt::Key_BracketLeft, QStringLiteral("bracketleft")}, {Qt::Key_BracketRight, QStringLiteral("bracketright")},
        {Qt::Key_Minus, QStringLiteral("minus")},        {Qt::Key_Equal, QStringLiteral("equal")},
        {Qt::Key_Comma, QStringLiteral("comma")},        {Qt::Key_Period, QStringLiteral("period")},
        {Qt::Key_Slash, QStringLiteral("slash")},        {Qt::Key_Backslash, QStringLiteral("backslash")},
        {Qt::Key_Semicolon, QStringLiteral("semicolon")}, {Qt::Key_Apostrophe, QStringLiteral("apostrophe")},
        {Qt::Key_QuoteLeft, QStringLiteral("grave")},
    };
    // A key missing from the table yields an empty string, which callers have to check for.
    return named.value(key);
}

QString PortalTriggerOf(const QKeySequence& sequence)
{
    if (sequence.isEmpty())
        return {};
    // Only the first combination of a sequence counts; later chords are ignored.
    const QKeyCombination combination = sequence[0];
    const QString name = KeysymNameOf(combination.key());
    if (name.isEmpty())
        return {};
    QStringList parts;
    const Qt::KeyboardModifiers modifiers = combination.keyboardModifiers();
    // The modifiers are added in a fixed order, whatever order they were pressed in: Ctrl+Shift+F9
    // becomes "CTRL+SHIFT+F9". Others, such as the keypad flag, are left out.
    if (modifiers & Qt::ControlModifier)
        parts << QStringLiteral("CTRL");
    if (modifiers & Qt::AltModifier)
        parts << QStringLiteral("ALT");
    if (modifiers & Qt::ShiftModifier)
        parts << QStringLiteral("SHIFT");
    if (modifiers & Qt::MetaModifier)
        parts << QStringLiteral("LOGO");
    parts << name;
    return parts.join(u'+');
}
