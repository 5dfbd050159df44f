/*
 * Carries the document to and from the file at State.SubtitlePath: a change outside loading writes
 * the whole document, and loading replaces the text if it differs from what is held.
 */
#include "MainWindow.h"

#include "SubtitleFile.h"
#include "SubtitleText.h"

#include <QApplication>
#include <QScopeGuard>
#include <stdexcept>

void MainWindow::documentChanged()
{
    if (!State.Loading)
        saveDocument();
}

void MainWindow::saveDocument()
{
    if (State.SubtitlePathProtected)
        throw std::runtime_error(
            QApplication::translate("MainWindow",
                "%1 was not saved: the existing file there could not be moved aside to "
                "its .bak, so it is kept as it was. Your changes stay in the document.")
                .arg(State.SubtitlePath).toStdString());
    WriteSubtitleFile(State.SubtitlePath, document_.bytes());
}

void MainWindow::loadDocument()
{
    // A very large file takes a few seconds to lay out; show that we are busy.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restores the cursor on the early return and on exceptions too.
    const auto restoreCursor = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    const DecodedText decoded = DecodeSubtitleBytes(ReadSubtitleFile(State.SubtitlePath));
    // Set before the comparison, since equal text can come from bytes in another encoding.
    document_.setEncoding(decoded.encoding);
    const QString text = NormaliseLineBreaks(decoded.text);
    if (text == document_.text())
        return;
    document_.replaceText(text);
}
