/*
 * Checks the functions that join, find and rewrite the time lines of a subtitle text, and the one
 * that splits typed cue text into lines. The slots work in pairs: a _data slot fills a table, then
 * the slot of the same name runs once for each row and compares the result with the expected
 * columns. Many documents are put together from CueBlock and four shared time lines, which hold
 * two pairs of times, each once with a colon and once with a comma before the milliseconds.
 * Rewritten texts are compared whole, so a changed blank or line break fails the row too.
 */
#include "document/SrtReader.h"
#include "document/SubtitleText.h"
#include "document/Timecode.h"

#include <QTest>

// Qt Test finds these slots through the meta-object and matches a table to its test by name alone.
// Renaming one slot of a pair leaves the test without rows, and its first QFETCH then aborts the
// run.
class TestSubtitleText : public QObject {
    Q_OBJECT

private slots:
    void timeLine_data();
    void timeLine();
    void findLastCueTimes_data();
    void findLastCueTimes();
    void timeLineInForm_data();
    void timeLineInForm();
    void lastCueTimesInEitherForm_data();
    void lastCueTimesInEitherForm();
    void rewriteTimeLines_data();
    void rewriteTimeLines();
    void rewriteRoundTrip_data();
    void rewriteRoundTrip();
    void typedCueLines_data();
    void typedCueLines();
};

namespace {

// The text is followed by two breaks: the first ends its line, the second makes the empty line
// that closes the cue. Blocks can therefore be joined with +, and chopped(2) on a block removes
// just the empty line.
QString CueBlock(const QString& number, const QString& timeLine, const QString& text)
{
    return number + "\r\n" + timeLine + "\r\n" + text + "\r\n\r\n";
}

// Within a pair the Colon and Comma lines must differ only in the character before the
// milliseconds, since the rewrite tables use one as the expected result for the other.
const QString ColonLine = "00:00:01:000 --> 00:00:02:500";
const QString CommaLine = "00:00:01,000 --> 00:00:02,500";
const QString ColonLine2 = "00:01:02:003 --> 01:01:04:500";
const QString CommaLine2 = "00:01:02,003 --> 01:01:04,500";

}  // namespace

void TestSubtitleText::timeLine_data()
{
    // Values streamed into a row follow the order of these columns, and QFETCH must name the same
    // type as addColumn. A plain literal is stored as a QString, so it suits a QString column
    // without a cast.
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("line");

    QTest::newRow("plain") << "00:00:01:000" << "00:00:02:500" << "00:00:01:000 --> 00:00:02:500";
    QTest::newRow("blanks") << "  00:00:01:000 " << "\t00:00:02:500  "
                            << "00:00:01:000 --> 00:00:02:500";
    QTest::newRow("line-break characters") << "00:00:01:000\r\n" << "\n00:00:02:500\r"
                                           << "00:00:01:000 --> 00:00:02:500";
    // The literal is split because a hex escape takes in every hex digit that follows it, here the
    // zeros of the time. Control codes at the ends must go as well, which QString::trimmed() would
    // not do for U+0001.
    QTest::newRow("control codes") << QString("\x01" "00:00:01:000\x1f") << "00:00:02:500"
                                   << "00:00:01:000 --> 00:00:02:500";
    // U+00A0 has to stay, although QString::trimmed() counts it as a space and would remove it.
    QTest::newRow("inner blank and NBSP kept") << "a b" << QStringLiteral("\u00a0x") << QStringLiteral("a b --> \u00a0x");
    // Both sides come out empty, yet the arrow keeps its blank on either side.
    QTest::newRow("empty") << "" << " " << " --> ";
}

void TestSubtitleText::timeLine()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, line);
    QCOMPARE(TimeLine(start, end), line);
}

void TestSubtitleText::findLastCueTimes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");

    const QString twoCues = "1\r\n00:00:01:000 --> 00:00:02:500\r\nA\r\n\r\n"
                            "2\r\n00:01:02:003 --> 00:01:04:500\r\nB\r\n\r\n";
    QTest::newRow("two cues") << twoCues << "00:01:02:003" << "00:01:04:500";
    QTest::newRow("leading blanks and lines") << "\r\n\r\n  \t" + twoCues << "00:01:02:003"
                                              << "00:01:04:500";
    // trimmed() takes off the closing breaks, so the text ends right after the B of the last cue.
    QTest::newRow("no final line break") << twoCues.trimmed() << "00:01:02:003" << "00:01:04:500";
    // The times come back as they are spelled in the text, comma included, and are not brought to
    // one form.
    QTest::newRow("comma form") << "1\n00:00:01,000 --> 00:00:02,500\nA\n" << "00:00:01,000"
                                << "00:00:02,500";
    // Text may follow the end time after a blank, and it is not part of the returned end. The
    // block also shows that a time line needs no number above it.
    QTest::newRow("position after the end") << "00:00:01:000 --> 00:00:02:500 X1:10\r\n"
                                            << "00:00:01:000" << "00:00:02:500";
    // A malformed last time line is passed over for the last well-formed one.
    const QString wellFormed = "1\r\n00:00:01:000 --> 00:00:02:500\r\n";
    QTest::newRow("arrow in the cue text") << wellFormed + "A --> B\r\n\r\n"
                                           << "00:00:01:000" << "00:00:02:500";
    QTest::newRow("no milliseconds") << wellFormed + "A\r\n\r\n2\r\n00:00:01 --> 00:00:10\r\nB\r\n"
                                     << "00:00:01:000" << "00:00:02:500";
    // Four digits of milliseconds spoil the whole line: 5000 must not be read as 500 with a digit
    // left over. Compare the position row, where a blank separates the extra text.
    QTest::newRow("end runs on") << wellFormed + "00:00:03:000 --> 00:00:04:5000\r\n"
                                 << "00:00:01:000" << "00:00:02:500";
    QTest::newRow("letters in a field") << wellFormed + "00:00:03:000 --> 00:0a:04:500\r\n"
                                        << "00:00:01:000" << "00:00:02:500";
    // Without any well-formed time line both results are NoTimeText, also when the text has an
    // arrow.
    QTest::newRow("arrow at the start") << "--> 00:00:02:500" << NoTimeText << NoTimeText;
    // The arrow and its blanks leave one character at each end, so a reader that steps a full
    // time's length from the arrow would leave the string.
    QTest::newRow("arrow near both ends") << "x --> y" << NoTimeText << NoTimeText;
    QTest::newRow("no blank around the arrow") << "00:00:01:000-->00:00:02:500" << "00:00:01:000"
                                               << "00:00:02:500";
    QTest::newRow("blanks around the arrow, leading blank")
        << wellFormed + "A\r\n\r\n2\r\n 00:00:03:000  -->  00:00:04:000 \r\nB\r\n" << "00:00:03:000"
        << "00:00:04:000";
    // No empty line comes before the second time line, so it belongs to the text of the first cue,
    // and the first cue's times are returned.
    QTest::newRow("look-alike in the last cue's text")
        << wellFormed + "A\r\n00:00:09:000 --> 00:00:10:000\r\n" << "00:00:01:000" << "00:00:02:500";
    QTest::newRow("lone CR breaks") << "1\r00:00:01:000 --> 00:00:02:500\rA\r\r2\r00:00:03:000 --> 00:00:04:000\r"
                                    << "00:00:03:000" << "00:00:04:000";
    QTest::newRow("no arrow") << "1\r\nHello\r\n" << NoTimeText << NoTimeText;
    QTest::newRow("empty") << "" << NoTimeText << NoTimeText;
}

void TestSubtitleText::findLastCueTimes()
{
    QFETCH(QString, text);
    QFETCH(QString, start);
    QFETCH(QString, end);
    // The extra parentheses keep the macro from splitting the braced value at its comma.
    QCOMPARE(FindLastCueTimes(text), (CueTimes{start, end}));
}

void TestSubtitleText::timeLineInForm_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("line");

    // The form is stored in the table as an int and cast back in the test, so the column and its
    // QFETCH agree on a plain type.
    const int colon = int(TimeLineForm::Colon);
    const int comma = int(TimeLineForm::Comma);
    QTest::newRow("colon") << "00:00:01:000" << "00:00:02:500" << colon << ColonLine;
    QTest::newRow("comma") << "00:00:01:000" << "00:00:02:500" << comma << CommaLine;
    QTest::newRow("comma, trimmed") << " 00:00:01:000\r\n" << "\t00:00:02:500" << comma << CommaLine;
    QTest::newRow("comma times made colon") << "00:00:01,000" << "00:00:02,500" << colon << ColonLine;
    // Only real times get their separator changed. The colon in \":0\" stays although the comma
    // form is asked for.
    QTest::newRow("not times") << "a b" << ":0" << comma << "a b --> :0";
}

void TestSubtitleText::timeLineInForm()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(int, form);
    QFETCH(QString, line);
    QCOMPARE(TimeLine(start, end, TimeLineForm(form)), line);
}

void TestSubtitleText::lastCueTimesInEitherForm_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");

    // Each document in this table must end with the same cue times, in whichever form, because the
    // test compares with fixed milliseconds.
    QTest::newRow("comma") << CueBlock("1", CommaLine, "A") + CueBlock("2", CommaLine2, "B") << "00:01:02,003"
                           << "01:01:04,500";
    QTest::newRow("colon then comma") << CueBlock("1", ColonLine, "A") + CueBlock("2", CommaLine2, "B")
                                      << "00:01:02,003" << "01:01:04,500";
    QTest::newRow("comma then colon") << CueBlock("1", CommaLine, "A") + CueBlock("2", ColonLine2, "B")
                                      << "00:01:02:003" << "01:01:04:500";
}

// The texts found in a comma or mixed document read as the same times, so
// the resume position and the replay do not depend on the form.
void TestSubtitleText::lastCueTimesInEitherForm()
{
    QFETCH(QString, text);
    QFETCH(QString, start);
    QFETCH(QString, end);
    const CueTimes times = FindLastCueTimes(text);
    QCOMPARE(times, (CueTimes{start, end}));
    // 00:01:02,003 is 62 seconds and 3 ms, so 62003. The end, 01:01:04,500, is 3600 + 60 + 4
    // seconds and 500 ms, so 3664500.
    QCOMPARE(TimecodeMilliseconds(times.start), std::optional<qint64>(62003));
    QCOMPARE(TimecodeMilliseconds(times.end), std::optional<qint64>(3664500));
    // Joins the found texts into a new time line and reads it back, so the end must keep its value
    // through both steps. The check for a value comes first because the next line dereferences the
    // optional.
    const auto line = ReadTimeLine(TimeLine(start, end));
    QVERIFY(line.has_value());
    QCOMPARE(line->endMs, 3664500);
}

void TestSubtitleText::rewriteTimeLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("rewritten");

    const int colon = int(TimeLineForm::Colon);
    const int comma = int(TimeLineForm::Comma);
    // Style codes, tags and non-ASCII letters in the cue text have to come through the rewrite
    // untouched.
    const QString styled = "{\\fn宋体\\fs18\\bord0\\shad3\\3c&HFFFFFF&}<b>Hello</b>";
    const QString colonDoc = CueBlock("1", ColonLine, styled) + CueBlock("2", ColonLine2, "B");
    const QString commaDoc = CueBlock("1", CommaLine, styled) + CueBlock("2", CommaLine2, "B");
    QTest::newRow("to comma") << colonDoc << comma << commaDoc;
    QTest::newRow("to colon") << commaDoc << colon << colonDoc;
    QTest::newRow("already in form") << colonDoc << colon << colonDoc;
    QTest::newRow("mixed to comma") << CueBlock("1", ColonLine, "A") + CueBlock("2", CommaLine2, "B") << comma
                                    << CueBlock("1", CommaLine, "A") + CueBlock("2", CommaLine2, "B");
    // Cues already in the wanted form stay as they are while the others change, so a mixed
    // document ends up in one form.
    QTest::newRow("mixed to colon") << CueBlock("1", ColonLine, "A") + CueBlock("2", CommaLine2, "B") << colon
                                    << CueBlock("1", ColonLine, "A") + CueBlock("2", ColonLine2, "B");
    QTest::newRow("LF breaks, no final break")
        << "1\n" + ColonLine + "\nA\n\n2\n" + ColonLine2 + "\nB" << comma
        << "1\n" + CommaLine + "\nA\n\n2\n" + CommaLine2 + "\nB";
    // Only the two separators change: the blanks in front, around the arrow and after the number
    // are kept, and so is the colon in X1:100.
    QTest::newRow("leading blank lines, blanks around times")
        << "\r\n \r\n1 \r\n  00:00:01:000  -->  00:00:02:500 X1:100\r\nA\r\n" << comma
        << "\r\n \r\n1 \r\n  00:00:01,000  -->  00:00:02,500 X1:100\r\nA\r\n";
    QTest::newRow("no spaces around the arrow") << CueBlock("1", "00:00:01:000-->00:00:02:500", "A") << comma
                                                << CueBlock("1", "00:00:01,000-->00:00:02,500", "A");
    QTest::newRow("look-alike line in the cue text")
        << CueBlock("1", ColonLine, "A\r\n" + ColonLine2) << comma << CueBlock("1", CommaLine, "A\r\n" + ColonLine2);
    // A number above the look-alike is not enough to open a cue; an empty line must come before
    // the number.
    QTest::newRow("look-alike number and time in the cue text")
        << CueBlock("1", ColonLine, "A\r\n7\r\n" + ColonLine2) << comma
        << CueBlock("1", CommaLine, "A\r\n7\r\n" + ColonLine2);
    QTest::newRow("look-alike after an empty line in the cue text")
        << CueBlock("1", ColonLine, "A\r\n\r\nSee\r\n" + ColonLine2) << comma
        << CueBlock("1", CommaLine, "A\r\n\r\nSee\r\n" + ColonLine2);
    QTest::newRow("look-alike typed in a text line") << CueBlock("1", ColonLine, styled + ColonLine2) << comma
                                                     << CueBlock("1", CommaLine, styled + ColonLine2);
    QTest::newRow("block opening with its time line") << ColonLine + "\r\nA\r\n\r\n" << comma
                                                       << CommaLine + "\r\nA\r\n\r\n";
    // Here the block's first line is neither a number nor a time line, so the time line under it
    // counts as text and stays in colon form.
    QTest::newRow("block opened by a text line") << "See\r\n" + ColonLine + "\r\nA\r\n\r\n" << comma
                                                 << "See\r\n" + ColonLine + "\r\nA\r\n\r\n";
    // One digit of milliseconds is not yet a time, so the line is left alone, its complete start
    // time included.
    QTest::newRow("half-typed end") << CueBlock("7", "01:00:00:000 --> 01:00:02:5", "x") << comma
                                    << CueBlock("7", "01:00:00:000 --> 01:00:02:5", "x");
    QTest::newRow("blanks around the arrow, full stops") << CueBlock("1", " 00:00:01.000  -->  00:00:02.500", "A") << comma
                                                         << CueBlock("1", " 00:00:01,000  -->  00:00:02,500", "A");
    // chopped(2) removes the empty line between the cues, so the second number and time line fall
    // into the first cue's text and keep their colons.
    QTest::newRow("cue glued to the text above") << CueBlock("1", ColonLine, "A").chopped(2) + CueBlock("2", ColonLine2, "B")
                                                 << comma
                                                 << CueBlock("1", CommaLine, "A").chopped(2) + CueBlock("2", ColonLine2, "B");
    // A line changes whole or not at all: the start is a readable time, but with no end time its
    // full stop stays.
    QTest::newRow("times that are not times") << CueBlock("1", "00:00:01.000 --> soon", "A") << comma
                                              << CueBlock("1", "00:00:01.000 --> soon", "A");
    QTest::newRow("empty") << "" << comma << "";
}

void TestSubtitleText::rewriteTimeLines()
{
    QFETCH(QString, text);
    QFETCH(int, form);
    QFETCH(QString, rewritten);
    QCOMPARE(RewriteTimeLines(text, TimeLineForm(form)), rewritten);
}

void TestSubtitleText::rewriteRoundTrip_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("form");
    QTest::addColumn<int>("cues");

    // Holds times in both forms inside the cue text, so a rewrite that reached into the text would
    // change some of them in either direction.
    const QString typed = "Typed 00:00:09:000 --> 00:00:10:000 and 00:00:09,000 --> 00:00:10,000";
    // The rows need documents with one form throughout. A mixed one would come back from the
    // second rewrite all in one form and differ from the original.
    QTest::newRow("colon document") << CueBlock("1", ColonLine, "A\r\n" + typed) + CueBlock("1", ColonLine2, "")
                                    << int(TimeLineForm::Colon) << 2;
    QTest::newRow("comma document") << CueBlock("3", CommaLine, typed) + CueBlock("4", CommaLine2, "B\r\nC")
                                    << int(TimeLineForm::Comma) << 2;
    QTest::newRow("text before the first cue") << "Notes\r\n\r\n" + CueBlock("1", ColonLine, "A")
                                               << int(TimeLineForm::Colon) << 1;
}

// Switching forms and back gives the original bytes; the switch changes
// only separators, one for each time.
void TestSubtitleText::rewriteRoundTrip()
{
    QFETCH(QString, text);
    QFETCH(int, form);
    QFETCH(int, cues);
    const auto original = TimeLineForm(form);
    const auto other = original == TimeLineForm::Colon ? TimeLineForm::Comma : TimeLineForm::Colon;
    const QString switched = RewriteTimeLines(text, other);
    // Has to come before the loop, which indexes both strings by the length of the original; a
    // failed QCOMPARE leaves the function at once.
    QCOMPARE(switched.size(), text.size());
    qsizetype changed = 0;
    for (qsizetype i = 0; i < text.size(); ++i)
        changed += switched[i] != text[i];
    // Each cue has a start and an end, so two cues allow exactly 4 changed characters.
    QCOMPARE(changed, 2 * cues);
    QCOMPARE(RewriteTimeLines(switched, original), text);
}

void TestSubtitleText::typedCueLines_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("one line") << "Hello world" << QStringList{"Hello world"};
    QTest::newRow("two lines") << "Hello\nworld" << QStringList{"Hello", "world"};
    QTest::newRow("blanks kept inside a line") << " a  b " << QStringList{" a  b "};
    QTest::newRow("an empty line between") << "Hello\n\nworld" << QStringList{"Hello", "world"};
    QTest::newRow("a break with nothing after it") << "Hello\n" << QStringList{"Hello"};
    // A line of nothing but blanks is dropped like an empty one, while blanks around real text are
    // kept.
    QTest::newRow("a line of blanks between") << "a\n \t\nb" << QStringList{"a", "b"};
    QTest::newRow("blanks alone stay one line") << "  " << QStringList{"  "};
    // With no text on any line there is nothing to split, and the break turns into a blank: blank,
    // break, blank gives one line of three blanks.
    QTest::newRow("breaks and blanks alone") << " \n " << QStringList{"   "};
}

// An empty line would end the cue in the file and take the rest out of it.
void TestSubtitleText::typedCueLines()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, lines);
    QCOMPARE(TypedCueLines(typed), lines);
}

// This macro creates no application object, so a test that needs an event loop cannot simply be
// added here. The moc file is included below because the Q_OBJECT class is declared in a .cpp.
QTEST_APPLESS_MAIN(TestSubtitleText)
#include "SubtitleTextTest.moc"
