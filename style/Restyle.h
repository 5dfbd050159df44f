#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The texts a document goes through when the style saved in the dialog
// replaces the one in force: one text per change of the document, none when
// nothing is to change. `storedFlag` is the flag before the save, `newPair`
// the just-composed StylePrefix1 + StylePrefix2.
//
// The old pair is the one the first styled line really carries: the pair of
// the style the flag names where the first styled line has it, else the
// default pair or a custom pair ("<font color=" through "\}") that comes
// first; where none is found the document stays as it is. Typed text is never
// changed apart from a typed copy of the old pair; going from the default
// style to a custom one drops the "</b>" that ends a default-styled line.
QStringList RestyleText(const QString& text, const QString& storedFlag,
                        bool defaultChecked, const QString& newPair);

class SubtitleDocument;
struct SubtitleStyle;

// The document rewritten into `style` as one change (the last of the texts
// above); `storedFlag` is read only when the document is not empty.
void RestyleDocument(SubtitleDocument& document, const SubtitleStyle& style,
                     const std::function<QString()>& storedFlag);
