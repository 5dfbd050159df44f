/*
 * Decides whether the window may close while a typed line or a failed save is outstanding.
 * MayCloseWindow waits for saving to finish, then asks through a message box whose text comes from
 * Question. The Save answer goes to SaveBeforeClosing, which commits the typed line first and
 * turns to SaveCopyElsewhere if the save did not succeed. A false result at any step keeps the
 * window open.
 */
#include "app/CloseQuestion.h"

#include "capture/CaptureSession.h"
#include "platform/ErrorReport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>

#include <exception>

namespace {

QString Shortened(const QString& line)
{
    // A line of exactly 40 characters is shown whole; one of 41 is cut to 40 plus the ellipsis.
    constexpr qsizetype shown = 40;
    return line.size() <= shown ? line : line.left(shown) + u'…';
}

QString Question(const CaptureSession& session, const QString& typed, bool canCommit, bool saveFailed)
{
    // Both parts can apply at once, a typed line and a failed save; they then appear as two
    // paragraphs.
    QStringList parts;
    if (!typed.isEmpty())
        parts << (canCommit ? QCoreApplication::translate("CloseQuestion", "输入框中的字幕行还没有加入字幕文件：“%1”")
                            : QCoreApplication::translate("CloseQuestion", "输入框中的字幕行还没有标记结束时间，无法加入字幕文件：“%1”"))
                     .arg(Shortened(typed));
    if (saveFailed) {
        const QString file = session.state().subtitlePath.isEmpty()
            ? QCoreApplication::translate("CloseQuestion", "字幕文件") : QDir::toNativeSeparators(session.state().subtitlePath);
        parts << QCoreApplication::translate("CloseQuestion", "上次保存到 %1 失败，最近的修改只在 Cuemint 中。"
                    "可以“另存为”到别的位置（另一个文件夹或磁盘），否则关闭后这些修改会丢失。")
                     .arg(file);
    }
    return parts.join(QStringLiteral("\n\n"));
}

QString SuggestedPath(const CaptureSession& session)
{
    const QString name = session.state().videoBaseName.isEmpty()
        ? QStringLiteral("subtitles.srt") : session.state().videoBaseName + QStringLiteral(".srt");
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + u'/' + name;
}

// False when the work is still only in the window: the window stays open.
bool SaveCopyElsewhere(QWidget* window, CaptureSession& session)
{
    const QString path = QFileDialog::getSaveFileName(window, QCoreApplication::translate("CloseQuestion", "另存字幕文件"), SuggestedPath(session),
                                                      QCoreApplication::translate("CloseQuestion", "SRT 字幕 (*.srt);;所有文件 (*)"));
    if (path.isEmpty())
        return false;
    // Set only after saveCopyAs returns, so an exception from it leaves this false and the window
    // stays open.
    bool saved = false;
    RunReported(window, [&] {
        session.saver().saveCopyAs(path);
        saved = true;
    });
    return saved;
}

bool SaveBeforeClosing(QWidget* window, CaptureSession& session, const QString& typed, bool canCommit)
{
    // A typed line that cannot be committed is skipped here, which happens when Save was offered
    // only because an earlier save failed.
    if (!typed.isEmpty() && canCommit) {
        bool committed = false;
        // A failing save is answered below by saving elsewhere; any other
        // failure is reported and keeps the window open.
        RunReported(window, [&] {
            try {
                committed = session.commit(typed);
            } catch (const std::exception&) {
                // The save state is read only after saving has finished. Failed means the
                // exception can be answered by saving elsewhere, so the line counts as committed;
                // otherwise the exception goes on to RunReported and committed stays false.
                session.saver().finishSaving();
                committed = session.saver().state() == SaveState::Failed;
                if (!committed)
                    throw;
            }
        });
        if (!committed)
            return false;
    }
    // A save still under way counts as failed until it is through.
    session.saver().finishSaving();
    // The file dialog opens only when the state is not Saved; cancelling it returns false and so
    // cancels the closing too.
    return session.saver().state() == SaveState::Saved || SaveCopyElsewhere(window, session);
}

}  // namespace

bool MayCloseWindow(QWidget* window, CaptureSession& session, const QString& typedLine,
                    const QString& discardText)
{
    // Must come before the state is read, since a save under way could still fail.
    session.saver().finishSaving();
    const bool saveFailed = session.saver().state() == SaveState::Failed;
    if (typedLine.isEmpty() && !saveFailed)
        return true;
    // Locked marks are what lets a typed line become a cue. Without them, and with no failed save,
    // the box offers only Discard and Cancel.
    const bool canCommit = session.state().marksLocked;
    const bool canSave = canCommit || saveFailed;
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Cuemint"), Question(session, typedLine, canCommit, saveFailed),
                    QMessageBox::Discard | QMessageBox::Cancel, window);
    if (canSave) {
        box.addButton(QMessageBox::Save);
        // After a failed save the button announces the file dialog that is likely to follow; with
        // only a typed line it reads as a plain save.
        box.button(QMessageBox::Save)->setText(saveFailed ? QCoreApplication::translate("CloseQuestion", "另存为…") : QCoreApplication::translate("CloseQuestion", "保存"));
        box.setDefaultButton(QMessageBox::Save);
    } else {
        box.setDefaultButton(QMessageBox::Cancel);
    }
    box.button(QMessageBox::Discard)->setText(
        discardText.isEmpty() ? QCoreApplication::translate("CloseQuestion", "放弃并关闭") : discardText);
    box.button(QMessageBox::Cancel)->setText(QCoreApplication::translate("CloseQuestion", "取消"));
    // Escape means Cancel, which takes the default branch below and keeps the window open.
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Discard:
        return true;
    case QMessageBox::Save:
        return SaveBeforeClosing(window, session, typedLine, canCommit);
    default:
        return false;
    }
}
