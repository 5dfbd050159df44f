#include "capture/CaptureSession.h"

#include "document/SubtitleFile.h"

#include <QDir>
#include <QScopeGuard>
#include <QTimer>

bool CaptureSession::claimSubtitleFile(const QString& subtitlePath)
{
    state_.readOnly = false;
    if (lock_.holds(subtitlePath))
        return true;
    switch (lock_.take(subtitlePath)) {
    case SubtitleLock::Outcome::Taken:
        return true;
    case SubtitleLock::Outcome::Unavailable:
        // Where no lock can be made, the check before each save still guards the file.
        lock_.release();
        return true;
    case SubtitleLock::Outcome::HeldElsewhere:
        break;
    }
    const QString holder = SubtitleLock::Holder(subtitlePath).value_or(tr("另一个程序"));
    const LockedFileChoice choice = prompts_.fileLocked ? prompts_.fileLocked(subtitlePath, holder)
                                                        : LockedFileChoice::DontOpen;
    if (choice == LockedFileChoice::DontOpen)
        return false;
    lock_.release();
    state_.readOnly = true;
    return true;
}

bool CaptureSession::settleOtherWriter()
{
    const OtherWriterChoice choice = prompts_.otherWriter ? prompts_.otherWriter(state_.subtitlePath)
                                                          : OtherWriterChoice::NotNow;
    switch (choice) {
    case OtherWriterChoice::Overwrite:
        return true;
    case OtherWriterChoice::KeepBoth:
        return moveToOtherFile();
    case OtherWriterChoice::ReloadTheirs:
        // Not inside the change being saved: the view may be in the middle of a keystroke.
        reloadPending_ = true;
        QTimer::singleShot(0, this, [this, committing = committingCue_] {
            prompts_.runReported([this, &committing] { reloadTheirs(committing); });
        });
        return false;
    case OtherWriterChoice::NotNow:
        break;
    }
    showNotSavedForOtherWriter();
    return false;
}

void CaptureSession::showNotSavedForOtherWriter()
{
    emit statusShown(tr("未保存：%1 已被另一个程序修改。下次保存时会再次询问。")
                         .arg(QDir::toNativeSeparators(state_.subtitlePath)));
}

void CaptureSession::reloadTheirs(const std::optional<std::function<void()>>& committing)
{
    finishSaving();
    reloadPending_ = false;
    {
        state_.loading = true;
        const auto loaded = qScopeGuard([this] { state_.loading = false; });
        loadDocument();
    }
    lastSaveFailed_ = false;
    if (committing)
        changeThenSave(*committing);
    emit viewChanged();
    emit statusShown(tr("已重新读入 %1 的磁盘版本。").arg(QDir::toNativeSeparators(state_.subtitlePath)));
}

// The chosen file becomes this session's subtitle file; the one beside the
// video is left to the other writer.
bool CaptureSession::moveToOtherFile()
{
    const QString path = prompts_.saveElsewhere ? prompts_.saveElsewhere(state_.subtitlePath) : QString();
    if (path.isEmpty()) {
        showNotSavedForOtherWriter();
        return false;
    }
    if (!lock_.holds(path) && lock_.take(path) == SubtitleLock::Outcome::HeldElsewhere) {
        emit statusShown(tr("未保存：%1 也正被另一个程序编辑。").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    state_.subtitlePath = path;
    // The file dialog has asked about a file already there.
    writeDocument();
    emit statusShown(tr("您的字幕已保存到 %1。").arg(QDir::toNativeSeparators(path)));
    return false;
}
