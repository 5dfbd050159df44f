#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// One installed Hunspell dictionary: NAME.aff and NAME.dic side by side.
struct DictionaryFile {
    QString name;  // en_US, de_DE_frami…
    QString affPath;
    QString dicPath;
    bool operator==(const DictionaryFile&) const = default;
};

// The folders searched: those CUEMINT_DICTIONARY_PATH lists (':' between
// them) when it is set, else Debian's /usr/share/hunspell.
QStringList DictionaryFolders();

// By name; where two folders hold one name, the first folder's.
std::vector<DictionaryFile> InstalledDictionaries();

// What a `spellLanguage` choice comes to: absent, the first English
// dictionary installed (en_US before the others); empty, none; a name,
// that dictionary if it is installed.
std::optional<DictionaryFile> ChosenDictionary(const std::optional<QString>& choice,
                                               const std::vector<DictionaryFile>& installed);

// The dictionary's language as its speakers name it, and its name:
// "English (United States) — en_US".
QString DictionaryLanguage(const DictionaryFile& dictionary);
