#include "capture/CaptureSession.h"

#include "document/SubtitleFile.h"
#include "document/SubtitleText.h"
#include "document/Timecode.h"
#include "player/MediaPlayer.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QGuiApplication>
#include <QScopeGuard>

void CaptureSession::openVideo(const QString& path)
{
    saver_.finishSaving();
    const SubtitlePaths paths = SubtitlePathFor(path);
    const QString subtitlePath = paths.videoDir + paths.videoBaseName + QStringLiteral(".srt");
    if (!saver_.claimFile(subtitlePath))
        return;
    // Asked first, so that nothing done while the question is open meets a half-changed session.
    const ExistingFile existing = askAboutExistingFile(subtitlePath);
    const auto shown = qScopeGuard([this] { emit viewChanged(); });
    player_->open(path);
    player_->stop();
    envelope_.open(path);
    shots_.open(path);
    lineFitter_.open(path, fittingWanted());
    document_.clearWithoutChange();
    // A failed save belonged to the previous video's file.
    saver_.startAfresh();
    resetCapture();
    emit focusWanted(CaptureFocus::StartButton);
    state_.videoDir = paths.videoDir;
    state_.videoBaseName = paths.videoBaseName;
    takeExistingFile(existing);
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
    state_.startMs.reset();
    state_.endMs.reset();
    state_.wrapTimecode.clear();
    state_.wrapMs = 0;
    state_.resumeMs = 0;
    state_.resumePending = false;
    state_.savedStartText.clear();
}

CaptureSession::ExistingFile CaptureSession::askAboutExistingFile(const QString& subtitlePath)
{
    using Kind = ExistingFile::Kind;
    // What is no subtitle file (a pipe, a device, binary data) is neither read nor written over.
    if (auto unusable = WhyNotSubtitleFile(subtitlePath))
        return {Kind::Unusable, std::move(*unusable)};
    if (!SubtitleFileExists(subtitlePath))
        return {};
    // Another program's file is shown as it is: never moved aside or written.
    if (state_.readOnly || prompts_.editExistingFile(subtitlePath))
        return {Kind::Edit, {}};
    return {Kind::MoveAside, {}};
}

void CaptureSession::takeExistingFile(const ExistingFile& existing)
{
    state_.subtitlePath = state_.videoDir + state_.videoBaseName + QStringLiteral(".srt");
    state_.subtitlePathProtected = false;
    switch (existing.kind) {
    case ExistingFile::Kind::None:
        return;
    case ExistingFile::Kind::Unusable:
        state_.subtitlePathProtected = true;
        prompts_.warn(existing.unusable);
        return;
    case ExistingFile::Kind::MoveAside:
        moveExistingFileAside();
        return;
    case ExistingFile::Kind::Edit:
        editExistingFile();
        return;
    }
}

void CaptureSession::moveExistingFileAside()
{
    const BackupResult backup = BackUpSubtitleFile(state_.subtitlePath);
    if (backup.outcome != BackupOutcome::Failed)
        return;
    state_.subtitlePathProtected = true;
    prompts_.warn(QCoreApplication::translate("CaptureSession",
        "无法将 %1 移动或复制为备份（%2）。它保持原样，不会被覆盖保存；"
        "待文件夹允许后请重新打开视频。").arg(state_.subtitlePath, backup.failure));
}

void CaptureSession::editExistingFile()
{
    {
        // Cleared however the load ends: from here on every change is saved.
        state_.loading = true;
        const auto loaded = qScopeGuard([this] { state_.loading = false; });
        // Shown while still empty: a view that changes width lays out every
        // line again, which on a large file takes a second and a layout per line.
        loadDocument([this] { showDocumentForEditing(); });
    }
    emit focusWanted(CaptureFocus::DocumentEnd);
    state_.resumePending = true;
    const CueTimes last = document_.lastCueTimes();
    state_.startText = last.start;
    state_.endText = last.end;
    state_.savedStartText = last.end;
    showPosition(state_.endText);
    if (const auto resume = TimecodeMilliseconds(state_.endText))
        state_.resumeMs = *resume;
    // The player may have nothing more to report until it is told to play.
    followPlayer();
    if (document_.encoding() != TextEncoding::Utf8)
        emit statusShown(tr("%1 按 %2 编码读入，保存时仍用该编码。")
                             .arg(state_.videoBaseName + QStringLiteral(".srt"), EncodingDisplayName(document_.encoding())));
}

void CaptureSession::loadDocument(const std::function<void()>& beforeText)
{
    // A very large file takes a few seconds to lay out; show that we are busy.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restoreCursor = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
    const QByteArray bytes = ReadSubtitleFile(state_.subtitlePath);
    if (beforeText)
        beforeText();
    document_.load(bytes);
    saver_.fileRead(bytes);
}

void CaptureSession::reloadTheirs(const DocumentSaver::Committing& committing)
{
    {
        state_.loading = true;
        const auto loaded = qScopeGuard([this] { state_.loading = false; });
        loadDocument();
    }
    if (committing)
        changeThenSave(*committing);
    emit viewChanged();
    emit statusShown(tr("已重新读入 %1 的磁盘版本。").arg(QDir::toNativeSeparators(state_.subtitlePath)));
}
