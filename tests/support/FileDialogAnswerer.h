/*
 * A 5 ms timer answers the dialog from inside its modal event loop, so create this object before
 * the call that blocks.
 */
#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

// Answers the next file dialog with `path`, or cancels it when `path` is empty.
class FileDialogAnswerer : public QObject {
public:
    explicit FileDialogAnswerer(QString path)
        : path_(std::move(path))
    {
        connect(&timer_, &QTimer::timeout, this, [this] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            // Stops first, so each object answers one dialog.
            timer_.stop();
            asked = true;
            if (path_.isEmpty()) {
                dialog->reject();
                return;
            }
            dialog->selectFile(path_);
            // QFileDialog makes accept() protected; calling through QDialog compiles and still
            // runs the override.
            static_cast<QDialog*>(dialog)->accept();
        });
        timer_.start(5);
    }
    bool asked = false;

private:
    QString path_;
    QTimer timer_;
};
