/*
 * Drives the spelling check through real windows: text goes into the document or the line entry,
 * and the tests read back which words are marked, what the context menu changes and what is saved.
 * Marks appear some time after an edit, so they are polled with the QTRY macros, while text
 * changed by a menu choice is compared at once. RightClick opens a menu and Pick supplies the
 * choice made inside it. The last tests cover the setting that picks a dictionary or none.
 */
#include "AppFixture.h"
#include "app/SettingsDialog.h"
#include "support/FileSaves.h"

#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>
#include <functional>

namespace {

const QString OneCue = QStringLiteral("1\r\n00:00:01:000 --> 00:00:02:000\r\nI saw teh cat\r\n\r\n");

// An opened video in edit mode holding `text`.
void EditDocument(AppFixture& app, const QString& text)
{
    app.open(QStringLiteral("talk.mp4"));
    app.session().enterEditMode();
    app.session().document().replaceText(text);
}

// The trailing underscore keeps the name apart from the type DocumentText.
QString DocumentText_(const AppFixture& app)
{
    return app.session().document().text();
}

// Cuts the words out of the view's text by the spans it reports, so it tests what the view holds
// as misspelt, not what is painted.
QStringList Underlined(const DocumentView* view)
{
    QStringList words;
    for (const TextSpan word : view->misspelt())
        words << view->text()->text().sliced(word.begin, word.size());
    return words;
}

// Right-clicks `at` in `widget` and lets `choose` pick from the menu that opens.
void RightClick(QWidget* widget, QPoint at, const std::function<void(QMenu*)>& choose)
{
    // The choice is queued before the event is sent, because an open menu keeps sendEvent from
    // returning. The timer then fires inside the menu's own event loop, and chosen is already set
    // when sendEvent comes back.
    bool chosen = false;
    QTimer::singleShot(0, widget, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu)
            choose(menu);
        chosen = menu != nullptr;
        // If nothing was picked the menu is still open; closing it lets sendEvent return instead
        // of hanging the test.
        if (menu && menu->isVisible())
            menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
    QVERIFY2(chosen, "no menu opened");
}

// Picks the entry that reads `text` as a user would: highlighted, then Enter.
std::function<void(QMenu*)> Pick(const QString& text)
{
    // The text is captured by value because the function runs after Pick has returned. With no
    // matching entry it only warns, and the caller's next comparison fails.
    return [text](QMenu* menu) {
        for (QAction* action : menu->actions()) {
            if (action->text() == text) {
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        }
        qWarning("no menu entry %s", qPrintable(text));
    };
}

// The caret rectangle lies between two letters; two pixels to the right puts the point on the
// letter after the position.
QPoint PointOf(const DocumentView* view, qsizetype position)
{
    return view->caretRect(position).center() + QPoint(2, 0);
}

// Counts clearly red pixels: red above 150, with green and blue each more than 60 below it. (200,
// 120, 120) counts, (200, 150, 150) does not. Pixels of the area that lie outside the image are
// not counted.
int RedPixels(const QImage& image, const QRect& area)
{
    int red = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (const QColor c = image.pixelColor(x, y); image.rect().contains(x, y) && c.red() > 150 && c.green() < c.red() - 60 && c.blue() < c.red() - 60)
                ++red;
    return red;
}

bool EntryUnderlines(LineEntry* entry, int position)
{
    // The underline is looked up in the layout's extra formats, not in the text's own character
    // formats. Ranges are half open: one that starts at 4 with length 4 covers 4 to 7.
    const QList<QTextLayout::FormatRange> formats = entry->document()->firstBlock().layout()->formats();
    return std::any_of(formats.begin(), formats.end(), [position](const QTextLayout::FormatRange& range) {
        return range.start <= position && position < range.start + range.length
            && range.format.underlineStyle() == QTextCharFormat::WaveUnderline;
    });
}

}  // namespace

class SpellingWindowTest : public QObject {
    Q_OBJECT

private slots:
    void aSuggestionReplacesTheWordAsOneChange();
    void anAddedWordIsNoLongerUnderlined();
    void onlyTheCueTextIsUnderlined();
    void theUnderlineIsARedWaveUnderTheWord();
    void theEntryUnderlinesAndTakesASuggestion();
    void turnedOffNothingIsUnderlined();
    void withoutADictionaryTheSettingIsOffAndSaysSo();
    void theSettingChoosesADictionaryOrNone();
};

void SpellingWindowTest::aSuggestionReplacesTheWordAsOneChange()
{
    AppFixture app;
    EditDocument(app, OneCue);
    DocumentView* view = app.documentView();
    QTRY_COMPARE(Underlined(view), QStringList{QStringLiteral("teh")});
    const QString srt = app.videoPath(QStringLiteral("talk.srt"));
    // The setup's own save must have landed before the counter starts, or it could be counted with
    // the replacement.
    QTRY_COMPARE(ReadBytes(srt), OneCue.toUtf8());
    FileSaves saves(srt);

    RightClick(view->viewport(), PointOf(view, view->misspelt().front().begin + 1), Pick(QStringLiteral("the")));
    const QString fixed = QStringLiteral("1\r\n00:00:01:000 --> 00:00:02:000\r\nI saw the cat\r\n\r\n");
    QCOMPARE(DocumentText_(app), fixed);
    QTRY_COMPARE(ReadBytes(srt), fixed.toUtf8());
    // One save and, below, one undo step show that the swap of teh for the is a single change, not
    // a removal followed by an insertion.
    QCOMPARE(saves.count(), 1);
    QTRY_VERIFY(view->misspelt().empty());

    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(DocumentText_(app), OneCue);
    QTRY_COMPARE(Underlined(view), QStringList{QStringLiteral("teh")});
}

void SpellingWindowTest::anAddedWordIsNoLongerUnderlined()
{
    AppFixture app;
    EditDocument(app, QStringLiteral("1\r\n00:00:01:000 --> 00:00:02:000\r\nCuemint saw teh cat\r\n\r\n"));
    DocumentView* view = app.documentView();
    // The order matters: front() below has to be Cuemint, the word to be added.
    QTRY_COMPARE(Underlined(view), (QStringList{QStringLiteral("Cuemint"), QStringLiteral("teh")}));
    RightClick(view->viewport(), PointOf(view, view->misspelt().front().begin + 1),
               Pick(QStringLiteral("添加到词典：Cuemint")));
    QTRY_COMPARE(Underlined(view), QStringList{QStringLiteral("teh")});
    QCOMPARE(ReadBytes(app.config.filePath(QStringLiteral("Cuemint/words.txt"))), QByteArray("Cuemint\n"));
}

void SpellingWindowTest::onlyTheCueTextIsUnderlined()
{
    AppFixture app;
    // Each part is a trap: abuot stands before the first cue, lne on the time line, fnSimSun
    // inside a tag, and the Chinese is not to be marked. That leaves wrld, between the tags.
    EditDocument(app, QStringLiteral("notes abuot it\r\n\r\n1\r\n00:00:01:000 --> 00:00:02:000 lne:0\r\n"
                                     "{\\fnSimSun}<b>wrld 你好</b>\r\n\r\n"));
    QTRY_COMPARE(Underlined(app.documentView()), QStringList{QStringLiteral("wrld")});
}

void SpellingWindowTest::theUnderlineIsARedWaveUnderTheWord()
{
    AppFixture app;
    EditDocument(app, OneCue);
    DocumentView* view = app.documentView();
    QTRY_VERIFY(!view->misspelt().empty());
    view->setCaret(0);
    const TextSpan word = view->misspelt().front();
    const QRect start = view->caretRect(word.begin);
    // The area runs from the word's first caret place to its last, four pixels taller than the
    // line to take in the wave. The area beside has the same size and ends about eight pixels left
    // of the word, over text that must show no red.
    const QRect under(start.left(), start.top(), view->caretRect(word.end).left() - start.left(), start.height() + 4);
    const QRect beside = under.translated(-under.width() - 8, 0);
    QTRY_COMPARE(RedPixels(view->viewport()->grab().toImage(), beside), 0);
    QVERIFY(RedPixels(view->viewport()->grab().toImage(), under) > under.width() / 2);
}

void SpellingWindowTest::theEntryUnderlinesAndTakesASuggestion()
{
    AppFixture app;
    app.open(QStringLiteral("talk.mp4"));
    LineEntry* entry = app.lineEntry();
    entry->setFocus();
    QTest::keyClicks(entry, QStringLiteral("say helo"));
    // In "say helo" position 5 is the e of helo and position 1 the a of say.
    QTRY_VERIFY(EntryUnderlines(entry, 5));
    QVERIFY(!EntryUnderlines(entry, 1));

    QTextCursor inWord(entry->document());
    inWord.setPosition(5);
    RightClick(entry->viewport(), entry->cursorRect(inWord).center(), Pick(QStringLiteral("hello")));
    QCOMPARE(entry->text(), QStringLiteral("say hello"));
    QTRY_VERIFY(!EntryUnderlines(entry, 5));
    entry->undo();
    QCOMPARE(entry->text(), QStringLiteral("say helo"));
}

void SpellingWindowTest::turnedOffNothingIsUnderlined()
{
    AppFixture app;
    EditDocument(app, OneCue);
    QTRY_VERIFY(!app.documentView()->misspelt().empty());
    Preferences off = app.session().preferences();
    off.spellLanguage = QString();
    app.session().setPreferences(off);
    QTRY_VERIFY(app.documentView()->misspelt().empty());
    QCOMPARE(ReadPreferences().spellLanguage, QString());
}

void SpellingWindowTest::withoutADictionaryTheSettingIsOffAndSaysSo()
{
    QTemporaryDir empty;
    // Set before the fixture is built, so the window starts with no dictionary to find. The inner
    // block destroys the window before the variable is cleared for the next test, which expects a
    // dictionary.
    qputenv("CUEMINT_DICTIONARY_PATH", QFile::encodeName(empty.path()));
    {
        AppFixture app;
        EditDocument(app, OneCue);
        SettingsDialog dialog(app.session().preferences(), QString(), app.form.get());
        auto* language = dialog.findChild<QComboBox*>(QStringLiteral("spellLanguage"));
        QVERIFY(!language->isEnabled());
        QCOMPARE(language->currentData().toString(), QString());
        QVERIFY(dialog.findChild<QLabel*>(QStringLiteral("noDictionary")));
        // No value, rather than an empty one: accepting the dialog here does not record that the
        // user turned spelling off.
        QCOMPARE(dialog.preferences().spellLanguage, std::nullopt);
        // Once the cue is indexed, an empty list of marks means more than that the text has not
        // been looked at yet.
        QTRY_VERIFY(app.session().cueIndexer().index().cues.size() == 1);
        QVERIFY(app.documentView()->misspelt().empty());
    }
    qunsetenv("CUEMINT_DICTIONARY_PATH");
}

void SpellingWindowTest::theSettingChoosesADictionaryOrNone()
{
    AppFixture app;
    SettingsDialog dialog(app.session().preferences(), QString(), app.form.get());
    auto* language = dialog.findChild<QComboBox*>(QStringLiteral("spellLanguage"));
    QVERIFY(language->isEnabled());
    QCOMPARE(language->currentData().toString(), QStringLiteral("en_US"));
    QVERIFY(!dialog.findChild<QLabel*>(QStringLiteral("noDictionary")));
    // Found by its data, so the test does not depend on the label of the entry for none.
    language->setCurrentIndex(language->findData(QString()));
    QCOMPARE(dialog.preferences().spellLanguage, QString());
}

QTEST_MAIN(SpellingWindowTest)
#include "SpellingWindowTest.moc"
