#include "MainWindow.h"
#include "ui_MainWindow.h"

#include "MediaPlayer.h"
#include "SubtitleFile.h"
#include "SubtitleText.h"
#include "Timecode.h"

#include <QFileDialog>
#include <QTimer>

void MainWindow::openVideo()
{
    const QString path = QFileDialog::getOpenFileName(this);
    if (!path.isEmpty())
        openVideoFile(path);
}

void MainWindow::openVideoFile(const QString& path)
{
    // Opening a video drops every failure: what was done stays done.
    try {
        player_->open(path);
        player_->stop();
        document_.clearWithoutChange();
        resetCapture();
        ui->startTimeButton->setFocus();
        const SubtitlePaths paths = SubtitlePathFor(path);
        State.VideoDir = paths.videoDir;
        State.VideoBaseName = paths.videoBaseName;
        offerExistingFile();
    } catch (...) {
    }
}

void MainWindow::resetCapture()
{
    setLabelText(ui->positionLabel, NoTimeText);
    ui->startTimeField->setText(NoTimeText);
    ui->endTimeField->setText(NoTimeText);
    State.CueCounter = 0;
    if (document_.isEmpty())
        setMarkButtonsEnabled(true);
}

QString MainWindow::currentTimecode()
{
    if (State.ResumePending) {
        player_->setCurrentPosition(State.ResumePos);
        player_->play();
        if (player_->playState() == PlayStatePlaying)
            State.ResumePending = false;
    }
    // Seconds and milliseconds from one reading, so that a reading across a
    // second boundary cannot put a time almost a second off.
    const PositionReading reading = player_->readPosition();
    State.LastPositionString = reading.text;
    const QString timecode = FormatTimecode(reading.text, reading.seconds);
    if (ui->startTimeField->text() == NoPositionText)
        ui->startTimeField->setText(NoTimeText);
    if (ui->endTimeField->text() == NoPositionText)
        ui->endTimeField->setText(NoTimeText);
    return timecode;
}

void MainWindow::markStart()
{
    player_->play();
    const QString start = ui->startTimeField->text();
    if (TrimControl(start) == NoPositionText || start == NoTimeText) {
        // Above zero even at position 0, which arms the segment loop.
        State.StartPos = player_->currentPosition() + 0.00101;
        ui->startTimeField->setText(FirstStartText);
    } else {
        ui->startTimeField->setText(currentTimecode());
        State.StartPos = player_->currentPosition();
    }
}

void MainWindow::markEnd()
{
    State.EndPos = player_->currentPosition();
    ui->endTimeField->setText(currentTimecode());
    lockMarks();
}

void MainWindow::lockMarks()
{
    if (!ui->endTimeButton->isEnabled())
        return;
    ui->lineEntry->setFocus();
    setMarkButtonsEnabled(false);
}

void MainWindow::tick()
{
    if (!player_)
        return;
    // Composed only when the status changes: this runs every millisecond.
    if (const QString status = player_->status(); status != shownStatus_) {
        shownStatus_ = status;
        setLabelText(ui->statusLabel, status + QString(21, QLatin1Char(' ')) + hotkeyNotice_);
    }
    currentTimecode();
    if (!State.LastPositionString.isEmpty() && currentTimecode().size() == 12)
        setLabelText(ui->positionLabel, currentTimecode());

    if (State.StartPos > 0 && State.EndPos > 0 && State.StartPos < State.EndPos
        && player_->currentPosition() > State.EndPos) {
        State.WrapTimecode = currentTimecode();
        State.WrapPos = player_->currentPosition();
        player_->setCurrentPosition(State.StartPos);
    }
    paceTimer();
}

void MainWindow::paceTimer()
{
    // Every millisecond while playing, where the loop's precision needs it;
    // otherwise at a usual desktop timer's 15 ms, so an idle window stays idle.
    const int interval = player_->playState() == PlayStatePlaying || State.ResumePending ? 1 : 15;
    if (positionTimer_->interval() != interval)
        positionTimer_->setInterval(interval);
}
