/*
 * A one-field form that sends out what was typed, unparsed, when Enter is pressed, and shows a
 * message below the field. Making sense of the text is left to the receiver of goAsked, which can
 * answer through showOutcome().
 */
#include "app/GoToDialog.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

GoToDialog::GoToDialog(QWidget* parent)
    : QDialog(parent), field_(new QLineEdit(this)), outcome_(new QLabel(this))
{
    setWindowTitle(tr("转到字幕"));
    setModal(false);
    field_->setObjectName(QStringLiteral("goToField"));
    field_->setPlaceholderText(tr("序号或时间，如 412、41:10、00:41:10"));
    // Wide enough to show the whole placeholder, which therefore has to be set before it is
    // measured.
    field_->setMinimumWidth(field_->fontMetrics().horizontalAdvance(field_->placeholderText()) + 24);
    outcome_->setObjectName(QStringLiteral("goToOutcome"));
    outcome_->setWordWrap(true);
    auto* fields = new QFormLayout;
    fields->addRow(tr("转到[&G]："), field_);
    field_->setAccessibleName(tr("转到字幕"));
    field_->setAccessibleDescription(field_->placeholderText());
    auto* column = new QVBoxLayout(this);
    column->addLayout(fields);
    column->addWidget(outcome_);
    // Enter does not close the dialog, so the field stays open for another try.
    connect(field_, &QLineEdit::returnPressed, this, [this] { emit goAsked(field_->text()); });
}

void GoToDialog::showAgain()
{
    // The last answer is dropped, while the text typed then is kept for reuse.
    outcome_->clear();
    show();
    raise();
    activateWindow();
    field_->setFocus();
    field_->selectAll();
}

void GoToDialog::showOutcome(const QString& said)
{
    outcome_->setText(said);
}
