/*
 * Checks the turning of subtitle text into an ASS script, from single times and cue texts up to
 * whole documents. AssTime and AssEventText are tested by themselves, and the events tests then
 * run documents through AssScript, which has to split them into cues and put both together. There
 * are two readers: the preview, which is the default and gets limited text, and a file, asked for
 * with AssReader::File, which gets all but NUL characters. The two groups of rows on limits belong
 * together: what the first expects cut down, the second expects kept.
 */
#include "document/AssScript.h"
#include "document/SubtitleText.h"

#include <QTest>

class TestAssScript : public QObject {
    Q_OBJECT

private slots:
    void assTime_data();
    void assTime();
    void eventText_data();
    void eventText();
    void events_data();
    void events();
    void typedCueShowsAsTheCueItBecomes();
    void keptToWhatAScreenShows_data();
    void keptToWhatAScreenShows();
    void aFileGetsTheWholeText_data();
    void aFileGetsTheWholeText();
};

namespace {

// Invisible and without width. Put after a backslash, it parts it from the next letter, so that
// the pair is not read as an escape.
const QString WordJoiner = QStringLiteral("\u2060");
const QString DefaultTags = QStringLiteral("{\\fn宋体\\fs18\\bord0\\shad3\\3c&HFFFFFF&}");
// The font tag is not closed and the block ends in a backslash. Both have to come through without
// harm to the text after them.
const QString CustomTags = QStringLiteral("<font color=#FF8000>{\\fnArial\\fs20\\pos(190,270)\\}");

// The last break makes the blank line that ends a cue. Rows that take off 2 characters with
// chopped remove just this break.
QString CueBlock(const QString& number, const QString& timeLine, const QString& text)
{
    return number + "\r\n" + timeLine + "\r\n" + text + "\r\n\r\n";
}

QString Dialogue(const QString& start, const QString& end, const QString& text)
{
    // Script lines end in LF, while the documents above use CR LF.
    return "Dialogue: 0," + start + "," + end + ",Default,,0,0,0,," + text + "\n";
}

// The script after its fixed head: the Dialogue lines.
QString EventsOf(const QString& script)
{
    const QString format = "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n";
    const auto at = script.indexOf(format);
    // The marker keeps a missing section from passing as an empty one, which the row for the empty
    // document would otherwise accept.
    return at < 0 ? QStringLiteral("(no events section)") : script.sliced(at + format.size());
}

}  // namespace

void TestAssScript::assTime_data()
{
    QTest::addColumn<qint64>("milliseconds");
    QTest::addColumn<QString>("preview");
    QTest::addColumn<QString>("file");

    QTest::newRow("zero") << qint64(0) << "0:00:00.00" << "0:00:00.00";
    QTest::newRow("whole centiseconds") << qint64(2080) << "0:00:02.08" << "0:00:02.08";
    // 1001 ms are 100.1 centiseconds: the preview goes up to 101, the file to the nearest, 100.
    QTest::newRow("preview: up, never earlier; file: nearest") << qint64(1001) << "0:00:01.01" << "0:00:01.00";
    QTest::newRow("nine milliseconds over") << qint64(1009) << "0:00:01.01" << "0:00:01.01";
    // 300.5 centiseconds: a half goes up for the file too, so both give 3.01.
    QTest::newRow("half rounded up") << qint64(3005) << "0:00:03.01" << "0:00:03.01";
    // 5999.9 centiseconds round to 6000. Rounding has to come before the split into minutes and
    // seconds, or the result would be 0:00:60.00.
    QTest::newRow("carry into the minute") << qint64(59999) << "0:01:00.00" << "0:01:00.00";
    QTest::newRow("hours") << qint64(3723004) << "1:02:03.01" << "1:02:03.00";
    QTest::newRow("ten hours") << qint64(36000000) << "10:00:00.00" << "10:00:00.00";
    QTest::newRow("negative is zero") << qint64(-1500) << "0:00:00.00" << "0:00:00.00";
}

void TestAssScript::assTime()
{
    QFETCH(qint64, milliseconds);
    QFETCH(QString, preview);
    QFETCH(QString, file);
    // Without a second argument the time is for the preview.
    QCOMPARE(AssTime(milliseconds), preview);
    QCOMPARE(AssTime(milliseconds, AssReader::File), file);
}

void TestAssScript::eventText_data()
{
    QTest::addColumn<QString>("cueText");
    QTest::addColumn<QString>("assText");

    QTest::newRow("plain") << "Hello, world" << "Hello, world";
    QTest::newRow("default style") << DefaultTags + "<b>Hello</b>" << DefaultTags + "{\\b1}Hello{\\b0}";
    // ASS writes colours as blue, green, red, so FF8000 becomes 0080FF. The font tag is not
    // closed, so no tag that resets the colour follows.
    QTest::newRow("custom style") << CustomTags + "Hello"
                                  << "{\\c&H0080FF&}{\\fnArial\\fs20\\pos(190,270)\\}Hello";
    QTest::newRow("italic, underline, strike-out") << "<i>a</i><u>b</u><s>c</s>"
                                                   << "{\\i1}a{\\i0}{\\u1}b{\\u0}{\\s1}c{\\s0}";
    QTest::newRow("upper-case tags") << "<B>a</B>" << "{\\b1}a{\\b0}";
    QTest::newRow("quoted colour, closed") << "<font color=\"#00ff80\">x</font>y" << "{\\c&H80FF00&}x{\\c}y";
    // Closing the inner font brings back the colour of the outer one. The outer one set no face,
    // so a bare \fn goes back to that of the style. The last closing tag finds nothing further out
    // and resets the colour.
    QTest::newRow("nested fonts give back the outer one")
        << "<font color=#FF0000>a<font color=#00FF00 face=\"Times New Roman\">b</font>c</font>"
        << "{\\c&H0000FF&}a{\\c&H00FF00&\\fnTimes New Roman}b{\\c&H0000FF&\\fn}c{\\c}";
    QTest::newRow("size") << "<font size=24>x</font>" << "{\\fs24}x{\\fs}";
    // With neither attribute usable the opening tag gives no block, and its closing tag then has
    // nothing to reset.
    QTest::newRow("unusable attributes dropped") << "<font color=red size=big>x</font>" << "x";
    QTest::newRow("closing without opening dropped") << "x</font>" << "x";
    // CR LF is one break, not two.
    QTest::newRow("CR LF and LF breaks") << "a\r\nb\nc" << "a\\Nb\\Nc";
    QTest::newRow("empty line inside") << "a\r\n\r\nb" << "a\\N\\Nb";
    // Braces are a style block only if a backslash follows the opening one and they close on the
    // same line. Otherwise they are text and are escaped, as in this row and the two after the
    // next.
    QTest::newRow("literal braces escaped") << "{not a tag} x" << "\\{not a tag\\} x";
    QTest::newRow("override block left open") << "{\\fnArial text" << "\\{\\fnArial text";
    QTest::newRow("override block across a break") << "{\\b1\r\n}" << "\\{\\b1\\N\\}";
    // \n, \N and \h mean something in ASS text and are parted with the word joiner. \x does not
    // and stays as typed.
    QTest::newRow("backslashes kept from escapes") << "C:\\new\\Notes \\h \\x"
                                                   << "C:\\" + WordJoiner + "new\\" + WordJoiner + "Notes \\"
                                                          + WordJoiner + "h \\x";
    // Without the joiner the typed backslash would stand right before the one that escapes the
    // brace.
    QTest::newRow("backslash before a brace") << "\\{x}" << "\\" + WordJoiner + "\\{x\\}";
    // <b x> has more than the bare name, so it is not taken for bold and stays in the text like
    // the unknown tags.
    QTest::newRow("other tags as typed") << "a <3 b <x>y</x> 1<2> <b x>" << "a <3 b <x>y</x> 1<2> <b x>";
    QTest::newRow("empty") << "" << "";
}

void TestAssScript::eventText()
{
    QFETCH(QString, cueText);
    QFETCH(QString, assText);
    QCOMPARE(AssEventText(cueText), assText);
}

void TestAssScript::events_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("events");

    const QString colon = "00:00:01:000 --> 00:00:02:080";
    const QString comma = "00:00:01,000 --> 00:00:02,080";
    const QString later = "00:00:01:500 --> 00:01:03:005";
    const QString one = Dialogue("0:00:01.00", "0:00:02.08", "A");
    QTest::newRow("colon") << CueBlock("1", colon, "A") << one;
    QTest::newRow("comma") << CueBlock("1", comma, "A") << one;
    QTest::newRow("mixed separators") << CueBlock("1", comma, "A") + CueBlock("2", later, "B")
                                      << one + Dialogue("0:00:01.50", "0:01:03.01", "B");
    QTest::newRow("default style")
        << CueBlock("1", colon, DefaultTags + "<b>Hi</b>")
        << Dialogue("0:00:01.00", "0:00:02.08", DefaultTags + "{\\b1}Hi{\\b0}");
    QTest::newRow("custom style")
        << CueBlock("1", colon, CustomTags + "Hi")
        << Dialogue("0:00:01.00", "0:00:02.08", "{\\c&H0080FF&}{\\fnArial\\fs20\\pos(190,270)\\}Hi");
    QTest::newRow("two text lines") << CueBlock("1", colon, "<i>A</i>\r\nB")
                                    << Dialogue("0:00:01.00", "0:00:02.08", "{\\i1}A{\\i0}\\NB");
    QTest::newRow("empty text") << CueBlock("1", colon, "").chopped(2) << Dialogue("0:00:01.00", "0:00:02.08", "");
    // Events keep the order of the document, not of their starts, and an overlap is not merged.
    QTest::newRow("overlapping cues stay apart") << CueBlock("1", later, "B") + CueBlock("2", colon, "A")
                                                 << Dialogue("0:00:01.50", "0:01:03.01", "B") + one;
    // A time line with no number above it opens no cue here, nor does a number above a line that
    // holds no times. All of it joins the text of the cue before, blank lines included, while the
    // blank lines at the very end are dropped.
    QTest::newRow("malformed block stays text of the cue above")
        << CueBlock("1", colon, "A") + "Later\r\n" + later + "\r\n\r\n" + CueBlock("2", "soon --> later", "C")
        << Dialogue("0:00:01.00", "0:00:02.08",
                    "A\\N\\NLater\\N00:00:01:500 --> 00:01:03:005\\N\\N2\\Nsoon --> later\\NC");
    QTest::newRow("malformed block before the first cue left out") << "Notes\r\n\r\n" + CueBlock("1", colon, "A")
                                                                   << one;
    // chopped takes away the blank line after A, and without one the number and time line below
    // are only more text.
    QTest::newRow("cue glued to the text above is its text")
        << CueBlock("1", colon, "A").chopped(2) + CueBlock("2", later, "B")
        << Dialogue("0:00:01.00", "0:00:02.08", "A\\N2\\N00:00:01:500 --> 00:01:03:005\\NB");
    // Lines holding only spaces count as blank, and spaces around a number are allowed.
    QTest::newRow("LF breaks, blanks, no final break") << "\n \n 1 \n" + colon + "\nA\n  \n2\n" + later + "\nB"
                                                       << one + Dialogue("0:00:01.50", "0:01:03.01", "B");
    // Only the NUL goes: the rest of its line and the cue after it have to stay, although a C
    // string would end there.
    QTest::newRow("cues after a NUL kept") << CueBlock("1", colon, QStringLiteral("A") + QChar(0) + "B") + CueBlock("2", later, "C")
                                           << Dialogue("0:00:01.00", "0:00:02.08", "AB") + Dialogue("0:00:01.50", "0:01:03.01", "C");
    QTest::newRow("empty document") << "" << "";
}

void TestAssScript::events()
{
    QFETCH(QString, document);
    QFETCH(QString, events);
    const QString script = AssScript(document);
    // EventsOf cuts the head away, so its parts are checked here.
    QVERIFY(script.startsWith("[Script Info]\n"));
    QVERIFY(script.contains("\nPlayResX: 384\nPlayResY: 288\n"));
    QVERIFY(script.contains("\n[V4+ Styles]\n"));
    QCOMPARE(EventsOf(script), events);
}

// The line being typed shows as the cue that Enter will append.
void TestAssScript::typedCueShowsAsTheCueItBecomes()
{
    const QString document = CueBlock("1", "00:00:01:000 --> 00:00:02:080", "A");
    const QString typed = DefaultTags + "<b>typed {so far}</b>";
    const QString appended = document + CueBlock("2", TimeLine("00:00:02:080", "00:00:04:125"), typed);
    // Adding the cue to a finished script must give the same text as building the script from the
    // longer document. The typed text has both a style block and literal braces, so the same
    // conversion has to be used on both ways. The end, 4125 ms, also needs rounding.
    QCOMPARE(AssScriptWithCue(AssScript(document), Cue::timed(2080, 4125, typed)), AssScript(appended));
}

// What the renderer is handed stays within what a screen can show; the
// document's text is not the script's business and stays as typed.
void TestAssScript::keptToWhatAScreenShows_data()
{
    QTest::addColumn<QString>("cueText");
    QTest::addColumn<QString>("assText");

    // The limit of 288 equals the PlayResY in the script's head, so a letter can be as high as the
    // picture.
    QTest::newRow("huge font size") << "{\\fs100000}Big" << "{\\fs288}Big";
    QTest::newRow("font size in range") << "{\\fs20.5}a" << "{\\fs20.5}a";
    // The number has to be read with its exponent. Read as 1 only, it would pass for a small size.
    QTest::newRow("size with an exponent") << "{\\fs1e9}a" << "{\\fs288}a";
    QTest::newRow("size after a space") << "{\\fs 5000}a" << "{\\fs 288}a";
    // The sign goes and the number is limited like any other: +50 becomes 50 and -3 becomes 0.
    QTest::newRow("relative size made absolute") << "{\\fs+50\\fs-3}a" << "{\\fs50\\fs0}a";
    QTest::newRow("font tag size") << "<font size=100000>a</font>" << "{\\fs288}a{\\fs}";
    QTest::newRow("blur and edge blur") << "{\\blur500\\be300\\blur1.5}a" << "{\\blur20\\be20\\blur1.5}a";
    QTest::newRow("drawing scale") << "{\\p100}m 0 0 l 9 9{\\p0}" << "{\\p16}m 0 0 l 9 9{\\p0}";
    QTest::newRow("scaling") << "{\\fscx5000\\fscy-3}a" << "{\\fscx400\\fscy0}a";
    // xshad keeps its sign, since the limit holds for both directions: -99 becomes -20.
    QTest::newRow("borders and shadows") << "{\\bord99\\xbord99\\ybord99\\shad99\\xshad-99\\yshad99}a"
                                         << "{\\bord20\\xbord20\\ybord20\\shad20\\xshad-20\\yshad20}a";
    QTest::newRow("inside an animation") << "{\\t(0,500,\\fs9999)}a" << "{\\t(0,500,\\fs288)}a";
    // \fsp and \pbo begin like \fs and \p but are other tags, so matching a name by its beginning
    // alone would spoil them.
    QTest::newRow("look-alike tags untouched") << "{\\fsp50\\pbo900\\pos(999,999)\\b1\\fn宋体}a"
                                               << "{\\fsp50\\pbo900\\pos(999,999)\\b1\\fn宋体}a";
    QTest::newRow("typed text is no tag") << "\\fs100000" << "\\fs100000";

    QStringList lines;
    for (int i = 1; i <= 25; ++i)
        lines << QString::number(i);
    QTest::newRow("twenty lines") << lines.join("\r\n") << lines.first(20).join("\\N");
    QTest::newRow("a thousand characters") << QString(1200, u'x') << QString(1000, u'x');
    // The emoji takes two UTF-16 units, 1001 in all. A cut at 1000 would leave half of it, so the
    // cut comes one unit earlier.
    QTest::newRow("cut before a split character") << QString(999, u'x') + QStringLiteral("😀") << QString(999, u'x');
    // A tab becomes a space, so the words stay apart, and the other control characters are
    // dropped.
    QTest::newRow("control characters") << QStringLiteral("a") + QChar(0) + "b\tc\u0007d\u007f\u0085e"
                                        << "ab cde";
    QTest::newRow("NUL in an override block") << QStringLiteral("{\\fs20") + QChar(0) + "}a" << "{\\fs20}a";
}

void TestAssScript::keptToWhatAScreenShows()
{
    QFETCH(QString, cueText);
    QFETCH(QString, assText);
    QCOMPARE(AssEventText(cueText), assText);
    // The whole Dialogue line is looked at here, not only its text.
    QVERIFY(!AssDialogue(Cue::timed(1000, 2000, cueText)).contains(QChar(0)));
}

// A file keeps what the user typed, however large: the preview's limits are
// for the renderer only.
void TestAssScript::aFileGetsTheWholeText_data()
{
    QTest::addColumn<QString>("cueText");
    QTest::addColumn<QString>("assText");

    QTest::newRow("huge font size") << "{\\fs100000}Big" << "{\\fs100000}Big";
    QTest::newRow("relative size") << "{\\fs+50}a" << "{\\fs+50}a";
    QTest::newRow("font tag size") << "<font size=100000>a</font>" << "{\\fs100000}a{\\fs}";
    QStringList lines;
    for (int i = 1; i <= 30; ++i)
        lines << QString::number(i);
    // 30 lines and, in the next row, 2004 characters are over the preview's limits of 20 and 1000,
    // so a limit applied here would show.
    QTest::newRow("thirty lines") << lines.join("\r\n") << lines.join("\\N");
    QTest::newRow("two thousand characters") << QString(2004, u'x') << QString(2004, u'x');
    // The NUL is dropped for a file too, but the tab and the other control character stay.
    QTest::newRow("control characters but NUL") << QStringLiteral("a") + QChar(0) + "b\tc\u0007d"
                                                << "ab\tc\u0007d";
}

void TestAssScript::aFileGetsTheWholeText()
{
    QFETCH(QString, cueText);
    QFETCH(QString, assText);
    QCOMPARE(AssEventText(cueText, AssReader::File), assText);
}

// Only strings are handled, so no application object is needed. The moc output is included below
// because the class is defined in this .cpp.
QTEST_APPLESS_MAIN(TestAssScript)
#include "AssScriptTest.moc"
