/*
 * Keeps the chosen dictionary, its loaded checker and the personal words, and signals when answers
 * may have changed. use() drops the old checker and starts a load on a worker thread; when the
 * watcher reports the end, loaded() puts the new checker in place. wanted_ is what was chosen and
 * checker_ what is ready, so the two differ during a load.
 */
#include "spelling/Spelling.h"

#include "spelling/PersonalWords.h"
#include "spelling/SpellChecker.h"

#include <QtConcurrent/QtConcurrentRun>

Spelling::Spelling(QString personalWordsPath, QObject* parent)
    : QObject(parent)
    , personalWordsPath_(std::move(personalWordsPath))
{
    const QStringList words = ReadPersonalWords(personalWordsPath_);
    personalWords_ = QSet<QString>(words.begin(), words.end());
    connect(&watcher_, &QFutureWatcherBase::finished, this, &Spelling::loaded);
}

Spelling::~Spelling() = default;

void Spelling::use(const std::optional<DictionaryFile>& dictionary)
{
    if (dictionary == wanted_)
        return;
    wanted_ = dictionary;
    const bool wasOn = isOn();
    checker_.reset();
    // Sent before the load starts, so that views drop the old underlines; loaded() sends it again.
    if (wasOn)
        emit changed();
    if (!dictionary)
        return;
    // The worker has its own copy of the dictionary and touches no member. Setting a new future
    // makes the watcher drop the earlier one, so a superseded load is not delivered.
    watcher_.setFuture(QtConcurrent::run([dictionary = *dictionary] {
        return std::shared_ptr<SpellChecker>(SpellChecker::load(dictionary));
    }));
}

// Spelling turned off while the dictionary loaded lets it go.
void Spelling::loaded()
{
    // A future can finish without a result, and result() must not be called then.
    if (!wanted_ || watcher_.future().resultCount() == 0)
        return;
    std::shared_ptr<SpellChecker> checker = watcher_.result();
    if (!checker) {
        emit notLoaded(wanted_->name);
        return;
    }
    // Done before the checker is in place, so that other cases of personal words are accepted from
    // the first check.
    for (const QString& word : std::as_const(personalWords_))
        checker->add(word);
    checker_ = std::move(checker);
    emit changed();
}

bool Spelling::isMisspelt(const QString& word)
{
    return checker_ && !personalWords_.contains(word) && !checker_->holds(word);
}

QStringList Spelling::suggestions(const QString& word)
{
    return checker_ ? checker_->suggestions(word) : QStringList();
}

void Spelling::addWord(const QString& word)
{
    personalWords_.insert(word);
    if (checker_)
        checker_->add(word);
    const std::optional<QString> failure = AddPersonalWord(personalWordsPath_, word);
    emit changed();
    if (failure)
        emit wordNotKept(*failure);
}
