/*
 * Drives the find dialog through its fields and buttons and checks the selection in the document
 * view, the status line and the bytes of the subtitle file. A test opens talk.srt, enters edit
 * mode, opens the dialog through the window's own menu action, fills it with Ask() and presses
 * buttons with Click(). Edits reach the file at once, so ReadBytes() after a click shows what that
 * click did.
 */
#include "AppFixture.h"
#include "app/FindDialog.h"
#include "document/SubtitleLock.h"
#include "platform/GlobalHotkeys.h"
#include "support/MessageBoxCatcher.h"
#include "support/ReadOnlyAnswer.h"

#include <QAction>
#include <QCheckBox>
#include <QtTest>

namespace {

const QByteArray TwoCues = "1\r\n00:00:01:000 --> 00:00:02:000\r\nHello, Hello\r\n\r\n"
                           "2\r\n00:00:03:000 --> 00:00:04:000\r\nHello again\r\n\r\n";

// talk.srt holding TwoCues, opened with Yes: edit mode. Its path.
QString OpenInEditMode(AppFixture& app)
{
    const QString srt = app.videoPath(QStringLiteral("talk.srt"));
    WriteBytes(srt, TwoCues);
    // Local to this helper, so it answers the question asked during open() and is gone when the
    // test goes on.
    MessageBoxCatcher yes(QMessageBox::Yes);
    app.open(QStringLiteral("talk.mp4"));
    return srt;
}

// The dialog as Ctrl+H (or Ctrl+F, 查找…) opens it, from the window's menu.
FindDialog* OpenFindDialog(AppFixture& app, const QString& action = QStringLiteral("替换…"))
{
    // Entries are matched by their whole text. Without a match nothing is triggered, and the
    // result is null unless a dialog was there before; tests check it after the first opening.
    for (QAction* entry : app.form->findChild<QWidget*>(QStringLiteral("contentFrame"))->actions())
        if (entry->text() == action)
            entry->trigger();
    return app.form->findChild<FindDialog*>(QStringLiteral("findDialog"));
}

// Sets all three inputs each time, so nothing is left over from an earlier search; the regular
// expression box is cleared unless the caller asks for it.
void Ask(FindDialog* dialog, const QString& find, const QString& replacement, bool regularExpression = false)
{
    dialog->findChild<QLineEdit*>(QStringLiteral("findField"))->setText(find);
    dialog->findChild<QLineEdit*>(QStringLiteral("replaceField"))->setText(replacement);
    dialog->findChild<QCheckBox*>(QStringLiteral("regularExpression"))->setChecked(regularExpression);
}

// The text must match in full, with the shortcut part such as [&R]. If no button has it, nothing
// is clicked, and that shows only in the checks that follow.
void Click(FindDialog* dialog, const QString& text)
{
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        if (button->text() == text)
            button->click();
}

QString Status(const AppFixture& app)
{
    return app.control<QLabel>("statusLabel")->text();
}

} // namespace

// Find and replace in the window over a scripted player: what the file
// holds after each way in.
class FindReplaceTest : public QObject {
    Q_OBJECT

private slots:
    void replaceTakesOnlyTheSelectedMatch();
    void aBrokenExpressionIsSaidAndChangesNothing();
    void aReadOnlyFileIsFoundInButNotReplacedInto();
    void findingTakesASelectionButKeepsWhatFoundIt();
};

// Replace on a selection that is no match only finds; on a match it
// replaces that one, as a step of its own, and selects the next.
void FindReplaceTest::replaceTakesOnlyTheSelectedMatch()
{
    AppFixture app;
    const QString srt = OpenInEditMode(app);
    DocumentView* view = app.documentView();
    view->setCaret(0);
    FindDialog* dialog = OpenFindDialog(app);
    QVERIFY(dialog);
    // The search is in lower case and the file has Hello, so the matches below also show that case
    // is ignored.
    Ask(dialog, QStringLiteral("hello"), QStringLiteral("Bye"));
    const QString text = view->text()->text();

    // Nothing is selected yet, so this click only selects the first match and the file stays as it
    // was.
    Click(dialog, QStringLiteral("替换[&R]"));
    QCOMPARE(view->selectionStart(), text.indexOf(QStringLiteral("Hello")));
    QCOMPARE(ReadBytes(srt), TwoCues);

    Click(dialog, QStringLiteral("替换[&R]"));
    // The second Hello lay 7 characters after the first; Bye is 2 shorter than Hello, so it now
    // lies at 7 - 2 = 5.
    QCOMPARE(view->selectionStart(), text.indexOf(QStringLiteral("Hello")) + 5);
    Click(dialog, QStringLiteral("替换[&R]"));
    QByteArray twice = TwoCues;
    twice.replace("Hello, Hello", "Bye, Bye");
    QCOMPARE(ReadBytes(srt), twice);
    // Both matches in the first cue are replaced, so the selection has moved on to the one in the
    // second cue, which the status line names.
    QCOMPARE(view->selectedText(), QStringLiteral("Hello"));
    QVERIFY2(Status(app).contains(QStringLiteral("已替换 1 处；在第 2 条字幕中找到")), qPrintable(Status(app)));

    view->setFocus();
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    // One undo takes back one replacement, the last, and the file follows: the first Bye stays.
    QByteArray once = TwoCues;
    once.replace("Hello, Hello", "Bye, Hello");
    QCOMPARE(ReadBytes(srt), once);
}

// The opening parenthesis is not closed, so the expression is invalid. All three buttons must
// report it, both in the window's status line and in the dialog.
void FindReplaceTest::aBrokenExpressionIsSaidAndChangesNothing()
{
    AppFixture app;
    const QString srt = OpenInEditMode(app);
    FindDialog* dialog = OpenFindDialog(app);
    QVERIFY(dialog);
    Ask(dialog, QStringLiteral("(Hel+o"), QStringLiteral("Bye"), true);
    for (const QString& button : {QStringLiteral("下一个[&N]"), QStringLiteral("替换[&R]"), QStringLiteral("全部替换[&A]")}) {
        Click(dialog, button);
        QVERIFY2(Status(app).contains(QStringLiteral("正则表达式有误")), qPrintable(Status(app)));
        QVERIFY(dialog->findChild<QLabel*>(QStringLiteral("findOutcome"))->text().startsWith(QStringLiteral("正则表达式有误")));
    }
    QCOMPARE(ReadBytes(srt), TwoCues);
    // No undo step exists either, so the text was not touched, not even by a change that left it
    // equal.
    QVERIFY(!app.documentView()->text()->canUndo());
}

// Another program holds the file: finding goes on, replacing is refused.
void FindReplaceTest::aReadOnlyFileIsFoundInButNotReplacedInto()
{
    AppFixture app;
    const QString srt = app.videoPath(QStringLiteral("talk.srt"));
    WriteBytes(srt, TwoCues);
    // Declared in the test's own scope, so the file stays locked through the opening and the
    // replace attempts.
    SubtitleLock otherProgram;
    QCOMPARE(otherProgram.take(srt), SubtitleLock::Outcome::Taken);
    {
        ReadOnlyAnswer readOnly;
        app.open(QStringLiteral("talk.mp4"));
    }
    QVERIFY(app.session().state().readOnly);
    // The file was opened read-only and not through a Yes, so edit mode is entered by its hotkey.
    app.form->handleHotkey(Hotkey::EditMode);
    FindDialog* dialog = OpenFindDialog(app);
    QVERIFY(dialog);
    Ask(dialog, QStringLiteral("again"), QStringLiteral("Bye"));
    Click(dialog, QStringLiteral("下一个[&N]"));
    QCOMPARE(app.documentView()->selectedText(), QStringLiteral("again"));
    for (const QString& button : {QStringLiteral("替换[&R]"), QStringLiteral("全部替换[&A]")}) {
        Click(dialog, button);
        QVERIFY2(Status(app).contains(QStringLiteral("只读")), qPrintable(Status(app)));
    }
    // The document is compared as well as the file: a refusal that came only on saving would leave
    // the replaced text in memory.
    QCOMPARE(app.session().document().text().toUtf8(), TwoCues);
    QCOMPARE(ReadBytes(srt), TwoCues);
}

// Ctrl+F on text the user selected looks for it; on the match just found,
// what found it (a regular expression, say) stays.
void FindReplaceTest::findingTakesASelectionButKeepsWhatFoundIt()
{
    AppFixture app;
    OpenInEditMode(app);
    DocumentView* view = app.documentView();
    view->setCaret(0);
    FindDialog* dialog = OpenFindDialog(app, QStringLiteral("查找…"));
    QVERIFY(dialog);
    auto* field = dialog->findChild<QLineEdit*>(QStringLiteral("findField"));
    // The l+ takes both l's, so the expression finds Hello while differing from it; this tells a
    // kept expression from one overwritten by the selection.
    Ask(dialog, QStringLiteral("hel+o"), QString(), true);
    Click(dialog, QStringLiteral("下一个[&N]"));
    QCOMPARE(view->selectedText(), QStringLiteral("Hello"));
    OpenFindDialog(app, QStringLiteral("查找…"));
    QCOMPARE(field->text(), QStringLiteral("hel+o"));

    const qsizetype again = view->text()->text().indexOf(QStringLiteral("again"));
    // This selection was made by the user and not by a search, so reopening puts its 5 characters
    // into the field. The field pointer still serves, as the same dialog is used again.
    view->setSelection(again, again + 5);
    OpenFindDialog(app, QStringLiteral("查找…"));
    QCOMPARE(field->text(), QStringLiteral("again"));
}

QTEST_MAIN(FindReplaceTest)
#include "FindReplaceTest.moc"
