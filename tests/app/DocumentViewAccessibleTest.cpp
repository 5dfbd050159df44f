/*
 * Checks what the document view offers a screen reader through Qt's accessible text and editable
 * text interfaces. Each test builds a ScreenReaderView over a given text, calls the interface as a
 * screen reader would, and compares the answer with the view and the document behind it. Covered
 * are the role and states, text around an offset, caret and selection, places of characters on the
 * screen, and edits. Offsets count UTF-16 units from the start of the whole document, each line
 * break being one of them.
 */
#include "ScreenReaderView.h"

#include <QTest>

namespace {

// The timing line starts at offset 2 and "hello" at 32. Its text line ends with the break at 53,
// an empty line's break follows at 54, and the size is 55, which leaves an empty last line at the
// very end.
const QString Cue = QStringLiteral("1\n00:00:01:000 --> 00:00:02:500\nhello world. Next one\n\n");

// What one query gave back: the text with its range, `end` exclusive. An Answer left at its
// defaults stands for "there is no such text" in the data rows.
struct Answer {
    QString text;
    int start = -1;
    int end = -1;
    friend bool operator==(const Answer&, const Answer&) = default;
};

// QCOMPARE picks this up to print the text and range when two answers differ.
char* toString(const Answer& answer)
{
    return QTest::toString(QStringLiteral("\"%1\" %2..%3").arg(answer.text).arg(answer.start).arg(answer.end));
}

enum class Where { At, Before, After };

// Lets a data row choose between the interface's three queries, which share their arguments and
// differ in the direction they look.
Answer Ask(QAccessibleTextInterface* reading, Where where, int offset, QAccessible::TextBoundaryType boundary)
{
    Answer answer;
    switch (where) {
    case Where::At:
        answer.text = reading->textAtOffset(offset, boundary, &answer.start, &answer.end);
        break;
    case Where::Before:
        answer.text = reading->textBeforeOffset(offset, boundary, &answer.start, &answer.end);
        break;
    case Where::After:
        answer.text = reading->textAfterOffset(offset, boundary, &answer.start, &answer.end);
        break;
    }
    return answer;
}

} // namespace

// QTest keeps a row's values as meta types, so both types are declared as such before they are
// used in columns.
Q_DECLARE_METATYPE(Answer)
Q_DECLARE_METATYPE(Where)

class DocumentViewAccessibleTest : public QObject {
    Q_OBJECT

private slots:
    void isEditableTextWithLineBreaksShown()
    {
        ScreenReaderView reader(Cue);
        QAccessibleInterface* accessible = reader.accessible();
        QVERIFY(accessible);
        QCOMPARE(accessible->role(), QAccessible::EditableText);
        QVERIFY(accessible->state().editable);
        QVERIFY(accessible->state().multiLine);
        QCOMPARE(reader.reading()->characterCount(), Cue.size());
        QCOMPARE(reader.reading()->text(0, Cue.size()), Cue);
        QCOMPARE(reader.reading()->text(2, 14), QStringLiteral("00:00:01:000"));
        // A range reaching outside the text is cut to it: -5..3 is read as 0..3.
        QCOMPARE(reader.reading()->text(-5, 3), QStringLiteral("1\n0"));
        QCOMPARE(reader.reading()->text(Cue.size() - 1, Cue.size() + 9), QStringLiteral("\n"));
        // A range turned round reads as empty here, whereas the edits further down accept one.
        QCOMPARE(reader.reading()->text(9, 3), QString());
    }

    void readOnlyIsSaidAndRefusesEdits()
    {
        ScreenReaderView reader(Cue);
        reader.view.setReadOnly(true);
        QVERIFY(reader.accessible()->state().readOnly);
        QVERIFY(!reader.accessible()->state().editable);
        // All three ways to edit are tried, since each is an entry of its own that has to respect
        // the read-only state.
        reader.editing()->insertText(0, QStringLiteral("x"));
        reader.editing()->deleteText(0, 5);
        reader.editing()->replaceText(0, 5, QStringLiteral("y"));
        QCOMPARE(reader.shown(), Cue);
        // Equal text alone would not show an edit made and taken back; an undo step would.
        QVERIFY(!reader.text.canUndo());
    }

    void textAroundAnOffset_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<Where>("where");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("boundary");
        QTest::addColumn<Answer>("expected");

        // Expected ranges are counted from these offsets: "hello" and its blank take 6 characters,
        // so "world" starts at 38.
        const int hello = int(Cue.indexOf(u'h'));
        const int world = hello + 6;
        const int end = int(Cue.size());
        const auto row = [](const char* name, const QString& lines, Where where, int offset,
                            QAccessible::TextBoundaryType boundary, Answer expected) {
            QTest::newRow(name) << lines << where << offset << int(boundary) << expected;
        };
        using enum QAccessible::TextBoundaryType;
        row("character", Cue, Where::At, world, CharBoundary, {"w", world, world + 1});
        // The end is a valid offset with nothing at it, so the answer is an empty text with a real
        // range, unlike the offset past the end below.
        row("character at the end", Cue, Where::At, end, CharBoundary, {"", end, end});
        row("character before the start", Cue, Where::Before, 0, CharBoundary, {});
        row("character after the end", Cue, Where::After, end, CharBoundary, {});
        row("character before the end", Cue, Where::Before, end, CharBoundary, {"\n", end - 1, end});
        row("a line's break", Cue, Where::At, 1, CharBoundary, {"\n", 1, 2});
        row("after a line's break", Cue, Where::After, 1, CharBoundary, {"0", 2, 3});
        row("-1 is the end", Cue, Where::Before, -1, CharBoundary, {"\n", end - 1, end});
        row("past the end", Cue, Where::At, end + 1, CharBoundary, {});
        // The emoji is a surrogate pair: one character to the reader but two units long, so it
        // spans 1..3 and the next character starts at 3.
        row("emoji is one character", QStringLiteral("a😀b"), Where::At, 1, CharBoundary, {"😀", 1, 3});
        row("after an emoji", QStringLiteral("a😀b"), Where::After, 1, CharBoundary, {"b", 3, 4});
        row("word", Cue, Where::At, world + 3, WordBoundary, {"world", world, world + 5});
        row("word at its start", Cue, Where::At, world, WordBoundary, {"world", world, world + 5});
        row("blank between words", Cue, Where::At, hello + 5, WordBoundary, {" ", hello + 5, world});
        // Blanks and line breaks are pieces of their own between words. From the middle of "world"
        // the piece before it is therefore the blank and not "hello".
        row("word before", Cue, Where::Before, world + 2, WordBoundary, {" ", hello + 5, world});
        row("word after", Cue, Where::After, hello, WordBoundary, {" ", hello + 5, world});
        row("word before across a line", Cue, Where::Before, hello, WordBoundary, {"\n", hello - 1, hello});
        // A sentence takes its trailing blank with it, 32..45, so the next one starts straight at
        // "Next".
        row("sentence", Cue, Where::At, world, SentenceBoundary, {"hello world. ", hello, world + 7});
        row("sentence after", Cue, Where::After, world, SentenceBoundary, {"Next one\n", world + 7, world + 16});
        // A line includes its break, and an offset on the break still belongs to that line, as the
        // next row shows.
        row("line", Cue, Where::At, world, LineBoundary, {"hello world. Next one\n", hello, world + 16});
        row("line at its break", Cue, Where::At, world + 15, LineBoundary, {"hello world. Next one\n", hello, world + 16});
        row("line before", Cue, Where::Before, world, LineBoundary,
            {"00:00:01:000 --> 00:00:02:500\n", 2, hello});
        row("line after", Cue, Where::After, 0, LineBoundary, {"00:00:01:000 --> 00:00:02:500\n", 2, hello});
        row("first line has none before", Cue, Where::Before, 1, LineBoundary, {});
        row("empty last line", Cue, Where::At, end, LineBoundary, {"", end, end});
        row("last line has none after", QStringLiteral("a\nlast"), Where::After, 3, LineBoundary, {});
        row("paragraph is a line", Cue, Where::At, 0, ParagraphBoundary, {"1\n", 0, 2});
        row("empty document", QString(), Where::At, 0, LineBoundary, {"", 0, 0});
        row("nothing after in an empty document", QString(), Where::After, 0, WordBoundary, {});
        // Without a boundary, "before" runs from the start of the document up to the offset, and
        // "after" from the offset itself to the end, across line breaks.
        row("no boundary before", QStringLiteral("ab\ncd"), Where::Before, 4, NoBoundary, {"ab\nc", 0, 4});
        row("no boundary after", QStringLiteral("ab\ncd"), Where::After, 1, NoBoundary, {"b\ncd", 1, 5});
    }

    void textAroundAnOffset()
    {
        QFETCH(QString, lines);
        QFETCH(Where, where);
        QFETCH(int, offset);
        QFETCH(int, boundary);
        QFETCH(Answer, expected);
        ScreenReaderView reader(lines);
        const Answer answer = Ask(reader.reading(), where, offset, QAccessible::TextBoundaryType(boundary));
        // Where nothing is expected just the text is compared, as the range means nothing then. An
        // empty text with a start of 0 or more is a real place and is compared in full.
        if (expected.text.isEmpty() && expected.start < 0)
            QCOMPARE(answer.text, QString());
        else
            QCOMPARE(answer, expected);
    }

    void caretAndSelection()
    {
        ScreenReaderView reader(Cue);
        QAccessibleTextInterface* reading = reader.reading();
        reading->setCursorPosition(5);
        QCOMPARE(reader.view.caretPosition(), 5);
        QCOMPARE(reading->cursorPosition(), 5);
        QCOMPARE(reading->selectionCount(), 0);
        // Both start at 0 so that the -1 expected for a missing selection must have been written
        // by the call.
        int start = 0;
        int end = 0;
        reading->selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(-1, -1));

        reading->setSelection(0, 2, 14);
        QCOMPARE(reader.view.selectedText(), QStringLiteral("00:00:01:000"));
        // Selecting leaves the caret at the second offset, and removing the selection below
        // doesn't move it.
        QCOMPARE(reading->cursorPosition(), 14);
        QCOMPARE(reading->selectionCount(), 1);
        reading->selection(0, &start, &end);
        QCOMPARE(std::pair(start, end), std::pair(2, 14));

        reading->removeSelection(0);
        QVERIFY(!reader.view.hasSelection());
        QCOMPARE(reading->cursorPosition(), 14);
        // A start beyond the end selects backwards: the anchor stays at 14 and the caret goes to
        // 2.
        reading->addSelection(14, 2);
        QCOMPARE(std::pair(reader.view.anchorPosition(), reader.view.caretPosition()), std::pair(qsizetype(14), qsizetype(2)));
    }

    void characterPlacesMatchTheCaretsAndPoints_data()
    {
        QTest::addColumn<QString>("line");
        QTest::newRow("latin") << QStringLiteral("hello world");
        QTest::newRow("chinese") << QStringLiteral("第二句，好");
        QTest::newRow("right to left") << QStringLiteral("مرحبا بالعالم");
    }

    void characterPlacesMatchTheCaretsAndPoints()
    {
        QFETCH(QString, line);
        // A first line above the tested one moves it to offset 2, so that places are checked on a
        // line other than the first.
        ScreenReaderView reader(QStringLiteral("1\n") + line);
        QVERIFY(QTest::qWaitForWindowExposed(&reader.view));
        QAccessibleTextInterface* reading = reader.reading();
        const int first = 2;
        for (int offset = first; offset < reading->characterCount(); ++offset) {
            const QRect rect = reading->characterRect(offset);
            QVERIFY2(rect.width() > 0 && rect.height() > 0, qPrintable(QString::number(offset)));
            // The caret's rectangle is in the viewport's coordinates while the interface answers
            // in those of the screen, so it is moved there before comparing.
            const QRect caret = reader.view.caretRect(offset).translated(reader.view.viewport()->mapToGlobal(QPoint()));
            QCOMPARE(rect.top(), caret.top());
            // The caret stands at the left edge of a left-to-right character and at the right edge
            // of a right-to-left one. QRect::right() is the last pixel inside, hence the + 1.
            QVERIFY(rect.left() == caret.left() || rect.right() + 1 == caret.left());
            // A character's leading edge is its place.
            QCOMPARE(reading->offsetAtPoint(QPoint(caret.left(), rect.center().y())), offset);
        }
        QVERIFY(reading->characterRect(first).top() > reading->characterRect(0).top());
        // The offset after the last character has no character to show, so its rectangle is null.
        QCOMPARE(reading->characterRect(reading->characterCount()), QRect());
        // A point 5 pixels left of the viewport hits no character.
        QCOMPARE(reading->offsetAtPoint(reader.view.viewport()->mapToGlobal(QPoint(-5, 5))), -1);
    }

    void editsAreOneStepEach_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<QString>("put");
        QTest::addColumn<QString>("edited");

        // Every row edits this text, with "ab" at 2..4, "cd" at 5..7 and the last break at 7. A
        // "\r\n" put in comes out as one "\n", a reversed range is put in order, and 7..99 is cut
        // to 7..8, so "!" takes the place of the last break.
        const QString shown = QStringLiteral("1\nab cd\n");
        QTest::newRow("insert") << 4 << 4 << QStringLiteral("X") << QStringLiteral("1\nabX cd\n");
        QTest::newRow("insert lines") << 4 << 4 << QStringLiteral("X\nY\r\nZ") << QStringLiteral("1\nabX\nY\nZ cd\n");
        QTest::newRow("delete") << 2 << 5 << QString() << QStringLiteral("1\ncd\n");
        QTest::newRow("delete lines") << 0 << 2 << QString() << QStringLiteral("ab cd\n");
        QTest::newRow("replace") << 5 << 7 << QStringLiteral("ef") << QStringLiteral("1\nab ef\n");
        QTest::newRow("reversed range") << 7 << 5 << QStringLiteral("ef") << QStringLiteral("1\nab ef\n");
        QTest::newRow("beyond the end") << 7 << 99 << QStringLiteral("!") << QStringLiteral("1\nab cd!");
    }

    void editsAreOneStepEach()
    {
        QFETCH(int, start);
        QFETCH(int, end);
        QFETCH(QString, put);
        QFETCH(QString, edited);
        ScreenReaderView reader(QStringLiteral("1\nab cd\n"));
        // Typing just before must not take the edit into its undo step.
        reader.view.setCaret(0);
        QTest::keyClicks(&reader.view, QStringLiteral("0"));
        const QString before = reader.shown();
        int changes = 0;
        connect(&reader.text, &DocumentText::changed, this, [&changes] { ++changes; });
        // The typed "0" pushes the text along by one, so the row's offsets are moved by the same
        // amount.
        const int offset = 1;
        // The row's shape picks the call: an empty range inserts, an empty text deletes, anything
        // else replaces.
        if (start == end)
            reader.editing()->insertText(start + offset, put);
        else if (put.isEmpty())
            reader.editing()->deleteText(start + offset, end + offset);
        else
            reader.editing()->replaceText(start + offset, end + offset, put);
        QCOMPARE(reader.shown(), QStringLiteral("0") + edited);
        // A replacement must arrive as one change and not as a removal followed by an insertion.
        QCOMPARE(changes, 1);
        reader.text.undo();
        // The typed "0" has to survive the undo; had the edit joined the typing's step, it would
        // be gone too.
        QCOMPARE(reader.shown(), before);
    }

    void textPutInLosesItsNuls()
    {
        ScreenReaderView reader(Cue);
        reader.editing()->insertText(0, QStringLiteral("a") + QChar(0) + QStringLiteral("b"));
        // The NUL is dropped, not replaced, so "b" follows "a" and the cue's own "1" comes third.
        QCOMPARE(reader.reading()->text(0, 3), QStringLiteral("ab1"));
    }
};

QTEST_MAIN(DocumentViewAccessibleTest)
#include "DocumentViewAccessibleTest.moc"
