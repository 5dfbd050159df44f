/*
 * Drives a DocumentView over a DocumentText with synthetic key, mouse, wheel, drop and input
 * method events, then checks the text, caret, selection, scroll position and sometimes the pixels
 * that come of them. Tests commonly build an Editor, wait in ready() until its window is active,
 * act, and compare. The text keeps its own separator between lines, so an expectation written with
 * newlines has to pass through Lines() or be compared with shown(). A slot that has a _data
 * companion runs once for each row of it. The clipboard is shared by the whole application, so
 * tests that paste from it fill it first.
 */
#include "app/DocumentView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QVBoxLayout>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QTextCharFormat>
#include <functional>
#include <memory>

namespace {

const QChar Sep = DocumentText::Separator;

// Takes its argument by value because replace() works in place. "ab\ncd" keeps its length of 5,
// since one separator stands for one newline, so positions counted in the literal hold in the
// stored text too.
QString Lines(QString text)
{
    return text.replace(u'\n', Sep);
}

// A shown, focused view over a text that has no undo history yet.
struct Editor {
    // Declared before the view on purpose: members are destroyed in reverse order, so the view
    // goes first and never holds a pointer to a text that is gone.
    DocumentText text;
    DocumentView view;

    explicit Editor(const QString& lines, QSize size = {320, 240})
    {
        // The filling is done with undo switched off, so the first step a test can undo is one it
        // made itself. contextMenuOffersWhatIsPossible relies on this when it expects Undo to be
        // disabled at first.
        text.setUndoEnabled(false);
        text.replace(0, 0, Lines(lines));
        text.setUndoEnabled(true);
        view.resize(size);
        view.setText(&text);
        view.show();
        view.activateWindow();
        view.setFocus();
    }

    // Gives false when the window isn't active within Qt Test's time limit. Callers wrap it in
    // QVERIFY, which returns from the function it stands in, and so can't be used in the
    // constructor. Tests that only call the view's methods or send it events directly can do
    // without it.
    bool ready() { return QTest::qWaitForWindowActive(&view); }
    // Works on a copy, because replace() would otherwise have to change the stored text itself.
    QString shown() const { return QString(text.text()).replace(Sep, u'\n'); }
    QRect viewportRect() const { return view.viewport()->rect(); }
};

// Words(3) is "word0 word1 word2". Words(40) has 269 characters: ten words of 5, thirty of 6 and
// 39 spaces. There is no space at the end, and a row can break only at the spaces between words.
QString Words(int count)
{
    QStringList words;
    for (int i = 0; i < count; ++i)
        words << QStringLiteral("word%1").arg(i);
    return words.join(u' ');
}

// The text of each row from the start on, read by walking the caret down
// along the left edge; it leaves the edge when Down takes it to the end.
QStringList RowsByDown(Editor& editor)
{
    QStringList rows;
    editor.view.setCaret(0);
    // Every row has to start at this same x for the walk to go on, so the helper is for
    // left-to-right text.
    const int left = editor.view.caretRect(0).x();
    // Down on the last row has no row to go to and takes the caret to the end of the text, right
    // of the edge, which ends the loop. That needs a last row with something on it: on an empty
    // one the end is at the left edge too, and the walk would go on to the limit of 1000 rows.
    do {
        rows << editor.view.displayLineAt(editor.view.caretPosition());
        QTest::keyClick(&editor.view, Qt::Key_Down);
    } while (editor.view.caretRect(editor.view.caretPosition()).x() == left && rows.size() < 1000);
    return rows;
}

// Asks whether the view claims a key for itself. Qt sends ShortcutOverride before it looks for a
// shortcut; a widget that accepts it gets the key as an ordinary press instead.
bool Accepts(DocumentView& view, int key, Qt::KeyboardModifiers modifiers, const QString& typed)
{
    QKeyEvent event(QEvent::ShortcutOverride, key, modifiers, typed);
    // Key events start out accepted, so without this the result would be true even for a view that
    // leaves the event alone.
    event.ignore();
    QApplication::sendEvent(&view, &event);
    return event.isAccepted();
}

// Delivers one mouse event straight to the viewport, handled before the call returns. `held` is
// the state after the event: a press passes the left button, a release passes none, and a drag
// passes the left button in `held` but NoButton as `button`, since no button changed.
void SendMouse(QWidget* viewport, QEvent::Type type, QPoint at, Qt::MouseButtons held,
               Qt::MouseButton button = Qt::LeftButton)
{
    QMouseEvent event(type, at, viewport->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(viewport, &event);
}

// Finds a menu entry by its English source text. The label is translated in the context Qt uses
// for its own text widgets, so the search works in other languages too. Returns nullptr if no
// entry has the label.
QAction* ActionNamed(QMenu& menu, const char* label)
{
    const QString text = QCoreApplication::translate("QWidgetTextControl", label);
    for (QAction* action : menu.actions())
        if (action->text().section(u'\t', 0, 0) == text)
            return action;
    return nullptr;
}

} // namespace

// Qt Test calls the private slots as tests in the order they are declared, and before each one the
// slot of the same name ending in _data, if there is one. A new test has to be declared here to be
// run. The tests build their own texts and views, so they don't lean on what an earlier one left,
// apart from the clipboard's contents, which carry over.
class DocumentViewTest : public QObject {
    Q_OBJECT

private slots:
    void typingIsUndoneAtOnce();
    void enterStartsALineAndAStep();
    void deleting_data();
    void deleting();
    void deletionsAreUndoneAtOnce();
    void undoSelectsTheSelectionTypedOver();
    void redoKeys_data();
    void redoKeys();
    void copyAndPasteRoundTrip_data();
    void copyAndPasteRoundTrip();
    void insertTextIsOneStep();
    void nulsAreLeftOutOfTextPutIn_data();
    void nulsAreLeftOutOfTextPutIn();
    void shiftExtendsTheSelection();
    void rowsOfAWrappedLine();
    void homeAndEndStayOnTheRow();
    void positionAtAndCaretRectAgree_data();
    void positionAtAndCaretRectAgree();
    void aLongLineWithoutSpacesIsReachable();
    void wheelScrollsWithinATallLine();
    void rowsAboveTheTopOneStayOutOfTheMargin();
    void scrollBarCountsLines();
    void pageDownAndUp();
    void centerCaretPutsItMidway();
    void readOnlyRefusesEditsButCopies();
    void shortcutOverride_data();
    void shortcutOverride();
    void externalEditsMoveTheCaret_data();
    void externalEditsMoveTheCaret();
    void undoPutsTheCaretWhereItWas();
    void inputMethodCommitReplacesTheSelection();
    void inputMethodPreeditIsShownNotStored();
    void mouseSelects();
    void doubleClickSelectsAWord_data();
    void doubleClickSelectsAWord();
    void tripleClickSelectsTheLine();
    void aDropPutsTextWhereItFalls();
    void aClickOnTheSelectionPutsTheCaretThere();
    void contextMenuOffersWhatIsPossible();
    void lineMarksFillTheirRows();
    void fontChangeLaysOutAgain();
    void aHugeTextOpensAndEdits();
    void aDestroyedTextIsLetGo();
    void tabCanMoveTheFocus();
    void aScrolledWrappedLineSurvivesRelayout();
    void theScreenShowsEveryEdit_data();
    void theScreenShowsEveryEdit();
    void anEditOverTheTopKeepsThePlace();
    void typesCharactersBeyondTheBasicPlane_data();
    void typesCharactersBeyondTheBasicPlane();
    void aCommitStartsLinesAtItsBreaks();
    void arrowsMoveAsQtsEditorDoes_data();
    void arrowsMoveAsQtsEditorDoes();
    void leftWalksARightToLeftLineLeftwards_data();
    void leftWalksARightToLeftLineLeftwards();
    void arrowsLeaveARightToLeftLineAtItsEnds();
};

// A run of typed characters is one undo step, and a Tab typed in the run belongs to it: a single
// Ctrl+Z takes away all four characters and puts the caret back at 0.
void DocumentViewTest::typingIsUndoneAtOnce()
{
    Editor editor(QString{});
    QVERIFY(editor.ready());
    // Connected once the editor is set up, so the count covers only the keys below: three letters
    // and a Tab, one signal each.
    QSignalSpy moved(&editor.view, &DocumentView::caretMoved);
    QTest::keyClicks(&editor.view, QStringLiteral("abc"));
    QTest::keyClick(&editor.view, Qt::Key_Tab);
    QCOMPARE(editor.text.text(), QStringLiteral("abc\t"));
    QCOMPARE(editor.view.caretPosition(), 4);
    QCOMPARE(moved.count(), 4);
    QTest::keyClick(&editor.view, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor.text.text(), QString());
    QCOMPARE(editor.view.caretPosition(), 0);
}

// Enter begins a new undo step, and what is typed after it joins that step. One Ctrl+Z therefore
// takes away the break and the "c" together and leaves "ab", which was typed before.
void DocumentViewTest::enterStartsALineAndAStep()
{
    Editor editor(QString{});
    QVERIFY(editor.ready());
    QTest::keyClicks(&editor.view, QStringLiteral("ab"));
    QTest::keyClick(&editor.view, Qt::Key_Return);
    QTest::keyClicks(&editor.view, QStringLiteral("c"));
    QCOMPARE(editor.text.text(), Lines(QStringLiteral("ab\nc")));
    QCOMPARE(editor.text.lineCount(), 2);
    QCOMPARE(editor.view.caretPosition(), 4);
    QTest::keyClick(&editor.view, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor.text.text(), QStringLiteral("ab"));
    QCOMPARE(editor.view.caretPosition(), 2);
}

// `caret` and `expectedCaret` are positions in UTF-16 units, before and after a single key press.
// The values streamed into a row must have exactly the types of the columns, which is why keys are
// cast to int and a lone modifier is wrapped in Qt::KeyboardModifiers.
void DocumentViewTest::deleting_data()
{
    QTest::addColumn<QString>("lines");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("expectedCaret");

    const Qt::KeyboardModifiers none = Qt::NoModifier;
    QTest::newRow("backspace") << "abc" << 2 << int(Qt::Key_Backspace) << none << "ac" << 1;
    QTest::newRow("backspace joins lines") << "ab\ncd" << 3 << int(Qt::Key_Backspace) << none << "abcd" << 2;
    QTest::newRow("backspace at the start") << "ab" << 0 << int(Qt::Key_Backspace) << none << "ab" << 0;
    // The text is x, e, a combining accent and y, four units in all. From 3, Backspace takes the
    // accent and the e it sits on, two units, and leaves the caret at 1.
    QTest::newRow("backspace takes a grapheme") << QStringLiteral("xe\u0301y") << 3 << int(Qt::Key_Backspace) << none
                                                << "xy" << 1;
    // The emoji takes up units 1 and 2, so the caret at 3 stands right after it. Removing one unit
    // would leave half a pair in the text.
    QTest::newRow("backspace takes a surrogate pair")
        << QStringLiteral("a\U0001F600b") << 3 << int(Qt::Key_Backspace) << none << "ab" << 1;
    QTest::newRow("delete") << "abc" << 1 << int(Qt::Key_Delete) << none << "ac" << 1;
    QTest::newRow("delete joins lines") << "ab\ncd" << 2 << int(Qt::Key_Delete) << none << "abcd" << 2;
    QTest::newRow("delete takes a grapheme") << QStringLiteral("xe\u0301y") << 1 << int(Qt::Key_Delete) << none
                                             << "xy" << 1;
    // Backwards the word goes and the space before it stays; the next row shows that forwards the
    // space after the word goes with it, so "one two" becomes "two".
    QTest::newRow("ctrl+backspace takes a word")
        << "one two" << 7 << int(Qt::Key_Backspace) << Qt::KeyboardModifiers(Qt::ControlModifier) << "one " << 4;
    QTest::newRow("ctrl+delete takes a word")
        << "one two" << 0 << int(Qt::Key_Delete) << Qt::KeyboardModifiers(Qt::ControlModifier) << "two" << 0;
}

// The rows are written with newlines, so the result is read through shown() and not from the text
// directly.
void DocumentViewTest::deleting()
{
    QFETCH(QString, lines);
    QFETCH(int, caret);
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, expected);
    QFETCH(int, expectedCaret);

    Editor editor(lines);
    QVERIFY(editor.ready());
    editor.view.setCaret(caret);
    QTest::keyClick(&editor.view, Qt::Key(key), modifiers);
    QCOMPARE(editor.shown(), expected);
    QCOMPARE(editor.view.caretPosition(), expectedCaret);
}

// Neighbouring deletions form one undo step whichever way they go, and typing ends it.
void DocumentViewTest::deletionsAreUndoneAtOnce()
{
    Editor editor(QStringLiteral("abcdef"));
    QVERIFY(editor.ready());
    editor.view.setCaret(4);
    QTest::keyClick(&editor.view, Qt::Key_Backspace);
    QTest::keyClick(&editor.view, Qt::Key_Backspace);
    // The two Backspaces took d and then c and left the caret at 2, before the e that this Delete
    // takes: "abcdef" has become "abf" in three presses.
    QTest::keyClick(&editor.view, Qt::Key_Delete);
    QCOMPARE(editor.text.text(), QStringLiteral("abf"));
    QTest::keyClicks(&editor.view, QStringLiteral("X"));
    // The first Ctrl+Z takes away only the X; the second brings back c, d and e at once.
    QTest::keyClick(&editor.view, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor.text.text(), QStringLiteral("abf"));
    QTest::keyClick(&editor.view, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor.text.text(), QStringLiteral("abcdef"));
}

// Ctrl+Z after typing over a selection brings the selection back, selected.
void DocumentViewTest::undoSelectsTheSelectionTypedOver()
{
    Editor editor(QStringLiteral("one two three"));
    QVERIFY(editor.ready());
    editor.view.setSelection(4, 7);
    // The X replaces "two" and the Y joins the same step, so one Ctrl+Z below undoes the removal
    // and both letters.
    QTest::keyClicks(&editor.view, QStringLiteral("XY"));
    QCOMPARE(editor.text.text(), QStringLiteral("one XY three"));
    QTest::keyClick(&editor.view, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor.text.text(), QStringLiteral("one two three"));
    QCOMPARE(editor.view.selectedText(), QStringLiteral("two"));
}

// Both usual redo keys are tried. Two modifiers joined with | already have the flags type of the
// column, so unlike a single one they need no wrapping.
void DocumentViewTest::redoKeys_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<int>("key");
    QTest::newRow("ctrl+y") << Qt::KeyboardModifiers(Qt::ControlModifier) << int(Qt::Key_Y);
    QTest::newRow("ctrl+shift+z") << (Qt::ControlModifier | Qt::ShiftModifier) << int(Qt::Key_Z);
}

// The two letters were typed as one step, so one redo brings both back, and the caret goes to the
// end of them.
void DocumentViewTest::redoKeys()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(int, key);
    Editor editor(QString{});
    QVERIFY(editor.ready());
    QTest::keyClicks(&editor.view, QStringLiteral("ab"));
    QTest::keyClick(&editor.view, Qt::Key_Z, Qt::ControlModifier);
    QTest::keyClick(&editor.view, Qt::Key(key), modifiers);
    QCOMPARE(editor.text.text(), QStringLiteral("ab"));
    QCOMPARE(editor.view.caretPosition(), 2);
}

void DocumentViewTest::copyAndPasteRoundTrip_data()
{
    QTest::addColumn<QKeyCombination>("copy");
    QTest::addColumn<QKeyCombination>("paste");
    QTest::newRow("ctrl+c, ctrl+v") << QKeyCombination(Qt::ControlModifier, Qt::Key_C)
                                    << QKeyCombination(Qt::ControlModifier, Qt::Key_V);
    QTest::newRow("ctrl+insert, shift+insert") << QKeyCombination(Qt::ControlModifier, Qt::Key_Insert)
                                               << QKeyCombination(Qt::ShiftModifier, Qt::Key_Insert);
}

// Selected and copied text carries newlines, while the stored text carries separators, so a paste
// has to turn them back. A separator that went out unchanged would reach other programs as an odd
// character.
void DocumentViewTest::copyAndPasteRoundTrip()
{
    QFETCH(QKeyCombination, copy);
    QFETCH(QKeyCombination, paste);
    Editor editor(QStringLiteral("one\ntwo\nthree"));
    QVERIFY(editor.ready());
    // In "one\ntwo\nthree" the range from 2 up to 9 runs from the e of "one" to the t of "three"
    // and takes in both breaks.
    editor.view.setSelection(2, 9);
    QCOMPARE(editor.view.selectedText(), QStringLiteral("e\ntwo\nt"));
    QTest::keyClick(&editor.view, copy.key(), copy.keyboardModifiers());
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("e\ntwo\nt"));
    QTest::keyClick(&editor.view, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(&editor.view, paste.key(), paste.keyboardModifiers());
    QCOMPARE(editor.text.text(), Lines(QStringLiteral("one\ntwo\nthreee\ntwo\nt")));
    // Three lines, and two more from the breaks in the pasted text.
    QCOMPARE(editor.text.lineCount(), 5);
    QCOMPARE(editor.view.caretPosition(), editor.text.size());

    editor.view.setSelection(0, 4);
    // Shift+Delete cuts. The range from 0 to 4 takes the separator along, so the first line goes
    // entirely and "two" becomes the first.
    QTest::keyClick(&editor.view, Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("one\n"));
    QCOMPARE(editor.text.text().left(4), Lines(QStringLiteral("two\n")));
}

// The two ways in are told apart by name in the test, since they need different events.
void DocumentViewTest::nulsAreLeftOutOfTextPutIn_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("pasted") << "paste";
    QTest::newRow("composed") << "input method";
}

// A NUL in the file would lock the user out of it: most programs stop
// reading there, and ours takes the file for binary.
void DocumentViewTest::nulsAreLeftOutOfTextPutIn()
{
    QFETCH(QString, way);
    Editor editor(QStringLiteral("ab"));
    QVERIFY(editor.ready());
    QSignalSpy said(&editor.view, &DocumentView::nulsDropped);
    editor.view.setCaret(1);
    // One NUL in the middle and one at the end. Both have to go, yet nulsDropped is expected once
    // for the whole insertion, not once for each character dropped.
    const QString putIn = QStringLiteral("x") + QChar(0) + QStringLiteral("y") + QChar(0);
    if (way == "paste") {
        QGuiApplication::clipboard()->setText(putIn);
        QTest::keyClick(&editor.view, Qt::Key_V, Qt::ControlModifier);
    } else {
        QInputMethodEvent commit;
        commit.setCommitString(putIn);
        QApplication::sendEvent(&editor.view, &commit);
    }
    QCOMPARE(editor.text.text(), QStringLiteral("axyb"));
    QCOMPARE(said.count(), 1);
    // An ordinary insertion afterwards must not signal again, so the count stays at 1.
    QTest::keyClicks(&editor.view, QStringLiteral("z"));
    QCOMPARE(said.count(), 1);
}

// insertText() is for the program's own use: it works on a view that is read-only, which refuses
// edits only from the user. It replaces the selection, here the "b", and leaves the caret after
// the new text with nothing selected.
void DocumentViewTest::insertTextIsOneStep()
{
    Editor editor(QStringLiteral("ab"));
    editor.view.setReadOnly(true);
    editor.view.setSelection(1, 2);
    // "\r\n" is one break, and a lone "\n" or "\r" is one each. Three breaks therefore make four
    // lines, where counting "\r\n" twice would make five.
    editor.view.insertText(QStringLiteral("1\r\n2\n3\r4"));
    QCOMPARE(editor.text.text(), Lines(QStringLiteral("a1\n2\n3\n4")));
    QCOMPARE(editor.view.caretPosition(), editor.text.size());
    QVERIFY(!editor.view.hasSelection());
    // Undone on the text itself, not with a key, and in one call: the removal of "b" and the
    // insertion are a single step.
    editor.text.undo();
    QCOMPARE(editor.text.text(), QStringLiteral("ab"));
}

// With Shift the anchor stays at 1 while the caret moves.
void DocumentViewTest::shiftExtendsTheSelection()
{
    Editor editor(QStringLiteral("one two\nthree"));
    QVERIFY(editor.ready());
    editor.view.setCaret(1);
    QTest::keyClick(&editor.view, Qt::Key_Right, Qt::ShiftModifier);
    // The caret goes from 2 to 4, the start of the next word, so the space after "one" is selected
    // too.
    QTest::keyClick(&editor.view, Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
    QCOMPARE(editor.view.anchorPosition(), 1);
    QCOMPARE(editor.view.selectedText(), QStringLiteral("ne "));
    QTest::keyClick(&editor.view, Qt::Key_End, Qt::ShiftModifier | Qt::ControlModifier);
    QCOMPARE(editor.view.selectedText(), QStringLiteral("ne two\nthree"));
    // With a selection present, Left without Shift only drops it and puts the caret at its start.
    // It doesn't go one further, to 0.
    QTest::keyClick(&editor.view, Qt::Key_Left);
    QVERIFY(!editor.view.hasSelection());
    QCOMPARE(editor.view.caretPosition(), 1);
    QTest::keyClick(&editor.view, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(editor.view.selectionStart(), 0);
    QCOMPARE(editor.view.selectionEnd(), editor.text.size());
}

// A row includes the space it broke at. Joined with nothing between them, the rows must give the
// line back exactly, so a row skipped or visited twice on the way down shows up as a difference.
void DocumentViewTest::rowsOfAWrappedLine()
{
    const QString line = Words(40);
    Editor editor(line + QStringLiteral("\nlast"));
    QVERIFY(editor.ready());
    const QStringList rows = RowsByDown(editor);
    QVERIFY(rows.size() > 3);
    QCOMPARE(rows.sliced(0, rows.size() - 1).join(QString()), line);
    QCOMPARE(rows.last(), QStringLiteral("last"));

    // Up and Down keep to the column they started from.
    editor.view.setCaret(3);
    QTest::keyClick(&editor.view, Qt::Key_Down);
    QTest::keyClick(&editor.view, Qt::Key_Down);
    QCOMPARE(editor.view.displayLineAt(editor.view.caretPosition()), rows[2]);
    QTest::keyClick(&editor.view, Qt::Key_Up);
    QTest::keyClick(&editor.view, Qt::Key_Up);
    QCOMPARE(editor.view.caretPosition(), 3);
    // The caret is on the first row, where Up has nowhere to go and takes it to the start of the
    // text.
    QTest::keyClick(&editor.view, Qt::Key_Up);
    QCOMPARE(editor.view.caretPosition(), 0);
}

// The row is the unit for Home and End, not the whole line.
void DocumentViewTest::homeAndEndStayOnTheRow()
{
    const QString line = Words(40);
    Editor editor(line);
    QVERIFY(editor.ready());
    const QStringList rows = RowsByDown(editor);
    QVERIFY(rows.size() > 2);
    // The first row starts at 0, so its length is also the position where the second begins.
    const qsizetype secondRow = rows[0].size();
    editor.view.setCaret(secondRow + 2);
    QTest::keyClick(&editor.view, Qt::Key_End);
    // Before the space the row broke at, so the caret stays on the row.
    QCOMPARE(editor.view.caretPosition(), secondRow + rows[1].size() - 1);
    QCOMPARE(editor.view.displayLineAt(editor.view.caretPosition()), rows[1]);
    QTest::keyClick(&editor.view, Qt::Key_Home);
    QCOMPARE(editor.view.caretPosition(), secondRow);
    QTest::keyClick(&editor.view, Qt::Key_End, Qt::ShiftModifier);
    // Selected from Home to End, the row comes without its last character, the space it broke at.
    QCOMPARE(editor.view.selectedText(), rows[1].chopped(1));
}

// The long line has 269 characters, so "abc" starts at 270, the empty line is at 274 and the text
// ends at 278; the offsets 1, 5 and 9 below stand for these. The places chosen are those where a
// position is easily off by one: ends, starts and a line with no characters.
void DocumentViewTest::positionAtAndCaretRectAgree_data()
{
    QTest::addColumn<int>("position");
    QTest::newRow("start") << 0;
    QTest::newRow("in the first row") << 7;
    QTest::newRow("in a wrapped row") << 150;
    QTest::newRow("end of the long line") << int(Words(40).size());
    QTest::newRow("start of the next line") << int(Words(40).size()) + 1;
    QTest::newRow("empty line") << int(Words(40).size()) + 5;
    QTest::newRow("end") << int(Words(40).size()) + 9;
}

// Turns a position into a rectangle and its centre back into a position; the two methods have to
// agree for clicks to land where the caret is drawn.
void DocumentViewTest::positionAtAndCaretRectAgree()
{
    QFETCH(int, position);
    Editor editor(Words(40) + QStringLiteral("\nabc\n\nxyz"));
    QVERIFY(editor.ready());
    const QRect rect = editor.view.caretRect(position);
    // Nothing is scrolled before this, so the text has to fit on one screen at the default size. A
    // longer sample would put the later positions outside the viewport.
    QVERIFY(editor.viewportRect().contains(rect));
    QCOMPARE(editor.view.positionAt(rect.center()), position);
    editor.view.setCaret(position);
    // Input methods ask in the view's coordinates, whereas caretRect() answers in the viewport's,
    // so the two differ by the viewport's place in the view.
    QCOMPARE(editor.view.inputMethodQuery(Qt::ImCursorRectangle).toRect(),
             rect.translated(editor.view.viewport()->pos()));
}

// A line far taller than the screen, with no spaces to break at. The view must break it anywhere
// and scroll within it, as its end couldn't be reached if whole lines were the smallest scrolling
// step.
void DocumentViewTest::aLongLineWithoutSpacesIsReachable()
{
    const QString line(50'000, u'x');
    Editor editor(QStringLiteral("first\n") + line + QStringLiteral("\nlast"));
    QVERIFY(editor.ready());
    // "first" and its separator take 6 positions, so the long line runs from 6 to 50006.
    const qsizetype lineEnd = 6 + line.size();
    QVERIFY(editor.view.displayLineAt(lineEnd).size() < line.size());

    editor.view.setCaret(lineEnd);
    QVERIFY(editor.viewportRect().contains(editor.view.caretRect(lineEnd)));
    // The top of the screen lies inside the long line, past its start.
    QVERIFY(editor.view.firstShownPosition() > 6);
    QTest::keyClick(&editor.view, Qt::Key_Home, Qt::ControlModifier);
    QCOMPARE(editor.view.caretPosition(), 0);
    QCOMPARE(editor.view.firstShownPosition(), 0);

    // Every row on the way down comes on screen under the caret.
    QString walked;
    editor.view.setCaret(6);
    // The caret begins at the left edge, so each turn adds one complete row. Down on the last of
    // them moves on to the following line, past lineEnd, and the loop ends.
    while (editor.view.caretPosition() < lineEnd) {
        const qsizetype caret = editor.view.caretPosition();
        QVERIFY(editor.viewportRect().contains(editor.view.caretRect(caret)));
        walked += editor.view.displayLineAt(caret);
        QTest::keyClick(&editor.view, Qt::Key_Down);
        // Also keeps the loop finite: a Down that didn't move the caret fails here.
        QVERIFY(editor.view.caretPosition() > caret);
    }
    QCOMPARE(walked, line);
}

// One notch scrolls by as many rows as the system setting says, even if they all belong to one
// line.
void DocumentViewTest::wheelScrollsWithinATallLine()
{
    Editor editor(QString(50'000, u'x') + QStringLiteral("\nlast"));
    QVERIFY(editor.ready());
    const QPoint at = editor.viewportRect().center();
    // An angle of 120 is one notch of an ordinary wheel; negative scrolls down.
    QWheelEvent down(at, editor.view.viewport()->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                     Qt::NoScrollPhase, false);
    QApplication::sendEvent(editor.view.viewport(), &down);
    const qsizetype rowLength = editor.view.displayLineAt(0).size();
    // The line is one letter repeated, so its full rows are equally long, and the position at the
    // top is the number of rows scrolled times that length. With 3 rows to a notch it is three row
    // lengths.
    QCOMPARE(editor.view.firstShownPosition(), QApplication::wheelScrollLines() * rowLength);
    QCOMPARE(editor.view.verticalScrollBar()->value(), 0);
}

// Scrolled to the second row of a wrapped line, nothing of the first shows
// in the margin above it.
void DocumentViewTest::rowsAboveTheTopOneStayOutOfTheMargin()
{
    Editor editor(Words(400));
    QVERIFY(editor.ready());
    // The text is a single line, so two pages down the top of the screen is a later row of it,
    // with another row directly above.
    QTest::keyClick(&editor.view, Qt::Key_PageDown);
    QTest::keyClick(&editor.view, Qt::Key_PageDown);
    QVERIFY(editor.view.firstShownPosition() > 0);
    const QImage shown = editor.view.viewport()->grab().toImage();
    const QColor base = editor.view.palette().color(QPalette::Base);
    // Checks each pixel of the strip above the top row. Part of a letter from the row before, such
    // as the tail of a descender, would differ from the background.
    for (int y = 0; y < editor.view.documentMargin(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            QCOMPARE(shown.pixelColor(x, y), base);
}

void DocumentViewTest::scrollBarCountsLines()
{
    QStringList lines;
    for (int i = 0; i < 100; ++i)
        lines << QStringLiteral("line %1").arg(i);
    Editor editor(lines.join(u'\n'));
    QVERIFY(editor.ready());
    QScrollBar* bar = editor.view.verticalScrollBar();
    // The maximum stays below the line count because the last screenful remains in view at the
    // end. The range is loose so that the test holds for different font heights.
    QVERIFY(bar->maximum() > 80 && bar->maximum() < 100);
    bar->setValue(40);
    QCOMPARE(editor.view.firstShownPosition(), editor.text.lineStart(40));
    bar->setValue(bar->maximum());
    QCOMPARE(editor.view.lastShownPosition(), editor.text.size());
    QVERIFY(editor.viewportRect().contains(editor.view.caretRect(editor.text.size())));
}

void DocumentViewTest::pageDownAndUp()
{
    QStringList lines;
    for (int i = 0; i < 100; ++i)
        lines << QStringLiteral("line %1").arg(i);
    Editor editor(lines.join(u'\n'));
    QVERIFY(editor.ready());
    QTest::keyClick(&editor.view, Qt::Key_PageDown);
    const qsizetype line = editor.text.lineAt(editor.view.caretPosition());
    // How many lines make a page depends on the font, so it is measured here and used for the next
    // page. This check only rules out a page too small to mean anything.
    QVERIFY(line > 5);
    QCOMPARE(editor.view.firstShownPosition(), editor.text.lineStart(line));
    QTest::keyClick(&editor.view, Qt::Key_PageDown, Qt::ShiftModifier);
    QCOMPARE(editor.view.anchorPosition(), editor.text.lineStart(line));
    QCOMPARE(editor.text.lineAt(editor.view.caretPosition()), 2 * line);
    QTest::keyClick(&editor.view, Qt::Key_PageUp);
    QTest::keyClick(&editor.view, Qt::Key_PageUp);
    QCOMPARE(editor.view.caretPosition(), 0);
    QCOMPARE(editor.view.firstShownPosition(), 0);
}

// Midway is taken with one caret height of slack either way.
void DocumentViewTest::centerCaretPutsItMidway()
{
    QStringList lines;
    for (int i = 0; i < 100; ++i)
        lines << QStringLiteral("line %1").arg(i);
    Editor editor(lines.join(u'\n'));
    QVERIFY(editor.ready());
    editor.view.setCaret(editor.text.lineStart(50));
    editor.view.centerCaret();
    const QRect caret = editor.view.caretRect(editor.view.caretPosition());
    QVERIFY(std::abs(caret.center().y() - editor.viewportRect().center().y()) <= caret.height());
}

// Each way of editing is tried in turn, and none may change the text or move the caret, which must
// still be at 1 for the selection further down to come out right.
void DocumentViewTest::readOnlyRefusesEditsButCopies()
{
    Editor editor(QStringLiteral("one\ntwo"));
    QVERIFY(editor.ready());
    editor.view.setReadOnly(true);
    QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
    editor.view.setCaret(1);
    QTest::keyClicks(&editor.view, QStringLiteral("x\t"));
    QTest::keyClick(&editor.view, Qt::Key_Backspace);
    QTest::keyClick(&editor.view, Qt::Key_Delete);
    QTest::keyClick(&editor.view, Qt::Key_Return);
    QTest::keyClick(&editor.view, Qt::Key_V, Qt::ControlModifier);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("中"));
    QApplication::sendEvent(&editor.view, &commit);
    QCOMPARE(editor.shown(), QStringLiteral("one\ntwo"));
    // Tells input methods not to compose here at all, besides the commit above being refused.
    QVERIFY(!editor.view.inputMethodQuery(Qt::ImEnabled).toBool());

    // Moving and selecting still work. From 1, Down keeps the column and reaches 5 on the second
    // line, which selects "ne", the break and "t".
    QTest::keyClick(&editor.view, Qt::Key_Down, Qt::ShiftModifier);
    QCOMPARE(editor.view.selectedText(), QStringLiteral("ne\nt"));
    QTest::keyClick(&editor.view, Qt::Key_X, Qt::ControlModifier);
    QCOMPARE(editor.shown(), QStringLiteral("one\ntwo"));
    QTest::keyClick(&editor.view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("ne\nt"));
}

// `accepted` is true where the view takes the key before a shortcut of the window can have it.
// Keys that edit are claimed only while the view is writable; keys that copy or move are claimed
// in a read-only view too. Whatever the view has no use for must be left alone, or the window's
// shortcut on it would stop working while the view has focus.
void DocumentViewTest::shortcutOverride_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("accepted");

    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
    QTest::newRow("a letter") << int(Qt::Key_A) << none << "a" << false << true;
    QTest::newRow("a letter, read-only") << int(Qt::Key_A) << none << "a" << true << false;
    QTest::newRow("space") << int(Qt::Key_Space) << none << " " << false << true;
    QTest::newRow("ctrl+z") << int(Qt::Key_Z) << ctrl << "" << false << true;
    QTest::newRow("ctrl+z, read-only") << int(Qt::Key_Z) << ctrl << "" << true << false;
    QTest::newRow("ctrl+c, read-only") << int(Qt::Key_C) << ctrl << "" << true << true;
    QTest::newRow("home") << int(Qt::Key_Home) << none << "" << true << true;
    // The event carries the text "a", but with Alt held it may be meant for a menu, so having text
    // isn't enough to claim a key.
    QTest::newRow("alt+a") << int(Qt::Key_A) << Qt::KeyboardModifiers(Qt::AltModifier) << "a" << false << false;
    QTest::newRow("alt+left") << int(Qt::Key_Left) << Qt::KeyboardModifiers(Qt::AltModifier) << "" << false << false;
    QTest::newRow("f6") << int(Qt::Key_F6) << none << "" << false << false;
    QTest::newRow("ctrl+return") << int(Qt::Key_Return) << ctrl << "" << false << false;
    // Escape also arrives with text, a control character that isn't typing.
    QTest::newRow("escape") << int(Qt::Key_Escape) << none << "\x1b" << false << false;
}

// The event goes directly to the view and the text isn't touched, so there is no need to wait for
// the window.
void DocumentViewTest::shortcutOverride()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, typed);
    QFETCH(bool, readOnly);
    QFETCH(bool, accepted);
    Editor editor(QStringLiteral("text"));
    editor.view.setReadOnly(readOnly);
    QCOMPARE(Accepts(editor.view, key, modifiers, typed), accepted);
}

// Shows where the ends of a selection go when the text changes without the view's doing. An end
// before the edit stays; one after it shifts by the characters inserted less those removed; one
// inside the removed part goes to the end of what was inserted.
void DocumentViewTest::externalEditsMoveTheCaret_data()
{
    QTest::addColumn<int>("anchor");
    QTest::addColumn<int>("caret");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("removed");
    QTest::addColumn<QString>("inserted");
    QTest::addColumn<int>("expectedAnchor");
    QTest::addColumn<int>("expectedCaret");

    // The text is "0123456789\nabcdefghij".
    QTest::newRow("edit after the caret") << 2 << 2 << 5 << 1 << "XYZ" << 2 << 2;
    // An insertion exactly at the caret pushes it along, from 5 to 7, so it stays before the same
    // character.
    QTest::newRow("insertion at the caret") << 5 << 5 << 5 << 0 << "XY" << 7 << 7;
    // Two characters go and one comes: 8 - 2 + 1 = 7.
    QTest::newRow("edit before the caret") << 8 << 8 << 1 << 2 << "\n" << 7 << 7;
    QTest::newRow("removal ending at the caret") << 4 << 4 << 2 << 2 << "" << 2 << 2;
    // Positions 2 to 6 are removed with the caret among them. Three characters are put in at 2,
    // and the caret ends up after them, at 5.
    QTest::newRow("caret inside the removal") << 4 << 4 << 2 << 5 << "XYZ" << 5 << 5;
    // The anchor lies before the edit and stays at 1; the caret goes from 15 to 15 - 1 + 3 = 17.
    QTest::newRow("selection around the edit") << 1 << 15 << 5 << 1 << "XYZ" << 1 << 17;
}

void DocumentViewTest::externalEditsMoveTheCaret()
{
    QFETCH(int, anchor);
    QFETCH(int, caret);
    QFETCH(int, position);
    QFETCH(int, removed);
    QFETCH(QString, inserted);
    QFETCH(int, expectedAnchor);
    QFETCH(int, expectedCaret);

    Editor editor(QStringLiteral("0123456789\nabcdefghij"));
    editor.view.setSelection(anchor, caret);
    QSignalSpy moved(&editor.view, &DocumentView::caretMoved);
    // Goes to the text directly, so the view learns of it only through the text.
    editor.text.replace(position, removed, Lines(inserted));
    QCOMPARE(editor.view.anchorPosition(), expectedAnchor);
    QCOMPARE(editor.view.caretPosition(), expectedCaret);
    // One signal for an edit that moves either end, still one if it moves both, and none if
    // neither moves.
    QCOMPARE(moved.count(), expectedCaret == caret && expectedAnchor == anchor ? 0 : 1);
}

// The caret returns to where it was before the undone edit, here 3, the end of the selection typed
// over.
void DocumentViewTest::undoPutsTheCaretWhereItWas()
{
    Editor editor(QStringLiteral("one two"));
    QVERIFY(editor.ready());
    editor.view.setSelection(0, 3);
    QTest::keyClicks(&editor.view, QStringLiteral("1"));
    // Moved away first, so that an undo which left the caret alone, or took it from its present
    // place, wouldn't pass.
    editor.view.setCaret(editor.text.size());
    QTest::keyClick(&editor.view, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor.text.text(), QStringLiteral("one two"));
    QCOMPARE(editor.view.caretPosition(), 3);
}

// A commit acts as typing does: it replaces the selection, and letters typed after it join its
// undo step.
void DocumentViewTest::inputMethodCommitReplacesTheSelection()
{
    Editor editor(QStringLiteral("ab\ncd"));
    QVERIFY(editor.ready());
    QVERIFY(editor.view.inputMethodQuery(Qt::ImEnabled).toBool());
    QVERIFY(editor.view.testAttribute(Qt::WA_InputMethodEnabled));
    editor.view.setSelection(4, 5);
    QCOMPARE(editor.view.inputMethodQuery(Qt::ImCurrentSelection).toString(), QStringLiteral("d"));
    // Positions given to input methods count from the start of the caret's line. That line starts
    // at 3, so the anchor at 4 is reported as 1.
    QCOMPARE(editor.view.inputMethodQuery(Qt::ImAnchorPosition).toInt(), 1);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("中文"));
    QApplication::sendEvent(&editor.view, &commit);
    QCOMPARE(editor.shown(), QStringLiteral("ab\nc中文"));
    QCOMPARE(editor.view.caretPosition(), 6);
    // Only the caret's line is given as surrounding text. The caret at 6 is then at 3 within it.
    QCOMPARE(editor.view.inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("c中文"));
    QCOMPARE(editor.view.inputMethodQuery(Qt::ImCursorPosition).toInt(), 3);
    QCOMPARE(editor.view.inputMethodQuery(Qt::ImFont).value<QFont>(), editor.view.font());
    QTest::keyClicks(&editor.view, QStringLiteral("x"));
    // Takes away the "x" and the committed text and brings back the "d", all in one step.
    QTest::keyClick(&editor.view, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor.shown(), QStringLiteral("ab\ncd"));
}

// Text being composed is drawn at the caret and takes up room there, but stays out of the document
// until it is committed.
void DocumentViewTest::inputMethodPreeditIsShownNotStored()
{
    Editor editor(QStringLiteral("ab"));
    QVERIFY(editor.ready());
    editor.view.setCaret(1);
    const QRect before = editor.view.caretRect(1);
    const QImage plain = editor.view.viewport()->grab().toImage();

    QTextCharFormat format;
    format.setFontUnderline(true);
    const QString composing = QStringLiteral("zhong");
    // The second attribute puts a visible caret at the end of the composed text, so the caret is
    // drawn after the "g".
    QInputMethodEvent preedit(composing, {{QInputMethodEvent::TextFormat, 0, int(composing.size()), format},
                                          {QInputMethodEvent::Cursor, int(composing.size()), 1, {}}});
    QApplication::sendEvent(&editor.view, &preedit);
    QCOMPARE(editor.text.text(), QStringLiteral("ab"));
    QCOMPARE(editor.view.caretPosition(), 1);
    QCOMPARE(editor.view.inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("ab"));
    // Position 1 hasn't changed, but its rectangle has moved right by the width of the composed
    // text in front of it.
    QVERIFY(editor.view.caretRect(1).x() > before.x());
    // The end of the line with "zhong" drawn in it. After the commit a single character stands in
    // its place, so the end of the line must come back to the left.
    const int composedEnd = editor.view.caretRect(2).x();
    QVERIFY(composedEnd > editor.view.caretRect(1).x());
    QVERIFY(editor.view.viewport()->grab().toImage() != plain);

    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("中"));
    QApplication::sendEvent(&editor.view, &commit);
    QCOMPARE(editor.text.text(), QStringLiteral("a中b"));
    QCOMPARE(editor.view.caretPosition(), 2);
    QVERIFY(editor.view.caretRect(3).x() < composedEnd);
}

// Presses at 2, drags to another line and then holds the pointer below the view. The anchor stays
// at 2 throughout.
void DocumentViewTest::mouseSelects()
{
    QStringList lines;
    for (int i = 0; i < 100; ++i)
        lines << QStringLiteral("line %1").arg(i);
    Editor editor(lines.join(u'\n'));
    QVERIFY(editor.ready());
    QWidget* viewport = editor.view.viewport();
    const QPoint start = editor.view.caretRect(2).center();
    SendMouse(viewport, QEvent::MouseButtonPress, start, Qt::LeftButton);
    QCOMPARE(editor.view.caretPosition(), 2);
    const QPoint inside = editor.view.caretRect(editor.text.lineStart(3) + 1).center();
    SendMouse(viewport, QEvent::MouseMove, inside, Qt::LeftButton, Qt::NoButton);
    QCOMPARE(editor.view.anchorPosition(), 2);
    QCOMPARE(editor.view.caretPosition(), editor.text.lineStart(3) + 1);

    // Held below the viewport, the drag scrolls on.
    SendMouse(viewport, QEvent::MouseMove, {inside.x(), viewport->height() + 20}, Qt::LeftButton, Qt::NoButton);
    // No further move events are sent, so the view has to keep scrolling by itself. QTRY_VERIFY
    // runs the event loop while it waits, without which nothing would move.
    QTRY_VERIFY(editor.view.firstShownPosition() >= editor.text.lineStart(5));
    SendMouse(viewport, QEvent::MouseButtonRelease, {inside.x(), viewport->height() + 20}, Qt::NoButton);
    // Read after the release, once the drag can no longer change it. The caret has to lie within
    // what the screen shows.
    const qsizetype caret = editor.view.caretPosition();
    QCOMPARE(editor.view.anchorPosition(), 2);
    QVERIFY(editor.view.lastShownPosition() >= caret);
    QVERIFY(editor.view.firstShownPosition() <= caret);
}

// `clicked` is the index of a character inside the word expected.
void DocumentViewTest::doubleClickSelectsAWord_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("clicked");
    QTest::addColumn<QString>("word");
    QTest::newRow("between spaces") << QStringLiteral("one two three") << 5 << QStringLiteral("two");
    // A run of Chinese is taken whole and isn't split into dictionary words. It begins at 10,
    // after "some text ", and the click is on its second character.
    QTest::newRow("a run of Chinese") << QStringLiteral("some text \u4e00\u4e9b\u6587\u5b57") << 11
                                      << QStringLiteral("\u4e00\u4e9b\u6587\u5b57");
    // The comma of full width at 2 ends the run, so only the two characters after it are selected.
    QTest::newRow("up to Chinese punctuation") << QStringLiteral("\u4f60\u597d\uff0c\u4e16\u754c") << 4
                                               << QStringLiteral("\u4e16\u754c");
    // Colons divide the time into fields. Characters 6 and 7 are the "05", and the click selects
    // just those.
    QTest::newRow("the time of a time line") << QStringLiteral("00:00:05:000 --> 00:00:07:500") << 7
                                             << QStringLiteral("05");
}

void DocumentViewTest::doubleClickSelectsAWord()
{
    QFETCH(QString, line);
    QFETCH(int, clicked);
    QFETCH(QString, word);
    Editor editor(line);
    QVERIFY(editor.ready());
    // Two pixels right of the caret's middle, so the point lies on the character after the
    // position and not on the border between two.
    const QPoint at = editor.view.caretRect(clicked).center() + QPoint(2, 0);
    SendMouse(editor.view.viewport(), QEvent::MouseButtonDblClick, at, Qt::LeftButton);
    QCOMPARE(editor.view.selectedText(), word);
    // Letting go must not count as a plain click, which would drop the selection.
    SendMouse(editor.view.viewport(), QEvent::MouseButtonRelease, at, Qt::NoButton);
    QCOMPARE(editor.view.selectedText(), word);
}

// Qt reports the third click of a series as an ordinary press, so the view itself has to recognise
// it as following the double click. The six events come in the order a mouse gives them, at one
// point.
void DocumentViewTest::tripleClickSelectsTheLine()
{
    Editor editor(QStringLiteral("first\none two three\nlast"));
    QVERIFY(editor.ready());
    const QPoint at = editor.view.caretRect(10).center();
    QWidget* viewport = editor.view.viewport();
    SendMouse(viewport, QEvent::MouseButtonPress, at, Qt::LeftButton);
    SendMouse(viewport, QEvent::MouseButtonRelease, at, Qt::NoButton);
    SendMouse(viewport, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
    SendMouse(viewport, QEvent::MouseButtonRelease, at, Qt::NoButton);
    SendMouse(viewport, QEvent::MouseButtonPress, at, Qt::LeftButton);
    SendMouse(viewport, QEvent::MouseButtonRelease, at, Qt::NoButton);
    // The selection has no break at its end: it covers the line's characters only.
    QCOMPARE(editor.view.selectedText(), QStringLiteral("one two three"));
}

// Text dropped from another program goes in where it falls, selected, as one
// undo step; a file and a read-only view are refused.
void DocumentViewTest::aDropPutsTextWhereItFalls()
{
    Editor editor(QStringLiteral("one\ntwo"));
    QVERIFY(editor.ready());
    QWidget* viewport = editor.view.viewport();
    QMimeData mime;
    mime.setText(QStringLiteral("new\nline "));
    const QPoint at = editor.view.caretRect(editor.text.lineStart(1)).center();
    // Sends the three events of a drag in the order Qt does, and stops when entering is refused,
    // as a refused widget gets no drop. It takes `mime` by reference, so later calls use the
    // contents set in the meantime.
    const auto drop = [&] {
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &enter);
        if (!enter.isAccepted())
            return false;
        QDragMoveEvent move(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        QDropEvent dropped(at, Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &dropped);
        return dropped.isAccepted();
    };
    QVERIFY(drop());
    QCOMPARE(editor.shown(), QStringLiteral("one\nnew\nline two"));
    QCOMPARE(editor.view.selectedText(), QStringLiteral("new\nline "));
    QTest::keyClick(&editor.view, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor.shown(), QStringLiteral("one\ntwo"));

    // A video dropped from a file manager is for the window to open.
    mime.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/talk.mp4"))});
    mime.setText(QStringLiteral("/tmp/talk.mp4"));
    QVERIFY(!drop());
    mime.setUrls({});

    editor.view.setReadOnly(true);
    QVERIFY(!drop());
    QCOMPARE(editor.shown(), QStringLiteral("one\ntwo"));
}

// A press on the selection may start a drag; let go without moving, it is a
// plain click.
void DocumentViewTest::aClickOnTheSelectionPutsTheCaretThere()
{
    Editor editor(QStringLiteral("alpha beta gamma"));
    QVERIFY(editor.ready());
    editor.view.setSelection(6, 10);
    const QPoint at = editor.view.caretRect(8).center();
    SendMouse(editor.view.viewport(), QEvent::MouseButtonPress, at, Qt::LeftButton);
    // The press alone changes nothing, since it may still turn into a drag of "beta"; the release
    // settles that it was a click.
    QCOMPARE(editor.view.selectedText(), QStringLiteral("beta"));
    SendMouse(editor.view.viewport(), QEvent::MouseButtonRelease, at, Qt::NoButton);
    QVERIFY(!editor.view.hasSelection());
    QCOMPARE(editor.view.caretPosition(), 8);
}

// Makes a new menu after each change, as the entries are checked against the selection and
// read-only state of that moment. The caller owns the menu returned, hence the unique_ptr.
void DocumentViewTest::contextMenuOffersWhatIsPossible()
{
    Editor editor(QStringLiteral("one two"));
    // Paste is offered only if there is something to paste, so the clipboard must not be left to
    // chance.
    QGuiApplication::clipboard()->setText(QStringLiteral("x"));
    {
        const std::unique_ptr<QMenu> menu(editor.view.createStandardContextMenu());
        QVERIFY(!ActionNamed(*menu, "&Undo")->isEnabled());
        QVERIFY(!ActionNamed(*menu, "&Copy")->isEnabled());
        QVERIFY(!ActionNamed(*menu, "Cu&t")->isEnabled());
        QVERIFY(ActionNamed(*menu, "&Paste")->isEnabled());
        QVERIFY(ActionNamed(*menu, "Select All")->isEnabled());
    }
    editor.view.setSelection(4, 7);
    {
        const std::unique_ptr<QMenu> menu(editor.view.createStandardContextMenu());
        QVERIFY(ActionNamed(*menu, "Cu&t")->isEnabled());
        ActionNamed(*menu, "Delete")->trigger();
        QCOMPARE(editor.text.text(), QStringLiteral("one "));
    }
    editor.view.setReadOnly(true);
    editor.view.setSelection(0, 3);
    {
        const std::unique_ptr<QMenu> menu(editor.view.createStandardContextMenu());
        // The deletion above left a step that could be undone, so it is the read-only state that
        // disables the entry here.
        QVERIFY(!ActionNamed(*menu, "&Undo")->isEnabled());
        QVERIFY(!ActionNamed(*menu, "&Redo")->isEnabled());
        QVERIFY(!ActionNamed(*menu, "Cu&t")->isEnabled());
        QVERIFY(!ActionNamed(*menu, "&Paste")->isEnabled());
        QVERIFY(!ActionNamed(*menu, "Delete")->isEnabled());
        ActionNamed(*menu, "&Copy")->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("one"));
    }
}

// A mark is given as a position in the text and colours the full width of the line it falls in.
// Position 10 lies in the second line, which begins at 6.
void DocumentViewTest::lineMarksFillTheirRows()
{
    Editor editor(QStringLiteral("first\n") + Words(40) + QStringLiteral("\nlast"));
    QVERIFY(editor.ready());
    editor.view.setLineMarks({10}, Qt::red);
    const QImage image = editor.view.viewport()->grab().toImage();
    // The last column of pixels, well away from the letters, so the colour found there is that of
    // the row's background.
    const int right = image.width() - 1;
    // The end of the marked line, on its last row. Together with the first row at 6 it shows that
    // the mark covers a wrapped line from top to bottom, and the unmarked lines on both sides show
    // that it stops there.
    const qsizetype lastRowOfMarked = editor.text.lineEnd(1);
    QCOMPARE(image.pixelColor(right, editor.view.caretRect(6).center().y()), QColor(Qt::red));
    QCOMPARE(image.pixelColor(right, editor.view.caretRect(lastRowOfMarked).center().y()), QColor(Qt::red));
    QVERIFY(image.pixelColor(right, editor.view.caretRect(0).center().y()) != QColor(Qt::red));
    QVERIFY(image.pixelColor(right, editor.view.caretRect(editor.text.size()).center().y()) != QColor(Qt::red));
}

// Rows laid out in the old font must not be kept: at twice the size, fewer characters fit in a row
// and the row is taller.
void DocumentViewTest::fontChangeLaysOutAgain()
{
    Editor editor(Words(40));
    QVERIFY(editor.ready());
    const qsizetype rowLength = editor.view.displayLineAt(0).size();
    const int rowHeight = editor.view.caretRect(0).height();
    QFont larger = editor.view.font();
    larger.setPointSizeF(larger.pointSizeF() * 2);
    editor.view.setFont(larger);
    QVERIFY(editor.view.displayLineAt(0).size() < rowLength);
    QVERIFY(editor.view.caretRect(0).height() > rowHeight);
}

// Guards against work that grows with the text: 800,000 lines are opened, jumped through and
// edited in the middle.
void DocumentViewTest::aHugeTextOpensAndEdits()
{
    constexpr int LineCount = 800'000;
    QString content;
    content.reserve(LineCount * 12);
    for (int line = 0; line < LineCount; ++line) {
        if (line > 0)
            content += Sep;
        content += QStringLiteral("line ") + QString::number(line);
    }
    DocumentText text;
    text.replace(0, 0, content);
    DocumentView view;
    view.resize(320, 240);
    view.show();
    view.activateWindow();
    view.setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&view));
    // Set once the view is on screen, so the text arrives at a view that already has its size and
    // must show it straight away.
    view.setText(&text);
    QCOMPARE(view.firstShownPosition(), 0);
    // A screen of short lines comes to a few hundred characters. A much larger value would mean
    // that far more than the visible part is taken as shown.
    QVERIFY(view.lastShownPosition() < 1000);

    QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(view.caretPosition(), text.size());
    QCOMPARE(view.lastShownPosition(), text.size());
    QCOMPARE(view.displayLineAt(text.size()), QStringLiteral("line 799999"));
    QCOMPARE(view.verticalScrollBar()->value(), view.verticalScrollBar()->maximum());

    // The 5 skips "line ", so the X lands right before the number.
    const qsizetype middle = text.lineStart(400'000) + 5;
    view.setCaret(middle);
    QVERIFY(view.viewport()->rect().contains(view.caretRect(middle)));
    QTest::keyClicks(&view, QStringLiteral("X"));
    QCOMPARE(text.line(400'000).toString(), QStringLiteral("line X400000"));
    // The line after the edited one is read too, to see that its start moved along by the one
    // character put in.
    QCOMPARE(text.line(400'001).toString(), QStringLiteral("line 400001"));
    QCOMPARE(text.lineCount(), LineCount);
    QCOMPARE(view.caretPosition(), middle + 1);
}

// Here the text is destroyed first, on purpose. The view must notice, drop its pointer, put the
// caret back at 0 and say so once.
void DocumentViewTest::aDestroyedTextIsLetGo()
{
    DocumentView view;
    auto text = std::make_unique<DocumentText>();
    text->replace(0, 0, QStringLiteral("some text"));
    view.setText(text.get());
    view.setCaret(4);
    QSignalSpy moved(&view, &DocumentView::caretMoved);
    text.reset();
    QCOMPARE(view.text(), nullptr);
    QCOMPARE(view.caretPosition(), 0);
    QCOMPARE(moved.count(), 1);
    // Painting without a text has to work, since a window may be redrawn after its text is gone.
    QVERIFY(!view.grab().isNull());
}

// With setTabChangesFocus(true), Tab goes to the next widget and isn't typed into the text.
void DocumentViewTest::tabCanMoveTheFocus()
{
    QWidget window;
    // Destroyed before the window and therefore before the view in it, which relies on the view
    // letting go of a text that is destroyed.
    DocumentText text;
    // The window owns the view, the line edit and the layout, so they need no delete.
    auto* view = new DocumentView(&window);
    auto* next = new QLineEdit(&window);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(view);
    layout->addWidget(next);
    view->setText(&text);
    view->setTabChangesFocus(true);
    window.show();
    window.activateWindow();
    view->setFocus();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(view, Qt::Key_Tab);
    QVERIFY(text.isEmpty());
    QTRY_VERIFY(next->hasFocus());
}

// Runs `react` on each event of `type` that `watched` gets, before it does.
class Watcher : public QObject {
public:
    Watcher(QObject* watched, QEvent::Type type, std::function<void(QEvent*)> react)
        : type_(type)
        , react_(std::move(react))
    {
        // A QObject that is destroyed is removed as an event filter, so nothing needs undoing.
        // What `react` refers to has to outlive the watcher; the tests declare those variables
        // first.
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == type_)
            react_(event);
        // Lets the event through to the object, which then handles it as usual.
        return false;
    }

private:
    QEvent::Type type_;
    std::function<void(QEvent*)> react_;
};

// Each notch is a separate event, as from a real wheel, and moves the view by the number of rows
// set in the system.
void WheelDown(DocumentView& view, int notches)
{
    const QPoint at = view.viewport()->rect().center();
    for (int i = 0; i < notches; ++i) {
        QWheelEvent down(at, view.viewport()->mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &down);
    }
}

// The top of the screen on a later row of a wrapped line, and the line
// then laid out with fewer rows: the view made wider (with someone asking
// what it shows as the viewport hears of it), or its composed text gone.
void DocumentViewTest::aScrolledWrappedLineSurvivesRelayout()
{
    // A window 200 wide and 60 high shows only a few short rows, so a couple of notches are enough
    // to bring the top of the screen into the wrapped line.
    Editor editor(Words(60) + QStringLiteral("\nend"), {200, 60});
    QVERIFY(editor.ready());
    WheelDown(editor.view, 2);
    QVERIFY(editor.view.firstShownPosition() > 0);
    // Stays -1 if the watcher is never called, and the check after the resize then fails.
    qsizetype seen = -1;
    // The filter runs before the view has handled its viewport's new size. At that moment the
    // width is new while the top row may still be counted by the old layout, and the answer must
    // nonetheless lie within the text.
    Watcher asking(editor.view.viewport(), QEvent::Resize, [&](QEvent*) { seen = editor.view.firstShownPosition(); });
    editor.view.resize(900, 60);
    QVERIFY(seen >= 0 && seen <= editor.text.size());

    Editor composing(QStringLiteral("ab\nend"), {200, 60});
    QVERIFY(composing.ready());
    composing.view.setCaret(1);
    const QString words = Words(40);
    // Forty words drawn at the caret wrap the short line "ab" over many rows, although the text
    // itself still has only its two short lines.
    QInputMethodEvent preedit(words, {{QInputMethodEvent::Cursor, int(words.size()), 1, {}}});
    QApplication::sendEvent(&composing.view, &preedit);
    // Brings the top of the screen to a row that exists only because of the composed text.
    WheelDown(composing.view, 3);
    // An empty event ends the composition. The rows scrolled to are gone at once, and the view
    // must come back to one that exists, with the caret on screen.
    QInputMethodEvent cancel;
    QApplication::sendEvent(&composing.view, &cancel);
    QCOMPARE(composing.text.text(), Lines(QStringLiteral("ab\nend")));
    QVERIFY(composing.view.viewport()->rect().intersects(composing.view.caretRect(1)));
}

using TextEdit = std::function<void(DocumentText&)>;
// Lets the function type be kept in a column of test data. It has to stand outside any function
// and before the first addColumn or QFETCH that uses the type.
Q_DECLARE_METATYPE(TextEdit)

void DocumentViewTest::theScreenShowsEveryEdit_data()
{
    QTest::addColumn<TextEdit>("edit");
    QTest::newRow("lines replaced by as many") << TextEdit([](DocumentText& t) { t.replace(2, 5, Lines("X\nY")); });
    // The whole text is replaced in one edit, though only the lines with a 1 in them differ
    // afterwards; lengths and line starts stay the same.
    QTest::newRow("every line retimed at once") << TextEdit([](DocumentText& t) {
        t.replace(0, t.size(), QString(t.text()).replace(u'1', u'7'));
    });
    // Edit and undo follow each other with no painting in between, so the view gets two changes at
    // once that cancel each other out.
    QTest::newRow("undone") << TextEdit([](DocumentText& t) {
        t.replace(0, t.size(), QString(t.text()).replace(u'1', u'7'));
        t.undo();
    });
    // Removes the separator after the second line. The third line joins it, and the lines below
    // move up.
    QTest::newRow("a line joined") << TextEdit([](DocumentText& t) { t.replace(t.lineEnd(1), 1, {}); });
}

// After any edit the view repaints at least the lines that changed, and
// then shows what a fresh view of the same text shows.
void DocumentViewTest::theScreenShowsEveryEdit()
{
    QFETCH(TextEdit, edit);
    Editor editor(QStringLiteral("aa\nbb\n00:00:01:000 --> 00:00:01:500\ncc\n11"));
    QVERIFY(editor.ready());
    // Set on both views, so the two pictures compared at the end are taken in the same state.
    editor.view.setReadOnly(true);
    // Lets paints still waiting from the setup finish, or they would be counted as caused by the
    // edit.
    QApplication::processEvents();
    const QString before = editor.text.text();
    QRegion painted;
    Watcher paints(editor.view.viewport(), QEvent::Paint,
                   [&](QEvent* event) { painted += static_cast<QPaintEvent*>(event)->region(); });
    edit(editor.text);
    QApplication::processEvents();
    for (qsizetype line = 0; line < editor.text.lineCount(); ++line) {
        const qsizetype start = editor.text.lineStart(line);
        // A line counts as unchanged if the old text has the same line at the same position. One
        // that has merely shifted is checked as well, and one that starts past the old end has
        // nothing to be compared with.
        if (start >= before.size() || editor.text.line(line) != before.mid(start).section(Sep, 0, 0))
            QVERIFY2(painted.contains(editor.view.caretRect(start)), qPrintable(QString::number(line)));
    }
    // Repainting enough isn't proof of painting correctly, so a second view that never saw the
    // edit gives the picture to match.
    Editor fresh(editor.shown());
    QVERIFY(fresh.ready());
    fresh.view.setReadOnly(true);
    QCOMPARE(editor.view.viewport()->grab().toImage(), fresh.view.viewport()->grab().toImage());
}

// An edit over the whole text puts the caret at the end of the new text, by the rule in
// externalEditsMoveTheCaret. The screen must not follow it there, nor jump to the start.
void DocumentViewTest::anEditOverTheTopKeepsThePlace()
{
    QStringList lines;
    for (int i = 0; i < 300; ++i)
        lines << QStringLiteral("00:00:%1:000").arg(i % 60, 2, 10, QLatin1Char('0'));
    Editor editor(lines.join(u'\n'));
    QVERIFY(editor.ready());
    editor.view.setCaret(editor.text.lineStart(150));
    editor.view.centerCaret();
    const qsizetype top = editor.text.lineAt(editor.view.firstShownPosition());
    QVERIFY(top > 100);
    // One digit is swapped for another, so the lines keep their lengths and number, and the line
    // index at the top can be compared before and after.
    editor.text.replace(0, editor.text.size(), QString(editor.text.text()).replace(u'0', u'1'));
    QCOMPARE(editor.text.lineAt(editor.view.firstShownPosition()), top);
}

// The first two take two UTF-16 units each, and the joiner is an invisible format character.
// QChar::isPrint() is false for each of these units, so a view that judged typed text by that
// alone would drop them.
void DocumentViewTest::typesCharactersBeyondTheBasicPlane_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("an emoji") << QStringLiteral("\U0001F600");
    QTest::newRow("a rare Chinese character") << QStringLiteral("\U00020BB7");
    QTest::newRow("a zero-width joiner") << QStringLiteral("\u200D");
}

void DocumentViewTest::typesCharactersBeyondTheBasicPlane()
{
    QFETCH(QString, typed);
    Editor editor(QStringLiteral("ab"));
    QVERIFY(editor.ready());
    editor.view.setCaret(1);
    // The key code is 0, so the view has only the event's text to go by.
    QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, typed);
    QApplication::sendEvent(&editor.view, &key);
    QCOMPARE(editor.text.text(), QStringLiteral("a") + typed + QStringLiteral("b"));
}

// Breaks in committed text become separators like those in pasted text. "x\ny\r\nz" has two
// breaks, as "\r\n" is one, which makes three lines, the last ending in the "b" that followed the
// caret.
void DocumentViewTest::aCommitStartsLinesAtItsBreaks()
{
    Editor editor(QStringLiteral("ab"));
    QVERIFY(editor.ready());
    editor.view.setCaret(1);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("x\ny\r\nz"));
    QApplication::sendEvent(&editor.view, &commit);
    QCOMPARE(editor.text.lineCount(), 3);
    QCOMPARE(editor.shown(), QStringLiteral("ax\ny\nzb"));
}

namespace {

// The first letter with a direction sets the direction of its line. ArabicWithLatin therefore runs
// right to left with a left-to-right stretch inside, and LatinWithArabic the other way round.
// Digits run left to right even in HebrewWithDigits.
const QString Arabic = QStringLiteral("مرحبا بالعالم");
const QString Hebrew = QStringLiteral("שלום עולם");
const QString ArabicWithLatin = QStringLiteral("قال hello world ثم ذهب");
const QString HebrewWithDigits = QStringLiteral("יש 123 ספרים ו-45 עטים");
const QString Latin = QStringLiteral("hello brave world");
const QString LatinWithArabic = QStringLiteral("say مرحبا twice");

// A fixed series of keys to play to two editors alike: there and back by single steps, selecting
// from the end, dropping a selection with each arrow, and going by words.
QTestEventList ArrowWalk(const QString& line)
{
    QTestEventList keys;
    keys.addKeyClick(Qt::Key_Home);
    // One press more than there are characters, so the arrow is also tried where the caret can go
    // no further. The same holds for the way back.
    for (qsizetype i = 0; i <= line.size(); ++i)
        keys.addKeyClick(Qt::Key_Left);
    for (qsizetype i = 0; i <= line.size(); ++i)
        keys.addKeyClick(Qt::Key_Right);
    keys.addKeyClick(Qt::Key_End);
    for (int i = 0; i < 3; ++i)
        keys.addKeyClick(Qt::Key_Right, Qt::ShiftModifier);
    // Pressed after Shift+Right, which in a left-to-right line has nothing to select at the end
    // but in a right-to-left line goes back into it, so what this key does depends on the line's
    // direction.
    keys.addKeyClick(Qt::Key_Left);
    for (int i = 0; i < 4; ++i)
        keys.addKeyClick(Qt::Key_Left, Qt::ShiftModifier);
    keys.addKeyClick(Qt::Key_Right);
    keys.addKeyClick(Qt::Key_Home);
    for (int i = 0; i < 3; ++i)
        keys.addKeyClick(Qt::Key_Left, Qt::ControlModifier);
    keys.addKeyClick(Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
    keys.addKeyClick(Qt::Key_Left, Qt::ShiftModifier);
    keys.addKeyClick(Qt::Key_End);
    return keys;
}

} // namespace

void DocumentViewTest::arrowsMoveAsQtsEditorDoes_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<Qt::CursorMoveStyle>("qtEditorStyle");
    QTest::newRow("Arabic") << Arabic << Qt::VisualMoveStyle;
    QTest::newRow("Hebrew") << Hebrew << Qt::VisualMoveStyle;
    QTest::newRow("Latin words in Arabic") << ArabicWithLatin << Qt::VisualMoveStyle;
    QTest::newRow("digits in Hebrew") << HebrewWithDigits << Qt::VisualMoveStyle;
    QTest::newRow("Latin") << Latin << Qt::LogicalMoveStyle;
    QTest::newRow("Arabic in Latin") << LatinWithArabic << Qt::LogicalMoveStyle;
}

// Right-to-left lines go as Qt's editor goes when it moves visually; left-to-right
// ones as it goes by default, in reading order.
void DocumentViewTest::arrowsMoveAsQtsEditorDoes()
{
    QFETCH(QString, line);
    QFETCH(Qt::CursorMoveStyle, qtEditorStyle);
    // Wide enough for the samples to stay on one row in both editors; where a line wraps would
    // otherwise affect the comparison.
    Editor editor(line, {900, 120});
    QVERIFY(editor.ready());
    QTextEdit qtEditor;
    qtEditor.setPlainText(line);
    qtEditor.document()->setDefaultCursorMoveStyle(qtEditorStyle);
    qtEditor.resize(900, 120);
    qtEditor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&qtEditor));
    // The list owns its events. It lives until the loop ends because it is itself the range being
    // looped over.
    for (QTestEvent* key : ArrowWalk(line)) {
        key->simulate(&editor.view);
        key->simulate(&qtEditor);
        const QTextCursor expected = qtEditor.textCursor();
        // Compared after each key, so a failure shows at the first press where the two part,
        // before later ones hide it.
        QCOMPARE(editor.view.caretPosition(), expected.position());
        QCOMPARE(editor.view.anchorPosition(), expected.anchor());
    }
}

// `oneDirection` is false for lines with a left-to-right stretch in them, where a single Left may
// take the caret to the right on screen.
void DocumentViewTest::leftWalksARightToLeftLineLeftwards_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("oneDirection");
    QTest::newRow("Arabic") << Arabic << true;
    QTest::newRow("Hebrew") << Hebrew << true;
    QTest::newRow("Latin words in Arabic") << ArabicWithLatin << false;
    QTest::newRow("digits in Hebrew") << HebrewWithDigits << false;
}

// From the line's start at its right edge, Left reaches every place once and
// Right walks the same places back. Where left-to-right text meets the line's
// own, one place has two spots on screen; elsewhere each Left goes left.
void DocumentViewTest::leftWalksARightToLeftLineLeftwards()
{
    QFETCH(QString, line);
    QFETCH(bool, oneDirection);
    Editor editor(line, {900, 120});
    QVERIFY(editor.ready());
    QTest::keyClick(&editor.view, Qt::Key_Home);
    QCOMPARE(editor.view.caretPosition(), 0);
    const auto caretX = [&] { return editor.view.caretRect(editor.view.caretPosition()).x(); };
    // Starts with the position Home gave. One press for each character then makes size + 1
    // entries, as many as there are positions in the line.
    QList<qsizetype> walked{0};
    for (qsizetype i = 0; i < line.size(); ++i) {
        const int x = caretX();
        QTest::keyClick(&editor.view, Qt::Key_Left);
        QVERIFY2(!oneDirection || caretX() < x, qPrintable(QString::number(i)));
        walked << editor.view.caretPosition();
    }
    QVERIFY(caretX() < editor.view.caretRect(0).x());
    QList<qsizetype> sorted = walked;
    std::sort(sorted.begin(), sorted.end());
    // Sorting brings equal positions together. With no two equal, size + 1 entries in a line of
    // that many positions mean that none was left out.
    QCOMPARE(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    // Walks the list from its end: the caret is compared first and then moved, so entry 0 is left
    // for the check after the loop.
    for (qsizetype i = walked.size() - 1; i > 0; --i) {
        QCOMPARE(editor.view.caretPosition(), walked[i]);
        QTest::keyClick(&editor.view, Qt::Key_Right);
    }
    QCOMPARE(editor.view.caretPosition(), 0);
}

// Past a right-to-left line's left edge is the next line, past its right edge
// the line before; a left-to-right line between them goes on as before.
void DocumentViewTest::arrowsLeaveARightToLeftLineAtItsEnds()
{
    Editor editor(QStringLiteral("abc\n") + Hebrew + QStringLiteral("\nxyz"));
    QVERIFY(editor.ready());
    const qsizetype hebrewStart = 4;
    const qsizetype hebrewEnd = hebrewStart + Hebrew.size();
    // The start of the Hebrew line is at its right edge, so Right leaves the line, to the end of
    // "abc" before it.
    editor.view.setCaret(hebrewStart);
    QTest::keyClick(&editor.view, Qt::Key_Right);
    QCOMPARE(editor.view.caretPosition(), hebrewStart - 1);
    // Now in a left-to-right line, where Right goes forward in the text again and comes back to
    // the place just left.
    QTest::keyClick(&editor.view, Qt::Key_Right);
    QCOMPARE(editor.view.caretPosition(), hebrewStart);
    editor.view.setCaret(hebrewEnd);
    // The end of the Hebrew line is at its left edge, so Left leads forward to the start of "xyz".
    // With Shift the anchor stays behind, and the selection is the separator alone.
    QTest::keyClick(&editor.view, Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(editor.view.caretPosition(), hebrewEnd + 1);
    QCOMPARE(editor.view.anchorPosition(), hebrewEnd);
    // Only drops the selection: the caret was at its end already and stays there. The next Right
    // is the one that moves it.
    QTest::keyClick(&editor.view, Qt::Key_Right);
    QCOMPARE(editor.view.caretPosition(), hebrewEnd + 1);
    QVERIFY(!editor.view.hasSelection());
    QTest::keyClick(&editor.view, Qt::Key_Right);
    QCOMPARE(editor.view.caretPosition(), hebrewEnd + 2);
}

// Makes the application object and runs the slots. The moc output is included below because a
// class with Q_OBJECT defined in a .cpp file needs it in the same file, after the class.
QTEST_MAIN(DocumentViewTest)
#include "DocumentViewTest.moc"
