#pragma once

#include <QString>
#include <functional>

class QMenu;
class Spelling;

// Puts the dictionary's suggestions for the misspelt `word` and "add to
// dictionary" in front of the menu's own entries. A suggestion chosen is
// handed to `replace`; while the text cannot be edited they are greyed.
void AddSpellingActions(QMenu& menu, const QString& word, Spelling& spelling, bool editable,
                        const std::function<void(const QString&)>& replace);
