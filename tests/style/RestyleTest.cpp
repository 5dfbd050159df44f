/*
 * Runs RestyleText over a table of small subtitle documents and compares the list of texts it
 * returns with the one expected. The Document helper builds both the input and the expected texts,
 * so a row differs from its result only in style pairs and closing tags. An empty list stands for
 * nothing to change, one text for a plain replacement of the pair, and two texts for a document
 * leaving the default pair: first with the pair replaced, then with the closing </b> gone as well.
 */
#include "style/Restyle.h"

#include "style/StylePrefixes.h"

#include <QtTest>

namespace {

// Each pair ends in a backslash and a brace, not in a bare brace. CustomBlue has a position with
// no numbers, so the rows also cover a pair whose coordinates are empty.
const QString CustomRed = QStringLiteral("<font color=#FF0000>{\\fnArial\\fs20\\pos(190,270)\\}");
const QString CustomGreen = QStringLiteral("<font color=#00FF00>{\\fnTahoma\\fs24\\pos(10,20)\\}");
const QString CustomBlue = QStringLiteral("<font color=#0000FF>{\\fnCourier\\fs9\\pos(,)\\}");

// Cue blocks as the document writes them: number, time line, text line, empty line.
QString Document(const QStringList& textLines)
{
    QString text;
    for (qsizetype i = 0; i < textLines.size(); ++i) {
        text += QString::number(i + 1) + QStringLiteral("\r\n");
        // One arg call fills both %1 places, so cue 2 runs from 00:00:02:000 to 00:00:02:500. The
        // zero before %1 is fixed, which keeps the time well formed for up to nine cues.
        text += QStringLiteral("00:00:0%1:000 --> 00:00:0%1:500\r\n").arg(i + 1);
        // A text line may itself hold \r\n, which makes a cue of two lines; the empty line after
        // it still ends the cue.
        text += textLines[i] + QStringLiteral("\r\n\r\n");
    }
    return text;
}

// The same cues with the last text line cut off from its line breaks.
QString DocumentWithoutFinalBreak(const QStringList& textLines)
{
    // The four characters are the last \r\n\r\n, so the document ends right after the text of its
    // last cue.
    return Document(textLines).chopped(4);
}

} // namespace

class TestRestyle : public QObject {
    Q_OBJECT

private slots:
    // QtTest pairs the two slots by name: the _data slot fills the table, then restyleText runs
    // once for each row.
    void restyleText_data();
    void restyleText();
};

void TestRestyle::restyleText_data()
{
    // The values streamed into a row must follow the order and types of these columns; string
    // literals are stored as QString.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("storedFlag");
    QTest::addColumn<bool>("defaultChecked");
    QTest::addColumn<QString>("newPair");
    QTest::addColumn<QStringList>("texts");

    const QString hello = QStringLiteral("Hello");
    const QString world = QStringLiteral("World");
    const QString bold = QStringLiteral("</b>");

    QTest::newRow("default to custom: pair replaced, then </b> removed")
        << Document({DefaultPair + hello + bold, DefaultPair + world + bold}) << "1" << false << CustomRed
        << QStringList{Document({CustomRed + hello + bold, CustomRed + world + bold}),
                       Document({CustomRed + hello, CustomRed + world})};
    // Only the </b> at the end of the cue goes; the one after NO is part of what was typed and
    // must survive the second step.
    QTest::newRow("default to custom: typed </b> kept")
        << Document({DefaultPair + "say <b>NO</b> now" + bold}) << "1" << false << CustomRed
        << QStringList{Document({CustomRed + "say <b>NO</b> now" + bold}), Document({CustomRed + "say <b>NO</b> now"})};
    // The second cue does not start with the pair, so its </b> stays in both texts.
    QTest::newRow("default to custom: </b> ending a line of no pair kept")
        << Document({DefaultPair + hello + bold, "plain</b>"}) << "1" << false << CustomRed
        << QStringList{Document({CustomRed + hello + bold, "plain</b>"}), Document({CustomRed + hello, "plain</b>"})};
    QTest::newRow("default to custom: </b> ending a two-line text removed")
        << Document({DefaultPair + hello + "\r\n" + world + bold, DefaultPair + hello + bold}) << "1" << false << CustomRed
        << QStringList{Document({CustomRed + hello + "\r\n" + world + bold, CustomRed + hello + bold}),
                       Document({CustomRed + hello + "\r\n" + world, CustomRed + hello})};
    // A custom pair has no closing tag to take away, so one text is expected instead of two.
    QTest::newRow("custom to custom")
        << Document({CustomRed + hello, CustomRed + world}) << "0" << false << CustomGreen
        << QStringList{Document({CustomGreen + hello, CustomGreen + world})};
    QTest::newRow("custom to default: no </b> added")
        << Document({CustomRed + hello, CustomRed + world}) << "0" << true << DefaultPair
        << QStringList{Document({DefaultPair + hello, DefaultPair + world})};
    QTest::newRow("default to default")
        << Document({DefaultPair + hello + bold}) << "1" << true << DefaultPair << QStringList{};
    // With flag 1 and the default saved again, even the cue in CustomRed is left alone.
    QTest::newRow("default to default, later cues in another style")
        << Document({DefaultPair + hello + bold, CustomRed + world}) << "1" << true << DefaultPair
        << QStringList{};
    QTest::newRow("empty flag")
        << Document({DefaultPair + hello + bold}) << "" << false << CustomRed << QStringList{};
    QTest::newRow("flag 2")
        << Document({CustomRed + hello}) << "2" << false << CustomGreen << QStringList{};
    QTest::newRow("empty document") << QString() << "1" << false << CustomRed << QStringList{};
    QTest::newRow("no pair, flag 1")
        << Document({hello, world}) << "1" << false << CustomRed << QStringList{};
    QTest::newRow("no pair, flag 0")
        << Document({hello, world}) << "0" << true << DefaultPair << QStringList{};
    // A brace group or a font tag alone must not be taken for a pair, or typed markup would be
    // overwritten.
    QTest::newRow("braces and tags that are no pair")
        << Document({"{x}abc <i>y</i>", "<font color=red>z"}) << "0" << false << CustomRed
        << QStringList{};
    // The opening tag stands in cue 1 and the closing characters in cue 2. A search running across
    // line breaks would swallow the time line between them.
    QTest::newRow("custom tags split over lines")
        << Document({"<font color=red>", "x)\\}y"}) << "0" << false << CustomGreen << QStringList{};
    QTest::newRow("same custom style saved twice")
        << Document({CustomRed + hello}) << "0" << false << CustomRed << QStringList{};
    // The replacement covers the whole document, not just the start of each cue, so the copy typed
    // after "see " changes too.
    QTest::newRow("typed copy of the custom pair replaced")
        << Document({CustomRed + hello, CustomRed + "see " + CustomRed + "!"}) << "0" << false << CustomGreen
        << QStringList{Document({CustomGreen + hello, CustomGreen + "see " + CustomGreen + "!"})};
    QTest::newRow("typed copy of the default pair replaced")
        << Document({DefaultPair + "x" + DefaultPair + bold}) << "1" << false << CustomRed
        << QStringList{Document({CustomRed + "x" + CustomRed + bold}), Document({CustomRed + "x" + CustomRed})};
    // The pair of the first cue is the one replaced; CustomBlue in the second cue differs from it
    // and stays.
    QTest::newRow("cues in another pair keep it")
        << Document({CustomRed + hello, CustomBlue + world, CustomRed + "!"}) << "0" << false << CustomGreen
        << QStringList{Document({CustomGreen + hello, CustomBlue + world, CustomGreen + "!"})};
    // The brace inside the font name A}B does not end the pair. Stopping there would leave B\fs20
    // and the rest behind as visible text.
    QTest::newRow("font name holding a brace")
        << Document({"<font color=#FF0000>{\\fnA}B\\fs20\\pos(1,2)\\}" + hello}) << "0" << false << CustomGreen
        << QStringList{Document({CustomGreen + hello})};
    // The final </b> is followed by the end of the text instead of \r\n, and must still be
    // removed.
    QTest::newRow("last line without line break")
        << DocumentWithoutFinalBreak({DefaultPair + hello + bold, DefaultPair + world + bold}) << "1" << false
        << CustomRed
        << QStringList{DocumentWithoutFinalBreak({CustomRed + hello + bold, CustomRed + world + bold}),
                       DocumentWithoutFinalBreak({CustomRed + hello, CustomRed + world})};
    QTest::newRow("single line, no break at all")
        << QString(CustomRed + hello) << "0" << true << DefaultPair << QStringList{DefaultPair + hello};
    // The flag says default but the cues carry CustomRed. The pair found in the document decides,
    // so CustomRed is replaced, and the </b> after "Hel" stays because no default pair opened that
    // cue.
    QTest::newRow("reopened custom document, flag 1, custom saved")
        << Document({CustomRed + "Hello", CustomRed + "Help", CustomRed + "Hel" + bold}) << "1" << false
        << CustomGreen
        << QStringList{Document({CustomGreen + "Hello", CustomGreen + "Help", CustomGreen + "Hel" + bold})};
    // The default style saved while it is in force does nothing.
    QTest::newRow("reopened custom document, flag 1, default saved")
        << Document({CustomRed + "Hello", CustomRed + "Help"}) << "1" << true << DefaultPair << QStringList{};
    // A pair without the \pos part is still recognised, and is replaced as a whole by one that has
    // it.
    const QString noPosition = QStringLiteral("<font color=#FF0000>{\\fnArial\\fs20\\}");
    QTest::newRow("custom pair without a position")
        << Document({noPosition + hello, noPosition + world}) << "0" << false << CustomGreen
        << QStringList{Document({CustomGreen + hello, CustomGreen + world})};
    QTest::newRow("custom pair without a position to default")
        << Document({noPosition + hello}) << "0" << true << DefaultPair
        << QStringList{Document({DefaultPair + hello})};
    // The reverse mismatch: the flag says custom but the first cue holds the default pair. That
    // cue gets both steps, the </b> removal included, while the CustomRed cue stays as it was.
    QTest::newRow("default document, flag 0, custom saved")
        << Document({DefaultPair + hello + bold, CustomRed + world}) << "0" << false << CustomGreen
        << QStringList{Document({CustomGreen + hello + bold, CustomRed + world}),
                       Document({CustomGreen + hello, CustomRed + world})};
    QTest::newRow("default document, flag 0, default saved")
        << Document({DefaultPair + hello + bold}) << "0" << true << DefaultPair << QStringList{};
}

void TestRestyle::restyleText()
{
    QFETCH(QString, text);
    QFETCH(QString, storedFlag);
    QFETCH(bool, defaultChecked);
    QFETCH(QString, newPair);
    QFETCH(QStringList, texts);
    // The lists are compared as wholes, so a missing, extra or reordered step fails the row.
    QCOMPARE(RestyleText(text, storedFlag, defaultChecked, newPair), texts);
}

QTEST_GUILESS_MAIN(TestRestyle)
#include "RestyleTest.moc"
