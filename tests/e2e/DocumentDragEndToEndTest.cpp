/*
 * Drags a selected word to the end of a text with real mouse input and checks the text, the new
 * selection and a single undo. The drag runs as a shell script beside the test, whose waits keep
 * the event loop turning so that the view receives the mouse events.
 */
#include "app/DocumentView.h"
#include "e2e/Desktop.h"

#include <QtTest>

namespace {

constexpr int Deadline = 10000;

} // namespace

// The document's selection dragged with the real mouse: moved, then copied
// with Ctrl; each is one undo step.
class DocumentDragEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void dragMovesOrCopiesTheSelection_data();
    void dragMovesOrCopiesTheSelection();
};

void DocumentDragEndToEndTest::initTestCase()
{
    if (qgetenv("DISPLAY").isEmpty())
        QFAIL("needs the X server the test runner starts");
}

void DocumentDragEndToEndTest::dragMovesOrCopiesTheSelection_data()
{
    QTest::addColumn<QString>("modifier");
    QTest::addColumn<QString>("dropped");
    // Taking "beta " out of "alpha beta gamma" leaves "alpha gamma", and the word is then added at
    // the end.
    QTest::newRow("moved") << QString() << QStringLiteral("alpha gammabeta ");
    QTest::newRow("copied with Ctrl") << QStringLiteral("ctrl") << QStringLiteral("alpha beta gammabeta ");
}

void DocumentDragEndToEndTest::dragMovesOrCopiesTheSelection()
{
    QFETCH(QString, modifier);
    QFETCH(QString, dropped);
    DocumentText text;
    // Undo is off while the text is loaded, so the one undo below can only take back the drag.
    text.setUndoEnabled(false);
    text.replace(0, 0, QStringLiteral("alpha beta gamma"));
    text.setUndoEnabled(true);
    DocumentView view;
    view.resize(320, 120);
    view.setText(&text);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.setSelection(6, 11);

    const auto global = [&](qsizetype position) { return view.viewport()->mapToGlobal(view.caretRect(position).center()); };
    // Position 8 lies inside the selection from 6 to 11, so the press picks up the selection
    // instead of starting a new one.
    const QPoint from = global(8);
    // A point 20 pixels to the right of the last caret position drops at the end of the text.
    const QPoint to = global(text.size()) + QPoint(20, 0);
    {
        Desktop::Script drag(Desktop::DragCommands(from, to, modifier));
        QTRY_COMPARE_WITH_TIMEOUT(text.text(), dropped, Deadline);
        QTRY_VERIFY_WITH_TIMEOUT(drag.finished(), Deadline);
    }
    QCOMPARE(view.selectedText(), QStringLiteral("beta "));
    text.undo();
    QCOMPARE(text.text(), QStringLiteral("alpha beta gamma"));
}

QTEST_MAIN(DocumentDragEndToEndTest)
#include "DocumentDragEndToEndTest.moc"
