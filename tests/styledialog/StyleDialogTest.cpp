/*
 * Drives the style dialog with simulated clicks and keys and checks what it shows, stores and
 * changes in a document. A test first fills the store, then calls openDialog, whose dialog shows
 * the stored values. Saving writes the store and calls back into RestyleDocument, so results
 * appear in three places: the store, document_ and the dialog's style(). init gives each test a
 * start-up store, an empty document and a catcher for message boxes, and cleanup fails a test that
 * leaves a caught message behind.
 */
#include "style/StyleDialog.h"
#include "support/MessageBoxCatcher.h"
#include "style/Restyle.h"
#include "style/StyleSettingsStore.h"
#include "document/SubtitleDocument.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <optional>

namespace {

// Answers the modal colour dialog as a user would: notes the colour it starts
// at, then picks `answer` and confirms, or cancels when there is none.
class ColorDialogAnswerer : public QObject {
public:
    explicit ColorDialogAnswerer(std::optional<QColor> answer)
        : answer_(answer)
    {
        // The click that opens the colour dialog returns only after the dialog has closed, so the
        // answer has to come from a timer running in the dialog's own event loop. Connecting by
        // member pointer works without Q_OBJECT in this class.
        connect(&timer_, &QTimer::timeout, this, &ColorDialogAnswerer::answerOpenDialog);
        timer_.start(5);
    }

    // Gets one entry per answered dialog, so comparing it with a list of one also shows that the
    // dialog opened just once.
    QList<QColor> startColors;

private:
    void answerOpenDialog()
    {
        // Gives null both when no modal window is open and when it is some other kind of window;
        // the timer then simply tries again.
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Has to be noted before the answer changes the current colour.
        startColors << dialog->currentColor();
        if (answer_) {
            dialog->setCurrentColor(*answer_);
            dialog->accept();
        } else {
            dialog->reject();
        }
    }

    std::optional<QColor> answer_;
    QTimer timer_;
};

// One subtitle block with Windows line ends: number, times, text, then a blank line.
QString cue(int number, const QString& times, const QString& textLine)
{
    return QString::number(number) + "\r\n" + times + "\r\n" + textLine + "\r\n\r\n";
}

// Builds the document both before and after restyling. The cues differ just in prefix pair and
// closing tag, so comparing whole texts also shows that numbers, times and words were left alone.
QString twoCues(const QString& pair, const QString& closing)
{
    return cue(1, "00:00:01:000 --> 00:00:02:500", pair + "Hello" + closing)
        + cue(2, "00:00:03:000 --> 00:00:04:000", pair + "World" + closing);
}

// Flag first, then the five custom values.
QStringList storedState()
{
    return {ReadDefaultFlag(), ReadStyleValue(StyleStore::FontColor),
            ReadStyleValue(StyleStore::FontName), ReadStyleValue(StyleStore::FontSize),
            ReadStyleValue(StyleStore::FontPosL), ReadStyleValue(StyleStore::FontPosU)};
}

QStringList sizeEntries()
{
    QStringList sizes;
    for (int size = 1; size <= 100; ++size)
        sizes << QString::number(size);
    return sizes;
}

// Keeps the order of the rows, so comparisons check the sorting as well.
QStringList entries(const QComboBox* list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->itemText(row);
    return texts;
}

}

class TestStyleDialog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void layoutAndTabOrder();
    void firstOpeningShowsDefaultSet();
    void uncheckingAfterDefaultSaveShowsCustomSetWithDesignPositions();
    void openingInCustomStyleShowsStoredPositions();
    void sizeListHoldsOneToHundredAtEveryOpening();
    void positionEditsKeepOnlyNumberCharacters_data();
    void positionEditsKeepOnlyNumberCharacters();
    void positionEditsEditingKeys_data();
    void positionEditsEditingKeys();
    void enterMovesFocusWithoutSaving_data();
    void enterMovesFocusWithoutSaving();
    void panelListShowsUntilEntryChosen_data();
    void panelListShowsUntilEntryChosen();
    void colourDialogSetsCaptionAndBackground();
    void savingCustomStyleStoresAndRestyles();
    void savingDefaultStyleStoresShownDefaultsAsCustomSet();
    void closingWithoutSavingStoresNothing_data();
    void closingWithoutSavingStoresNothing();
    void freshCustomStyleStartsFromTheDefaultLook_data();
    void freshCustomStyleStartsFromTheDefaultLook();
    void enterOnTheFocusedSaveButtonSaves_data();
    void enterOnTheFocusedSaveButtonSaves();
    void failingStoreWriteLeavesDialogOpen();

private:
    // A second call destroys the dialog of the first, so references taken earlier must not be used
    // after it.
    StyleDialog& openDialog();
    void storeCustomStyle(const StyleFields& values, const QString& flag);
    template <typename T> T* child(const char* name) const;
    QString caption(const char* panel) const { return child<QLabel>(panel)->text(); }
    QString edit(const char* name) const { return child<QLineEdit>(name)->text(); }
    // Reads the palette and not the painted pixels, so it shows the colour that was set for the
    // label.
    QColor panelColor() const { return child<QLabel>("colorPanel")->palette().color(QPalette::Window); }
    void click(const char* name) { QTest::mouseClick(child<QWidget>(name), Qt::LeftButton); }
    void chooseEntry(QComboBox* list, int row);

    QTemporaryDir configHome_;
    std::unique_ptr<SubtitleDocument> document_;
    // Declared after document_ and so destroyed before it, as the dialog's save callback uses the
    // document.
    std::unique_ptr<StyleDialog> dialog_;
    std::unique_ptr<MessageBoxCatcher> reports_;
};

void TestStyleDialog::initTestCase()
{
    QVERIFY(configHome_.isValid());
    // Has to happen before the store is first used, or the tests would change the user's own
    // settings.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome_.path()));
}

// Every test starts as a run does: a fresh store after the start-up write.
void TestStyleDialog::init()
{
    QFile::remove(StyleStore::StorePath());
    // Leaves flag 1 and the default set, with no custom values stored.
    WriteStyleDefaults();
    document_ = std::make_unique<SubtitleDocument>();
    reports_ = std::make_unique<MessageBoxCatcher>();
}

void TestStyleDialog::cleanup()
{
    // The dialog goes while the catcher is still there, so a message raised on closing would be
    // noticed too.
    dialog_.reset();
    // A test that expects a report has to clear the list itself, as
    // failingStoreWriteLeavesDialogOpen does.
    QVERIFY2(reports_->texts.isEmpty(), qPrintable(reports_->texts.join('\n')));
}

StyleDialog& TestStyleDialog::openDialog()
{
    // Wires saving to the document as a caller of the dialog would. The flag reader is handed over
    // as a function, not as a value read beforehand, since saving is what changes the flag.
    dialog_ = std::make_unique<StyleDialog>(
        [this](const SubtitleStyle& style, TimeLineForm) { RestyleDocument(*document_, style, ReadDefaultFlag); }, nullptr);
    dialog_->show();
    return *dialog_;
}

// With flag 0 the next dialog opens in the custom style; with these values stored but flag 1 it
// would show the default set.
void TestStyleDialog::storeCustomStyle(const StyleFields& values, const QString& flag)
{
    WriteCustomStyle(values);
    WriteDefaultFlag(flag);
}

template <typename T> T* TestStyleDialog::child(const char* name) const
{
    T* widget = dialog_->findChild<T*>(name);
    // A wrong name or type would return null and crash later. QVERIFY is no choice here, since it
    // returns without a value, so the run is aborted with the name of the missing control.
    if (!widget)
        qFatal("no control %s", name);
    return widget;
}

void TestStyleDialog::chooseEntry(QComboBox* list, int row)
{
    QAbstractItemView* view = list->view();
    // The popup may appear some time after the click, so its view is waited for before a key is
    // sent.
    QTRY_VERIFY_WITH_TIMEOUT(view->isVisible(), 5000);
    // Return in the popup takes the current entry, so the row has to be made current first.
    view->setCurrentIndex(list->model()->index(row, 0));
    QTest::keyClick(view, Qt::Key_Return);
}

void TestStyleDialog::layoutAndTabOrder()
{
    storeCustomStyle({"#FF0000", "Arial", "20", "10", "20"}, "0");
    StyleDialog& dialog = openDialog();
    QCOMPARE(dialog.windowTitle(), QString("字体设置"));
    QCOMPARE(dialog.size(), QSize(387, 312));
    QVERIFY(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!(dialog.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                                       | Qt::WindowContextHelpButtonHint)));
    const auto* save = child<QPushButton>("saveButton");
    QCOMPARE(save->text(), QString("保存[&S]"));
    // As a default button it would be pressed by Enter in a position field, which is meant to move
    // the focus instead.
    QVERIFY(!save->autoDefault() && !save->isDefault());

    QStringList tabOrder;
    QWidget* widget = child<QWidget>("defaultCheckBox");
    // Follows the focus ring once round, back to the check box. Widgets that do not take Tab are
    // left out, but hidden or greyed ones are not, so the list gives the designed order and not
    // just what is reachable now.
    do {
        if (widget->focusPolicy() & Qt::TabFocus)
            tabOrder << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != child<QWidget>("defaultCheckBox"));
    QCOMPARE(tabOrder, QStringList({"defaultCheckBox", "saveButton", "colorPanel", "leftField",
                                    "topField", "fontNamePanel", "fontSizePanel", "srtStandardCheckBox"}));
}

void TestStyleDialog::firstOpeningShowsDefaultSet()
{
    openDialog();
    QVERIFY(child<QCheckBox>("defaultCheckBox")->isChecked());
    QCOMPARE(caption("colorPanel"), QString("#FFFFFF"));
    QCOMPARE(panelColor(), QColor(Qt::white));
    QCOMPARE(caption("fontNamePanel"), QString("宋体"));
    QCOMPARE(caption("fontSizePanel"), QString("18"));
    QCOMPARE(edit("leftField"), QString());
    QCOMPARE(edit("topField"), QString());
    QVERIFY(!child<QWidget>("customPanel")->isEnabled());

    // The installed fonts differ between machines, so the expected list is computed: the same
    // families, sorted without regard to case.
    QStringList families = QFontDatabase::families();
    families.sort(Qt::CaseInsensitive);
    QCOMPARE(entries(child<QComboBox>("fontNameList")), families);
    QVERIFY(child<QComboBox>("fontNameList")->isHidden());
    QVERIFY(child<QComboBox>("fontSizeList")->isHidden());

    // Nothing in the greyed panel reacts to a click.
    click("fontNamePanel");
    click("fontSizePanel");
    QVERIFY(child<QComboBox>("fontNameList")->isHidden());
    QVERIFY(child<QComboBox>("fontSizeList")->isHidden());
}

void TestStyleDialog::uncheckingAfterDefaultSaveShowsCustomSetWithDesignPositions()
{
    openDialog();
    // Saving the default style also stores its shown values as the custom set, with empty
    // positions. That is what the next dialog finds.
    click("saveButton");
    QCOMPARE(dialog_->result(), int(QDialog::Accepted));

    openDialog();
    QTest::mouseClick(child<QCheckBox>("defaultCheckBox"), Qt::LeftButton);
    QVERIFY(!child<QCheckBox>("defaultCheckBox")->isChecked());
    QCOMPARE(caption("colorPanel"), QString("#FFFFFF"));
    QCOMPARE(panelColor(), QColor(Qt::white));
    QCOMPARE(caption("fontNamePanel"), QString("宋体"));
    QCOMPARE(caption("fontSizePanel"), QString("18"));
    // These do not come from the store, whose positions are empty: unchecking the box fills in 190
    // and 270.
    QCOMPARE(edit("leftField"), QString("190"));
    QCOMPARE(edit("topField"), QString("270"));
    QVERIFY(child<QWidget>("customPanel")->isEnabled());

    // Checking the box again goes back to the default set, empties the positions and greys the
    // panel.
    QTest::mouseClick(child<QCheckBox>("defaultCheckBox"), Qt::LeftButton);
    QCOMPARE(edit("leftField"), QString());
    QVERIFY(!child<QWidget>("customPanel")->isEnabled());
}

void TestStyleDialog::openingInCustomStyleShowsStoredPositions()
{
    // Values unlike the default look and unlike 190 and 270, so a field that ignored the store
    // would be seen.
    storeCustomStyle({"#00FF80", "Arial", "20", "12.5", "300"}, "0");
    openDialog();
    QVERIFY(!child<QCheckBox>("defaultCheckBox")->isChecked());
    QCOMPARE(caption("colorPanel"), QString("#00FF80"));
    QCOMPARE(panelColor(), QColor(0x00, 0xFF, 0x80));
    QCOMPARE(caption("fontNamePanel"), QString("Arial"));
    QCOMPARE(caption("fontSizePanel"), QString("20"));
    QCOMPARE(edit("leftField"), QString("12.5"));
    QCOMPARE(edit("topField"), QString("300"));
    QVERIFY(child<QWidget>("customPanel")->isEnabled());
}

void TestStyleDialog::sizeListHoldsOneToHundredAtEveryOpening()
{
    openDialog();
    QCOMPARE(entries(child<QComboBox>("fontSizeList")), sizeEntries());
    // The same dialog is closed and shown again: filling the list at each showing without clearing
    // it would give 200 entries.
    dialog_->close();
    dialog_->show();
    QCOMPARE(entries(child<QComboBox>("fontSizeList")), sizeEntries());
    openDialog();
    QCOMPARE(entries(child<QComboBox>("fontSizeList")), sizeEntries());
}

void TestStyleDialog::positionEditsKeepOnlyNumberCharacters_data()
{
    QTest::addColumn<QByteArray>("edit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::newRow("letters") << QByteArray("leftField") << "1a2.5" << "12.5";
    QTest::newRow("signs and blanks") << QByteArray("topField") << " -3,4+ " << "34";
    // The slash and the colon are the direct neighbours of 0 and 9 in ASCII, so a digit range one
    // too wide at either end would let them in.
    QTest::newRow("punctuation") << QByteArray("leftField") << "9;/:0" << "90";
}

void TestStyleDialog::positionEditsKeepOnlyNumberCharacters()
{
    QFETCH(QByteArray, edit);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    // Empty stored positions let the field start empty, so what is left at the end comes from the
    // typed keys alone.
    storeCustomStyle({"#FF0000", "Arial", "20", "", ""}, "0");
    openDialog();
    auto* field = child<QLineEdit>(edit.constData());
    QTest::keyClicks(field, typed);
    QCOMPARE(field->text(), kept);
}

void TestStyleDialog::positionEditsEditingKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    // Caret after "12" in "12.5"; the texts are those the window system sends.
    QTest::newRow("backspace") << int(Qt::Key_Backspace) << int(Qt::NoModifier) << "\b" << "1.5";
    QTest::newRow("delete") << int(Qt::Key_Delete) << int(Qt::NoModifier) << "\x7f" << "125";
    // Pasting by key is refused as a whole, even though the clipboard holds digits that could be
    // typed.
    QTest::newRow("ctrl+v") << int(Qt::Key_V) << int(Qt::ControlModifier) << "\x16" << "12.5";
}

void TestStyleDialog::positionEditsEditingKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, text);
    QFETCH(QString, result);
    storeCustomStyle({"#FF0000", "Arial", "20", "12.5", ""}, "0");
    openDialog();
    QGuiApplication::clipboard()->setText("99");
    auto* field = child<QLineEdit>("leftField");
    // Puts the caret between 2 and the point: Backspace takes the 2 and leaves 1.5, Delete takes
    // the point and leaves 125.
    field->setCursorPosition(2);
    // Sends the control character along with the key, as a filter that looks at the text of a key
    // must not swallow the editing keys.
    QTest::sendKeyEvent(QTest::Click, field, Qt::Key(key), text, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(field->text(), result);
}

void TestStyleDialog::enterMovesFocusWithoutSaving_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("return") << int(Qt::Key_Return);
    QTest::newRow("keypad enter") << int(Qt::Key_Enter);
}

void TestStyleDialog::enterMovesFocusWithoutSaving()
{
    QFETCH(int, key);
    storeCustomStyle({"#FF0000", "Arial", "20", "1", "2"}, "0");
    StyleDialog& dialog = openDialog();
    const QStringList stored = storedState();
    // Makes an unsaved change, so that an unwanted save would show in the store.
    QTest::keyClicks(child<QLineEdit>("leftField"), "5");

    QTest::keyClick(child<QLineEdit>("leftField"), Qt::Key(key));
    // Enter walks from the left field to the top field and on to the save button, without pressing
    // it.
    QCOMPARE(dialog.focusWidget(), child<QWidget>("topField"));
    QTest::keyClick(child<QLineEdit>("topField"), Qt::Key(key));
    QCOMPARE(dialog.focusWidget(), child<QWidget>("saveButton"));

    QVERIFY(dialog.isVisible());
    QCOMPARE(storedState(), stored);
    // The prefixes are still empty because they are composed on saving or closing, and neither has
    // happened yet.
    QVERIFY(dialog.style().StylePrefix1.isEmpty());
    QVERIFY(dialog.style().StylePrefix2.isEmpty());
}

void TestStyleDialog::panelListShowsUntilEntryChosen_data()
{
    QTest::addColumn<QByteArray>("panel");
    QTest::addColumn<QByteArray>("list");
    QTest::addColumn<int>("row");
    QTest::newRow("name") << QByteArray("fontNamePanel") << QByteArray("fontNameList") << 0;
    // Rows count from 0, so row 29 is size 30.
    QTest::newRow("size") << QByteArray("fontSizePanel") << QByteArray("fontSizeList") << 29;
}

void TestStyleDialog::panelListShowsUntilEntryChosen()
{
    QFETCH(QByteArray, panel);
    QFETCH(QByteArray, list);
    QFETCH(int, row);
    storeCustomStyle({"#FF0000", "Arial", "20", "", ""}, "0");
    openDialog();
    auto* box = child<QComboBox>(list.constData());
    // Stops here if the list is too short, for instance on a machine without fonts.
    QVERIFY(box->count() > row);

    click(panel.constData());
    QVERIFY(box->isVisible());
    // The list lies over the panel, as wide as its inside.
    const QRect inside = child<QWidget>(panel.constData())->contentsRect();
    QCOMPARE(box->width(), inside.width());
    QVERIFY(inside.contains(box->geometry()));
    QTRY_VERIFY_WITH_TIMEOUT(box->view()->isVisible(), 5000);
    // Dismissing the popup is no choice: the box stays over the panel until an entry is picked.
    box->hidePopup();
    QVERIFY(box->isVisible());

    // The event goes straight to the panel, although the box now lies over it, and has to open the
    // popup again.
    click(panel.constData());
    chooseEntry(box, row);
    QVERIFY(box->isHidden());
    QCOMPARE(caption(panel.constData()), box->itemText(row));
}

void TestStyleDialog::colourDialogSetsCaptionAndBackground()
{
    storeCustomStyle({"#FF0000", "Arial", "20", "", ""}, "0");
    openDialog();
    const QColor chosen(0x12, 0xAB, 0x0F);
    {
        // The block ends the first answerer and its timer; left alive, it could answer the second
        // dialog before the canceller does.
        ColorDialogAnswerer answerer(chosen);
        click("colorPanel");
        // The first colour dialog starts at black and not at the stored #FF0000. The second one,
        // further down, starts at the colour chosen before.
        QCOMPARE(answerer.startColors, QList<QColor>{QColor(Qt::black)});
    }
    QCOMPARE(caption("colorPanel"), QString("#12AB0F"));
    QCOMPARE(panelColor(), chosen);

    ColorDialogAnswerer canceller(std::nullopt);
    click("colorPanel");
    QCOMPARE(canceller.startColors, QList<QColor>{chosen});
    // Cancelling leaves caption and background as the first choice set them.
    QCOMPARE(caption("colorPanel"), QString("#12AB0F"));
    QCOMPARE(panelColor(), chosen);
}

void TestStyleDialog::savingCustomStyleStoresAndRestyles()
{
    // Only the values are written: the flag stays 1, so the dialog opens in the default style with
    // this custom set behind it.
    WriteCustomStyle({"#FF0000", "Arial", "20", "", ""});
    document_->replaceText(twoCues(DefaultPair, "</b>"));
    openDialog();
    QTest::mouseClick(child<QCheckBox>("defaultCheckBox"), Qt::LeftButton);
    // setText bypasses the key filter, so blanks get in. The store keeps them around the name
    // while the composed style drops them; around the position they are lost in both.
    child<QLabel>("fontNamePanel")->setText(" Arial ");
    child<QLineEdit>("leftField")->setText(" 200 ");

    QSignalSpy changes(&document_->documentText(), &DocumentText::changed);
    click("saveButton");
    QVERIFY(!dialog_->isVisible());
    QCOMPARE(dialog_->result(), int(QDialog::Accepted));
    // The flag comes first. The 270 was never entered: it is the position filled in when the box
    // was unchecked.
    QCOMPARE(storedState(), QStringList({"0", "#FF0000", " Arial ", "20", "200", "270"}));
    QCOMPARE(dialog_->style().StylePrefix1, QString("<font color=#FF0000>"));
    QCOMPARE(dialog_->style().StylePrefix2, QString("{\\fnArial\\fs20\\pos(200,270)\\}"));
    QCOMPARE(dialog_->style().DefaultFlag, QString("0"));
    // Both cues lose their closing bold tag as well, as it belongs to flag 1.
    QCOMPARE(document_->text(),
             twoCues("<font color=#FF0000>{\\fnArial\\fs20\\pos(200,270)\\}", QString()));
    // One signal for two cues: the whole document is restyled in a single change.
    QCOMPARE(changes.count(), 1);

    // The same style saved again finds nothing to change.
    openDialog();
    changes.clear();
    click("saveButton");
    QCOMPARE(changes.count(), 0);
    QCOMPARE(storedState(), QStringList({"0", "#FF0000", " Arial ", "20", "200", "270"}));
}

void TestStyleDialog::savingDefaultStyleStoresShownDefaultsAsCustomSet()
{
    storeCustomStyle({"#FF0000", "Arial", "20", "1", "2"}, "0");
    const QString custom = twoCues("<font color=#FF0000>{\\fnArial\\fs20\\pos(1,2)\\}", QString());
    document_->replaceText(custom);
    openDialog();
    QTest::mouseClick(child<QCheckBox>("defaultCheckBox"), Qt::LeftButton);
    click("saveButton");
    // The custom values stored before are gone, replaced by what the default style shows, down to
    // its empty positions.
    QCOMPARE(storedState(), QStringList({"1", "#FFFFFF", "宋体", "18", "", ""}));
    QCOMPARE(dialog_->style().StylePrefix1 + dialog_->style().StylePrefix2, DefaultPair);
    QCOMPARE(dialog_->style().DefaultFlag, QString("1"));
    // Just the prefixes are exchanged; the cues came without a closing tag and get none.
    QCOMPARE(document_->text(), twoCues(DefaultPair, QString()));
}

void TestStyleDialog::closingWithoutSavingStoresNothing_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("close box") << false;
    QTest::newRow("escape in a position edit") << true;
}

void TestStyleDialog::closingWithoutSavingStoresNothing()
{
    QFETCH(bool, escape);
    // Leaves the flag at 1, so a flag of 0 afterwards would give away a save.
    WriteCustomStyle({"#FF0000", "Arial", "20", "", ""});
    const QString cues = twoCues(DefaultPair, "</b>");
    document_->replaceText(cues);
    const QStringList stored = storedState();
    StyleDialog& dialog = openDialog();

    QTest::mouseClick(child<QCheckBox>("defaultCheckBox"), Qt::LeftButton);
    // Changes size and top position by hand, so that there is something to lose on closing.
    click("fontSizePanel");
    chooseEntry(child<QComboBox>("fontSizeList"), 29);
    child<QLineEdit>("topField")->setText("100");
    if (escape)
        QTest::keyClick(child<QLineEdit>("leftField"), Qt::Key_Escape);
    else
        dialog.close();

    QVERIFY(!dialog.isVisible());
    QCOMPARE(storedState(), stored);
    QCOMPARE(document_->text(), cues);
    // Closing stores nothing, yet the dialog's style takes over the shown values: flag 0 while the
    // store still has 1, size 30 from row 29, left 190 from unchecking and top 100 from the edit.
    QCOMPARE(dialog.style().DefaultFlag, QString("0"));
    QCOMPARE(dialog.style().StylePrefix1, QString("<font color=#FF0000>"));
    QCOMPARE(dialog.style().StylePrefix2, QString("{\\fnArial\\fs30\\pos(190,100)\\}"));
}

void TestStyleDialog::freshCustomStyleStartsFromTheDefaultLook_data()
{
    QTest::addColumn<bool>("storedCustomFlag");
    QTest::addColumn<QString>("positions");
    QTest::newRow("unchecked on a first run") << false << "190,270";
    // Only unchecking fills in positions. A dialog that opens in the custom style shows the stored
    // ones, which are empty here.
    QTest::newRow("opened in the custom style with nothing stored") << true << "";
}

// Nothing stored for the custom style: its colour, font and size are the
// default look's, and a position left empty writes no \pos.
void TestStyleDialog::freshCustomStyleStartsFromTheDefaultLook()
{
    QFETCH(bool, storedCustomFlag);
    QFETCH(QString, positions);
    if (storedCustomFlag)
        WriteDefaultFlag("0");
    StyleDialog& dialog = openDialog();
    if (!storedCustomFlag)
        QTest::mouseClick(child<QCheckBox>("defaultCheckBox"), Qt::LeftButton);

    QVERIFY(!child<QCheckBox>("defaultCheckBox")->isChecked());
    QVERIFY(child<QWidget>("customPanel")->isEnabled());
    QCOMPARE(caption("colorPanel"), QString("#FFFFFF"));
    QCOMPARE(panelColor(), QColor(Qt::white));
    QCOMPARE(caption("fontNamePanel"), QString("宋体"));
    QCOMPARE(caption("fontSizePanel"), QString("18"));
    // Joining two empty fields still gives a comma, hence the special case for a row without
    // positions.
    QCOMPARE(edit("leftField") + "," + edit("topField"), positions.isEmpty() ? QString(",") : positions);
    QCOMPARE(entries(child<QComboBox>("fontSizeList")), sizeEntries());

    click("saveButton");
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.style().StylePrefix1, QString("<font color=#FFFFFF>"));
    QCOMPARE(dialog.style().StylePrefix2,
             positions.isEmpty() ? QString("{\\fn宋体\\fs18\\}") : "{\\fn宋体\\fs18\\pos(" + positions + ")\\}");
}

void TestStyleDialog::enterOnTheFocusedSaveButtonSaves_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("return") << int(Qt::Key_Return);
    QTest::newRow("keypad enter") << int(Qt::Key_Enter);
}

void TestStyleDialog::enterOnTheFocusedSaveButtonSaves()
{
    QFETCH(int, key);
    storeCustomStyle({"#FF0000", "Arial", "20", "1", "2"}, "0");
    StyleDialog& dialog = openDialog();
    // Enter in the last position field brings the focus to the button; the same kind of key, sent
    // to the button, now has to save.
    QTest::keyClick(child<QLineEdit>("topField"), Qt::Key_Return);
    QCOMPARE(dialog.focusWidget(), child<QWidget>("saveButton"));
    // The button is not the dialog's default button, so saving here does not follow from Qt's
    // usual handling of Enter.
    QTest::keyClick(child<QWidget>("saveButton"), Qt::Key(key));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.style().StylePrefix2, QString("{\\fnArial\\fs20\\pos(1,2)\\}"));
}

void TestStyleDialog::failingStoreWriteLeavesDialogOpen()
{
    openDialog();
    const QString store = StyleStore::StorePath();
    const QString aside = store + ".aside";
    // Puts a folder where the store file should be, which makes writing fail even for root. The
    // real file is kept aside for the check at the end.
    QVERIFY(QFile::rename(store, aside));
    QVERIFY(QDir().mkdir(store));

    click("saveButton");
    QCOMPARE(reports_->texts.size(), 1);
    // The report was expected; left in the list, it would make cleanup fail the test.
    reports_->texts.clear();
    QVERIFY(dialog_->isVisible());

    // rmdir removes only an empty folder, so this also shows that nothing was written into it.
    QVERIFY(QDir().rmdir(store));
    QVERIFY(QFile::rename(aside, store));
    // The original file is back unchanged: flag 1 from start-up and no custom values.
    QCOMPARE(storedState(), QStringList({"1", "", "", "", "", ""}));
}

QTEST_MAIN(TestStyleDialog)
#include "StyleDialogTest.moc"
