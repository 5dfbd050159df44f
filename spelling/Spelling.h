#pragma once

#include "spelling/Dictionaries.h"

#include <QFutureWatcher>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <memory>
#include <optional>

class SpellChecker;

// The dictionary in use and the personal word list, for every view that
// underlines words. A dictionary is loaded off the GUI thread, so that
// nothing waits for it: until it is there, no word is misspelt.
class Spelling : public QObject {
    Q_OBJECT
public:
    explicit Spelling(QString personalWordsPath, QObject* parent = nullptr);
    ~Spelling() override;

    // nullopt: spelling is off.
    void use(const std::optional<DictionaryFile>& dictionary);
    const std::optional<DictionaryFile>& dictionary() const { return wanted_; }
    // The dictionary chosen is loaded and words are checked.
    bool isOn() const { return checker_ != nullptr; }
    bool isLoading() const { return watcher_.isRunning(); }

    bool isMisspelt(const QString& word);
    QStringList suggestions(const QString& word);
    // Into the personal word list, for this and every later run. Where the
    // list cannot be written, wordNotKept() says why; the word is still
    // taken for this run.
    void addWord(const QString& word);

signals:
    // Another dictionary, or a word added: whatever was underlined is to be looked at again.
    void changed();
    // The chosen dictionary's files could not be read.
    void notLoaded(const QString& name);
    void wordNotKept(const QString& why);

private:
    void loaded();

    QString personalWordsPath_;
    QSet<QString> personalWords_;
    std::optional<DictionaryFile> wanted_;
    std::shared_ptr<SpellChecker> checker_;
    QFutureWatcher<std::shared_ptr<SpellChecker>> watcher_;
};
