/*
 * Lets the user pick the subtitle colour, font, size and position, and keeps the result in Style.
 * The panel captions and the two edits are the working state: the Fill methods load them from the
 * store, the click handlers change them and fields() gathers them. Each opening rebuilds the lists
 * and loads the stored values; saving composes the prefixes, restyles the document, writes the
 * store and then closes. Button, list, panel and key handlers run through RunReported, and closing
 * composes the prefixes once more.
 */
#include "FontOptionUnit.h"
#include "ui_FontOptionUnit.h"

#include "ErrorReport.h"
#include "Restyle.h"
#include "StyleSettingsStore.h"
#include "SubtitleDocument.h"

#include <QColorDialog>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <algorithm>

namespace {

// Left and top shown when the user unticks the default style, in place of the stored positions.
const QString DesignLeft = QStringLiteral("190");
const QString DesignTop = QStringLiteral("270");

bool isEnter(const QKeyEvent& key)
{
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

// Tab and Escape belong to the dialog and Delete is an editing key: none of
// them counts as a typed character.
bool typesCharacter(const QKeyEvent& key)
{
    switch (key.key()) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Escape:
    case Qt::Key_Delete:
        return false;
    default:
        return !key.text().isEmpty();
    }
}

// Only ASCII digits and the point pass, along with the backspace and return characters, which
// arrive as key text too.
bool positionCharacter(QChar c)
{
    return (c >= u'0' && c <= u'9') || c == u'.' || c == u'\b' || c == u'\r';
}

// Skips the leading #: "#FF8800" gives "FF8800".
QColor storedColor(const QString& colorText)
{
    return HexTextToColor(colorText.mid(1, 6));
}

}

TFontOptionForm::TFontOptionForm(SubtitleDocument& document, QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::TFontOptionForm>())
    , document_(document)
{
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    centreOnScreen();

    // No signal is connected for the panels; their clicks reach panelReleased() through the event
    // filter.
    for (QWidget* panel : {ui->PanelColor, ui->PanelName, ui->PanelSize})
        panel->installEventFilter(this);
    for (QWidget* edit : {ui->Edit1, ui->Edit2}) {
        edit->installEventFilter(this);
        // An input method would commit text past the character filter.
        edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    }

    // toggled also fires when code changes the box, which is why setDefaultChecked() blocks
    // signals.
    connect(ui->CheckBoxDefault, &QCheckBox::toggled, this,
            [this] { runReported(&TFontOptionForm::CheckBoxDefaultClick); });
    connect(ui->SaveButton, &QPushButton::clicked, this,
            [this] { runReported(&TFontOptionForm::SaveButtonClick); });
    // activated fires only on a user's choice, so filling the lists in FormShow() leaves the
    // panels alone.
    connect(ui->FontNameComboBox, &QComboBox::activated, this,
            [this] { runReported(&TFontOptionForm::FontNameComboBoxChange); });
    connect(ui->FontSizeComboBox, &QComboBox::activated, this,
            [this] { runReported(&TFontOptionForm::FontSizeComboBoxChange); });
}

// Defined here, where the Ui type is complete, because unique_ptr needs that to delete it.
TFontOptionForm::~TFontOptionForm() = default;

void TFontOptionForm::LoadDialogState()
{
    const QString flag = ReadDefaultFlag();
    if (flag == u"1")
        setDefaultChecked(true);
    else if (flag == u"0")
        setDefaultChecked(false);

    // Fills again even when setDefaultChecked() just did: for a flag of 0 that filling put 190 and
    // 270 in the edits, and this one replaces them with the stored positions.
    if (defaultChecked())
        FillDefaultFields();
    else
        FillCustomFields(true);
}

void TFontOptionForm::FillDefaultFields()
{
    fillPanels(StyleStore::FontColorD, StyleStore::FontNameD, StyleStore::FontSizeD);
    ui->Edit1->setText(ReadStyleValue(StyleStore::FontPosLD));
    ui->Edit2->setText(ReadStyleValue(StyleStore::FontPosUD));
    ui->Panel2->setEnabled(false);
}

void TFontOptionForm::FillCustomFields(bool storedPositions)
{
    fillPanels(StyleStore::FontColor, StyleStore::FontName, StyleStore::FontSize);
    if (storedPositions) {
        ui->Edit1->setText(ReadStyleValue(StyleStore::FontPosL));
        ui->Edit2->setText(ReadStyleValue(StyleStore::FontPosU));
        ui->Panel2->setEnabled(true);
    } else {
        ui->Panel2->setEnabled(true);
        ui->Edit1->setText(DesignLeft);
        ui->Edit2->setText(DesignTop);
    }
}

// Takes over whatever the dialog shows now, saved or not. The leading :: calls the free function;
// without it the member's name would hide it.
void TFontOptionForm::ComposeStylePrefixes()
{
    ::ComposeStylePrefixes(Style, defaultChecked(), fields());
}

void TFontOptionForm::RestyleDocument()
{
    if (document_.isEmpty())
        return;
    const QString flag = ReadDefaultFlag();
    const QString newPair = Style.StylePrefix1 + Style.StylePrefix2;
    // RestyleText is called once, before the first replacement, so no replaced text is fed back
    // into it.
    for (const QString& text : RestyleText(document_.text(), flag, defaultChecked(), newPair))
        document_.replaceText(text);
}

StyleFields TFontOptionForm::fields() const
{
    // Filled by position, so the order must match the members of StyleFields.
    return {ui->PanelColor->text(), ui->PanelName->text(), ui->PanelSize->text(),
            ui->Edit1->text(), ui->Edit2->text()};
}

bool TFontOptionForm::defaultChecked() const
{
    return ui->CheckBoxDefault->isChecked();
}

void TFontOptionForm::CheckBoxDefaultClick()
{
    if (defaultChecked())
        FillDefaultFields();
    else
        FillCustomFields(false);
}

void TFontOptionForm::PanelColorClick()
{
    // Opens on the last colour confirmed in this dialog object, not on the one the panel shows.
    // Cancelling gives an invalid colour and changes nothing.
    const QColor color = QColorDialog::getColor(lastConfirmedColor_, this);
    if (!color.isValid())
        return;
    lastConfirmedColor_ = color;
    ui->PanelColor->setText(u'#' + ColorToHexText(color));
    setPanelColor(color);
}

void TFontOptionForm::PanelNameClick()
{
    showList(ui->FontNameComboBox);
}

void TFontOptionForm::FontNameComboBoxChange()
{
    chooseFromList(ui->FontNameComboBox, ui->PanelName);
}

void TFontOptionForm::PanelSizeClick()
{
    showList(ui->FontSizeComboBox);
}

void TFontOptionForm::FontSizeComboBoxChange()
{
    chooseFromList(ui->FontSizeComboBox, ui->PanelSize);
}

void TFontOptionForm::SaveButtonClick()
{
    // The order matters: RestyleDocument() uses the prefixes composed here and the old stored
    // flag, which WriteDefaultFlag() then overwrites.
    ComposeStylePrefixes();
    RestyleDocument();
    Style.DefaultFlag = defaultChecked() ? QStringLiteral("1") : QStringLiteral("0");
    WriteDefaultFlag(Style.DefaultFlag);
    WriteCustomStyle(fields());
    accept();
}

void TFontOptionForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show is the window system restoring the dialog, not an opening.
    if (!event->spontaneous())
        runReported(&TFontOptionForm::FormShow);
}

// close(), reject() and accept() all end here, so every closing passes FormClose.
void TFontOptionForm::done(int result)
{
    runReported(&TFontOptionForm::FormClose);
    QDialog::done(result);
}

bool TFontOptionForm::eventFilter(QObject* watched, QEvent* event)
{
    // A release is only observed and goes on to the panel; for a key press, true keeps it from the
    // edit.
    if (event->type() == QEvent::MouseButtonRelease)
        panelReleased(watched, static_cast<const QMouseEvent&>(*event));
    else if (event->type() == QEvent::KeyPress && (watched == ui->Edit1 || watched == ui->Edit2))
        return positionKeyPressed(watched, static_cast<const QKeyEvent&>(*event));
    return QDialog::eventFilter(watched, event);
}

void TFontOptionForm::FormShow()
{
    ui->PanelColor->setFocus();
    // Emptied first, since each opening fills the lists again and would otherwise double the
    // entries.
    ui->FontSizeComboBox->clear();

    QStringList families = QFontDatabase::families();
    families.sort(Qt::CaseInsensitive);
    ui->FontNameComboBox->clear();
    ui->FontNameComboBox->addItems(families);

    for (int size = 1; size <= 100; ++size)
        ui->FontSizeComboBox->addItem(QString::number(size));

    LoadDialogState();
}

void TFontOptionForm::FormClose()
{
    // Cancelling comes here too: Style follows the fields on screen, though the store isn't
    // written.
    Style.DefaultFlag = defaultChecked() ? QStringLiteral("1") : QStringLiteral("0");
    ComposeStylePrefixes();
}

bool TFontOptionForm::Edit1KeyDown(const QKeyEvent& key)
{
    if (!isEnter(key))
        return false;
    ui->Edit2->setFocus(Qt::OtherFocusReason);
    return true;
}

// Enter is taken here so that it never reaches the dialog's default-button logic.
bool TFontOptionForm::Edit2KeyDown(const QKeyEvent& key)
{
    if (!isEnter(key))
        return false;
    ui->SaveButton->setFocus(Qt::OtherFocusReason);
    return true;
}

bool TFontOptionForm::Edit1KeyPress(const QKeyEvent& key) const
{
    // Serves both edits. A single key event may carry several characters, and one bad one rejects
    // them all.
    const QString text = key.text();
    return !typesCharacter(key) || std::all_of(text.begin(), text.end(), positionCharacter);
}

void TFontOptionForm::runReported(void (TFontOptionForm::*handler)())
{
    RunReported(this, [this, handler] { (this->*handler)(); });
}

bool TFontOptionForm::positionKeyPressed(QObject* edit, const QKeyEvent& key)
{
    bool consumed = false;
    RunReported(this, [&] {
        // A letter in Edit2 isn't Enter, fails the character test and is consumed; a 5 passes and
        // reaches the edit.
        consumed = edit == ui->Edit1 ? Edit1KeyDown(key) : Edit2KeyDown(key);
        if (!consumed)
            consumed = !Edit1KeyPress(key);
    });
    return consumed;
}

void TFontOptionForm::panelReleased(QObject* panel, const QMouseEvent& release)
{
    // The widget that was pressed gets the release even when the pointer has left it, so the
    // position is checked to let the user back out.
    auto* widget = qobject_cast<QWidget*>(panel);
    // The filter sees clicks on disabled panels too; in the default style
    // nothing in the panel may change.
    if (!widget || !widget->isEnabled() || release.button() != Qt::LeftButton
        || !widget->rect().contains(release.position().toPoint()))
        return;
    if (panel == ui->PanelColor)
        runReported(&TFontOptionForm::PanelColorClick);
    else if (panel == ui->PanelName)
        runReported(&TFontOptionForm::PanelNameClick);
    else if (panel == ui->PanelSize)
        runReported(&TFontOptionForm::PanelSizeClick);
}

// Set from code, the check box runs its handler as a click would, but a
// failure of the handler ends the caller too instead of being reported twice.
void TFontOptionForm::setDefaultChecked(bool checked)
{
    // No handler runs when nothing changes, so the caller must fill the fields itself.
    if (defaultChecked() == checked)
        return;
    {
        const QSignalBlocker blocker(ui->CheckBoxDefault);
        ui->CheckBoxDefault->setChecked(checked);
    }
    CheckBoxDefaultClick();
}

// The first steps of both fillings; a colour text that does not convert ends
// the filling with only the caption set.
void TFontOptionForm::fillPanels(const QString& colorName, const QString& fontName,
                                 const QString& sizeName)
{
    const QString colorText = ReadStyleValue(colorName);
    ui->PanelColor->setText(colorText);
    setPanelColor(storedColor(colorText));
    ui->PanelName->setText(ReadStyleValue(fontName));
    ui->PanelSize->setText(ReadStyleValue(sizeName));
}

void TFontOptionForm::setPanelColor(const QColor& color)
{
    QPalette palette = ui->PanelColor->palette();
    palette.setColor(QPalette::Window, color);
    ui->PanelColor->setPalette(palette);
}

void TFontOptionForm::showList(QComboBox* list)
{
    // Shown and raised above its siblings before the popup opens; chooseFromList() hides it again.
    list->show();
    list->raise();
    list->showPopup();
}

void TFontOptionForm::chooseFromList(QComboBox* list, QLabel* panel)
{
    list->hide();
    panel->setText(list->currentText());
}

void TFontOptionForm::centreOnScreen()
{
    // Without a parent the primary screen is used, and without any screen the dialog stays where
    // it is.
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = geometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}
