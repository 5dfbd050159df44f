/*
 * Finds the installed Hunspell dictionaries and picks one. InstalledDictionaries() lists the
 * complete pairs in the folders from DictionaryFolders(), and ChosenDictionary() searches such a
 * list without going to the disk.
 */
#include "spelling/Dictionaries.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <algorithm>

QStringList DictionaryFolders()
{
    // A variable that is set but empty gives an empty list, so no folder is searched, not even the
    // default one.
    if (!qEnvironmentVariableIsSet("CUEMINT_DICTIONARY_PATH"))
        return {QStringLiteral("/usr/share/hunspell")};
    return qEnvironmentVariable("CUEMINT_DICTIONARY_PATH").split(u':', Qt::SkipEmptyParts);
}

std::vector<DictionaryFile> InstalledDictionaries()
{
    std::vector<DictionaryFile> found;
    QSet<QString> names;
    for (const QString& folder : DictionaryFolders()) {
        const QDir dir(folder);
        for (const QFileInfo& aff : dir.entryInfoList({QStringLiteral("*.aff")}, QDir::Files | QDir::Readable)) {
            const QFileInfo dic(dir.filePath(aff.completeBaseName() + QStringLiteral(".dic")));
            // A name is noted only for a complete pair, so a lone .aff in an early folder does not
            // hide a full pair in a later one.
            if (!dic.isFile() || !dic.isReadable() || names.contains(aff.completeBaseName()))
                continue;
            names.insert(aff.completeBaseName());
            found.push_back({aff.completeBaseName(), aff.filePath(), dic.filePath()});
        }
    }
    // This order also decides which English dictionary is taken when en_US is missing: en_AU comes
    // before en_GB.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return found;
}

std::optional<DictionaryFile> ChosenDictionary(const std::optional<QString>& choice,
                                               const std::vector<DictionaryFile>& installed)
{
    const auto named = [&](auto matches) -> std::optional<DictionaryFile> {
        const auto found = std::find_if(installed.begin(), installed.end(), matches);
        return found == installed.end() ? std::nullopt : std::optional(*found);
    };
    // A name that is not installed gives nothing; it does not fall back to English.
    if (choice)
        return named([&](const DictionaryFile& file) { return !choice->isEmpty() && file.name == *choice; });
    if (auto american = named([](const DictionaryFile& file) { return file.name == u"en_US"; }))
        return american;
    return named([](const DictionaryFile& file) { return QLocale(file.name).language() == QLocale::English; });
}

QString DictionaryLanguage(const DictionaryFile& dictionary)
{
    const QLocale locale(dictionary.name);
    // QLocale turns a name it does not know into the C locale, so the bare name is shown.
    if (locale.language() == QLocale::C)
        return dictionary.name;
    QString language = locale.nativeLanguageName();
    // QLocale fills in a territory even for a plain `de`, so one is shown only if the name itself
    // states it.
    if (dictionary.name.contains(u'_') && !locale.nativeTerritoryName().isEmpty())
        language += QStringLiteral(" (%1)").arg(locale.nativeTerritoryName());
    return QStringLiteral("%1 — %2").arg(language, dictionary.name);
}
