#include "capture/DocumentSaver.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>

// The texts keep the session's translation context, where they were first.

bool DocumentSaver::claimFile(const QString& subtitlePath)
{
    capture_.readOnly = false;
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
    const QString holder = SubtitleLock::Holder(subtitlePath).value_or(QCoreApplication::translate("CaptureSession", "另一个程序"));
    const LockedFileChoice choice = prompts_.fileLocked ? prompts_.fileLocked(subtitlePath, holder)
                                                        : LockedFileChoice::DontOpen;
    if (choice == LockedFileChoice::DontOpen)
        return false;
    lock_.release();
    capture_.readOnly = true;
    return true;
}

bool DocumentSaver::settleOtherWriter()
{
    const OtherWriterChoice choice = prompts_.otherWriter ? prompts_.otherWriter(capture_.subtitlePath)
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

void DocumentSaver::showNotSavedForOtherWriter()
{
    emit statusShown(QCoreApplication::translate("CaptureSession", "未保存：%1 已被另一个程序修改。下次保存时会再次询问。")
                         .arg(QDir::toNativeSeparators(capture_.subtitlePath)));
}

void DocumentSaver::reloadTheirs(const Committing& committing)
{
    finishSaving();
    reloadPending_ = false;
    reloadTheirs_(committing);
}

// The chosen file becomes this session's subtitle file; the one beside the
// video is left to the other writer.
bool DocumentSaver::moveToOtherFile()
{
    const QString path = prompts_.saveElsewhere ? prompts_.saveElsewhere(capture_.subtitlePath) : QString();
    if (path.isEmpty()) {
        showNotSavedForOtherWriter();
        return false;
    }
    if (!lock_.holds(path) && lock_.take(path) == SubtitleLock::Outcome::HeldElsewhere) {
        emit statusShown(QCoreApplication::translate("CaptureSession", "未保存：%1 也正被另一个程序编辑。")
                             .arg(QDir::toNativeSeparators(path)));
        return false;
    }
    capture_.subtitlePath = path;
    // The file dialog has asked about a file already there.
    writeDocument();
    emit statusShown(QCoreApplication::translate("CaptureSession", "您的字幕已保存到 %1。")
                         .arg(QDir::toNativeSeparators(path)));
    return false;
}
