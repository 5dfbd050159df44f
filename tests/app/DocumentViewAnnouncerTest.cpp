/*
 * Checks which accessibility events the document view sends, and in which order, when text, caret
 * or selection change. Catch is put in place once for the whole run and turns each event of the
 * watched view into a short line in Heard. A row prepares the view with one action, forgets what
 * that caused, runs a second action and compares the lines heard. Watched and Heard are shared by
 * all rows, so a row has to set the first and clear the second before its action.
 */
#include "AccessibilityBus.h"
#include "ScreenReaderView.h"

#include <QTest>
#include <functional>

namespace {

using Action = std::function<void(ScreenReaderView&)>;

// Catch is a plain function with no object to keep state in, so the watched view and the lines
// heard live here.
QObject* Watched = nullptr;
QStringList Heard;

// Writes a line break as the two characters \n, so that one event stays one readable line.
QString Shown(QString text)
{
    return text.replace(u'\n', QStringLiteral("\\n"));
}

// What the view tells, caught where it would go on to the platform's bridge.
void Catch(QAccessibleEvent* event)
{
    // Other widgets send events too, and those must not mix with the view's.
    if (event->object() != Watched)
        return;
    switch (event->type()) {
    case QAccessible::TextInserted: {
        const auto* inserted = static_cast<QAccessibleTextInsertEvent*>(event);
        Heard << QStringLiteral("insert %1 %2").arg(inserted->changePosition()).arg(Shown(inserted->textInserted()));
        break;
    }
    case QAccessible::TextRemoved: {
        const auto* removed = static_cast<QAccessibleTextRemoveEvent*>(event);
        Heard << QStringLiteral("remove %1 %2").arg(removed->changePosition()).arg(Shown(removed->textRemoved()));
        break;
    }
    case QAccessible::TextUpdated: {
        const auto* updated = static_cast<QAccessibleTextUpdateEvent*>(event);
        // The two texts go into one arg() call: filled in one after the other, a "%3" inside the
        // first text would be taken for a place marker.
        Heard << QStringLiteral("update %1 %2 -> %3")
                     .arg(updated->changePosition())
                     .arg(Shown(updated->textRemoved()), Shown(updated->textInserted()));
        break;
    }
    case QAccessible::TextCaretMoved:
        Heard << QStringLiteral("caret %1").arg(static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition());
        break;
    case QAccessible::TextSelectionChanged: {
        const auto* selection = static_cast<QAccessibleTextSelectionEvent*>(event);
        Heard << QStringLiteral("selection %1 %2").arg(selection->selectionStart()).arg(selection->selectionEnd());
        break;
    }
    default:
        break;
    }
}

// Two edits with untouched text between them. On "ab\ncd" they give "Ab\nCd", and one event has to
// cover the stretch from the first edit to the end of the last, 0..4.
void Group(ScreenReaderView& reader)
{
    reader.text.beginGroup();
    reader.text.replace(0, 1, QStringLiteral("A"));
    reader.text.replace(3, 1, QStringLiteral("C"));
    reader.text.endGroup();
}

} // namespace

Q_DECLARE_METATYPE(Action)

class DocumentViewAnnouncerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Without the bus the events would not arrive, and rows would fail for a reason that has
        // nothing to do with the view.
        QVERIFY2(JoinedAccessibilityBus(Catch), "no accessibility bus");
    }

    void toldAsItHappens_data()
    {
        QTest::addColumn<Action>("before");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QStringList>("heard");

        // These helpers capture by value, because the actions they return run long after this
        // function has ended.
        const auto caretAt = [](qsizetype at) { return [at](ScreenReaderView& reader) { reader.view.setCaret(at); }; };
        const auto keys = [](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            return [key, modifiers](ScreenReaderView& reader) { QTest::keyClick(&reader.view, key, modifiers); };
        };
        QTest::newRow("typed character") << Action(caretAt(2)) << Action(keys(Qt::Key_X))
                                         << QStringList{"insert 2 x", "caret 3"};
        QTest::newRow("Enter") << Action(caretAt(2)) << Action(keys(Qt::Key_Return))
                               << QStringList{"insert 2 \\n", "caret 3"};
        // The caret at 3 stands at the start of the second line, so Backspace removes the break at
        // 2 and joins the lines.
        QTest::newRow("Backspace") << Action(caretAt(3)) << Action(keys(Qt::Key_Backspace))
                                   << QStringList{"remove 2 \\n", "caret 2"};
        // The text change comes first, then the selection now empty at 1, then the caret, so the
        // offsets told fit the text already announced.
        QTest::newRow("typed over a selection")
            << Action([](ScreenReaderView& reader) { reader.view.setSelection(0, 2); }) << Action(keys(Qt::Key_Z))
            << QStringList{"update 0 ab -> z", "selection 1 1", "caret 1"};
        QTest::newRow("caret by key") << Action(caretAt(2)) << Action(keys(Qt::Key_Right)) << QStringList{"caret 3"};
        QTest::newRow("selection by key") << Action(caretAt(2)) << Action(keys(Qt::Key_Right, Qt::ShiftModifier))
                                          << QStringList{"selection 2 3", "caret 3"};
        QTest::newRow("selection ended")
            << Action([](ScreenReaderView& reader) { reader.view.setSelection(0, 2); }) << Action(keys(Qt::Key_Left))
            << QStringList{"selection 0 0", "caret 0"};
        // The caret keeps its place in the text, not its number: two characters put in before it
        // move it from 5 to 7.
        QTest::newRow("an edit before the caret") << Action(caretAt(5))
                                                  << Action([](ScreenReaderView& reader) { reader.text.replace(0, 0, QStringLiteral("xx")); })
                                                  << QStringList{"insert 0 xx", "caret 7"};
        // No caret event is expected here, because both edits keep the length and the caret stays
        // at 5.
        QTest::newRow("a group is one change") << Action(caretAt(5)) << Action(Group)
                                               << QStringList{"update 0 ab\\nc -> Ab\\nC"};
        // Undo takes back the edit at 3 and then the one at 0, which leaves the caret after the
        // latter, at 1. The caret is first put at 5 so that this move shows.
        QTest::newRow("its undo is one change, edits taken back last first")
            << Action([](ScreenReaderView& reader) {
                   Group(reader);
                   reader.view.setCaret(5);
               })
            << Action([](ScreenReaderView& reader) { reader.text.undo(); }) << QStringList{"update 0 Ab\\nC -> ab\\nc", "caret 1"};
        QTest::newRow("clearing") << Action(caretAt(5)) << Action([](ScreenReaderView& reader) { reader.text.clear(); })
                                  << QStringList{"remove 0 ab\\ncd", "caret 0"};
        // The insertion first moves the caret to its offset, which is told as an event of its own
        // before the text.
        QTest::newRow("inserted by a screen reader")
            << Action(caretAt(5))
            << Action([](ScreenReaderView& reader) { reader.editing()->insertText(1, QStringLiteral("Q")); })
            << QStringList{"caret 1", "insert 1 Q", "caret 2"};
        // While the view is hidden neither caret moves nor edits are told, and clearing leaves
        // nothing to be told later either.
        QTest::newRow("nothing while hidden")
            << Action([](ScreenReaderView& reader) { reader.view.hide(); })
            << Action([](ScreenReaderView& reader) {
                   reader.view.setCaret(1);
                   reader.text.replace(0, 1, QStringLiteral("Q"));
                   reader.text.clear();
               })
            << QStringList();
    }

    void toldAsItHappens()
    {
        QFETCH(Action, before);
        QFETCH(Action, action);
        QFETCH(QStringList, heard);
        ScreenReaderView reader(QStringLiteral("ab\ncd"));
        // Set before the first action, since each row has a new view and the pointer of the last
        // row's no longer holds.
        Watched = &reader.view;
        before(reader);
        // Pending events are let through before the list is cleared; in the other order, late ones
        // from the preparation would count as the action's.
        QCoreApplication::processEvents();
        Heard.clear();
        action(reader);
        // Clearing the text is told only once the event loop comes round.
        QCoreApplication::processEvents();
        QCOMPARE(Heard, heard);
    }
};

QTEST_MAIN(DocumentViewAnnouncerTest)
#include "DocumentViewAnnouncerTest.moc"
