#include "Unit1.h"
#include "ui_Unit1.h"

#include "FontOptionUnit.h"
#include "MediaPlayer.h"
#include "StylePrefixes.h"
#include "StyleSettingsStore.h"
#include "Timecode.h"

QString TForm1::cueTextLine(const QString& typed) const
{
    return CueTextLine(FontOptionForm->Style, typed, ReadDefaultFlag());
}

void TForm1::CommitCue(int key)
{
    if (ui->StartTimeButton->isEnabled() || ui->EndTimeButton->isEnabled())
        return;
    if (key != Qt::Key_Return && key != Qt::Key_Enter)
        return;
    if (ui->InputEdit->text().isEmpty())
        return;

    ++State.CueCounter;
    const QString typed = ui->InputEdit->text();
    document_.appendCue(State.CueCounter, ui->Edit1->text(), ui->Edit2->text(),
                        [this, &typed] { return cueTextLine(typed); });
    ui->InputEdit->clear();
    ui->Edit1->setText(State.WrapTimecode);
    setMarkButtonsEnabled(true);
    ui->Edit2->setText(NoTimeText);
    State.StartPos = State.WrapPos;
    WP->setCurrentPosition(State.WrapPos);
    State.ResumePos = WP->currentPosition();
    State.SavedStartText = ui->Edit1->text();
    State.SavedEndText = ui->Edit2->text();
    SaveDocument();
}
