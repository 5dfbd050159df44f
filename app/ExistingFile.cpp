/*
 * Decides what happens to a subtitle file already lying beside the video. Answering No moves it to
 * a backup, and when that fails the path is marked as protected. Answering Yes loads it, enters
 * edit mode and takes the time fields and the resume position from its last cue.
 */
#include "MainWindow.h"
#include "ui_MainWindow.h"

#include "SubtitleFile.h"
#include "SubtitleText.h"
#include "Timecode.h"

#include <QMessageBox>
#include <QScopeGuard>

namespace {

bool AskToEditExistingFile(QWidget* parent)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("Cuemint"),
                    QStringLiteral("SRT字幕文件已存在，是否打开编辑？"),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

} // namespace

void MainWindow::offerExistingFile()
{
    // Plain joining: VideoDir has to end with its separator, so "/clips/" and "talk" give
    // "/clips/talk.srt".
    State.SubtitlePath = State.VideoDir + State.VideoBaseName + QStringLiteral(".srt");
    State.SubtitlePathProtected = false;
    if (!SubtitleFileExists(State.SubtitlePath))
        return;

    if (!AskToEditExistingFile(this)) {
        if (BackUpSubtitleFile(State.SubtitlePath) == BackupOutcome::Failed) {
            State.SubtitlePathProtected = true;
            QMessageBox::warning(this, QStringLiteral("Cuemint"),
                tr("%1 could not be moved or copied to %1.bak. It is kept as it is and "
                   "nothing will be saved over it; open the video again once the folder "
                   "allows it.").arg(State.SubtitlePath));
        }
        return;
    }

    {
        // Cleared however the load ends: from here on every change is saved.
        State.Loading = true;
        const auto loaded = qScopeGuard([this] { State.Loading = false; });
        loadDocument();
        enterEditMode();
    }
    State.ResumePending = true;
    const CueTimes last = FindLastCueTimes(document_.text());
    ui->startTimeField->setText(last.start);
    ui->endTimeField->setText(last.end);
    // The end of the last cue becomes the next start: after a cue from 10 s to 12 s,
    // continueCapture offers 12 s.
    State.SavedStartText = last.end;
    setLabelText(ui->positionLabel, ui->endTimeField->text());
    // An end that does not parse leaves ResumePos as it was.
    if (const auto resume = ParseResumeTimecode(ui->endTimeField->text()))
        State.ResumePos = *resume;
}
