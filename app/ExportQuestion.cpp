/*
 * Asks what to do when an export would land on an existing file, and turns the answer into a path.
 * It renames and writes nothing itself: the backup name is worked out only to be shown.
 */
#include "app/ExportQuestion.h"

#include "document/FilePath.h"
#include "document/SubtitleBackup.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

QString AskWhereToExport(QWidget* parent, const QString& path)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Cuemint"),
                    QCoreApplication::translate("ExportQuestion", "%1 已经存在。\n\n替换：导出到这个名字，原有的文件改名为 %2 保留。\n另存为：导出到另一个文件。")
                        .arg(ShownPath(path), ShownPath(QFileInfo(NextBackupPath(path)).fileName())),
                    QMessageBox::Yes | QMessageBox::Save | QMessageBox::Cancel, parent);
    // Only the captions change; the buttons keep their standard ids, which the switch below relies
    // on.
    box.button(QMessageBox::Yes)->setText(QCoreApplication::translate("ExportQuestion", "替换"));
    box.button(QMessageBox::Save)->setText(QCoreApplication::translate("ExportQuestion", "另存为…"));
    box.button(QMessageBox::Cancel)->setText(QCoreApplication::translate("ExportQuestion", "取消"));
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return path;
    case QMessageBox::Save: {
        const QString suffix = QFileInfo(path).suffix();
        // Cancelling this second dialog also returns an empty string, so callers see one kind of
        // cancel. For "a.srt" the first filter reads "SRT 文件 (*.srt)".
        return QFileDialog::getSaveFileName(parent, QCoreApplication::translate("ExportQuestion", "导出为"), path, QCoreApplication::translate("ExportQuestion", "%1 文件 (*.%2);;所有文件 (*)").arg(suffix.toUpper(), suffix));
    }
    default:
        return {};
    }
}
