/*
 * Checks the reading of SRT text into cues with spans, and the writing of cues back into text.
 * ReadSrt is first tested against results written out by hand; after that its full reading serves
 * as the measure for the shorter ways, which are finding the last cue from the end and rereading
 * around an edit. Spans are positions in the exact text that was read, so each test cuts its
 * pieces out of that same text. The writer's tests send their output through the reader again.
 */
#include "document/Cue.h"
#include "document/SrtReader.h"
#include "document/SrtWriter.h"

#include <QRandomGenerator>
#include <QTest>

// Slots ending in _data supply the rows for the slot of the same name, which runs once for each
// row.
class SrtReaderTest : public QObject {
    Q_OBJECT

private slots:
    void timesAndText_data();
    void timesAndText();
    void wherePiecesLie();
    void unreadBlocks_data();
    void unreadBlocks();
    void lastCueFromTheEnd_data();
    void lastCueFromTheEnd();
    void rereadMatchesFullRead_data();
    void rereadMatchesFullRead();
    void rereadRandomEdits();
    void writtenCuesReadBack_data();
    void writtenCuesReadBack();
    void retimingChangesOnlyTheTimes();
    void cueAtAPlace_data();
    void cueAtAPlace();
};

namespace {

// Copies the span out of the text; the span has to come from a reading of this very text.
QString Piece(const QString& text, TextSpan span)
{
    return text.sliced(span.begin, span.size());
}

// The lines come as views into the text, so they are copied to outlast it.
QStringList TextLines(const QString& text, const TextCue& cue)
{
    QStringList lines;
    for (const QStringView line : CueTextLines(text, cue))
        lines << line.toString();
    return lines;
}

// The two cues differ in the mark before the milliseconds, a colon and a comma. The first "2\r\n"
// in the text is the second cue's number line, which retimingChangesOnlyTheTimes relies on to cut
// it off there.
const QString TwoCues = "1\r\n00:00:01:000 --> 00:00:02:500\r\nA\r\n\r\n"
                        "2\r\n00:01:02,003 --> 01:01:04,500\r\nB\r\nB2\r\n\r\n";

}  // namespace

void SrtReaderTest::timesAndText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<qint64>>("times");  // start and end of each cue
    QTest::addColumn<QStringList>("texts");    // each cue's text lines, joined by "|"

    // 00:01:02,003 is 62 seconds and 3 milliseconds, 62003; 01:01:04,500 is 3600000 + 60000 +
    // 4500, 3664500.
    QTest::newRow("two cues") << TwoCues << QList<qint64>{1000, 2500, 62003, 3664500} << QStringList{"A", "B|B2"};
    QTest::newRow("LF, no final break") << "1\n00:00:01:000 --> 00:00:02:000\nA\n\n2\n00:00:03.000 --> 00:00:04.000\nB"
                                        << QList<qint64>{1000, 2000, 3000, 4000} << QStringList{"A", "B"};
    // A cue's number is not checked: it may repeat, have spaces around it or be missing. The last
    // cue has a time line and no text.
    QTest::newRow("wrong and missing numbers") << "7\r\n00:00:01:000 --> 00:00:02:000\r\nA\r\n\r\n"
                                                  "00:00:03:000 --> 00:00:04:000\r\nB\r\n\r\n"
                                                  " 7 \r\n00:00:05:000 --> 00:00:06:000\r\n"
                                               << QList<qint64>{1000, 2000, 3000, 4000, 5000, 6000}
                                               << QStringList{"A", "B", ""};
    // The time line here comes after "See", not at the head of a block or right under a number
    // line, so it starts no cue. The blank line between becomes part of the text, the blank lines
    // at the end do not.
    QTest::newRow("a block that is no cue joins the text above")
        << "1\r\n00:00:01:000 --> 00:00:02:000\r\nA\r\n\r\n \r\nSee\r\n00:00:09:000 --> 00:00:10:000\r\n\r\n"
        << QList<qint64>{1000, 2000} << QStringList{"A|| |See|00:00:09:000 --> 00:00:10:000"};
    // With no cue above to join, the notes are in no cue's text; unreadBlocks finds them in the
    // unread list.
    QTest::newRow("text before the first cue is left out")
        << "Notes\r\n\r\n1\r\n00:00:01:000 --> 00:00:02:000\r\nA" << QList<qint64>{1000, 2000} << QStringList{"A"};
    // Without a blank line before it, the number and time line stay text of the first cue.
    QTest::newRow("a cue glued to the text above is text")
        << "1\r\n00:00:01:000 --> 00:00:02:000\r\nA\r\n2\r\n00:00:03:000 --> 00:00:04:000\r\nB\r\n"
        << QList<qint64>{1000, 2000} << QStringList{"A|2|00:00:03:000 --> 00:00:04:000|B"};
    QTest::newRow("nothing") << "" << QList<qint64>{} << QStringList{};
}

void SrtReaderTest::timesAndText()
{
    QFETCH(QString, text);
    QFETCH(QList<qint64>, times);
    QFETCH(QStringList, texts);
    const SrtReading reading = ReadSrt(text);
    QList<qint64> readTimes;
    QStringList readTexts;
    // Start and end go into one flat list, so a row's times hold two numbers for each cue.
    for (const TextCue& cue : reading.cues) {
        readTimes << cue.startMs << cue.endMs;
        // A cue with no text lines and one with a single empty line both join to "", so this list
        // does not tell them apart.
        readTexts << TextLines(text, cue).join(u'|');
    }
    QCOMPARE(readTimes, times);
    QCOMPARE(readTexts, texts);
    std::vector<TextCue> oneByOne;
    // The callback way has to give the same cues in the same order as the full reading.
    ForEachCue(text, [&oneByOne](const TextCue& cue) { oneByOne.push_back(cue); });
    QCOMPARE(oneByOne, reading.cues);
}

// What an edit of one cue needs: where its number line, time line, times
// and text lie, line breaks left out.
void SrtReaderTest::wherePiecesLie()
{
    const QString text = "\r\n 12 \r\n\t00:00:01:000  -->  00:00:02:500 X1:5\r\nA\r\nB\r\n\r\n\r\n"
                         "00:00:03,000-->00:00:04,000\nC";
    const SrtReading reading = ReadSrt(text);
    // Ends the test on a wrong count, before the cues are reached by index.
    QCOMPARE(reading.cues.size(), size_t(2));
    const TextCue& first = reading.cues[0];
    // The number line is optional; a failure returns here, before it is dereferenced.
    QVERIFY(first.numberLine);
    QCOMPARE(Piece(text, *first.numberLine), " 12 ");
    // The line's span keeps the leading tab and whatever follows the end time, while the spans of
    // the two times hold nothing but the times.
    QCOMPARE(Piece(text, first.timeLine), "\t00:00:01:000  -->  00:00:02:500 X1:5");
    QCOMPARE(Piece(text, first.start), "00:00:01:000");
    QCOMPARE(Piece(text, first.end), "00:00:02:500");
    // The break between text lines lies inside the span; the last break and the blank lines after
    // it lie outside.
    QCOMPARE(Piece(text, first.text), "A\r\nB");
    QCOMPARE(first.begin(), first.numberLine->begin);
    const TextCue& second = reading.cues[1];
    QVERIFY(!second.numberLine);
    // Without a number line the cue begins at its time line.
    QCOMPARE(second.begin(), second.timeLine.begin);
    QCOMPARE(Piece(text, second.timeLine), "00:00:03,000-->00:00:04,000");
    QCOMPARE(Piece(text, second.text), "C");
    // Blank lines, at the start or doubled between cues, are not reported as unread.
    QVERIFY(reading.unread.empty());
}

// A block that is no cue is listed here even when it follows a cue and so also counts as that
// cue's text. Each span leaves out the block's last line break.
void SrtReaderTest::unreadBlocks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("unread");

    const QString cue = "1\r\n00:00:01:000 --> 00:00:02:000\r\nA\r\n\r\n";
    QTest::newRow("none") << cue << QStringList{};
    QTest::newRow("notes before") << "Notes\r\nmore\r\n\r\n" + cue << QStringList{"Notes\r\nmore"};
    QTest::newRow("malformed time lines") << cue + "2\r\n00:00:01:000 --> \r\nB\r\n\r\n3\r\n1:2:3 --> x\r\n"
                                          << QStringList{"2\r\n00:00:01:000 --> \r\nB", "3\r\n1:2:3 --> x"};
    // Hours have two digits at most, so the whole block, text included, is left unread.
    QTest::newRow("hour over 99") << "1\n100:00:01:000 --> 100:00:02:000\nA\n" << QStringList{"1\n100:00:01:000 --> 100:00:02:000\nA"};
    QTest::newRow("number line alone") << cue + "4" << QStringList{"4"};
}

// What is not read as a cue is said, so a user can be shown where.
void SrtReaderTest::unreadBlocks()
{
    QFETCH(QString, text);
    QFETCH(QStringList, unread);
    QStringList pieces;
    for (const TextSpan& span : ReadSrt(text).unread)
        pieces << Piece(text, span);
    QCOMPARE(pieces, unread);
}

void SrtReaderTest::lastCueFromTheEnd_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("two cues") << TwoCues;
    // These blocks belong to the last cue's text, so the search from the end has to pass over them
    // and still include them.
    QTest::newRow("trailing blocks that are no cues") << TwoCues + "x --> y\r\n\r\nnotes\r\n \r\n";
    QTest::newRow("cue without text at the end") << TwoCues + "3\r\n00:00:05:000 --> 00:00:06:000";
    QTest::newRow("cue without text, blank lines after") << TwoCues + "3\r\n00:00:05:000 --> 00:00:06:000\r\n \r\n";
    // The time line is the first and last line at once, with no break on either side to find it
    // by.
    QTest::newRow("only the first line") << "00:00:05:000 --> 00:00:06:000";
    // A CR alone ends a line too, so two in a row make a blank line.
    QTest::newRow("lone CRs") << "\r1\r00:00:05:000 --> 00:00:06:000\r\rA\r";
    QTest::newRow("no cue") << "just text\n\nmore";
    QTest::newRow("empty") << "";
}

void SrtReaderTest::lastCueFromTheEnd()
{
    QFETCH(QString, text);
    const auto cues = ReadSrt(text).cues;
    const auto last = ReadLastCue(text);
    // Comparing presence first means that cues.back() is not reached when there are no cues.
    QCOMPARE(last.has_value(), !cues.empty());
    if (last)
        QCOMPARE(*last, cues.back());
}

namespace {

// The position and the removed count refer to the text before the edit.
struct Edit {
    qsizetype position;
    qsizetype removed;
    QString added;
};

// QString::replace changes its string in place, so it works on a copy and the old text stays as it
// was.
QString Applied(const QString& text, const Edit& edit)
{
    return QString(text).replace(edit.position, edit.removed, edit.added);
}

// Holds notes before the first cue, numbered cues, a loose block between cues and a cue without a
// number, so that edits can touch each of these.
const QString EditedDocument = "Notes\r\n\r\n"
                               "1\r\n00:00:01:000 --> 00:00:02:000\r\nA\r\n\r\n"
                               "2\r\n00:00:03:000 --> 00:00:04:000\r\nB\r\nB2\r\n\r\n"
                               "x\r\n\r\n"
                               "3\r\n00:00:05:000 --> 00:00:06:000\r\nC\r\n\r\n"
                               "00:00:07:000 --> 00:00:08:000\r\nD\r\n";

// Finds the first place where the piece occurs, so a piece must not also occur earlier: "2\r\n"
// works because the times before it end in 000.
qsizetype At(const QString& piece)
{
    return EditedDocument.indexOf(piece);
}

}  // namespace

void SrtReaderTest::rereadMatchesFullRead_data()
{
    QTest::addColumn<qsizetype>("position");
    QTest::addColumn<qsizetype>("removed");
    QTest::addColumn<QString>("added");

    const auto secondCue = At("2\r\n");
    QTest::newRow("type in a text") << At("B2") + 1 << qsizetype(0) << "x";
    QTest::newRow("break a time line") << At("00:00:03") + 2 << qsizetype(1) << "";
    QTest::newRow("mend it again") << At("00:00:03") + 2 << qsizetype(0) << ":";
    // The block now begins with "x2", which is no number, so its time line no longer starts a cue
    // and the block falls to the cue above.
    QTest::newRow("number line made text") << secondCue << qsizetype(0) << "x";
    QTest::newRow("number line removed") << secondCue << qsizetype(3) << "";
    // Skips "A" and its own break and takes away the blank line, so the second cue becomes text of
    // the first.
    QTest::newRow("blank line removed: cues merge") << At("A\r\n") + 3 << qsizetype(2) << "";
    QTest::newRow("blank line typed into a text: it splits") << At("B2") << qsizetype(0) << "\r\n";
    QTest::newRow("a cue pasted into a text") << At("B2") << qsizetype(0) << "\r\n9\r\n00:00:09:000 --> 00:00:09:500\r\n";
    QTest::newRow("LF after a lone CR") << At("A\r\n") + 1 << qsizetype(1) << "";
    // Gives "A", CR, CR LF: the new CR ends a line by itself, so one character makes a blank line.
    QTest::newRow("CR before an LF") << At("A\r\n") + 1 << qsizetype(0) << "\r";
    QTest::newRow("text block made a cue") << At("x\r\n") << qsizetype(1) << "00:00:04:500 --> 00:00:04:900";
    // Seven characters are "Notes" and its break, so the text now starts with a blank line.
    QTest::newRow("at the start") << qsizetype(0) << qsizetype(7) << "";
    QTest::newRow("at the end") << EditedDocument.size() << qsizetype(0) << "\r\n\r\n4\r\n00:00:09:000 --> 00:00:10:000";
    QTest::newRow("the end's last break") << EditedDocument.size() - 2 << qsizetype(2) << "";
    QTest::newRow("all replaced") << qsizetype(0) << EditedDocument.size() << "1\n00:00:01:000 --> 00:00:02:000\n";
    QTest::newRow("all removed") << qsizetype(0) << EditedDocument.size() << "";
    // Nothing after the edit moves and the length stays the same, so the change can be noticed
    // only by reading the replaced part again.
    QTest::newRow("a cue replaced by one of the same length")
        << secondCue << qsizetype(QString("2\r\n00:00:03:000 --> 00:00:04:000\r\nB").size())
        << "5\r\n00:00:03:500 --> 00:00:04:000\r\nC";
    // Runs from the second number line up to the third, so it takes the loose "x" block as well.
    QTest::newRow("two cues removed") << secondCue << At("3\r\n") - secondCue << "";
}

void SrtReaderTest::rereadMatchesFullRead()
{
    QFETCH(qsizetype, position);
    QFETCH(qsizetype, removed);
    QFETCH(QString, added);
    const QString edited = Applied(EditedDocument, {position, removed, added});
    SrtReading reading = ReadSrt(EditedDocument);
    // Takes the reading of the old text together with the new text and brings the reading up to
    // date in place; the position and the two lengths tie the two together.
    RereadAround(reading, edited, position, removed, added.size());
    QCOMPARE(reading, ReadSrt(edited));
}

// Many small edits in a row, each read again from the reading before it,
// with the characters that make and break cues.
void SrtReaderTest::rereadRandomEdits()
{
    // A fixed seed repeats the same edits, so the step named in a failure can be reached again.
    QRandomGenerator random(20240611);
    const QStringList pieces{"\r", "\n", "\r\n", " ", "1", "0", ":", ",", "-->", "x", "\r\n\r\n",
                             "\r\n7\r\n00:00:01:000 --> 00:00:02:000\r\n"};
    QString text = EditedDocument;
    SrtReading reading = ReadSrt(text);
    std::vector<Cue> cues = CuesOf(text, reading);
    std::vector<TextSpan> unread = reading.unread;
    for (int step = 0; step < 3000; ++step) {
        // The removed count is left at 0 here, as it depends on the position just drawn; it is
        // worked out next and passed separately. About one edit in three adds nothing.
        const Edit edit{random.bounded(text.size() + 1), 0, random.bounded(3) ? pieces[random.bounded(pieces.size())] : QString()};
        const qsizetype removed = std::min<qsizetype>(random.bounded(4), text.size() - edit.position);
        const QString edited = Applied(text, {edit.position, removed, edit.added});
        // The reading is carried from step to step and not made afresh, so a small error left by
        // one edit would still be there to be caught later.
        RereadAround(reading, edited, edit.position, removed, edit.added.size());
        // The cues held apart, read again the same way, keep up too.
        RereadAround(cues, unread, edited, edit.position, removed, edit.added.size());
        const SrtReading full = ReadSrt(edited);
        // A plain condition is used so that the message can give the step, the edit and the text
        // before it.
        if (reading != full || cues != CuesOf(edited, full) || unread != full.unread)
            QFAIL(qPrintable(QStringLiteral("step %1: %2 removed at %3, \"%4\" added, in\n%5")
                                 .arg(step).arg(removed).arg(edit.position).arg(edit.added, text)));
        text = edited;
        // Starts over before the full readings grow slow. Text, reading, cues and unread spans
        // must be reset together, as they all describe the same text.
        if (text.size() > 4000)
            text = EditedDocument, reading = ReadSrt(text), cues = CuesOf(text, reading), unread = reading.unread;
    }
}

void SrtReaderTest::writtenCuesReadBack_data()
{
    QTest::addColumn<qint64>("start");
    QTest::addColumn<qint64>("end");
    // The form travels as an int and is cast back where it is used.
    QTest::addColumn<int>("form");
    QTest::addColumn<QString>("timeLine");

    QTest::newRow("colon") << qint64(1000) << qint64(2500) << int(TimeLineForm::Colon) << "00:00:01:000 --> 00:00:02:500";
    // 3723004 is 3600000 + 120000 + 3000 + 4: one hour, two minutes, three seconds and 4
    // milliseconds.
    QTest::newRow("comma") << qint64(3723004) << qint64(3724000) << int(TimeLineForm::Comma) << "01:02:03,004 --> 01:02:04,000";
    // One millisecond below 100 hours, the point from which unreadBlocks shows a time line is not
    // read.
    QTest::newRow("last readable time") << qint64(0) << qint64(359999999) << int(TimeLineForm::Comma)
                                        << "00:00:00,000 --> 99:59:59,999";
}

void SrtReaderTest::writtenCuesReadBack()
{
    QFETCH(qint64, start);
    QFETCH(qint64, end);
    QFETCH(int, form);
    QFETCH(QString, timeLine);
    QCOMPARE(TimeLineText(start, end, TimeLineForm(form)), timeLine);
    // The second block follows directly, so the first has to end with its own blank line. The
    // second starts and ends at the same time and has no text, and must still be read as a cue.
    const QString text = CueBlockText(3, start, end, "Hi\r\nthere", TimeLineForm(form))
                         + CueBlockText(4, end, end, "", TimeLineForm(form));
    // What stands before the time line is the number line alone, ended by CR LF.
    QCOMPARE(text.first(text.indexOf(timeLine)), "3\r\n");
    const SrtReading reading = ReadSrt(text);
    QCOMPARE(reading.cues.size(), size_t(2));
    QCOMPARE(reading.cues[0].startMs, start);
    QCOMPARE(reading.cues[0].endMs, end);
    QCOMPARE(TextLines(text, reading.cues[0]), (QStringList{"Hi", "there"}));
    QCOMPARE(reading.cues[1].startMs, end);
    QVERIFY(reading.unread.empty());
}

void SrtReaderTest::retimingChangesOnlyTheTimes()
{
    const QString text = TwoCues.first(TwoCues.indexOf("2\r\n")) + "2\r\n 00:01:02,003\t-->  01:01:04,500 X1:3\r\nB\r\n";
    const TextCue cue = ReadSrt(text).cues.at(1);
    // The span is the whole time line, and the new text repeats its space, tab, double space and
    // "X1:3". Both times take the colon form although the old ones had commas.
    const TextReplacement retimed = RetimedTimeLine(text, cue, 5, 3600000, TimeLineForm::Colon);
    QCOMPARE(retimed.span, cue.timeLine);
    QCOMPARE(retimed.text, " 00:00:00:005\t-->  01:00:00:000 X1:3");
    // The span counts in the unedited text, so the replacement is made on a copy of exactly that.
    const QString edited = QString(text).replace(retimed.span.begin, retimed.span.size(), retimed.text);
    QCOMPARE(ReadSrt(edited).cues.at(1).startMs, 5);
    QCOMPARE(ReadSrt(edited).cues.at(1).endMs, 3600000);
}

// The document view's text, lines apart by U+2029: the cue and the time-line
// place at the first character of each line.
void SrtReaderTest::cueAtAPlace_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("cueStart");  // empty: no cue
    QTest::addColumn<bool>("timeLinePlace");
    // A time line could stand at the head of a block, so the place counts even though no cue has
    // begun.
    QTest::newRow("before the first cue") << 0 << QString() << true;
    QTest::newRow("a number line") << 2 << QStringLiteral("00:00:01:000") << true;
    QTest::newRow("a time line") << 3 << QStringLiteral("00:00:01:000") << true;
    // Right under "A", with no blank line between, this is text of the first cue and no place for
    // a time line.
    QTest::newRow("a look-alike in a text") << 5 << QStringLiteral("00:00:01:000") << false;
    // The blank line itself gives no cue, although the block after it still belongs to the first
    // one.
    QTest::newRow("a blank line") << 6 << QString() << false;
    // "7" opens a block, which makes it a place for a time line, but the line below it is
    // malformed, so the block stays with the cue above.
    QTest::newRow("a block that is no cue") << 7 << QStringLiteral("00:00:01:000") << true;
    QTest::newRow("the next cue's time line") << 10 << QStringLiteral("00:00:05:000") << true;
    QTest::newRow("its text") << 11 << QStringLiteral("00:00:05:000") << false;
}

void SrtReaderTest::cueAtAPlace()
{
    QFETCH(int, line);
    QFETCH(QString, cueStart);
    QFETCH(bool, timeLinePlace);
    const QStringList lines{"intro", "", "1", "00:00:01:000 --> 00:00:02:000", "A",
                            "00:00:03:000 --> 00:00:04:000", "", "7", "00:00:0x --> ", "", "00:00:05:000 --> 00:00:06:000", "B"};
    const QString text = lines.join(QChar::ParagraphSeparator);
    qsizetype at = 0;
    for (int i = 0; i < line; ++i)
        at += lines[i].size() + 1;
    const auto cue = CueAt(text, at);
    // No cue becomes an empty string, which is how the table writes it.
    QCOMPARE(cue ? Piece(text, cue->start) : QString(), cueStart);
    QCOMPARE(TimeLinePlaceAt(text, at).has_value(), timeLinePlace);
}

QTEST_APPLESS_MAIN(SrtReaderTest)
#include "SrtReaderTest.moc"
