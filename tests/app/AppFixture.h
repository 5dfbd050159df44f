#pragma once

#include "support/ScriptedPlayer.h"
#include "app/DocumentView.h"
#include "app/LineEntry.h"
#include "app/MainWindow.h"
#include "capture/CaptureSession.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <memory>

// A main window over a scripted player, a temporary config folder for the
// settings store and a temporary folder for videos and subtitle files.
class AppFixture {
public:
    AppFixture()
    {
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        form = std::make_unique<MainWindow>([this](QWidget*) {
            auto scripted = std::make_unique<ScriptedPlayer>();
            player = scripted.get();
            return scripted;
        });
        form->show();
    }

    template <class T = QWidget>
    T* control(const char* name) const
    {
        return form->findChild<QWidget*>(QStringLiteral("contentFrame"))->findChild<T*>(QLatin1String(name));
    }
    QLineEdit* edit(const char* name) const { return control<QLineEdit>(name); }
    LineEntry* lineEntry() const { return control<LineEntry>("lineEntry"); }
    QPushButton* button(const char* name) const { return control<QPushButton>(name); }
    CaptureSession& session() const { return form->session(); }
    DocumentView* documentView() const { return control<DocumentView>("documentView"); }

    QString videoPath(const QString& name) const { return videos.filePath(name); }

    // Opens a video file (made empty when missing); the scripted player plays nothing.
    void open(const QString& name)
    {
        QFile file(videoPath(name));
        if (!file.exists() && file.open(QIODevice::WriteOnly))
            file.close();
        form->openVideoFile(videoPath(name));
    }


    QTemporaryDir config;
    QTemporaryDir videos;
    ScriptedPlayer* player = nullptr;
    std::unique_ptr<MainWindow> form;
};
