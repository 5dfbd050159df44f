/*
 * Puts one Hunspell object behind QString words. A word is straightened and encoded before
 * Hunspell sees it, and suggestions come back through the decoder. The answers are kept under the
 * word as typed. Even a lookup changes the encoder and the kept answers, and nothing here locks
 * them, so a checker must not be used from two threads at once.
 */
#include "spelling/SpellChecker.h"

#include <QFile>
#include <hunspell.hxx>

namespace {

// Hunspell names ISO8859-1 and its kin without the hyphen Qt looks for.
QByteArray QtEncodingName(const std::string& hunspellName)
{
    QByteArray name = QByteArray::fromStdString(hunspellName).trimmed();
    if (name.startsWith("ISO") && !name.startsWith("ISO-"))
        name.insert(3, '-');
    // Hunspell itself assumes this encoding when an .aff names none.
    return name.isEmpty() ? QByteArrayLiteral("ISO-8859-1") : name;
}

// Typed text has curly apostrophes; dictionaries list words with the straight one.
QString Straightened(QString word)
{
    return word.replace(QChar(0x2019), u'\'');
}

}  // namespace

std::unique_ptr<SpellChecker> SpellChecker::load(const DictionaryFile& dictionary)
{
    QFile aff(dictionary.affPath);
    QFile dic(dictionary.dicPath);
    // The files are opened only to test that they can be read, since Hunspell's constructor does
    // not report a missing file.
    if (!aff.open(QIODevice::ReadOnly) || !dic.open(QIODevice::ReadOnly))
        return nullptr;
    auto hunspell = std::make_unique<Hunspell>(QFile::encodeName(dictionary.affPath).constData(),
                                               QFile::encodeName(dictionary.dicPath).constData());
    // std::make_unique cannot reach the private constructor.
    return std::unique_ptr<SpellChecker>(new SpellChecker(dictionary, std::move(hunspell)));
}

SpellChecker::SpellChecker(const DictionaryFile& dictionary, std::unique_ptr<Hunspell> hunspell)
    : dictionary_(dictionary)
    , hunspell_(std::move(hunspell))
{
    const QByteArray encoding = QtEncodingName(hunspell_->get_dict_encoding());
    encoder_ = QStringEncoder(encoding.constData());
    decoder_ = QStringDecoder(encoding.constData());
    // When Qt does not know the encoding, Latin-1 still carries plain ASCII words correctly to any
    // encoding that extends ASCII.
    if (!encoder_.isValid() || !decoder_.isValid()) {
        encoder_ = QStringEncoder(QStringConverter::Latin1);
        decoder_ = QStringDecoder(QStringConverter::Latin1);
    }
}

// Defined here because destroying the unique_ptr needs the complete Hunspell type, which the
// header only declares.
SpellChecker::~SpellChecker() = default;

std::optional<std::string> SpellChecker::encoded(const QString& word)
{
    const QByteArray bytes = encoder_.encode(Straightened(word));
    if (encoder_.hasError()) {
        // The error stays set until the state is reset; without this, later words would be refused
        // too.
        encoder_.resetState();
        return std::nullopt;
    }
    return bytes.toStdString();
}

bool SpellChecker::holds(const QString& word)
{
    const auto known = answers_.constFind(word);
    if (known != answers_.constEnd())
        return *known;
    const std::optional<std::string> bytes = encoded(word);
    // A word that cannot be encoded is remembered as not held, without asking Hunspell.
    const bool held = bytes && hunspell_->spell(*bytes);
    answers_.insert(word, held);
    return held;
}

QStringList SpellChecker::suggestions(const QString& word)
{
    const std::optional<std::string> bytes = encoded(word);
    if (!bytes)
        return {};
    QStringList found;
    for (const std::string& suggestion : hunspell_->suggest(*bytes)) {
        found << decoder_.decode(QByteArray::fromStdString(suggestion));
        // Each suggestion is decoded by itself, so bad bytes in one do not affect the next.
        decoder_.resetState();
    }
    return found;
}

// Hunspell takes other cases of the word too (Paris for paris), which the kept answers may deny.
void SpellChecker::add(const QString& word)
{
    answers_.clear();
    // Recorded before encoding, so a word the dictionary's encoding cannot hold is accepted all
    // the same.
    answers_.insert(word, true);
    if (const std::optional<std::string> bytes = encoded(word))
        hunspell_->add(*bytes);
}
