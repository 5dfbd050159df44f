#include "style/StyleDialog.h"
#include "ui_StyleDialog.h"

#include "document/SubtitleText.h"
#include "platform/ErrorReport.h"
#include "style/StyleSettingsStore.h"

#include <QColorDialog>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QStyleOptionFrame>
#include <algorithm>

namespace {

const QString DesignLeft = QStringLiteral("190");
const QString DesignTop = QStringLiteral("270");
// QLineEdit keeps this much room either side of its text.
constexpr int LineEditSideMargin = 2;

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

bool positionCharacter(QChar c)
{
    return (c >= u'0' && c <= u'9') || c == u'.' || c == u'\b' || c == u'\r';
}

QColor storedColor(const QString& colorText)
{
    return HexTextToColor(colorText.mid(1, 6));
}

// Wide enough for a four-digit position in the field's own font, framed as
// its style frames it.
void fitToFourDigits(QLineEdit* field)
{
    field->ensurePolished();
    QStyleOptionFrame option;
    option.initFrom(field);
    option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
    const QMargins margins = field->textMargins();
    const QSize text(field->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + margins.left()
                         + margins.right() + 2 * LineEditSideMargin,
                     field->sizeHint().height());
    field->setFixedWidth(field->style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, field).width());
}

// A custom value never stored yet (a first run) starts as the default look's.
QString StoredOrDefault(const QString& customName, const QString& defaultName)
{
    const QString stored = ReadStyleValue(customName);
    return TrimControl(stored).isEmpty() ? ReadStyleValue(defaultName) : stored;
}

}

StyleDialog::StyleDialog(Restyler restyle, QWidget* parent, TimeLineForm form)
    : QDialog(parent)
    , ui(std::make_unique<Ui::StyleDialog>())
    , restyle_(std::move(restyle))
{
    ui->setupUi(this);
    for (QLineEdit* field : {ui->leftField, ui->topField})
        fitToFourDigits(field);
    ui->srtStandardCheckBox->setChecked(form == TimeLineForm::Comma);
    nameFields();
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    // The drawn size is the least; longer texts (English, a long font name) widen it.
    resize(size().expandedTo(minimumSizeHint()));
    centreOnScreen();

    const std::initializer_list<QWidget*> watched{ui->colorPanel, ui->fontNamePanel,
                                                  ui->fontSizePanel, ui->saveButton};
    for (QWidget* widget : watched)
        widget->installEventFilter(this);
    for (QWidget* edit : {ui->leftField, ui->topField}) {
        edit->installEventFilter(this);
        // An input method would commit text past the character filter.
        edit->setAttribute(Qt::WA_InputMethodEnabled, false);
    }

    connect(ui->defaultCheckBox, &QCheckBox::toggled, this,
            [this] { runReported(&StyleDialog::defaultToggled); });
    connect(ui->saveButton, &QPushButton::clicked, this,
            [this] { runReported(&StyleDialog::save); });
    connect(ui->fontNameList, &QComboBox::activated, this,
            [this] { runReported(&StyleDialog::fontNameChosen); });
    connect(ui->fontSizeList, &QComboBox::activated, this,
            [this] { runReported(&StyleDialog::fontSizeChosen); });
}

StyleDialog::~StyleDialog() = default;

void StyleDialog::LoadDialogState()
{
    const QString flag = ReadDefaultFlag();
    if (flag == u"1")
        setDefaultChecked(true);
    else if (flag == u"0")
        setDefaultChecked(false);

    if (defaultChecked())
        FillDefaultFields();
    else
        FillCustomFields(true);
}

void StyleDialog::FillDefaultFields()
{
    fillPanels(ReadStyleValue(StyleStore::FontColorD), ReadStyleValue(StyleStore::FontNameD),
               ReadStyleValue(StyleStore::FontSizeD));
    ui->leftField->setText(ReadStyleValue(StyleStore::FontPosLD));
    ui->topField->setText(ReadStyleValue(StyleStore::FontPosUD));
    ui->customPanel->setEnabled(false);
}

void StyleDialog::FillCustomFields(bool storedPositions)
{
    fillPanels(StoredOrDefault(StyleStore::FontColor, StyleStore::FontColorD),
               StoredOrDefault(StyleStore::FontName, StyleStore::FontNameD),
               StoredOrDefault(StyleStore::FontSize, StyleStore::FontSizeD));
    if (storedPositions) {
        ui->leftField->setText(ReadStyleValue(StyleStore::FontPosL));
        ui->topField->setText(ReadStyleValue(StyleStore::FontPosU));
        ui->customPanel->setEnabled(true);
    } else {
        ui->customPanel->setEnabled(true);
        ui->leftField->setText(DesignLeft);
        ui->topField->setText(DesignTop);
    }
}

void StyleDialog::ComposeStylePrefixes()
{
    ::ComposeStylePrefixes(style_, defaultChecked(), fields());
    style_.DefaultFlag = defaultChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

StyleFields StyleDialog::fields() const
{
    return {ui->colorPanel->text(), ui->fontNamePanel->text(), ui->fontSizePanel->text(),
            ui->leftField->text(), ui->topField->text()};
}

TimeLineForm StyleDialog::timeLineForm() const
{
    return ui->srtStandardCheckBox->isChecked() ? TimeLineForm::Comma : TimeLineForm::Colon;
}

bool StyleDialog::defaultChecked() const
{
    return ui->defaultCheckBox->isChecked();
}

void StyleDialog::defaultToggled()
{
    if (defaultChecked())
        FillDefaultFields();
    else
        FillCustomFields(false);
}

void StyleDialog::chooseColor()
{
    const QColor color = QColorDialog::getColor(lastConfirmedColor_, this);
    if (!color.isValid())
        return;
    lastConfirmedColor_ = color;
    ui->colorPanel->setText(u'#' + ColorToHexText(color));
    setPanelColor(color);
    namePanels();
}

void StyleDialog::showFontNames()
{
    showList(ui->fontNameList);
}

void StyleDialog::fontNameChosen()
{
    chooseFromList(ui->fontNameList, ui->fontNamePanel);
}

void StyleDialog::showFontSizes()
{
    showList(ui->fontSizeList);
}

void StyleDialog::fontSizeChosen()
{
    chooseFromList(ui->fontSizeList, ui->fontSizePanel);
}

void StyleDialog::save()
{
    ComposeStylePrefixes();
    restyle_(style_, timeLineForm());
    WriteDefaultFlag(style_.DefaultFlag);
    WriteCustomStyle(fields());
    accept();
}

void StyleDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show is the window system restoring the dialog, not an opening.
    if (!event->spontaneous())
        runReported(&StyleDialog::fillOnOpening);
}

// close(), reject() and accept() all end here, so every closing passes takeFinalStyle.
void StyleDialog::done(int result)
{
    runReported(&StyleDialog::takeFinalStyle);
    QDialog::done(result);
}

bool StyleDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease)
        panelReleased(watched, static_cast<const QMouseEvent&>(*event));
    // Enter presses the focused button, as on the desktop the dialog comes
    // from; the button is no default, so Enter elsewhere never saves.
    else if (event->type() == QEvent::KeyPress && watched == ui->saveButton
             && isEnter(static_cast<const QKeyEvent&>(*event))) {
        ui->saveButton->click();
        return true;
    }
    else if (event->type() == QEvent::KeyPress && (watched == ui->leftField || watched == ui->topField))
        return positionKeyPressed(watched, static_cast<const QKeyEvent&>(*event));
    return QDialog::eventFilter(watched, event);
}

void StyleDialog::fillOnOpening()
{
    ui->colorPanel->setFocus();
    ui->fontSizeList->clear();

    QStringList families = QFontDatabase::families();
    families.sort(Qt::CaseInsensitive);
    ui->fontNameList->clear();
    ui->fontNameList->addItems(families);

    for (int size = 1; size <= 100; ++size)
        ui->fontSizeList->addItem(QString::number(size));

    LoadDialogState();
}

void StyleDialog::takeFinalStyle()
{
    ComposeStylePrefixes();
}

bool StyleDialog::leftFieldKeyDown(const QKeyEvent& key)
{
    if (!isEnter(key))
        return false;
    ui->topField->setFocus(Qt::OtherFocusReason);
    return true;
}

// Enter is taken here so that it never reaches the dialog's default-button logic.
bool StyleDialog::topFieldKeyDown(const QKeyEvent& key)
{
    if (!isEnter(key))
        return false;
    ui->saveButton->setFocus(Qt::OtherFocusReason);
    return true;
}

bool StyleDialog::isPositionKey(const QKeyEvent& key) const
{
    const QString text = key.text();
    return !typesCharacter(key) || std::all_of(text.begin(), text.end(), positionCharacter);
}

void StyleDialog::runReported(void (StyleDialog::*handler)())
{
    RunReported(this, [this, handler] { (this->*handler)(); });
}

bool StyleDialog::positionKeyPressed(QObject* edit, const QKeyEvent& key)
{
    bool consumed = false;
    RunReported(this, [&] {
        consumed = edit == ui->leftField ? leftFieldKeyDown(key) : topFieldKeyDown(key);
        if (!consumed)
            consumed = !isPositionKey(key);
    });
    return consumed;
}

void StyleDialog::panelReleased(QObject* panel, const QMouseEvent& release)
{
    auto* widget = qobject_cast<QWidget*>(panel);
    // The filter sees clicks on disabled panels too; in the default style
    // nothing in the panel may change.
    if (!widget || !widget->isEnabled() || release.button() != Qt::LeftButton
        || !widget->rect().contains(release.position().toPoint()))
        return;
    if (panel == ui->colorPanel)
        runReported(&StyleDialog::chooseColor);
    else if (panel == ui->fontNamePanel)
        runReported(&StyleDialog::showFontNames);
    else if (panel == ui->fontSizePanel)
        runReported(&StyleDialog::showFontSizes);
}

// Set from code, the check box runs its handler as a click would, but a
// failure of the handler ends the caller too instead of being reported twice.
void StyleDialog::setDefaultChecked(bool checked)
{
    if (defaultChecked() == checked)
        return;
    {
        const QSignalBlocker blocker(ui->defaultCheckBox);
        ui->defaultCheckBox->setChecked(checked);
    }
    defaultToggled();
}

// The first steps of both fillings; a colour text that does not convert ends
// the filling with only the caption set.
void StyleDialog::fillPanels(const QString& colorText, const QString& fontName,
                             const QString& size)
{
    ui->colorPanel->setText(colorText);
    setPanelColor(storedColor(colorText));
    ui->fontNamePanel->setText(fontName);
    ui->fontSizePanel->setText(size);
    namePanels();
}

void StyleDialog::setPanelColor(const QColor& color)
{
    QPalette palette = ui->colorPanel->palette();
    palette.setColor(QPalette::Window, color);
    ui->colorPanel->setPalette(palette);
}

void StyleDialog::showList(QComboBox* list)
{
    list->show();
    list->raise();
    list->showPopup();
}

void StyleDialog::chooseFromList(QComboBox* list, QLabel* panel)
{
    list->hide();
    panel->setText(list->currentText());
    namePanels();
}

// A panel is clicked like a button: a screen reader says what it sets and
// what it holds now, not only the latter.
void StyleDialog::namePanels()
{
    const std::pair<QLabel*, QLabel*> panels[] = {{ui->colorPanel, ui->colorCaption},
                                                  {ui->fontNamePanel, ui->fontNameCaption},
                                                  {ui->fontSizePanel, ui->fontSizeCaption}};
    for (const auto& [panel, caption] : panels)
        panel->setAccessibleName(caption->text() + u' ' + panel->text());
}

void StyleDialog::nameFields()
{
    ui->saveButton->setAccessibleName(tr("保存"));
    ui->leftField->setAccessibleName(tr("字幕位置：左"));
    ui->topField->setAccessibleName(tr("字幕位置：上"));
    ui->fontNameList->setAccessibleName(ui->fontNameCaption->text());
    ui->fontSizeList->setAccessibleName(ui->fontSizeCaption->text());
}

void StyleDialog::centreOnScreen()
{
    const QScreen* screen = parentWidget() ? parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = geometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}
