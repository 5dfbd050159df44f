#pragma once

#include "spelling/Dictionaries.h"

#include <QHash>
#include <QString>
#include <QStringConverter>
#include <QStringList>
#include <memory>

class Hunspell;

// One loaded Hunspell dictionary. Words go to it in the encoding its .aff
// names (UTF-8 or an 8-bit one such as ISO8859-1); a word that encoding
// cannot hold is not in it. Each word is asked once: the answers are kept.
class SpellChecker {
public:
    // nullptr when the dictionary's files cannot be read.
    static std::unique_ptr<SpellChecker> load(const DictionaryFile& dictionary);
    ~SpellChecker();

    const DictionaryFile& dictionary() const { return dictionary_; }
    bool holds(const QString& word);
    // Best first.
    QStringList suggestions(const QString& word);
    // Held from now on, for as long as this checker lives.
    void add(const QString& word);

private:
    SpellChecker(const DictionaryFile& dictionary, std::unique_ptr<Hunspell> hunspell);
    std::optional<std::string> encoded(const QString& word);

    DictionaryFile dictionary_;
    std::unique_ptr<Hunspell> hunspell_;
    QStringEncoder encoder_;
    QStringDecoder decoder_;
    QHash<QString, bool> answers_;
};
