/*
 * Runs the spell check over small subtitle documents and compares the words it reports. A document
 * is given as plain lines, turned into both a DocumentText and a CueIndex, and checked with one
 * Spelling that is loaded once for all tests. The table settles which parts of a cue count as text
 * and where words begin and end. Two further tests cover a partial range and a Spelling that is
 * off.
 */
#include "LoadedSpelling.h"
#include "delivery/CueIndex.h"
#include "document/DocumentText.h"
#include "spelling/MisspeltWords.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// The text and the index are built from the same lines. The line breaks are replaced in a copy,
// because IndexText still needs the original ones, and offsets found through the index must fit
// the text.
QStringList MisspeltIn(const QString& lines, Spelling& spelling)
{
    DocumentText text;
    text.replace(0, 0, QString(lines).replace(u'\n', DocumentText::Separator));
    const CueIndex index = IndexText(lines, RuleSet{}, 25);
    QStringList words;
    for (const TextSpan word : MisspeltWords(text, 0, text.size(), index, spelling))
        words << text.text().sliced(word.begin, word.size());
    return words;
}

}  // namespace

class MisspeltWordsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void whatIsChecked_data();
    void whatIsChecked();
    void onlyTheLinesAskedForAreChecked();
    void offChecksNothing();

private:
    // Declared before spelling_ and so destroyed after it: the folder of the word list outlives
    // the object that was given its path.
    QTemporaryDir config_;
    std::unique_ptr<Spelling> spelling_;
};

// Qt Test runs this once before the other tests and skips them when it fails, so they may
// dereference spelling_ without a check.
void MisspeltWordsTest::initTestCase()
{
    spelling_ = LoadedSpelling(config_.filePath(QStringLiteral("words.txt")));
    QVERIFY2(spelling_, "the en_US dictionary of hunspell-en-us is needed");
}

void MisspeltWordsTest::whatIsChecked_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QStringList>("misspelt");

    const QString time = QStringLiteral("00:00:01:000 --> 00:00:02:000");
    // Filling both places in one arg call keeps a percent sign in the cue's text from being taken
    // for a place marker.
    const auto cue = [&](const QString& text) { return QStringLiteral("1\n%1\n%2\n\n").arg(time, text); };
    QTest::newRow("a typo") << cue(QStringLiteral("I saw teh cat")) << QStringList{QStringLiteral("teh")};
    QTest::newRow("every line of the text")
        << cue(QStringLiteral("the frist line\nthe secnd line")) << QStringList{QStringLiteral("frist"), QStringLiteral("secnd")};
    // The font name inside the braces would be a misspelling if checked, so this row also fails
    // when a block is not skipped as a whole.
    QTest::newRow("override blocks")
        << cue(QStringLiteral("{\\fnSimSun\\fs18\\bord0\\3c&HFFFFFF&}<b>hello wrld</b>")) << QStringList{QStringLiteral("wrld")};
    QTest::newRow("markup tags")
        << cue(QStringLiteral("<font color=\"#FFFFFF\">good</font> <i>mornin</i>")) << QStringList{QStringLiteral("mornin")};
    // An angle bracket that opens no tag must not swallow what follows it, or "wrng" would be
    // missed.
    QTest::newRow("a lone angle bracket is text")
        << cue(QStringLiteral("3 < 4 and wrng")) << QStringList{QStringLiteral("wrng")};
    // "lne" is on the time line and is not reported, as nothing there is cue text.
    QTest::newRow("a time line's position text")
        << QStringLiteral("1\n%1 position:50% lne:0\nfine\n\n").arg(time) << QStringList{};
    // A word holding a digit, such as "3rd" or "MP4", is left out whole; its letters are not
    // checked on their own.
    QTest::newRow("numbers and words with digits")
        << QStringLiteral("12\n%1\nin 1984 the 3rd MP4 was gd\n\n").arg(time) << QStringList{QStringLiteral("gd")};
    QTest::newRow("a cue without a number line") << QStringLiteral("%1\nspellng\n").arg(time) << QStringList{QStringLiteral("spellng")};
    QTest::newRow("CJK text") << cue(QStringLiteral("你好，wrld！中文字幕")) << QStringList{QStringLiteral("wrld")};
    QTest::newRow("kana and hangul") << cue(QStringLiteral("こんにちは カタカナ 안녕하세요")) << QStringList{};
    // An apostrophe may stand within, before or after a word, straight or curly. Splitting "don't"
    // at it would check "don" and "t".
    QTest::newRow("apostrophes")
        << cue(QStringLiteral("don't, can\u2019t, tell 'em the dogs' bones at o'clock, wouldnt"))
        << QStringList{QStringLiteral("wouldnt")};
    // Just "knwn" is reported, so the mark covers the faulty part and not the whole compound.
    QTest::newRow("hyphens part words") << cue(QStringLiteral("a well-knwn man")) << QStringList{QStringLiteral("knwn")};
    QTest::newRow("a word at the very end") << QStringLiteral("1\n%1\nthe end is neer").arg(time)
                                            << QStringList{QStringLiteral("neer")};
    QTest::newRow("before the first cue")
        << QStringLiteral("notes abuot it\n\n%1").arg(cue(QStringLiteral("fine"))) << QStringList{};
    // The blank line does not end the cue's text when no new cue follows it.
    QTest::newRow("a block that is no cue is its cue's text")
        << cue(QStringLiteral("fine\n\nmore txt here")) << QStringList{QStringLiteral("txt")};
    QTest::newRow("letters with accents are part of the word")
        << cue(QStringLiteral("a naive crème brûlée")) << QStringList{QStringLiteral("crème"), QStringLiteral("brûlée")};
}

void MisspeltWordsTest::whatIsChecked()
{
    QFETCH(QString, document);
    QFETCH(QStringList, misspelt);
    QCOMPARE(MisspeltIn(document, *spelling_), misspelt);
}

void MisspeltWordsTest::onlyTheLinesAskedForAreChecked()
{
    const QString lines = QStringLiteral("1\n00:00:01:000 --> 00:00:02:000\nfrist\n\n"
                                         "2\n00:00:03:000 --> 00:00:04:000\nsecnd\n\n"
                                         "3\n00:00:05:000 --> 00:00:06:000\nthrid\n");
    DocumentText text;
    text.replace(0, 0, QString(lines).replace(u'\n', DocumentText::Separator));
    const CueIndex index = IndexText(lines, RuleSet{}, 25);
    const qsizetype second = lines.indexOf(u"secnd");
    // The range covers one character inside "secnd". The whole word is still reported, with
    // offsets into the document, while the misspelt words of the other two cues are not.
    const std::vector<TextSpan> found = MisspeltWords(text, second + 2, second + 3, index, *spelling_);
    QCOMPARE(found.size(), size_t(1));
    QCOMPARE(found[0].begin, second);
    QCOMPARE(found[0].end, second + 5);
}

void MisspeltWordsTest::offChecksNothing()
{
    // Without a call to use() no dictionary is loaded, and even "teh" goes unreported.
    Spelling off(config_.filePath(QStringLiteral("words.txt")));
    QVERIFY(MisspeltIn(QStringLiteral("1\n00:00:01:000 --> 00:00:02:000\nteh\n"), off).isEmpty());
}

QTEST_GUILESS_MAIN(MisspeltWordsTest)
#include "MisspeltWordsTest.moc"
