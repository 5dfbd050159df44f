/*
 * Tests the choice and loading of dictionaries, the checking of words and the personal word list.
 * Most tests load a dictionary, wait until Spelling is on, then ask about words and count its
 * signals. Dictionaries come from the installed en_US one or from a temporary folder that an
 * environment variable points to. Loading finishes some time after use() returns, so results are
 * polled for, and signal spies are set up before the call they watch.
 */
#include "LoadedSpelling.h"
#include "spelling/PersonalWords.h"
#include "support/TestFiles.h"

#include <QSignalSpy>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// CUEMINT_DICTIONARY_PATH as it was, back when the test ends.
class DictionaryPath {
public:
    // The old value is read in the initialisers, before the body overwrites it. Create the object
    // before calling InstalledDictionaries and keep it in scope while the folder is to be used.
    explicit DictionaryPath(const QString& path)
        : old_(qgetenv("CUEMINT_DICTIONARY_PATH"))
        , wasSet_(qEnvironmentVariableIsSet("CUEMINT_DICTIONARY_PATH"))
    {
        qputenv("CUEMINT_DICTIONARY_PATH", QFile::encodeName(path));
    }
    ~DictionaryPath()
    {
        if (wasSet_)
            qputenv("CUEMINT_DICTIONARY_PATH", old_);
        else
            qunsetenv("CUEMINT_DICTIONARY_PATH");
    }

private:
    QByteArray old_;
    // qgetenv returns an empty array both for an unset variable and for an empty one; this flag
    // lets the destructor restore the right state.
    bool wasSet_;
};

// A small dictionary in `folder` whose .aff names ISO8859-1, its words in that encoding.
void WriteLatinDictionary(const QString& folder)
{
    QStringEncoder latin(QStringConverter::Latin1);
    WriteBytes(folder + QStringLiteral("/fr_TEST.aff"), "SET ISO8859-1\nTRY esiaénrtolcdugmfphbyvkw\n");
    // A .dic file begins with its number of entries, here 3. Encoded as Latin-1, é is the single
    // byte E9, while UTF-8 would take two.
    WriteBytes(folder + QStringLiteral("/fr_TEST.dic"), latin.encode(QStringLiteral("3\ncafé\nnaïve\ncrème\n")));
}

}  // namespace

class SpellingTest : public QObject {
    Q_OBJECT

private slots:
    void anAddedWordIsKeptAcrossARestart();
    void aWordListThatCannotBeWrittenIsSaid();
    void anEightBitDictionaryGetsItsOwnEncoding();
    void noDictionaryInstalledIsOff();
    void theChoiceNamesTheDictionary();
    void aDictionaryThatCannotBeReadIsSaid();
    void suggestionsComeBestFirst();
};

void SpellingTest::anAddedWordIsKeptAcrossARestart()
{
    QTemporaryDir config;
    // The Cuemint folder does not exist yet, so keeping the first word has to create it.
    const QString path = config.filePath(QStringLiteral("Cuemint/words.txt"));
    {
        const auto spelling = LoadedSpelling(path);
        QVERIFY(spelling);
        // Both words must be unknown at first, or the checks after addWord would prove nothing.
        QVERIFY(spelling->isMisspelt(QStringLiteral("Cuemint")));
        QVERIFY(spelling->isMisspelt(QStringLiteral("Zoëtrope")));
        QSignalSpy changed(spelling.get(), &Spelling::changed);
        spelling->addWord(QStringLiteral("Cuemint"));
        spelling->addWord(QStringLiteral("Zoëtrope"));
        QCOMPARE(changed.count(), 2);
        QVERIFY(!spelling->isMisspelt(QStringLiteral("Cuemint")));
        QVERIFY(!spelling->isMisspelt(QStringLiteral("Zoëtrope")));
    }
    // The first Spelling is gone by now, so the file alone carries the words over: UTF-8, one to a
    // line, in the order added.
    QCOMPARE(ReadBytes(path), QStringLiteral("Cuemint\nZoëtrope\n").toUtf8());
    const auto restarted = LoadedSpelling(path);
    QVERIFY(restarted);
    QVERIFY(!restarted->isMisspelt(QStringLiteral("Cuemint")));
    QVERIFY(!restarted->isMisspelt(QStringLiteral("Zoëtrope")));
    // A near miss is still refused, so the list matches whole words.
    QVERIFY(restarted->isMisspelt(QStringLiteral("Cuemintz")));
}

void SpellingTest::aWordListThatCannotBeWrittenIsSaid()
{
    QTemporaryDir config;
    // A folder where the file should be.
    const QString path = config.filePath(QStringLiteral("words.txt"));
    // Opening a folder for writing fails whatever rights the test runs with.
    QVERIFY(QDir().mkpath(path));
    const auto spelling = LoadedSpelling(path);
    QVERIFY(spelling);
    QSignalSpy notKept(spelling.get(), &Spelling::wordNotKept);
    spelling->addWord(QStringLiteral("Cuemint"));
    QCOMPARE(notKept.count(), 1);
    QVERIFY(notKept.at(0).at(0).toString().contains(QStringLiteral("words.txt")));
    // The failed write is reported once, yet the word counts as known for as long as this Spelling
    // lives.
    QVERIFY(!spelling->isMisspelt(QStringLiteral("Cuemint")));
}

void SpellingTest::anEightBitDictionaryGetsItsOwnEncoding()
{
    QTemporaryDir folder;
    WriteLatinDictionary(folder.path());
    const DictionaryPath path(folder.path());
    const std::vector<DictionaryFile> installed = InstalledDictionaries();
    QCOMPARE(installed.size(), size_t(1));
    Spelling spelling(folder.filePath(QStringLiteral("words.txt")));
    spelling.use(installed.front());
    // Retries while events are processed, which lets the loading finish.
    QTRY_VERIFY(spelling.isOn());
    QVERIFY(!spelling.isMisspelt(QStringLiteral("café")));
    QVERIFY(!spelling.isMisspelt(QStringLiteral("crème")));
    QVERIFY(spelling.isMisspelt(QStringLiteral("cafe")));
    // Outside ISO 8859-1: no word of the dictionary.
    QVERIFY(spelling.isMisspelt(QStringLiteral("caf\u0113")));
    // Suggestions have to be decoded from the dictionary's encoding too, or é would come back
    // garbled.
    QVERIFY(spelling.suggestions(QStringLiteral("cafe")).contains(QStringLiteral("café")));
}

void SpellingTest::noDictionaryInstalledIsOff()
{
    QTemporaryDir empty;
    const DictionaryPath path(empty.path());
    QVERIFY(InstalledDictionaries().empty());
    QCOMPARE(ChosenDictionary(std::nullopt, {}), std::nullopt);
    QCOMPARE(ChosenDictionary(QStringLiteral("en_US"), {}), std::nullopt);
}

void SpellingTest::theChoiceNamesTheDictionary()
{
    // The file paths stay empty, since the choice goes by name.
    const std::vector<DictionaryFile> installed{{QStringLiteral("de_DE"), {}, {}},
                                                {QStringLiteral("en_GB"), {}, {}},
                                                {QStringLiteral("en_US"), {}, {}}};
    // With nothing chosen en_US wins although en_GB comes before it in the list; en_GB is taken
    // when en_US is missing, and German is not taken unasked.
    QCOMPARE(ChosenDictionary(std::nullopt, installed)->name, QStringLiteral("en_US"));
    QCOMPARE(ChosenDictionary(std::nullopt, {installed[0], installed[1]})->name, QStringLiteral("en_GB"));
    QCOMPARE(ChosenDictionary(std::nullopt, {installed[0]}), std::nullopt);
    QCOMPARE(ChosenDictionary(QStringLiteral("de_DE"), installed)->name, QStringLiteral("de_DE"));
    // A null string means spelling was turned off, unlike nullopt, which means nothing was chosen.
    QCOMPARE(ChosenDictionary(QString(), installed), std::nullopt);
    // A chosen dictionary that is not installed gives none, not en_US in its place.
    QCOMPARE(ChosenDictionary(QStringLiteral("fr_FR"), installed), std::nullopt);
}

void SpellingTest::aDictionaryThatCannotBeReadIsSaid()
{
    QTemporaryDir folder;
    Spelling spelling(folder.filePath(QStringLiteral("words.txt")));
    QSignalSpy notLoaded(&spelling, &Spelling::notLoaded);
    // Neither file exists, so loading fails and notLoaded carries the dictionary's name.
    spelling.use(DictionaryFile{QStringLiteral("xx_XX"), folder.filePath(QStringLiteral("xx_XX.aff")),
                                folder.filePath(QStringLiteral("xx_XX.dic"))});
    QTRY_COMPARE(notLoaded.count(), 1);
    QCOMPARE(notLoaded.at(0).at(0).toString(), QStringLiteral("xx_XX"));
    QVERIFY(!spelling.isOn());
    // While off, no word counts as misspelt, so a failed load does not mark the whole text.
    QVERIFY(!spelling.isMisspelt(QStringLiteral("teh")));
}

void SpellingTest::suggestionsComeBestFirst()
{
    QTemporaryDir config;
    const auto spelling = LoadedSpelling(config.filePath(QStringLiteral("words.txt")));
    QVERIFY(spelling);
    // value(0) gives an empty string for an empty list, so a lack of suggestions fails the
    // comparison and does not crash.
    QCOMPARE(spelling->suggestions(QStringLiteral("teh")).value(0), QStringLiteral("the"));
}

QTEST_GUILESS_MAIN(SpellingTest)
#include "SpellingTest.moc"
