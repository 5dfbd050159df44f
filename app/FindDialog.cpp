/*
 * Lays out the search form and turns clicks and Enter presses into the findAsked, replaceAsked and
 * replaceAllAsked signals; no searching is done here. Whoever receives a signal can read the
 * current fields and boxes through pattern() and replacement(), and put the result under the
 * buttons with showOutcome(). No copy of the input is kept apart from the widgets, so both getters
 * reflect what is on screen at the moment of the call.
 */
#include "app/FindDialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// A screen reader would spell out the mnemonic's brackets: "[&N]" (or the
// English "&") is left out of the name, and the key is told as the shortcut.
void NameWithoutMnemonic(QAbstractButton* button)
{
    // "下一个[&N]" becomes "下一个". text() hands back a copy, so the visible label keeps its mnemonic.
    static const QRegularExpression mnemonic(QStringLiteral("\\[&.\\]|&"));
    button->setAccessibleName(button->text().remove(mnemonic).trimmed());
}

// Enter is each field's own: no button of the dialog takes it.
QPushButton* Button(const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    // Push buttons inside a QDialog are auto-default unless told otherwise, and Enter in a field
    // would then click one of them.
    button->setAutoDefault(false);
    NameWithoutMnemonic(button);
    return button;
}

QCheckBox* Box(const QString& name, const QString& text, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    NameWithoutMnemonic(box);
    return box;
}

QLineEdit* Field(const QString& name, QWidget* parent)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    field->setClearButtonEnabled(true);
    return field;
}

bool IsEnter(const QKeyEvent& key)
{
    // Key_Return is the main Enter key, Key_Enter the one on the keypad.
    return key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
}

} // namespace

// Tab order follows the order of creation: the two fields, the check boxes, then the buttons made
// in the body. Reordering the members or the Button() calls changes it.
FindDialog::FindDialog(QWidget* parent)
    : QDialog(parent),
      findField_(Field(QStringLiteral("findField"), this)),
      replaceField_(Field(QStringLiteral("replaceField"), this)),
      regularExpression_(Box(QStringLiteral("regularExpression"), tr("正则表达式[&E]"), this)),
      matchCase_(Box(QStringLiteral("matchCase"), tr("区分大小写[&C]"), this)),
      wholeWords_(Box(QStringLiteral("wholeWords"), tr("全字匹配[&W]"), this)),
      timeLines_(Box(QStringLiteral("timeLines"), tr("也查序号和时间行[&T]"), this)),
      styleTags_(Box(QStringLiteral("styleTags"), tr("也查样式标签[&G]"), this)),
      outcome_(new QLabel(this))
{
    setWindowTitle(tr("查找和替换"));
    setModal(false);
    auto* fields = new QFormLayout;
    fields->addRow(tr("查找[&F]："), findField_);
    fields->addRow(tr("替换为[&H]："), replaceField_);
    // Named without the mnemonic's brackets, which a screen reader would say.
    findField_->setAccessibleName(tr("查找"));
    replaceField_->setAccessibleName(tr("替换为"));
    auto* options = new QGridLayout;
    options->addWidget(regularExpression_, 0, 0);
    options->addWidget(matchCase_, 0, 1);
    options->addWidget(wholeWords_, 0, 2);
    options->addWidget(timeLines_, 1, 0, 1, 2);
    options->addWidget(styleTags_, 1, 2);
    auto* buttons = new QHBoxLayout;
    QPushButton* previous = Button(tr("上一个[&P]"), this);
    QPushButton* next = Button(tr("下一个[&N]"), this);
    QPushButton* replace = Button(tr("替换[&R]"), this);
    QPushButton* replaceAll = Button(tr("全部替换[&A]"), this);
    for (QPushButton* button : {previous, next, replace, replaceAll})
        buttons->addWidget(button);
    outcome_->setObjectName(QStringLiteral("findOutcome"));
    outcome_->setWordWrap(true);
    auto* column = new QVBoxLayout(this);
    column->addLayout(fields);
    column->addLayout(options);
    column->addLayout(buttons);
    column->addWidget(outcome_);
    // The two find buttons share one signal and differ only in the direction they send.
    connect(previous, &QPushButton::clicked, this, [this] { emit findAsked(SearchDirection::Backward); });
    connect(next, &QPushButton::clicked, this, [this] { emit findAsked(SearchDirection::Forward); });
    connect(replace, &QPushButton::clicked, this, &FindDialog::replaceAsked);
    connect(replaceAll, &QPushButton::clicked, this, &FindDialog::replaceAllAsked);
    // Only the two fields are filtered, so Enter pressed on a check box or a button does not reach
    // the handling in eventFilter.
    findField_->installEventFilter(this);
    replaceField_->installEventFilter(this);
}

void FindDialog::showFor(bool replacing, const QString& selected)
{
    // With nothing selected, the text of the last search stays and can be used again.
    if (!selected.isEmpty())
        findField_->setText(selected);
    show();
    raise();
    activateWindow();
    // Nothing to look for yet: that comes first, replacing or not.
    QLineEdit* field = replacing && !findField_->text().isEmpty() ? replaceField_ : findField_;
    field->setFocus();
    // With the old text selected, typing replaces it at once.
    field->selectAll();
}

CuePattern FindDialog::pattern() const
{
    // The options are matched by position and all are booleans, so two swapped here would still
    // compile: the order must stay that of the options type CuePattern takes.
    return CuePattern(findField_->text(), {regularExpression_->isChecked(), matchCase_->isChecked(),
                                           wholeWords_->isChecked(), timeLines_->isChecked(),
                                           styleTags_->isChecked()});
}

QString FindDialog::replacement() const
{
    return replaceField_->text();
}

void FindDialog::showOutcome(const QString& said)
{
    // The message stays until the next call replaces it; an empty string clears it.
    outcome_->setText(said);
}

bool FindDialog::eventFilter(QObject* watched, QEvent* event)
{
    // The cast to QKeyEvent is valid only because the type is tested first and || stops there for
    // other events.
    if (event->type() != QEvent::KeyPress || !IsEnter(*static_cast<QKeyEvent*>(event)))
        return QDialog::eventFilter(watched, event);
    const bool backward = static_cast<QKeyEvent*>(event)->modifiers() & Qt::ShiftModifier;
    // Shift wins over the field: Shift+Enter in the replace field searches backward and replaces
    // nothing. Plain Enter there replaces, and in the find field it searches forward.
    if (watched == replaceField_ && !backward)
        emit replaceAsked();
    else
        emit findAsked(backward ? SearchDirection::Backward : SearchDirection::Forward);
    // Enter is used up here, so neither the field nor the dialog acts on it as well.
    return true;
}
