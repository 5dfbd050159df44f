#include "Unit1.h"
#include "ui_Unit1.h"

#include "MediaPlayer.h"
#include "SubtitleText.h"
#include "Timecode.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

void TForm1::EnterEditMode()
{
    ui->Panel3->hide();
    ui->TempMemo->show();
    ui->TempMemo->setFocus();
    QTextCursor cursor = ui->TempMemo->textCursor();
    cursor.movePosition(QTextCursor::End);
    ui->TempMemo->setTextCursor(cursor);
    setMarkButtonsEnabled(false);
    WP->pause();
}

// The display line (a wrapped line counts as several) holding the start of
// the selection.
QString TForm1::caretDisplayLine() const
{
    const QTextCursor cursor = ui->TempMemo->textCursor();
    const QTextBlock block = ui->TempMemo->document()->findBlock(cursor.selectionStart());
    const int inBlock = cursor.selectionStart() - block.position();
    const QTextLayout* layout = block.layout();
    if (!layout || layout->lineCount() == 0)
        return block.text();
    const QTextLine line = layout->lineForTextPosition(inBlock);
    if (!line.isValid())
        return block.text();
    return block.text().mid(line.textStart(), line.textLength());
}

void TForm1::ReviewCaretCue()
{
    try {
        if (!WP)
            return;
        if (const auto cue = ParseCueLine(caretDisplayLine())) {
            ui->Edit1->setText(cue->start);
            const auto start = ParseTimecode(cue->start);
            if (!start)
                return;
            State.StartPos = *start;
            WP->setCurrentPosition(State.StartPos);
            ui->Edit2->setText(cue->end);
            const auto end = ParseTimecode(cue->end);
            if (!end)
                return;
            State.EndPos = *end;
        }
        const double position = WP->currentPosition();
        if (State.StartPos < position || State.EndPos > position)
            WP->play();
        else
            WP->pause();
    } catch (...) {
        // Reviewing drops every failure: a half-typed time line is normal.
    }
}

void TForm1::ContinueCapture()
{
    WP->setCurrentPosition(State.ResumePos);
    State.StartPos = State.ResumePos;
    WP->pause();
    ui->Edit1->setText(State.SavedStartText.isEmpty() ? ui->Label1->text() : State.SavedStartText);
    ui->Edit2->setText(State.SavedEndText.isEmpty() ? NoTimeText : State.SavedEndText);
    setMarkButtonsEnabled(true);
    ui->InputEdit->setFocus();
    ui->TempMemo->hide();
    ui->Panel3->show();
}
