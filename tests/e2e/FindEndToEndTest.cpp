/*
 * Drives the find, replace and go-to dialogs with real keys over a subtitle file of three cues
 * opened in edit mode. The tests follow a key from the dialog to its effects: the selection or
 * caret in the document, the segment the player loops, the status text and the bytes on disk. Real
 * keys go to whichever window has the X focus, so focus is moved and waited for before typing. The
 * helpers can fail without ending the test that called them, which is why some callers ask
 * currentTestFailed().
 */
#include "Desktop.h"
#include "E2eApp.h"
#include "app/FindDialog.h"
#include "app/GoToDialog.h"

namespace {

constexpr int Deadline = 15000;

// A custom style's tags name a font with "anna" in it, which is no text to find.
const QByteArray ThreeCues =
    "1\r\n00:00:01:000 --> 00:00:02:000\r\n<font color=#ffffff>{\\fnJohanna Sans\\fs18\\}Hello there\r\n\r\n"
    "2\r\n00:00:05:000 --> 00:00:06:500\r\n<font color=#ffffff>{\\fnJohanna Sans\\fs18\\}Where is Anna?\r\n\r\n"
    "3\r\n00:00:09:000 --> 00:00:10:000\r\n<font color=#ffffff>{\\fnJohanna Sans\\fs18\\}anna, again\r\n\r\n";

QString Status(const E2eApp& app)
{
    return app.control<QLabel>("statusLabel")->text();
}

} // namespace

class FindEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void findNextLandsOnACueAndLoopsIt();
    void replaceAllIsOneChangeAndOneUndo();
    void goToANumberAndATime();

private:
    void openFind(E2eApp& app, const QString& key, FindDialog*& dialog);
    void goTo(E2eApp& app, const QString& typed);
};

// Hands the dialog back through a reference because the QTRY macros need a void function: on
// failure they simply return. The caller then has to check the pointer and currentTestFailed()
// before using it.
void FindEndToEndTest::openFind(E2eApp& app, const QString& key, FindDialog*& dialog)
{
    Desktop::Focus(app.form->winId());
    Desktop::Key(key);
    // The lookup is part of the condition so that it is repeated, as the dialog may not exist
    // until the key has been handled.
    QTRY_VERIFY_WITH_TIMEOUT((dialog = app.form->findChild<FindDialog*>(QStringLiteral("findDialog"))) && dialog->isVisible(),
                             Deadline);
    Desktop::Focus(dialog->winId());
    QTRY_VERIFY_WITH_TIMEOUT(dialog->isActiveWindow(), Deadline);
}

// Each Enter selects the next match and loops its cue, as a click on its
// time line would; the end is gone round, and said.
void FindEndToEndTest::findNextLandsOnACueAndLoopsIt()
{
    E2eApp app;
    QVERIFY(app.reopenWithYes(ThreeCues));
    DocumentView* view = app.documentView();
    const QString text = view->text()->text();
    FindDialog* dialog = nullptr;
    openFind(app, QStringLiteral("ctrl+f"), dialog);
    QVERIFY(dialog && !QTest::currentTestFailed());
    QTRY_VERIFY_WITH_TIMEOUT(dialog->findChild<QLineEdit*>(QStringLiteral("findField"))->hasFocus(), Deadline);
    Desktop::Type(QStringLiteral("anna"));
    Desktop::Key(QStringLiteral("Return"));

    // Typed in lower case, the word must still match Anna. The first cue has those letters just in
    // its font name, so landing in the second one also shows that tags are skipped.
    const qsizetype anna = text.indexOf(QStringLiteral("Anna?"));
    QTRY_COMPARE_WITH_TIMEOUT(view->selectionStart(), anna, Deadline);
    // The selection covers the four letters typed and leaves out the question mark.
    QCOMPARE(view->selectionEnd(), anna + 4);
    QCOMPARE(app.session().state().startMs, 5000);
    QCOMPARE(app.session().state().endMs, 6500);
    QVERIFY2(Status(app).contains(QStringLiteral("在第 2 条字幕中找到")), qPrintable(Status(app)));
    // It loops: past its end and back to its start.
    QTRY_VERIFY2_WITH_TIMEOUT(app.session().state().wrapMs > 6500, qPrintable(app.loopState()), Deadline);
    // The wrap past 6500 was seen just before, so a position in the first second of the cue means
    // that playback came back.
    QTRY_VERIFY_WITH_TIMEOUT(app.player().position().seconds >= 5.0 && app.player().position().seconds < 6.0, Deadline);

    Desktop::Key(QStringLiteral("Return"));
    QTRY_COMPARE_WITH_TIMEOUT(view->selectionStart(), text.indexOf(QStringLiteral("anna, again")), Deadline);
    QTRY_COMPARE_WITH_TIMEOUT(app.session().state().startMs, 9000, Deadline);

    // Shift+Enter searches backwards, from the third cue to the second.
    Desktop::Key(QStringLiteral("shift+Return"));
    QTRY_COMPARE_WITH_TIMEOUT(view->selectionStart(), anna, Deadline);
    QTRY_COMPARE_WITH_TIMEOUT(app.session().state().startMs, 5000, Deadline);

    Desktop::Key(QStringLiteral("Return"));
    QTRY_COMPARE_WITH_TIMEOUT(app.session().state().startMs, 9000, Deadline);
    // The selection is on the last match again, so this Enter has to go round to the top and land
    // on the second cue.
    Desktop::Key(QStringLiteral("Return"));
    QTRY_VERIFY2_WITH_TIMEOUT(Status(app).contains(QStringLiteral("已查到末尾，从开头继续")), qPrintable(Status(app)), Deadline);
    QCOMPARE(view->selectionStart(), anna);

    // The field still holds anna, so the added letter makes the search annax, which matches
    // nothing. The message is expected both in the main window's status and in the dialog.
    Desktop::Type(QStringLiteral("x"));
    Desktop::Key(QStringLiteral("Return"));
    QTRY_VERIFY2_WITH_TIMEOUT(Status(app).contains(QStringLiteral("找不到“annax”")), qPrintable(Status(app)), Deadline);
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("findOutcome"))->text(), QStringLiteral("找不到“annax”。"));

    Desktop::Key(QStringLiteral("Escape"));
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isVisible(), Deadline);
}

// Replace all writes the file once, leaves the style's tags alone, and one
// Ctrl+Z in the document takes all of it back.
void FindEndToEndTest::replaceAllIsOneChangeAndOneUndo()
{
    E2eApp app;
    const QString srt = app.videos.filePath(QStringLiteral("talk.srt"));
    QVERIFY(app.reopenWithYes(ThreeCues));
    FindDialog* dialog = nullptr;
    openFind(app, QStringLiteral("ctrl+h"), dialog);
    QVERIFY(dialog && !QTest::currentTestFailed());
    // Nothing to look for yet: the caret goes there first.
    QTRY_VERIFY_WITH_TIMEOUT(dialog->findChild<QLineEdit*>(QStringLiteral("findField"))->hasFocus(), Deadline);
    Desktop::Type(QStringLiteral("anna"));
    Desktop::Key(QStringLiteral("Tab"));
    QTRY_VERIFY_WITH_TIMEOUT(dialog->findChild<QLineEdit*>(QStringLiteral("replaceField"))->hasFocus(), Deadline);
    Desktop::Type(QStringLiteral("Ana"));
    Desktop::Key(QStringLiteral("alt+a"));

    QByteArray replaced = ThreeCues;
    // Just the two words in the cue texts change. The three Johanna names in the tags stay, which
    // is why the status counts 2 replacements and not 5.
    replaced.replace("Where is Anna?", "Where is Ana?").replace("anna, again", "Ana, again");
    QTRY_COMPARE_WITH_TIMEOUT(ReadBytes(srt), replaced, Deadline);
    QVERIFY2(Status(app).contains(QStringLiteral("已全部替换：2 处")), qPrintable(Status(app)));

    Desktop::Key(QStringLiteral("Escape"));
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isVisible(), Deadline);
    Desktop::Focus(app.form->winId());
    // Undo is meant for the document, so its view needs the focus inside the window as well as the
    // window having the X focus.
    app.documentView()->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(app.documentView()->hasFocus(), Deadline);
    Desktop::Key(QStringLiteral("ctrl+z"));
    // The whole file is compared after a single Ctrl+Z, so an undo that took back one of the two
    // replacements would fail here.
    QTRY_COMPARE_WITH_TIMEOUT(ReadBytes(srt), ThreeCues, Deadline);
}

// Returns once Enter is sent, without waiting for the jump, so callers wait for its effect
// themselves. The dialog is left as it is: a match closes it, and otherwise it stays open with a
// message.
void FindEndToEndTest::goTo(E2eApp& app, const QString& typed)
{
    Desktop::Key(QStringLiteral("ctrl+g"));
    GoToDialog* dialog = nullptr;
    QTRY_VERIFY_WITH_TIMEOUT((dialog = app.form->findChild<GoToDialog*>(QStringLiteral("goToDialog"))) && dialog->isVisible(),
                             Deadline);
    Desktop::Focus(dialog->winId());
    // Characters typed before the field has the focus would be lost or go elsewhere.
    QTRY_VERIFY_WITH_TIMEOUT(dialog->findChild<QLineEdit*>(QStringLiteral("goToField"))->hasFocus(), Deadline);
    Desktop::Type(typed);
    Desktop::Key(QStringLiteral("Return"));
}

// To a number and to a time: the caret on that cue's time line, the cue
// looping; what matches nothing says so and moves nothing.
void FindEndToEndTest::goToANumberAndATime()
{
    E2eApp app;
    QVERIFY(app.reopenWithYes(ThreeCues));
    DocumentView* view = app.documentView();
    Desktop::Focus(app.form->winId());

    goTo(app, QStringLiteral("3"));
    QVERIFY(!QTest::currentTestFailed());
    QTRY_COMPARE_WITH_TIMEOUT(app.session().state().startMs, 9000, Deadline);
    // Lines count from 0 and a cue takes four: number, time, text and blank. The third cue's time
    // line is therefore 2 * 4 + 1 = 9, and the second's is 5.
    QCOMPARE(view->caretPosition(), view->text()->lineStart(9));
    // A closed dialog is hidden but still a child of the window, so it can be looked up again.
    QTRY_VERIFY_WITH_TIMEOUT(!app.form->findChild<GoToDialog*>(QStringLiteral("goToDialog"))->isVisible(), Deadline);
    QTRY_VERIFY_WITH_TIMEOUT(view->hasFocus(), Deadline);
    QTRY_VERIFY2_WITH_TIMEOUT(app.session().state().wrapMs > 10000, qPrintable(app.loopState()), Deadline);

    // 6 s is inside the second cue.
    goTo(app, QStringLiteral("00:06"));
    // The colon makes the input a time and not a cue number; 6000 ms lies between 5000 and 6500.
    QTRY_COMPARE_WITH_TIMEOUT(app.session().state().startMs, 5000, Deadline);
    QCOMPARE(view->caretPosition(), view->text()->lineStart(5));
    QTRY_VERIFY_WITH_TIMEOUT(app.player().position().seconds >= 5.0 && app.player().position().seconds < 6.5, Deadline);

    goTo(app, QStringLiteral("7"));
    auto* dialog = app.form->findChild<GoToDialog*>(QStringLiteral("goToDialog"));
    QTRY_COMPARE_WITH_TIMEOUT(dialog->findChild<QLabel*>(QStringLiteral("goToOutcome"))->text(),
                              QStringLiteral("没有序号为 7 的字幕。"), Deadline);
    QVERIFY(dialog->isVisible());
    // The failed search leaves the second cue looping.
    QCOMPARE(app.session().state().startMs, 5000);
    // Selects the 7 left in the open dialog, so that the next text replaces it and is not added to
    // it.
    Desktop::Key(QStringLiteral("ctrl+a"));
    Desktop::Type(QStringLiteral("0:00:30"));
    Desktop::Key(QStringLiteral("Return"));
    QTRY_VERIFY2_WITH_TIMEOUT(Status(app).contains(QStringLiteral("0:00:30 及之后没有字幕")), qPrintable(Status(app)), Deadline);
    // The last cue ends at 10 s, so nothing lies at or after 30 s and the caret keeps its place.
    QCOMPARE(view->caretPosition(), view->text()->lineStart(5));
    Desktop::Key(QStringLiteral("Escape"));
    QTRY_VERIFY_WITH_TIMEOUT(!dialog->isVisible(), Deadline);

    // Outside edit mode the key is refused, and why is said.
    Desktop::Focus(app.form->winId());
    // F8 leaves edit mode, which shows in the document view being hidden. Waiting for that
    // matters, since Ctrl+G would still open the dialog before it.
    Desktop::Key(QStringLiteral("F8"));
    QTRY_VERIFY_WITH_TIMEOUT(!view->isVisible(), Deadline);
    Desktop::Key(QStringLiteral("ctrl+g"));
    QTRY_VERIFY2_WITH_TIMEOUT(Status(app).contains(QStringLiteral("请先按 F7")), qPrintable(Status(app)), Deadline);
    QVERIFY(!dialog->isVisible());
}

QTEST_MAIN(FindEndToEndTest)
#include "FindEndToEndTest.moc"
