/*
 * Checks searching, replacing and going to a cue on text in the form the view holds. Each test
 * turns its text into a cue index with IndexText, then hands the index and that same text to
 * FindMatch, ReplacementAt or ReplaceAll, because the spans that come back are positions in that
 * text. The search tests share the constant TwoCues, while those for going to a number or a time
 * write their own cues. AllFound turns single forward searches into a list, so a table row can
 * state its expected matches as plain strings. Nothing is changed in place, so the tests can run
 * in any order.
 */
#include "delivery/CueSearch.h"
#include "document/DocumentText.h"

#include <QTest>

namespace {

// A document as the view holds it: a U+2029 between lines.
QString Raw(const QString& lines)
{
    QString raw = lines;
    // One character is put for one, so positions in the raw text are those in the text as written.
    raw.replace(u'\n', DocumentText::Separator);
    return raw;
}

// The first cue has a closed style block and a matching bold tag. The second has a font tag that
// is not closed, a block ending in a backslash and a closing tag without its opening. "anna"
// appears in both letter cases, inside Hannah, before a digit and at the end of a line, and the
// expected lists and counts below depend on this. Change the text and the tables must be worked
// out again.
const QString TwoCues = Raw(QStringLiteral(
    "1\n00:00:01:000 --> 00:00:02:000\n{\\fn宋体\\fs18\\bord0\\shad3\\3c&HFFFFFF&}<b>Anna met anna.</b>\n\n"
    "2\n00:00:03:000 --> 00:00:04:000\n<font color=#ff0000>{\\fnArial\\fs20\\}Hannah and Anna2</b>\nsecond line anna\n"));

// One bit for each option, so that a table row can carry any set of them in its int column: Regex
// | TimeLines is 9.
enum Option { Regex = 1, MatchCase = 2, WholeWords = 4, TimeLines = 8, StyleTags = 16 };

// The fields are filled by position, so the order here has to follow the order of the members in
// SearchOptions.
SearchOptions OptionsOf(int flags)
{
    return {bool(flags & Regex), bool(flags & MatchCase), bool(flags & WholeWords), bool(flags & TimeLines),
            bool(flags & StyleTags)};
}

// What find next meets from the top until it comes round again.
QStringList AllFound(const CueIndex& index, const QString& text, const CuePattern& pattern)
{
    // Each search starts at the end of the match before it. After the last match the search comes
    // round to the first and says wrapped, which ends the loop without listing that match twice. A
    // pattern with no match gives an empty result at once.
    QStringList found;
    qsizetype from = 0;
    while (const auto match = FindMatch(index, text, pattern, from, SearchDirection::Forward)) {
        // The count is a backstop: a match of no length would leave the start where it was, and
        // the loop would not end by itself.
        if (match->wrapped || found.size() > 100)
            break;
        found << text.sliced(match->match.span.begin, match->match.span.size());
        from = match->match.span.end;
    }
    return found;
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name without the ending, which then runs once for each row.
class CueSearchTest : public QObject {
    Q_OBJECT

private slots:
    void matchingRules_data();
    void matchingRules();
    void patternsThatCannotSearch_data();
    void patternsThatCannotSearch();
    void nextAndPreviousGoRoundTheEnds();
    void aMatchIsInTheCueItLiesIn();
    void replaceAll_data();
    void replaceAll();
    void goToANumber();
    void goToATime_data();
    void goToATime();
};

void CueSearchTest::matchingRules_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("options");
    QTest::addColumn<QStringList>("found");

    // In order: Anna and anna in the first cue, then the middle of Hannah, the start of Anna2 and
    // the end of the last line.
    QTest::newRow("plain, any case") << "anna" << 0 << QStringList{"Anna", "anna", "anna", "Anna", "anna"};
    // Qt Test compares the type of a value with that of its column, so a single enumerator has to
    // be cast to int.
    QTest::newRow("plain, case matched") << "Anna" << int(MatchCase) << QStringList{"Anna", "Anna"};
    // Hannah has letters on both sides of the match and Anna2 has a digit after it, and a digit
    // counts as part of a word. Three of the five are left.
    QTest::newRow("whole words") << "anna" << int(WholeWords) << QStringList{"Anna", "anna", "anna"};
    // Read as an expression, "a." would match in many places. As plain text it is found just once,
    // where "anna." ends the sentence.
    QTest::newRow("a point is no regular expression") << "a." << 0 << QStringList{"a."};
    QTest::newRow("regular expression") << "[Hh]an+ah" << int(Regex) << QStringList{"Hannah"};
    QTest::newRow("anchors hold each line") << "^second" << int(Regex) << QStringList{"second"};
    QTest::newRow("regular expression, whole words") << "an+a" << int(Regex | WholeWords) << QStringList{"Anna", "anna", "anna"};
    // The text has no x, so x* could match only the empty string, and such matches are not
    // reported.
    QTest::newRow("matches of nothing are none") << "x*" << int(Regex) << QStringList{};
    QTest::newRow("style tags skipped") << "fn" << 0 << QStringList{};
    QTest::newRow("font colour skipped") << "color" << 0 << QStringList{};
    QTest::newRow("closing tags skipped") << "b>" << 0 << QStringList{};
    QTest::newRow("style tags asked") << "fn" << int(StyleTags) << QStringList{"fn", "fn"};
    // One from the opening tag and two from the closing tags, the second of which closes nothing.
    QTest::newRow("closing tags asked") << "b>" << int(StyleTags) << QStringList{"b>", "b>", "b>"};
    QTest::newRow("time lines skipped") << "00:00:0" << 0 << QStringList{};
    QTest::newRow("time lines asked") << "00:00:0" << int(TimeLines) << QStringList{"00:00:0", "00:00:0", "00:00:0", "00:00:0"};
    // The line "2" above the second time line is the cue's number. It belongs with the time lines:
    // skipped unless TimeLines is set, as the next row shows.
    QTest::newRow("numbers skipped") << "^2$" << int(Regex) << QStringList{};
    QTest::newRow("numbers asked") << "^2$" << int(Regex | TimeLines) << QStringList{"2"};
    QTest::newRow("CJK in tags skipped") << "宋体" << 0 << QStringList{};
}

void CueSearchTest::matchingRules()
{
    QFETCH(QString, typed);
    QFETCH(int, options);
    QFETCH(QStringList, found);
    const CuePattern pattern(typed, OptionsOf(options));
    // An expected list that is empty would also pass with a pattern that failed to compile, so the
    // error is ruled out first.
    QVERIFY2(pattern.error().isEmpty(), qPrintable(pattern.error()));
    const CueIndex index = IndexText(TwoCues, RuleSet{}, 25);
    QCOMPARE(AllFound(index, TwoCues, pattern), found);
}

void CueSearchTest::patternsThatCannotSearch_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("options");
    QTest::addColumn<QString>("said");

    QTest::newRow("nothing typed") << "" << 0 << "请输入要查找的文字";
    // The group is still open when the five typed characters end. The place said counts from 1,
    // which makes it 6.
    QTest::newRow("open group") << "(anna" << int(Regex) << "正则表达式有误（第 6 个字符处）";
    QTest::newRow("bad class") << "[a-" << int(Regex) << "正则表达式有误";
    QTest::newRow("lone quantifier") << "*anna" << int(Regex | WholeWords) << "正则表达式有误";
}

// A broken pattern says why and finds nothing; the same text as plain text is fine.
void CueSearchTest::patternsThatCannotSearch()
{
    QFETCH(QString, typed);
    QFETCH(int, options);
    QFETCH(QString, said);
    const CuePattern pattern(typed, OptionsOf(options));
    // Only the start is compared, so a row may leave out the place of the error, as the last two
    // do.
    QVERIFY2(pattern.error().startsWith(said), qPrintable(pattern.error()));
    const CueIndex index = IndexText(TwoCues, RuleSet{}, 25);
    QVERIFY(!FindMatch(index, TwoCues, pattern, 0, SearchDirection::Forward));
    QVERIFY(!FindMatch(index, TwoCues, pattern, 0, SearchDirection::Backward));
    QVERIFY(!ReplaceAll(index, TwoCues, pattern, QStringLiteral("x")));
    // With only the Regex bit cleared the other options stay as they were. Empty text is left out
    // because it is an error as plain text too.
    if (!typed.isEmpty())
        QVERIFY(CuePattern(typed, OptionsOf(options & ~Regex)).error().isEmpty());
}

void CueSearchTest::nextAndPreviousGoRoundTheEnds()
{
    const CueIndex index = IndexText(TwoCues, RuleSet{}, 25);
    const CuePattern pattern(QStringLiteral("anna"), OptionsOf(WholeWords));
    const qsizetype first = TwoCues.indexOf(QStringLiteral("Anna met"));
    const qsizetype last = TwoCues.lastIndexOf(QStringLiteral("anna"));

    // The start is the end of the last match. Only the line's end follows, so the search goes on
    // from the top.
    const auto next = FindMatch(index, TwoCues, pattern, last + 4, SearchDirection::Forward);
    QVERIFY(next);
    QVERIFY(next->wrapped);
    QCOMPARE(next->match.span.begin, first);
    QCOMPARE(next->match.cue, 0);

    // Backward takes matches that end at or before the start position. None ends before the first
    // one begins, so the search goes on from the bottom.
    const auto previous = FindMatch(index, TwoCues, pattern, first, SearchDirection::Backward);
    QVERIFY(previous);
    QVERIFY(previous->wrapped);
    QCOMPARE(previous->match.span.begin, last);
    QCOMPARE(previous->match.cue, 1);

    // Backward from the end of a match, it is the one found: not wrapped.
    const auto same = FindMatch(index, TwoCues, pattern, last + 4, SearchDirection::Backward);
    QVERIFY(same);
    QVERIFY(!same->wrapped);
    QCOMPARE(same->match.span.begin, last);

    // From the blank line between the cues.
    const qsizetype between = TwoCues.indexOf(Raw(QStringLiteral("\n\n2"))) + 1;
    // The next whole word is the anna of "second line anna", since Hannah and Anna2 do not count,
    // and it is in the second cue, index 1.
    const auto after = FindMatch(index, TwoCues, pattern, between, SearchDirection::Forward);
    QVERIFY(after && !after->wrapped);
    QCOMPARE(after->match.cue, 1);
}

void CueSearchTest::aMatchIsInTheCueItLiesIn()
{
    const CueIndex index = IndexText(TwoCues, RuleSet{}, 25);
    const CuePattern pattern(QStringLiteral("Hannah"), {});
    const auto found = FindMatch(index, TwoCues, pattern, 0, SearchDirection::Forward);
    QVERIFY(found);
    QCOMPARE(found->match.timeLineBegin, index.cues[1].timeLine.begin);
    const QString with = QStringLiteral("Jo");
    QCOMPARE(ReplacementAt(index, TwoCues, pattern, found->match.span, with), with);
    // A replacement is given only where the span is exactly a match. "Hanna" and "annah" both lie
    // inside the match, yet each gets nullopt, so a selection that merely touches a match is not
    // replaced.
    const TextSpan shorter = TextSpan::of(found->match.span.begin, found->match.span.end - 1);
    QCOMPARE(ReplacementAt(index, TwoCues, pattern, shorter, with), std::nullopt);
    const TextSpan later = TextSpan::of(found->match.span.begin + 1, found->match.span.end);
    QCOMPARE(ReplacementAt(index, TwoCues, pattern, later, with), std::nullopt);

    // A number asked for is in the cue its line opens, though it lies above that cue's time line.
    const CuePattern number(QStringLiteral("^\\d$"), OptionsOf(Regex | TimeLines));
    // The search string begins with the break before the number, so 1 is added to stand on the
    // digit itself. A match that begins right at the start position counts as found forward,
    // without wrapping.
    const qsizetype two = TwoCues.indexOf(Raw(QStringLiteral("\n2\n"))) + 1;
    const auto numbered = FindMatch(index, TwoCues, number, two, SearchDirection::Forward);
    QVERIFY(numbered && !numbered->wrapped);
    QCOMPARE(numbered->match.span.begin, two);
    QCOMPARE(numbered->match.cue, 1);
    // In a regular expression \1 in the replacement stands for the first group, here the digit 2.
    QCOMPARE(ReplacementAt(index, TwoCues, CuePattern(QStringLiteral("(\\d)"), OptionsOf(Regex | TimeLines)),
                           TextSpan::of(two, two + 1), QStringLiteral("<\\1>")),
             QStringLiteral("<2>"));
}

void CueSearchTest::replaceAll_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("options");
    QTest::addColumn<QString>("replacement");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("result");

    QTest::newRow("whole words, tags kept")
        << "anna" << int(WholeWords) << "Ana" << 3
        << Raw(QStringLiteral("1\n00:00:01:000 --> 00:00:02:000\n{\\fn宋体\\fs18\\bord0\\shad3\\3c&HFFFFFF&}<b>Ana met Ana.</b>\n\n"
                              "2\n00:00:03:000 --> 00:00:04:000\n<font color=#ff0000>{\\fnArial\\fs20\\}Hannah and Anna2</b>\nsecond line Ana\n"));
    QTest::newRow("groups of a regular expression")
        << "(\\w+) met (\\w+)" << int(Regex) << "\\2 met \\1 \\\\ \\0" << 1
        << Raw(QStringLiteral("1\n00:00:01:000 --> 00:00:02:000\n{\\fn宋体\\fs18\\bord0\\shad3\\3c&HFFFFFF&}<b>anna met Anna \\ Anna met anna.</b>\n\n"
                              "2\n00:00:03:000 --> 00:00:04:000\n<font color=#ff0000>{\\fnArial\\fs20\\}Hannah and Anna2</b>\nsecond line anna\n"));
    QTest::newRow("plain text keeps backslashes")
        << "Hannah" << 0 << "\\1" << 1
        << Raw(QStringLiteral("1\n00:00:01:000 --> 00:00:02:000\n{\\fn宋体\\fs18\\bord0\\shad3\\3c&HFFFFFF&}<b>Anna met anna.</b>\n\n"
                              "2\n00:00:03:000 --> 00:00:04:000\n<font color=#ff0000>{\\fnArial\\fs20\\}\\1 and Anna2</b>\nsecond line anna\n"));
    // Both times of both cues end in :000, which makes four.
    QTest::newRow("time lines asked") << ":000" << int(TimeLines) << ",000" << 4
        << Raw(QStringLiteral("1\n00:00:01,000 --> 00:00:02,000\n{\\fn宋体\\fs18\\bord0\\shad3\\3c&HFFFFFF&}<b>Anna met anna.</b>\n\n"
                              "2\n00:00:03,000 --> 00:00:04,000\n<font color=#ff0000>{\\fnArial\\fs20\\}Hannah and Anna2</b>\nsecond line anna\n"));
}

// What replacing every match makes of the text, put in where the span says.
void CueSearchTest::replaceAll()
{
    QFETCH(QString, typed);
    QFETCH(int, options);
    QFETCH(QString, replacement);
    QFETCH(int, count);
    QFETCH(QString, result);
    const CueIndex index = IndexText(TwoCues, RuleSet{}, 25);
    const auto replaced = ReplaceAll(index, TwoCues, CuePattern(typed, OptionsOf(options)), replacement);
    QVERIFY(replaced);
    QCOMPARE(replaced->count, count);
    QString text = TwoCues;
    // ReplaceAll gives one span with its new text, not an edit for each match. What lies between
    // the matches, tags and time lines included, must therefore come back unchanged in that text.
    text.replace(replaced->span.begin, replaced->span.size(), replaced->text);
    QCOMPARE(text, result);
}

void CueSearchTest::goToANumber()
{
    // Numbers start again at 1 for each opened video.
    const QString text = Raw(QStringLiteral("1\n00:00:01:000 --> 00:00:02:000\nA\n\n2\n00:00:03:000 --> 00:00:04:000\nB\n\n"
                                            "1\n00:00:05:000 --> 00:00:06:000\nC\n\n00:00:07:000 --> 00:00:08:000\nD\n"));
    const CueIndex index = IndexText(text, RuleSet{}, 25);
    // The result is an index from 0, not a number: the cue numbered 2 is at index 1.
    QCOMPARE(index.cueNumbered(2, std::nullopt), 1);
    QCOMPARE(index.cueNumbered(1, std::nullopt), 0);
    // The second argument is the cue to go on from. After cue 0 the next one numbered 1 is cue 2,
    // and from there or from cue 3 the search comes round to cue 0.
    QCOMPARE(index.cueNumbered(1, 0), 2);
    QCOMPARE(index.cueNumbered(1, 2), 0);
    QCOMPARE(index.cueNumbered(1, 3), 0);
    // C is the third cue but is numbered 1, and D has no number. A cue's place in the file does
    // not stand in for its number.
    QCOMPARE(index.cueNumbered(3, std::nullopt), std::nullopt);
}

void CueSearchTest::goToATime_data()
{
    QTest::addColumn<qint64>("ms");
    QTest::addColumn<std::optional<qsizetype>>("cue");

    QTest::newRow("before the first") << qint64(0) << std::optional<qsizetype>(0);
    QTest::newRow("at a start") << qint64(1000) << std::optional<qsizetype>(0);
    QTest::newRow("inside") << qint64(1500) << std::optional<qsizetype>(0);
    // A cue shows from its start up to but not including its end, so at 2000 ms A is over and B
    // has begun.
    QTest::newRow("at an end, the next shows") << qint64(2000) << std::optional<qsizetype>(1);
    // D starts at 4 s, below C in the file, which starts at 5 s.
    QTest::newRow("in a gap, the next by time") << qint64(3500) << std::optional<qsizetype>(3);
    // D ends at 4500 ms and is over. The next start by time is that of C at 5000 ms, though C
    // stands above D.
    QTest::newRow("after a cue out of order") << qint64(4500) << std::optional<qsizetype>(2);
    // An empty optional means that no cue shows at this time or later.
    QTest::newRow("after the last") << qint64(9000) << std::optional<qsizetype>();
}

void CueSearchTest::goToATime()
{
    QFETCH(qint64, ms);
    QFETCH(std::optional<qsizetype>, cue);
    const QString text = Raw(QStringLiteral("00:00:01:000 --> 00:00:02:000\nA\n\n00:00:02:000 --> 00:00:03:000\nB\n\n"
                                            "00:00:05:000 --> 00:00:06:000\nC\n\n00:00:04:000 --> 00:00:04:500\nD\n"));
    const CueIndex index = IndexText(text, RuleSet{}, 25);
    QCOMPARE(index.cueShowingOrNext(ms), cue);
}

// The tests need strings only, so no application object is made. The class with Q_OBJECT is
// defined in this .cpp, so the output of moc has to be included after it.
QTEST_APPLESS_MAIN(CueSearchTest)
#include "CueSearchTest.moc"
