/*
 * Turns the typed line and the two marked times into a new cue on Return or Enter, then resets the
 * fields and the player for the next cue and saves the document.
 */
#include "MainWindow.h"
#include "ui_MainWindow.h"

#include "StyleDialog.h"
#include "MediaPlayer.h"
#include "StylePrefixes.h"
#include "StyleSettingsStore.h"
#include "Timecode.h"

QString MainWindow::cueTextLine(const QString& typed) const
{
    return CueTextLine(styleDialog_->Style, typed, ReadDefaultFlag());
}

void MainWindow::commitCue(int key)
{
    // A commit ends by enabling the mark buttons, so another Return adds nothing until both are
    // disabled again.
    if (ui->startTimeButton->isEnabled() || ui->endTimeButton->isEnabled())
        return;
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    if (ui->lineEntry->text().isEmpty())
        return;

    ++State.CueCounter;
    const QString typed = ui->lineEntry->text();
    document_.appendCue(State.CueCounter, ui->startTimeField->text(), ui->endTimeField->text(),
                        [this, &typed] { return cueTextLine(typed); });
    ui->lineEntry->clear();
    ui->startTimeField->setText(State.WrapTimecode);
    setMarkButtonsEnabled(true);
    ui->endTimeField->setText(NoTimeText);
    State.StartPos = State.WrapPos;
    player_->setCurrentPosition(State.WrapPos);
    State.ResumePos = player_->currentPosition();
    State.SavedStartText = ui->startTimeField->text();
    State.SavedEndText = ui->endTimeField->text();
    // Comes last because it can throw; by then the cue is in the document.
    saveDocument();
}
