#include "Unit1.h"
#include "ui_Unit1.h"

#include "MediaPlayer.h"
#include "SubtitleFile.h"
#include "SubtitleText.h"
#include "Timecode.h"

#include <QFileDialog>
#include <QTimer>

void TForm1::OpenVideo()
{
    const QString path = QFileDialog::getOpenFileName(this);
    if (!path.isEmpty())
        OpenVideoFile(path);
}

void TForm1::OpenVideoFile(const QString& path)
{
    // Opening a video drops every failure: what was done stays done.
    try {
        WP->open(path);
        WP->stop();
        document_.clearWithoutChange();
        ResetCapture();
        ui->StartTimeButton->setFocus();
        const SubtitlePaths paths = SubtitlePathFor(path);
        State.VideoDir = paths.videoDir;
        State.VideoBaseName = paths.videoBaseName;
        OfferExistingFile();
    } catch (...) {
    }
}

void TForm1::ResetCapture()
{
    setLabelText(ui->Label1, NoTimeText);
    ui->Edit1->setText(NoTimeText);
    ui->Edit2->setText(NoTimeText);
    State.CueCounter = 0;
    if (document_.isEmpty())
        setMarkButtonsEnabled(true);
}

QString TForm1::CurrentTimecode()
{
    if (State.ResumePending) {
        WP->setCurrentPosition(State.ResumePos);
        WP->play();
        if (WP->playState() == PlayStatePlaying)
            State.ResumePending = false;
    }
    // Seconds and milliseconds from one reading, so that a reading across a
    // second boundary cannot put a time almost a second off.
    const PositionReading reading = WP->readPosition();
    State.LastPositionString = reading.text;
    const QString timecode = FormatTimecode(reading.text, reading.seconds);
    if (ui->Edit1->text() == NoPositionText)
        ui->Edit1->setText(NoTimeText);
    if (ui->Edit2->text() == NoPositionText)
        ui->Edit2->setText(NoTimeText);
    return timecode;
}

void TForm1::MarkStart()
{
    WP->play();
    const QString start = ui->Edit1->text();
    if (TrimControl(start) == NoPositionText || start == NoTimeText) {
        // Above zero even at position 0, which arms the segment loop.
        State.StartPos = WP->currentPosition() + 0.00101;
        ui->Edit1->setText(FirstStartText);
    } else {
        ui->Edit1->setText(CurrentTimecode());
        State.StartPos = WP->currentPosition();
    }
}

void TForm1::MarkEnd()
{
    State.EndPos = WP->currentPosition();
    ui->Edit2->setText(CurrentTimecode());
    LockMarks();
}

void TForm1::LockMarks()
{
    if (!ui->EndTimeButton->isEnabled())
        return;
    ui->InputEdit->setFocus();
    setMarkButtonsEnabled(false);
}

void TForm1::Tick()
{
    if (!WP)
        return;
    // Composed only when the status changes: this runs every millisecond.
    if (const QString status = WP->status(); status != shownStatus_) {
        shownStatus_ = status;
        setLabelText(ui->Label2, status + QString(21, QLatin1Char(' ')) + hotkeyNotice_);
    }
    CurrentTimecode();
    if (!State.LastPositionString.isEmpty() && CurrentTimecode().size() == 12)
        setLabelText(ui->Label1, CurrentTimecode());

    if (State.StartPos > 0 && State.EndPos > 0 && State.StartPos < State.EndPos
        && WP->currentPosition() > State.EndPos) {
        State.WrapTimecode = CurrentTimecode();
        State.WrapPos = WP->currentPosition();
        WP->setCurrentPosition(State.StartPos);
    }
    paceTimer();
}

void TForm1::paceTimer()
{
    // Every millisecond while playing, where the loop's precision needs it;
    // otherwise at a usual desktop timer's 15 ms, so an idle window stays idle.
    const int interval = WP->playState() == PlayStatePlaying || State.ResumePending ? 1 : 15;
    if (Timer1->interval() != interval)
        Timer1->setInterval(interval);
}
