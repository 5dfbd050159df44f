/*
 * Asks the user what to do about a subtitle file that another program holds or has changed, and
 * turns the answer into a value. The functions only ask; opening, reloading and saving are left to
 * the caller. The two message boxes block until they are answered, and leaving one with Escape
 * gives the most cautious answer: not opening, or not saving for now.
 */
#include "app/OtherWriterQuestions.h"

#include "document/FileKind.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace {

// "talk.srt" → "talk.1.srt", the first name not taken.
QString FreeNameBeside(const QString& path)
{
    // Only the last suffix is split off, so "talk.en.srt" becomes "talk.en.1.srt".
    const QFileInfo file(path);
    // Counts up without a limit until a name is missing on disk: with "talk.1.srt" and
    // "talk.2.srt" there, the result is "talk.3.srt".
    for (int n = 1;; ++n) {
        const QString candidate = file.dir().filePath(file.completeBaseName() + u'.' + QString::number(n) + u'.'
                                                      + file.suffix());
        if (KindOfFile(candidate) == FileKind::Missing)
            return candidate;
    }
}

}  // namespace

LockedFileChoice AskAboutLockedFile(QWidget* parent, const QString& path, const QString& holder)
{
    // Both values go into one arg() call, which fills %1 and %2 in a single pass, so a path that
    // itself contains "%2" is shown unchanged.
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Cuemint"),
                    QCoreApplication::translate("OtherWriterQuestions", "字幕文件 %1 正由 %2 打开编辑。\n\n只读打开：可以观看和查看字幕，但不会保存任何修改。")
                        .arg(QDir::toNativeSeparators(path), holder),
                    QMessageBox::NoButton, parent);
    QPushButton* readOnly = box.addButton(QCoreApplication::translate("OtherWriterQuestions", "只读打开"), QMessageBox::AcceptRole);
    QPushButton* dontOpen = box.addButton(QCoreApplication::translate("OtherWriterQuestions", "不打开"), QMessageBox::RejectRole);
    // Enter and Escape both mean not opening, so read-only has to be picked on purpose.
    box.setDefaultButton(dontOpen);
    box.setEscapeButton(dontOpen);
    box.exec();
    return box.clickedButton() == readOnly ? LockedFileChoice::ReadOnly : LockedFileChoice::DontOpen;
}

OtherWriterChoice AskAboutOtherWriter(QWidget* parent, const QString& path)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Cuemint"),
                    QCoreApplication::translate("OtherWriterQuestions", "字幕文件 %1 在 Cuemint 上次读写之后被另一个程序修改了。保存会覆盖对方的修改，所以还没有保存。\n\n"
                       "重新读入：使用磁盘上的版本（正在加入的字幕行会加在其后）。\n"
                       "两者都保留：把您的版本另存为一个新文件，磁盘上的文件保持不变。\n"
                       "覆盖：用您的版本替换磁盘上的文件。")
                        .arg(QDir::toNativeSeparators(path)),
                    QMessageBox::NoButton, parent);
    QPushButton* reload = box.addButton(QCoreApplication::translate("OtherWriterQuestions", "重新读入"), QMessageBox::AcceptRole);
    QPushButton* keepBoth = box.addButton(QCoreApplication::translate("OtherWriterQuestions", "两者都保留…"), QMessageBox::ActionRole);
    QPushButton* overwrite = box.addButton(QCoreApplication::translate("OtherWriterQuestions", "覆盖"), QMessageBox::DestructiveRole);
    QPushButton* notNow = box.addButton(QCoreApplication::translate("OtherWriterQuestions", "暂不保存"), QMessageBox::RejectRole);
    // Here the two differ: Enter keeps both versions, so neither is lost, while Escape puts the
    // decision off.
    box.setDefaultButton(keepBoth);
    box.setEscapeButton(notNow);
    box.exec();
    // Answers are told apart by button, not by label, since the labels are translated.
    const QAbstractButton* clicked = box.clickedButton();
    if (clicked == reload)
        return OtherWriterChoice::ReloadTheirs;
    if (clicked == keepBoth)
        return OtherWriterChoice::KeepBoth;
    if (clicked == overwrite)
        return OtherWriterChoice::Overwrite;
    // Reached by the last button, by Escape and by closing the box.
    return OtherWriterChoice::NotNow;
}

QString AskWhereToSaveOurs(QWidget* parent, const QString& path)
{
    // The free name is only a suggestion that the user can change in the dialog.
    return QFileDialog::getSaveFileName(parent, QCoreApplication::translate("OtherWriterQuestions", "保存您的版本"), FreeNameBeside(path),
                                        QCoreApplication::translate("OtherWriterQuestions", "SRT 字幕 (*.srt);;所有文件 (*)"));
}
