#include "capture/CaptureSession.h"

#include "document/SubtitleFile.h"
#include "document/SubtitleText.h"
#include "document/Timecode.h"
#include "player/MediaPlayer.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScopeGuard>

void CaptureSession::openVideo(const QString& path)
{
    const auto shown = qScopeGuard([this] { emit viewChanged(); });
    player_->open(path);
    player_->stop();
    envelope_.open(path);
    document_.clearWithoutChange();
    // A failed save belonged to the previous video's file.
    lastSaveFailed_ = false;
    cueReader_.documentChanged();
    resetCapture();
    emit focusWanted(CaptureFocus::StartButton);
    const SubtitlePaths paths = SubtitlePathFor(path);
    state_.videoDir = paths.videoDir;
    state_.videoBaseName = paths.videoBaseName;
    offerExistingFile();
}

void CaptureSession::resetCapture()
{
    showPosition(NoTimeText);
    state_.startText = NoTimeText;
    state_.endText = NoTimeText;
    state_.cueCounter = 0;
    if (document_.isEmpty())
        state_.marksLocked = false;
    // The old video's marks and loop mean nothing in the new one.
    state_.startPos = 0.0;
    state_.endPos = 0.0;
    state_.wrapTimecode.clear();
    state_.wrapPos = 0.0;
    state_.resumePos = 0.0;
    state_.resumePending = false;
    state_.savedStartText.clear();
    state_.savedEndText.clear();
}

void CaptureSession::offerExistingFile()
{
    state_.subtitlePath = state_.videoDir + state_.videoBaseName + QStringLiteral(".srt");
    state_.subtitlePathProtected = false;
    if (!SubtitleFileExists(state_.subtitlePath))
        return;

    if (!prompts_.editExistingFile()) {
        if (BackUpSubtitleFile(state_.subtitlePath).outcome == BackupOutcome::Failed) {
            state_.subtitlePathProtected = true;
            prompts_.warn(QCoreApplication::translate("CaptureSession",
                "无法将 %1 移动或复制为 %1.bak。它保持原样，不会被覆盖保存；"
                "待文件夹允许后请重新打开视频。").arg(state_.subtitlePath));
        }
        return;
    }

    {
        // Cleared however the load ends: from here on every change is saved.
        state_.loading = true;
        const auto loaded = qScopeGuard([this] { state_.loading = false; });
        loadDocument();
        enterEditMode();
    }
    state_.resumePending = true;
    const CueTimes last = FindLastCueTimes(document_.text());
    state_.startText = last.start;
    state_.endText = last.end;
    state_.savedStartText = last.end;
    showPosition(state_.endText);
    if (const auto resume = ParseResumeTimecode(state_.endText))
        state_.resumePos = *resume;
    // The player may have nothing more to report until it is told to play.
    followPlayer();
}

void CaptureSession::loadDocument()
{
    // A very large file takes a few seconds to lay out; show that we are busy.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restoreCursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    document_.load(ReadSubtitleFile(state_.subtitlePath));
}
