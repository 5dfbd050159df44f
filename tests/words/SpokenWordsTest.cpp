/*
 * Feeds two tables to the code that turns a typed line into words and then moves the line's edges
 * to them. Qt Test runs each checking slot once per row of the `_data` slot that shares its name,
 * and the columns are fetched by name. The text rows compare the whole word list, so order and
 * count matter too. The edge rows all run against the one stretch of sound that `Speech()`
 * returns, so its numbers and theirs must change together.
 */
#include "words/FittedEdges.h"
#include "words/SpokenWords.h"

#include <QTest>

// Which words of a typed line are said, and where a line's edges go once
// its words have been heard.
class SpokenWordsTest : public QObject {
    Q_OBJECT

private slots:
    void theSaidWordsOfALine_data();
    void theSaidWordsOfALine();
    void theEdgesAfterTheWordsAreHeard_data();
    void theEdgesAfterTheWordsAreHeard();
};

void SpokenWordsTest::theSaidWordsOfALine_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("punctuation and case") << "Where were you, John?" << QStringList{"where", "were", "you", "john"};
    QTest::newRow("apostrophes stay, a typographic one made plain")
        << "Don't say it’s over." << QStringList{"don't", "say", "it's", "over"};
    // Each tag or bracket is replaced by a space before the split, so "Run!" is left alone and
    // only loses its mark.
    QTest::newRow("style tags and sounds in brackets are not said")
        << "{\\an8}<i>[music] Run!</i> (gasps) now" << QStringList{"run", "now"};
    QTest::newRow("hyphens and dashes part words") << "a well-known man—there" << QStringList{"a", "well", "known", "man", "there"};
    QTest::newRow("two typed lines") << "first line\nsecond line" << QStringList{"first", "line", "second", "line"};
    // "101" takes the path that keeps the typed form; the last word counts as letters, and
    // lower-casing leaves it as it is.
    QTest::newRow("numbers and other scripts are kept as typed")
        << "Room 101 in 東京" << QStringList{"room", "101", "in", "東京"};
    // The dots survive the split as one piece, which trims to nothing and is skipped.
    QTest::newRow("nothing said") << "[door slams] ..." << QStringList{};
}

void SpokenWordsTest::theSaidWordsOfALine()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, words);
    QStringList said;
    for (const QByteArray& word : SpokenWords(typed))
        said << QString::fromUtf8(word);
    QCOMPARE(said, words);
}

namespace {

// Speech from 1.0 to 2.0 s, and a breath from 2.3 to 2.5 s.
SpeechRegions Speech()
{
    // Ends between 2.15 and 2.35 s are more than 0.15 s from both sound ends; a row below relies
    // on that gap.
    return SpeechRegions({{1.0, 2.0}, {2.3, 2.5}});
}

// Stands for an absent time in the table. No real time there is negative, and 0 would still count
// as given.
constexpr double None = -1;

std::optional<double> Given(double value)
{
    return value < 0 ? std::nullopt : std::optional(value);
}

} // namespace

void SpokenWordsTest::theEdgesAfterTheWordsAreHeard_data()
{
    QTest::addColumn<double>("markStart");
    QTest::addColumn<bool>("startHeard");
    QTest::addColumn<double>("markEnd");
    QTest::addColumn<bool>("endHeard");
    QTest::addColumn<double>("wordsStart");
    QTest::addColumn<double>("wordsEnd");
    QTest::addColumn<double>("fittedStart");
    QTest::addColumn<double>("fittedEnd");

    // The start is compared after 0.04 s is added: 0.98 becomes 1.02, only 0.02 from the mark.
    QTest::newRow("marks the words confirm stay") << 1.0 << false << 2.0 << false << 0.98 << 1.95 << None << None;
    QTest::newRow("an end left at the key goes to the sound's end near the last word")
        << 1.0 << true << 2.35 << false << 0.96 << 1.9 << None << 2.0;
    QTest::newRow("a start left at the key goes to the sound's onset near the first word")
        << 1.3 << false << 2.0 << true << 0.95 << 1.98 << 1.0 << None;
    // 2.7 is 0.2 s from the sound's end at 2.5 and inside no region, so the word's own end is the
    // last resort.
    QTest::newRow("with no edge of the sound near, to the words' own edge")
        << 1.0 << true << 2.9 << false << 0.96 << 2.7 << None << 2.7;
    QTest::newRow("an end at the key, the last word inside sound that goes on: where the sound stops")
        << 1.0 << true << 2.9 << false << 0.96 << 1.5 << None << 2.0;
    QTest::newRow("a snapped start stays, however far the first word")
        << 1.0 << true << 2.0 << true << 0.5 << 1.98 << None << None;
    QTest::newRow("a snapped start moves to an onset right at the first word")
        << 1.0 << true << 2.5 << true << 2.27 << 2.45 << 2.3 << None;
    // 2.5 is 0.25 s past the word, short of the 0.45 s that condemns a snapped end by itself.
    QTest::newRow("a snapped end a little after the last word stays where no sound stops near the word")
        << 1.0 << true << 2.5 << true << 0.96 << 2.25 << None << None;
    QTest::newRow("a snapped end after the last word, the sound stopping by the word: to that stop")
        << 1.0 << true << 2.5 << true << 0.96 << 2.1 << None << 2.0;
    // 2.5 lies 0.55 s past the word; the target is still the sound's end at 2.0, not 1.95.
    QTest::newRow("a snapped end well after the last word goes to it")
        << 1.0 << true << 2.5 << true << 0.96 << 1.95 << None << 2.0;
    QTest::newRow("a snapped end before the last word stays: the word may be another voice's")
        << 1.0 << true << 2.0 << true << 0.96 << 2.45 << None << None;
    QTest::newRow("an edge whose word was not placed stays") << 1.4 << false << 2.4 << false << None << None << None << None;
}

void SpokenWordsTest::theEdgesAfterTheWordsAreHeard()
{
    QFETCH(double, markStart);
    QFETCH(bool, startHeard);
    QFETCH(double, markEnd);
    QFETCH(bool, endHeard);
    QFETCH(double, wordsStart);
    QFETCH(double, wordsEnd);
    QFETCH(double, fittedStart);
    QFETCH(double, fittedEnd);
    // The braces follow the member order of `LineEdges`, both times and then both flags, which is
    // not the column order.
    const FittedEdges fitted = FitEdgesToWords({markStart, markEnd, startHeard, endHeard},
                                               {Given(wordsStart), Given(wordsEnd)}, Speech());
    // A negative expectation demands that the edge be absent, not merely close to its mark.
    const auto near = [](std::optional<double> got, double wanted) {
        return wanted < 0 ? !got : got && std::abs(*got - wanted) < 1e-9;
    };
    QVERIFY2(near(fitted.start, fittedStart), qPrintable(QString::number(fitted.start.value_or(None))));
    QVERIFY2(near(fitted.end, fittedEnd), qPrintable(QString::number(fitted.end.value_or(None))));
}

QTEST_GUILESS_MAIN(SpokenWordsTest)
#include "SpokenWordsTest.moc"
