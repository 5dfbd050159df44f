#pragma once

#include "MpvPlayer.h"
#include "TestClip.h"
#include "Unit1.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <clocale>
#include <memory>

// The real program in-process: libmpv playing a generated clip, the real
// settings file in a temporary config folder, files in a temporary folder.
class E2eApp {
public:
    E2eApp()
    {
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        std::setlocale(LC_NUMERIC, "C");
        // The software x11 output: Xvfb has no GPU, and mesa's GL output breaks
        // the X connection when a second player is made in the same process.
        form = std::make_unique<TForm1>([](QWidget* panel) {
            return std::make_unique<MpvPlayer>(panel, QList<QPair<QByteArray, QByteArray>>{{"ao", "null"}, {"vo", "x11"}});
        });
        form->show();
    }

    bool exposed() { return QTest::qWaitForWindowExposed(form.get()); }

    template <class T = QWidget>
    T* control(const char* name) const
    {
        return form->findChild<QWidget*>(QStringLiteral("Panel1"))->findChild<T*>(QLatin1String(name));
    }
    QLineEdit* edit(const char* name) const { return control<QLineEdit>(name); }
    QPushButton* button(const char* name) const { return control<QPushButton>(name); }
    QPlainTextEdit* memo() const { return control<QPlainTextEdit>("TempMemo"); }
    MediaPlayer& player() const { return *form->player(); }

    QString clip(const QString& name, double seconds = 20.0)
    {
        return makeTestClip(videos.path(), name, TestClipOptions{seconds, 25, false});
    }

    static QByteArray bytes(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir config;
    QTemporaryDir videos;
    std::unique_ptr<TForm1> form;
};
