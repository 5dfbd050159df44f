/*
 * Puts spelling entries at the top of a context menu that already exists: up to eight suggestions,
 * or a greyed note when there are none, then an entry that adds the word to the dictionary.
 */
#include "app/SpellingMenu.h"

#include "spelling/Spelling.h"

#include <QCoreApplication>
#include <QMenu>

namespace {

// More than this many make a long menu whose tail is rarely the word meant.
constexpr qsizetype MostSuggestions = 8;

// A free function has no tr() of its own, so the translation context is named here and in the
// QT_TRANSLATE_NOOP marks; the two have to agree.
QString Text(const char* text)
{
    return QCoreApplication::translate("SpellingMenu", text);
}

}  // namespace

void AddSpellingActions(QMenu& menu, const QString& word, Spelling& spelling, bool editable,
                        const std::function<void(const QString&)>& replace)
{
    // Null for an empty menu, and inserting before null appends.
    QAction* first = menu.actions().value(0);
    QList<QAction*> added;
    const QStringList suggestions = spelling.suggestions(word).mid(0, MostSuggestions);
    for (const QString& suggestion : suggestions) {
        auto* action = new QAction(suggestion, &menu);
        action->setEnabled(editable);
        // Copies are captured, since the action fires after this function has returned.
        QObject::connect(action, &QAction::triggered, &menu, [replace, suggestion] { replace(suggestion); });
        added << action;
    }
    if (suggestions.isEmpty()) {
        auto* none = new QAction(Text(QT_TRANSLATE_NOOP("SpellingMenu", "（没有拼写建议）")), &menu);
        none->setEnabled(false);
        added << none;
    }
    auto* addWord = new QAction(Text(QT_TRANSLATE_NOOP("SpellingMenu", "添加到词典：%1")).arg(word), &menu);
    QObject::connect(addWord, &QAction::triggered, &spelling, [&spelling, word] { spelling.addWord(word); });
    added << addWord;
    menu.insertActions(first, added);
    menu.insertSeparator(first);
}
