#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// The user's own words, which no dictionary underlines: a UTF-8 text file,
// one word a line, beside the settings file.
QString PersonalWordsPath();

// Blank lines are skipped; a missing or unreadable file holds no words.
QStringList ReadPersonalWords(const QString& path);

// Appends `word` as a line of its own; nullopt once it is written,
// else why it could not be written.
std::optional<QString> AddPersonalWord(const QString& path, const QString& word);
