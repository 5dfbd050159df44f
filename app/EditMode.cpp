/*
 * Switches the window between capturing new cues and working in the subtitle document. Edit mode
 * shows the document with the caret at its end and pauses the player. Reviewing takes the display
 * line at the caret, reads it as a cue's time line and moves the player to its start. Continuing
 * goes back to the stored resume position and saved time texts. The methods share these positions
 * through State.
 */
#include "MainWindow.h"
#include "ui_MainWindow.h"

#include "MediaPlayer.h"
#include "SubtitleText.h"
#include "Timecode.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

void MainWindow::enterEditMode()
{
    ui->helpPanel->hide();
    ui->documentView->show();
    ui->documentView->setFocus();
    QTextCursor cursor = ui->documentView->textCursor();
    cursor.movePosition(QTextCursor::End);
    ui->documentView->setTextCursor(cursor);
    setMarkButtonsEnabled(false);
    player_->pause();
}

// The display line (a wrapped line counts as several) holding the start of
// the selection.
QString MainWindow::caretDisplayLine() const
{
    const QTextCursor cursor = ui->documentView->textCursor();
    const QTextBlock block = ui->documentView->document()->findBlock(cursor.selectionStart());
    // Qt lays out text per block, so the document position becomes an offset in its block: 57 in a
    // block starting at 50 gives 7.
    const int inBlock = cursor.selectionStart() - block.position();
    const QTextLayout* layout = block.layout();
    if (!layout || layout->lineCount() == 0)
        return block.text();
    const QTextLine line = layout->lineForTextPosition(inBlock);
    if (!line.isValid())
        return block.text();
    return block.text().mid(line.textStart(), line.textLength());
}

void MainWindow::reviewCaretCue()
{
    try {
        if (!player_)
            return;
        if (const auto cue = ParseCueLine(caretDisplayLine())) {
            ui->startTimeField->setText(cue->start);
            const auto start = ParseTimecode(cue->start);
            if (!start)
                return;
            // The start is stored and sought before the end is parsed: a line with an unreadable
            // end still moves the player, while EndPos keeps its former value.
            State.StartPos = *start;
            player_->setCurrentPosition(State.StartPos);
            ui->endTimeField->setText(cue->end);
            const auto end = ParseTimecode(cue->end);
            if (!end)
                return;
            State.EndPos = *end;
        }
        const double position = player_->currentPosition();
        if (State.StartPos < position || State.EndPos > position)
            player_->play();
        else
            player_->pause();
    } catch (...) {
        // Reviewing drops every failure: a half-typed time line is normal.
    }
}

void MainWindow::continueCapture()
{
    player_->setCurrentPosition(State.ResumePos);
    State.StartPos = State.ResumePos;
    player_->pause();
    ui->startTimeField->setText(State.SavedStartText.isEmpty() ? ui->positionLabel->text() : State.SavedStartText);
    ui->endTimeField->setText(State.SavedEndText.isEmpty() ? NoTimeText : State.SavedEndText);
    setMarkButtonsEnabled(true);
    ui->lineEntry->setFocus();
    ui->documentView->hide();
    ui->helpPanel->show();
}
