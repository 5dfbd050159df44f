#include "app/AudioStrip.h"
#include "app/MainWindow.h"
#include "app/ProblemList.h"
#include "app/StatusLineAccessible.h"
#include "ui_MainWindow.h"

#include "capture/CaptureSession.h"
#include "document/Timecode.h"
#include "player/SpokenTime.h"

namespace {

// Only widgets that Tab may reach: one that never takes the focus would break the chain.
void ChainTabs(QList<QWidget*> widgets)
{
    widgets.removeIf([](const QWidget* widget) { return !(widget->focusPolicy() & Qt::TabFocus); });
    for (qsizetype i = 1; i < widgets.size(); ++i)
        QWidget::setTabOrder(widgets[i - 1], widgets[i]);
}

} // namespace

// What a screen reader says of each control; the mark buttons and the time
// fields are named as they change.
void MainWindow::nameControls()
{
    StatusLineAccessible::install();
    ui->openButton->setAccessibleName(tr("打开视频"));
    ui->styleButton->setAccessibleName(tr("字体设置"));
    ui->lineEntry->setAccessibleName(tr("本句字幕"));
    ui->lineEntry->setAccessibleDescription(ui->lineEntry->toolTip());
    ui->documentView->setAccessibleName(tr("字幕文件"));
    ui->documentView->setAccessibleDescription(ui->documentView->toolTip());
    ui->statusLabel->setAccessibleDescription(tr("状态"));
    ui->helpText->setAccessibleName(tr("说明"));
    audioStrip_->setAccessibleName(tr("音频条"));
    // The time fields are read-only, but a screen reader's user hears the
    // marked times by reaching them with Tab; the document too, once it shows.
    for (QWidget* field : std::initializer_list<QWidget*>{ui->startTimeField, ui->endTimeField, ui->documentView})
        field->setFocusPolicy(Qt::StrongFocus);
    nameTimeFields();
    orderTabs();
}

// As people read the window: the video column top down, then the controls.
void MainWindow::orderTabs()
{
    QList<QWidget*> order{ui->openButton, ui->styleButton};
    for (const char* name : {"playPauseButton", "positionBar", "volumeBar"}) {
        if (auto* control = ui->videoPanel->findChild<QWidget*>(QLatin1String(name)))
            order << control;
    }
    order << audioStrip_ << ui->startTimeField << ui->endTimeField << ui->startTimeButton << ui->endTimeButton
          << ui->lineEntry << ui->documentView << problemList_ << ui->editButton << ui->continueButton;
    ChainTabs(order);
}

void MainWindow::nameTimeFields()
{
    const auto said = [](const QString& what, const QString& time) {
        const std::optional<qint64> milliseconds = TimecodeMilliseconds(time);
        return what + u' ' + (milliseconds ? SpokenTime(*milliseconds) : tr("未标记"));
    };
    const CaptureState& state = session_->state();
    const QString start = said(tr("起始时间"), state.startText);
    const QString end = said(tr("终止时间"), state.endText);
    // Setting a name tells the screen reader of it, so only a new one is set.
    if (ui->startTimeField->accessibleName() != start)
        ui->startTimeField->setAccessibleName(start);
    if (ui->endTimeField->accessibleName() != end)
        ui->endTimeField->setAccessibleName(end);
}

QString MainWindow::buttonName(const QPushButton* button, const QString& key) const
{
    if (button == ui->startTimeButton)
        return tr("标记本句起始时间（%1）").arg(key);
    if (button == ui->endTimeButton)
        return tr("标记本句终止时间（%1）").arg(key);
    if (button == ui->editButton)
        return tr("修改字幕文件（%1）").arg(key);
    return tr("继续添加字幕（%1）").arg(key);
}
