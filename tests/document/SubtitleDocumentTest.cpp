/*
 * Checks that a subtitle document gives a file's bytes back through loading, editing, undo and
 * saving. Qt Test runs init() before each row, so a test starts from a new document, fills it with
 * load() or replaceText(), edits it and compares text(), bytes() and encoding() with the row's
 * values. Edits go in through the document's own calls, such as appendLine(), or through
 * Replace(), which works on the raw text below them. Raw positions are not offsets into text(): a
 * U+2029 inside a line takes two units there. Where set-up may itself notify, changes_ is reset
 * before the call being counted.
 */
#include "document/SubtitleDocument.h"
#include "document/Cue.h"
#include "document/SubtitleText.h"
#include "support/TestFiles.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <stdexcept>

// Data columns hold these two types, and Qt Test keeps column values by meta-type, so both are
// declared before the first addColumn() that names them.
Q_DECLARE_METATYPE(TextEncoding)
Q_DECLARE_METATYPE(TimeLineForm)

namespace {

// An edit as the view makes it: any line break typed or pasted is a U+2029.
void Replace(SubtitleDocument& document, qsizetype position, qsizetype removed, QString text)
{
    // The order matters: CR LF is folded first, or its CR and LF would each become a separator.
    // "p\nq\r\nr" thus gives three lines with two separators, not four lines with three.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n').replace(u'\n', DocumentText::Separator);
    // Goes straight to the underlying text, so the edit can be undone there with undo(). The
    // position is a raw one, and the document has to pick the break that is saved for each new
    // separator.
    document.documentText().replace(position, removed, text);
}

qsizetype LineStart(SubtitleDocument& document, qsizetype line)
{
    return document.documentText().lineStart(line);
}

}  // namespace

namespace {

// A complete cue in the colon form: number, times, text and the empty line that closes it, 39
// characters with CR LF breaks. Several expected values below are built from it, so changing it
// changes those too.
const QString FirstCue = "1\r\n00:00:01:000 --> 00:00:02:500\r\nT\r\n\r\n";

// Returns a QString, so a lambda that only returns this call has that return type too, rather than
// const char*.
QString ConstantLine(const QString& line)
{
    return line;
}

}  // namespace

class TestSubtitleDocument : public QObject {
    Q_OBJECT

private slots:
    void init();
    void appendLine_data();
    void appendLine();
    void appendCue_data();
    void appendCue();
    void failingTextLineEndsTheCue();
    void replaceTextIsOneChange();
    void clearWithoutChangeIsNoChange();
    void oddCharactersSurvive_data();
    void oddCharactersSurvive();
    void loadKeepsLineBreaks_data();
    void loadKeepsLineBreaks();
    void editUndoneSavesSameBytes_data();
    void editUndoneSavesSameBytes();
    void separatorCharactersSurviveEdits();
    void editKeepsOtherLinesBreaks_data();
    void editKeepsOtherLinesBreaks();
    void splitLineTakesTheUsualBreak_data();
    void splitLineTakesTheUsualBreak();
    void typedStandInStaysItself_data();
    void typedStandInStaysItself();
    void deletedSeparatorUndoneComesBack();
    void unchangedFileSavesSameBytes_data();
    void unchangedFileSavesSameBytes();
    void typedTextIsEncoded_data();
    void typedTextIsEncoded();
    void rawTextFollowsEveryEdit_data();
    void rawTextFollowsEveryEdit();
    void bytesHeldStayAsTheyWere();
    void lastCueTimesReadFromTheEnd_data();
    void lastCueTimesReadFromTheEnd();

private:
    // Loads as the window does, from the file's bytes (binary ones too, which
// reading a file would refuse): nothing changes when the text is the same.
    void load(const QByteArray& bytes);

    std::unique_ptr<SubtitleDocument> document_;
    // Calls of the change listener since the last reset, not the number of edits: an append that
    // adds several lines still has to count as one.
    int changes_ = 0;
};

void TestSubtitleDocument::init()
{
    // A new document for each row keeps text, encoding and undo history of one row from reaching
    // the next. It also drops listeners that a test has set.
    document_ = std::make_unique<SubtitleDocument>();
    changes_ = 0;
    document_->setChangeListener([this] { ++changes_; });
}

void TestSubtitleDocument::load(const QByteArray& bytes)
{
    document_->load(bytes);
    // Whatever the load reported is set-up, so the count starts after it.
    changes_ = 0;
}

// An append keeps the way the text ends. After "a\r\n", adding "b" closes the new line too; after
// "a" the missing break goes in first and "b" stays open, giving "a\r\nb". The empty text is the
// special case: it has no final break, yet the added line gets one.
void TestSubtitleDocument::appendLine_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("after");

    QTest::newRow("into the empty text") << "" << "a" << "a\r\n";
    QTest::newRow("after a line break") << "a\r\n" << "b" << "a\r\nb\r\n";
    QTest::newRow("after an empty line") << "a\r\n\r\n" << "b" << "a\r\n\r\nb\r\n";
    QTest::newRow("no final line break") << "a" << "b" << "a\r\nb";
    QTest::newRow("empty line, no final break") << "a" << "" << "a\r\n";
    QTest::newRow("empty line") << "a\r\n" << "" << "a\r\n\r\n";
    QTest::newRow("empty line into the empty text") << "" << "" << "\r\n";
}

void TestSubtitleDocument::appendLine()
{
    QFETCH(QString, before);
    QFETCH(QString, line);
    QFETCH(QString, after);
    document_->replaceText(before);
    QCOMPARE(document_->text(), before);
    QCOMPARE(document_->endsWithLineBreak(), before.endsWith("\r\n"));
    changes_ = 0;

    document_->appendLine(line);

    // One notice is expected even when the call adds both the missing break and the line.
    QCOMPARE(changes_, 1);
    QCOMPARE(document_->text(), after);
    QCOMPARE(document_->endsWithLineBreak(), after.endsWith("\r\n"));
}

void TestSubtitleDocument::appendCue_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<TimeLineForm>("form");
    QTest::addColumn<QString>("after");

    const auto colon = TimeLineForm::Colon;
    const auto comma = TimeLineForm::Comma;
    QTest::newRow("first cue") << "" << "00:00:01:000" << "00:00:02:500" << colon << FirstCue;
    QTest::newRow("second cue") << FirstCue << "00:00:03:000" << "00:00:04:000" << colon
                                << FirstCue + "1\r\n00:00:03:000 --> 00:00:04:000\r\nT\r\n\r\n";
    // Untrimmed, the CR LF after the end time would put an extra empty line between the times and
    // the text.
    QTest::newRow("times trimmed") << "" << " 00:00:01:000\t" << "00:00:02:500\r\n" << colon << FirstCue;
    // The open ending is carried through all four appended lines. Each one puts its break in
    // front, so the closing empty line shows up as the single CR LF after T instead of two.
    QTest::newRow("text without final break")
        << "1\r\n00:00:00:001 --> 00:00:00:900\r\nS" << "00:00:01:000" << "00:00:02:500" << colon
        << "1\r\n00:00:00:001 --> 00:00:00:900\r\nS\r\n1\r\n00:00:01:000 --> 00:00:02:500\r\nT\r\n";
    QTest::newRow("standard form") << "" << "00:00:01:000" << "00:00:02:500" << comma
                                   << "1\r\n00:00:01,000 --> 00:00:02,500\r\nT\r\n\r\n";
    // The form comes from the argument, not from the cues already there, so one text can hold
    // both. Only the mark before the milliseconds differs.
    QTest::newRow("standard form after a colon cue") << FirstCue << "00:00:03:000" << "00:00:04:000" << comma
                                                     << FirstCue + "1\r\n00:00:03,000 --> 00:00:04,000\r\nT\r\n\r\n";
}

void TestSubtitleDocument::appendCue()
{
    QFETCH(QString, before);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(TimeLineForm, form);
    QFETCH(QString, after);
    document_->replaceText(before);
    changes_ = 0;

    // The number is written as given and not counted up: the second cue in the rows above is
    // numbered 1 again. The text line comes from a callable, which may throw, as the next test
    // shows.
    document_->appendCue(1, start, end, [] { return ConstantLine("T"); }, form);

    QCOMPARE(changes_, 1);
    QCOMPARE(document_->text(), after);
    QCOMPARE(document_->bytes(), after.toUtf8());
}

void TestSubtitleDocument::failingTextLineEndsTheCue()
{
    // The exception must reach the caller, with the number and time lines left in place and
    // neither a text line nor a closing empty line after them. The partial cue is still reported
    // as one change.
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             document_->appendCue(1, "00:00:01:000", "00:00:02:500",
                                                  []() -> QString { throw std::runtime_error("no style"); }));
    QCOMPARE(changes_, 1);
    QCOMPARE(document_->text(), QString("1\r\n00:00:01:000 --> 00:00:02:500\r\n"));
}

void TestSubtitleDocument::replaceTextIsOneChange()
{
    document_->replaceText(FirstCue);
    QCOMPARE(changes_, 1);
    QCOMPARE(document_->text(), FirstCue);
}

void TestSubtitleDocument::clearWithoutChangeIsNoChange()
{
    document_->replaceText(FirstCue);
    // Moves the encoding away from UTF-8, which a new document has; otherwise the last check would
    // pass even if clearing left the encoding alone.
    document_->setEncoding(TextEncoding::Latin1);
    changes_ = 0;

    document_->clearWithoutChange();

    QCOMPARE(changes_, 0);
    QVERIFY(document_->isEmpty());
    QCOMPARE(document_->text(), QString());
    QCOMPARE(document_->encoding(), TextEncoding::Utf8);
}

void TestSubtitleDocument::oddCharactersSurvive_data()
{
    QTest::addColumn<QString>("line");

    QTest::newRow("no-break space") << QStringLiteral("a\u00a0b");
    // Built from QChar because a QString made from a char literal would stop at the first NUL.
    QTest::newRow("NUL") << QString(QChar(0)) + "x" + QChar(0);
    QTest::newRow("tab, form feed, escape") << QString("a\tb\fc\x1b");
    QTest::newRow("line separator") << QStringLiteral("a\u2028b");
    QTest::newRow("BOM and soft hyphen") << QStringLiteral("\ufeffa\u00adb");
    // One character but two UTF-16 units, so a step that handles single units must not split or
    // change the pair.
    QTest::newRow("outside the BMP") << QStringLiteral("a\U0001F600b");
    QTest::newRow("C1 controls") << QStringLiteral("\u0080\u0085\u009f");
}

// Bytes are kept, so the view must give back exactly what went in.
void TestSubtitleDocument::oddCharactersSurvive()
{
    QFETCH(QString, line);
    // The line goes in by two routes, once within a whole replacement and once as an append, and
    // both must return it unchanged.
    document_->replaceText(line + "\r\n");
    document_->appendLine(line);
    QCOMPARE(document_->text(), line + "\r\n" + line + "\r\n");
}

void TestSubtitleDocument::loadKeepsLineBreaks_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("afterCue");

    const QString cue = "1\r\n00:00:03:000 --> 00:00:04:000\r\nT\r\n\r\n";
    QTest::newRow("LF only") << QByteArray("1\n00:00:01:000 --> 00:00:02:500\nT\n\n")
                             << QString(FirstCue + cue).replace("\r\n", "\n");
    QTest::newRow("CR only") << QByteArray("1\r00:00:01:000 --> 00:00:02:500\rT\r\r")
                             << QString(FirstCue + cue).replace("\r\n", "\r");
    QTest::newRow("CR LF") << FirstCue.toUtf8() << FirstCue + cue;
    // With no break to go by, CR LF is used. The file ends open, so the cue does too, and
    // chopped(2) drops its last CR LF.
    QTest::newRow("no break: CR LF") << QByteArray("a") << "a\r\n" + cue.chopped(2);
    // LF occurs twice, CR and CR LF once each, so the new cue gets LF while the loaded breaks stay
    // mixed.
    QTest::newRow("mixed: each its own, new ones the most used")
        << QByteArray("1\n00:00:01:000 --> 00:00:02:500\rT\r\n\n")
        << "1\n00:00:01:000 --> 00:00:02:500\rT\r\n\n" + QString(cue).replace("\r\n", "\n");
    // Two LF outweigh the one CR LF, although CR LF is the last break before the append. The
    // missing break after "4" is LF as well.
    QTest::newRow("odd break last, none after") << QByteArray("1\n2\n3\r\n4")
                                                << "1\n2\n3\r\n4\n" + QString(cue).replace("\r\n", "\n").chopped(1);
}

// Each line's break is kept; appended cues take the file's most used one.
void TestSubtitleDocument::loadKeepsLineBreaks()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, afterCue);
    load(file);
    document_->appendCue(1, "00:00:03:000", "00:00:04:000", [] { return ConstantLine("T"); });
    QCOMPARE(document_->text(), afterCue);
    QCOMPARE(document_->bytes(), afterCue.toUtf8());
}

void TestSubtitleDocument::editUndoneSavesSameBytes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("shown");

    // The encoder writes no byte order mark by itself, so the UTF-16 and UTF-32 rows put U+FEFF in
    // front of the text.
    const auto in = [](const char* codec, const QString& text) {
        QStringEncoder encoder(codec);
        return QByteArray(encoder.encode(text));
    };
    const QString cue = QStringLiteral("1\r\n00:00:01:000 --> 00:00:02:500\r\n中文 café\r\n\r\n");
    QTest::newRow("UTF-8") << cue.toUtf8() << cue;
    // The mark is not part of the text shown, yet it has to be there again in the saved bytes.
    QTest::newRow("UTF-8 with BOM") << "\xef\xbb\xbf" + cue.toUtf8() << cue;
    QTest::newRow("UTF-16 LE") << in("UTF-16LE", u'\ufeff' + cue) << cue;
    QTest::newRow("UTF-16 BE") << in("UTF-16BE", u'\ufeff' + cue) << cue;
    QTest::newRow("UTF-32 LE") << in("UTF-32LE", u'\ufeff' + cue) << cue;
    const QString chinese = QStringLiteral("1\r\n00:00:01:000 --> 00:00:02:500\r\n這是一個測試，我們來看看字幕。\r\n\r\n");
    QTest::newRow("GB18030") << in("GB18030", chinese) << chinese;
    QTest::newRow("Big5") << in("Big5", chinese) << chinese;
    // The curly quotes, the dash and the euro sign have codes from 0x80 to 0x9F in Windows-1252,
    // where Latin-1 has control characters. Reading the file as Latin-1 would show a different
    // text.
    const QString french = QStringLiteral("1\r\n00:00:01:000 --> 00:00:02:500\r\n“Déjà vu” – encore 5 €\r\n\r\n");
    QTest::newRow("Windows-1252") << in("windows-1252", french) << french;
    QTest::newRow("LF only") << QString(cue).replace("\r\n", "\n").toUtf8() << QString(cue).replace("\r\n", "\n");
    QTest::newRow("CR only") << QString(cue).replace("\r\n", "\r").toUtf8() << QString(cue).replace("\r\n", "\r");
    const QString separators = QStringLiteral("1\r\na\u2029b\ufdd0c\ufdd1d\r\n");
    QTest::newRow("U+2029, U+FDD0, U+FDD1 in a line") << separators.toUtf8() << separators;
    const QString standIn = QStringLiteral("a\u2029b\U0010FFFD\U0010FFFC\r\n");
    QTest::newRow("separator beside a private-use character") << standIn.toUtf8() << standIn;
}

// Load, type, undo, save: the file's bytes come back, and the text shown is
// the file's text (no separator character taken for a line break).
void TestSubtitleDocument::editUndoneSavesSameBytes()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, shown);
    load(file);
    QCOMPARE(document_->text(), shown);
    // The raw text counts the empty line after a final break and SplitLines() does not, hence the
    // 1 added. This holds because the text in each row ends with a break; a row without one would
    // need another formula.
    QCOMPARE(document_->documentText().lineCount(), SplitLines(shown).size() + 1);

    // Typing at the raw end takes rawText().size(); the size of text() can differ, since it holds
    // the file's own breaks and separator characters.
    Replace(*document_, document_->rawText().size(), 0, QStringLiteral("x"));
    QCOMPARE(document_->text(), shown + "x");
    document_->documentText().undo();

    QCOMPARE(document_->bytes(), file);
}

// Separator characters come back after a restyle-like replacement too.
void TestSubtitleDocument::separatorCharactersSurviveEdits()
{
    const QString text = QStringLiteral("a\u2029b\n");
    load(text.toUtf8());
    document_->replaceText(document_->text() + QStringLiteral("c\ufdd0\n"));
    document_->appendLine(QStringLiteral("d"));
    QCOMPARE(document_->text(), QStringLiteral("a\u2029b\nc\ufdd0\nd\n"));
    // Three LF breaks make four lines, the last one empty. Counting the U+2029 as a break would
    // give five.
    QCOMPARE(document_->documentText().lineCount(), 4);
}

void TestSubtitleDocument::editKeepsOtherLinesBreaks_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("line");
    QTest::addColumn<QByteArray>("edited");

    QTest::newRow("CR CR LF") << QByteArray("1\r\r\n") << 0 << QByteArray("1x\r\r\n");
    QTest::newRow("CR CR LF, edit after") << QByteArray("1\r\r\n2") << 2 << QByteArray("1\r\r\n2x");
    QTest::newRow("LF, CR LF, CR") << QByteArray("1\n2\r\n3\r4\n") << 1 << QByteArray("1\n2x\r\n3\r4\n");
    QTest::newRow("mostly CR LF, one LF") << QByteArray("1\r\n2\n3\r\n\r\n") << 2
                                          << QByteArray("1\r\n2\n3x\r\n\r\n");
    QTest::newRow("no final break") << QByteArray("1\r2\n3") << 2 << QByteArray("1\r2\n3x");
    QTest::newRow("line after a CR") << QByteArray("a\nb\rc\nd\n") << 2 << QByteArray("a\nb\rcx\nd\n");
}

// A typed character, its undo and its redo: every line break stays as loaded.
void TestSubtitleDocument::editKeepsOtherLinesBreaks()
{
    QFETCH(QByteArray, file);
    QFETCH(int, line);
    QFETCH(QByteArray, edited);
    load(file);
    DocumentText& text = document_->documentText();
    Replace(*document_, text.lineEnd(line), 0, QStringLiteral("x"));
    QCOMPARE(document_->bytes(), edited);
    text.undo();
    QCOMPARE(document_->bytes(), file);
    text.redo();
    QCOMPARE(document_->bytes(), edited);
}

void TestSubtitleDocument::splitLineTakesTheUsualBreak_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    QTest::addColumn<QByteArray>("split");

    // LF is used twice and CR LF once, so the split writes LF, although the break just above is CR
    // LF.
    QTest::newRow("middle of a line after an odd break") << QByteArray("a\r\nbc\nd\n") << 1 << 1
                                                         << QByteArray("a\r\nb\nc\nd\n");
    QTest::newRow("end of such a line") << QByteArray("a\rb\nc\n") << 1 << 1 << QByteArray("a\rb\n\nc\n");
    QTest::newRow("start of such a line") << QByteArray("a\rb\nc\n") << 1 << 0 << QByteArray("a\r\nb\nc\n");
    QTest::newRow("last line, no final break") << QByteArray("a\nb\nc\r\nd") << 3 << 1
                                               << QByteArray("a\nb\nc\r\nd\n");
}

// Enter: the new break is the file's usual one, and undo gives the file back.
void TestSubtitleDocument::splitLineTakesTheUsualBreak()
{
    QFETCH(QByteArray, file);
    QFETCH(int, line);
    QFETCH(int, column);
    QFETCH(QByteArray, split);
    load(file);
    DocumentText& text = document_->documentText();
    Replace(*document_, LineStart(*document_, line) + column, 0, QStringLiteral("\n"));
    QCOMPARE(document_->bytes(), split);
    // A second edit of another kind on top of the split. It needs its own undo, which is why two
    // calls follow before the file's bytes are expected again.
    document_->appendLine(QStringLiteral("z"));
    QCOMPARE(document_->bytes(), split + "z\n");
    text.undo();
    text.undo();
    QCOMPARE(document_->bytes(), file);
}

void TestSubtitleDocument::typedStandInStaysItself_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("position");

    // The positions are raw ones, counted after loading, when a separator in a line may take more
    // room than in this literal.
    const QString separators = QStringLiteral("a\u2029b\ufdd0\r\n\ufdd1\r\nc\r\n");
    QTest::newRow("before a separator") << separators << 1;
    QTest::newRow("right after a separator") << separators << 4;
    QTest::newRow("after a line's first separator's line") << separators << 10;
    QTest::newRow("at the end") << separators << 13;
    QTest::newRow("line of U+2029 alone") << QStringLiteral("x\r\n\u2029") << 0;
}

// Every stand-in character typed or pasted after loading is saved as typed,
// and the separators still as they were; undo and redo keep both right.
void TestSubtitleDocument::typedStandInStaysItself()
{
    QFETCH(QString, file);
    QFETCH(int, position);
    load(file.toUtf8());
    DocumentText& text = document_->documentText();
    const QString typed = QStringLiteral("\U0010FFFD\U0010FFFC\U0010FFFB");
    Replace(*document_, position, 0, typed);

    const QString saved = document_->text();
    // Together these two checks show that the typed run stays whole and that nothing around it
    // changed: taking the run out must leave exactly the file's text.
    QCOMPARE(saved.count(typed), 1);
    QCOMPARE(QString(saved).remove(typed), file);
    SubtitleDocument reloaded;
    reloaded.load(document_->bytes());
    QCOMPARE(reloaded.text(), saved);
    text.undo();
    QCOMPARE(document_->text(), file);
    text.redo();
    QCOMPARE(document_->text(), saved);
}

// Undo puts a deleted separator's stand-in back: it is the separator again.
void TestSubtitleDocument::deletedSeparatorUndoneComesBack()
{
    const QString file = QStringLiteral("a\u2029b\r\n");
    load(file.toUtf8());
    DocumentText& text = document_->documentText();
    text.replace(1, 2, {}, DocumentText::EditKind::Deleting);
    QCOMPARE(document_->text(), QStringLiteral("ab\r\n"));
    text.undo();
    QCOMPARE(document_->text(), file);
    text.redo();
    text.undo();
    QCOMPARE(document_->bytes(), file.toUtf8());
}

void TestSubtitleDocument::unchangedFileSavesSameBytes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<TextEncoding>("encoding");

    // CR and LF are left out of the run of byte values, so the breaks in this data are the two CR
    // LF added after it. Latin-1 gives each byte a character of its own, which lets arbitrary
    // bytes come back unchanged.
    QByteArray binary;
    for (int b = 0; b < 256; ++b)
        if (b != '\r' && b != '\n')
            binary += char(b);
    binary += "\r\n" + QByteArray(2, '\0') + "\xa0\xff\r\n";
    QTest::newRow("binary") << binary << TextEncoding::Latin1;
    QTest::newRow("GB18030") << QByteArray("1\r\n00:00:01:000 --> 00:00:02:500\r\n"
                                           "\xc4\xe3\xba\xc3\xa3\xac\xca\xc0\xbd\xe7\r\n\r\n")
                             << TextEncoding::Gb18030;
    // The literals are split because a hex escape takes all hex digits that follow: the "1" and
    // the "B" would otherwise become part of the escapes before them.
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xef\xbb\xbf" "1\r\nA\xc2\xa0" "B\r\n")
                                    << TextEncoding::Utf8WithBom;
    // Neither 0xE9 before a space nor a lone 0xA0 is valid UTF-8, so the file cannot be read as
    // that.
    QTest::newRow("Latin-1 no-break space") << QByteArray("caf\xe9 cr\xe8me\r\n\xa0!\r\n") << TextEncoding::Latin1;
}

void TestSubtitleDocument::unchangedFileSavesSameBytes()
{
    QFETCH(QByteArray, file);
    QFETCH(TextEncoding, encoding);
    load(file);
    QCOMPARE(document_->encoding(), encoding);
    QCOMPARE(document_->bytes(), file);
}

void TestSubtitleDocument::typedTextIsEncoded_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<TextEncoding>("encoding");

    QTest::newRow("GB18030 stays GB18030")
        << QByteArray("\xc4\xe3\xba\xc3\r\n") << QByteArray("\xc4\xe3\xba\xc3\r\n\xd7\xd6\r\n")
        << TextEncoding::Gb18030;
    // Latin-1 has no code for the added character, so the whole text moves to UTF-8 and the loaded
    // é changes from one byte, E9, to two, C3 A9. GB18030 can hold the character and stays.
    QTest::newRow("Latin-1 becomes UTF-8") << QByteArray("caf\xe9\r\n")
                                           << QByteArray("caf\xc3\xa9\r\n\xe5\xad\x97\r\n")
                                           << TextEncoding::Utf8;
}

void TestSubtitleDocument::typedTextIsEncoded()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, saved);
    QFETCH(TextEncoding, encoding);
    load(file);
    document_->appendLine(QStringLiteral("字"));
    QCOMPARE(document_->bytes(), saved);
    QCOMPARE(document_->encoding(), encoding);
}

// The class has Q_OBJECT in a .cpp file, so moc's output is included here, after the class. Test
// functions defined further down still run, as Qt finds them through the meta-object and not by
// their place.
QTEST_MAIN(TestSubtitleDocument)
#include "SubtitleDocumentTest.moc"

using Edit = std::function<void(SubtitleDocument&)>;
// The column type for rows that carry an edit as a function; it has to be declared before
// addColumn<Edit>() below.
Q_DECLARE_METATYPE(Edit)

namespace {

}  // namespace

void TestSubtitleDocument::rawTextFollowsEveryEdit_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::newRow("a typed character") << Edit([](SubtitleDocument& d) { Replace(d, 5, 0, "x"); });
    QTest::newRow("at the very start") << Edit([](SubtitleDocument& d) { Replace(d, 0, 0, "x"); });
    QTest::newRow("at the very end") << Edit([](SubtitleDocument& d) { Replace(d, d.rawText().size(), 0, "x"); });
    QTest::newRow("lines pasted") << Edit([](SubtitleDocument& d) { Replace(d, 3, 0, "p\nq\r\nr"); });
    // 40 units from position 2 take in the 29-character time line, the text after it and several
    // breaks, so one notice has to cover a removal over many lines.
    QTest::newRow("a selection over lines deleted") << Edit([](SubtitleDocument& d) { Replace(d, 2, 40, {}); });
    QTest::newRow("Enter") << Edit([](SubtitleDocument& d) { Replace(d, 7, 0, "\n"); });
    // Undo and redo change the raw text as well, so the listener must hear of them just like typed
    // edits.
    QTest::newRow("an edit undone and redone") << Edit([](SubtitleDocument& d) {
        Replace(d, 2, 30, "y");
        Replace(d, 0, 0, "z");
        d.documentText().undo();
        d.documentText().undo();
        d.documentText().redo();
    });
    QTest::newRow("a cue appended") << Edit([](SubtitleDocument& d) {
        d.appendCue(9, "00:00:09:000", "00:00:10:000", [] { return QStringLiteral("t\u00A0t"); });
    });
    QTest::newRow("the whole text replaced") << Edit([](SubtitleDocument& d) { d.replaceText("a\nb\n"); });
    // The change listener is not called here, but the raw listener must be: without a notice the
    // followed copy would keep the old text and fail the comparison.
    QTest::newRow("emptied") << Edit([](SubtitleDocument& d) { d.clearWithoutChange(); });
    QTest::newRow("another file loaded") << Edit([](SubtitleDocument& d) { d.load("1\n00:00:01,000 --> 00:00:02,000\nB\n"); });
    QTest::newRow("a file of every line break loaded") << Edit([](SubtitleDocument& d) {
        d.load("1\r00:00:01,000 --> 00:00:02,000\r\nB\n\rC\r\r\n");
    });
    QTest::newRow("a file with a separator character loaded") << Edit([](SubtitleDocument& d) {
        d.load(QStringLiteral("a\u2029b\r\nc\n").toUtf8());
    });
}

// The changes told to a listener rebuild the raw text from the text before,
// and the copy other threads take follows it.
void TestSubtitleDocument::rawTextFollowsEveryEdit()
{
    QFETCH(Edit, edit);
    load((FirstCue + "2\r\n00:00:03:000 --> 00:00:04:000\r\nx\u00A0y\r\n").toUtf8());
    QString followed = document_->rawText();
    const QString before = followed;
    // Asked for before the edit and read after it, to show that the result belongs to the moment
    // of the call.
    const std::shared_future<QString> takenBefore = document_->linesLater();
    // The lambda refers to locals of this function, so the document must not be edited once the
    // function has returned; init() makes a new one for the next row.
    document_->setRawChangeListener([&](int position, int removed, int added) {
        const QString now = document_->rawText();
        // A negative count means that the text was replaced as a whole. Otherwise the notice
        // describes one splice, and rawText() must already be the new text, since the added part
        // is read from it.
        if (removed < 0)
            followed = now;
        else
            followed.replace(position, removed, now.mid(position, added));
    });
    edit(*document_);
    QCOMPARE(followed, document_->rawText());
    // What another thread takes is the text as it was when asked for.
    const auto asLines = [](QString raw) { return raw.replace(QChar::ParagraphSeparator, u'\n'); };
    // Breaks are a plain LF in this copy, whichever kind the file uses, hence the conversion
    // before comparing.
    QCOMPARE(takenBefore.get(), asLines(before));
    QCOMPARE(document_->linesLater().get(), asLines(document_->rawText()));
}

// Saves reuse memory: bytes a caller still holds (the disk stamp keeps the
// last ones) never change under it, however many saves follow.
void TestSubtitleDocument::bytesHeldStayAsTheyWere()
{
    const QByteArray file = QByteArray("\xef\xbb\xbf") + (FirstCue + "x\u00A0y\n").toUtf8();
    load(file);
    std::vector<QByteArray> held;
    std::vector<QByteArray> expected;
    for (int i = 0; i < 4; ++i) {
        held.push_back(document_->bytes());
        expected.push_back(held.back());
        // QByteArray copies share their memory. Without detach() the expected bytes would sit in
        // the same buffer as the held ones, change along with them and hide an overwrite.
        expected.back().detach();
        // Inserts 0, 1, 2 and then 3 letters, so the first two saves are of equal text and the
        // later ones grow. After the loop the text has six more letters than the file.
        Replace(*document_, 1, 0, QString(i, u'z'));
    }
    QCOMPARE(held.front(), file);
    for (std::size_t i = 0; i < held.size(); ++i)
        QCOMPARE(held[i], expected[i]);
    QCOMPARE(document_->encoding(), TextEncoding::Utf8WithBom);
    TextEncoding encoding = TextEncoding::Utf8WithBom;
    // A fresh encoding of the whole text is the yardstick for the save that may reuse memory.
    QCOMPARE(document_->bytes(), EncodeSubtitleText(document_->text(), encoding));
}

void TestSubtitleDocument::lastCueTimesReadFromTheEnd_data()
{
    const QString cue = "7\r\n00:01:02:003 --> 00:01:04:005\r\nT\r\n\r\n";
    // 20,000 lines of 11 characters, 220,000 in all, so a search from the end has a long way to
    // go.
    const QString lines = QString("text line\r\n").repeated(20'000);
    const QString blocks = QString("no cue\r\n \t\r\n").repeated(20'000);
    QTest::addColumn<QString>("text");
    QTest::newRow("no cue") << blocks;
    QTest::newRow("a cue at the end") << FirstCue.repeated(5'000) + cue;
    QTest::newRow("far from the end, blocks after it") << FirstCue + cue + blocks;
    // chopped(2) removes the cue's closing empty line, so the long run of lines continues the
    // cue's own text.
    QTest::newRow("far from the end, one long text after it") << FirstCue + cue.chopped(2) + lines;
    // The later time line stands in the middle of a block. A search that starts near the end has
    // to look further back to see that it does not open one.
    QTest::newRow("a time line in a long text is no cue") << cue + lines + "00:09:00:000 --> 00:09:01:000\r\n" + lines;
    QTest::newRow("one long line after it") << cue + QString(300'000, u'x');
    QTest::newRow("a cue without a number line") << blocks + "00:05:00:000 --> 00:05:01:000\nend";
}

// The last cue's times are those a reading of the whole text finds.
void TestSubtitleDocument::lastCueTimesReadFromTheEnd()
{
    QFETCH(QString, text);
    document_->replaceText(text);
    // Rows carry no expected times: FindLastCueTimes() on the whole text decides what counts as a
    // cue, and this test checks that both agree.
    QCOMPARE(document_->lastCueTimes(), FindLastCueTimes(document_->text()));
}
