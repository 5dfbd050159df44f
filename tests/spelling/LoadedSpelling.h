#pragma once

#include "spelling/Dictionaries.h"
#include "spelling/Spelling.h"

#include <QTest>
#include <memory>

// Spelling with the dictionary a fresh setting chooses (en_US from
// hunspell-en-us), once it has loaded; nullptr when it does not load.
inline std::unique_ptr<Spelling> LoadedSpelling(const QString& personalWordsPath)
{
    auto spelling = std::make_unique<Spelling>(personalWordsPath);
    spelling->use(ChosenDictionary(std::nullopt, InstalledDictionaries()));
    if (!QTest::qWaitFor([&] { return spelling->isOn(); }, 10000))
        return nullptr;
    return spelling;
}
