#pragma once

#include "Desktop.h"
#include "player/MpvPlayer.h"
#include "support/TestClip.h"
#include "app/DocumentView.h"
#include "app/LineEntry.h"
#include "app/MainWindow.h"
#include "capture/CaptureSession.h"
#include "document/LargeBlocks.h"
#include "style/StyleSettingsStore.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <clocale>
#include <memory>

// The real program in-process: libmpv playing a generated clip, the real
// settings file in a temporary config folder, files in a temporary folder.
class E2eApp {
public:
    // `settings` go into the settings file before the window reads it.
    explicit E2eApp(const QMap<QString, QString>& settings = {})
    {
        qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
        for (auto setting = settings.begin(); setting != settings.end(); ++setting)
            WriteStoreValue(setting.key(), setting.value());
        std::setlocale(LC_NUMERIC, "C");
        // As the program's start does.
        ReturnLargeBlocksWhenFreed();
        start();
    }

    // The window closed and made again over the same settings file, as a restart.
    void restart()
    {
        form.reset();
        start();
    }

    bool exposed() { return QTest::qWaitForWindowExposed(form.get()); }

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
    MediaPlayer& player() const { return *form->session().player(); }

    QString clip(const QString& name, double seconds = 20.0)
    {
        return makeTestClip(videos.path(), name, TestClipOptions{seconds, 25, false});
    }

    // A generated clip opened as the open button opens it, once the player
    // reports a position; false when it could not be made or did not load.
    [[nodiscard]] bool openClip(const QString& name)
    {
        const QString path = clip(name);
        if (path.isEmpty())
            return false;
        form->openVideoFile(path);
        return QTest::qWaitFor([this] { return !player().position().text.isEmpty(); }, 15000);
    }

    // The window shown with talk.mp4 open and focused, and F9 pressed: the
    // first line starts, for captureLine(). False when it did not come to that.
    [[nodiscard]] bool startCapturing()
    {
        if (!exposed() || !openClip(QStringLiteral("talk.mp4")))
            return false;
        Desktop::Focus(form->winId());
        Desktop::Key(QStringLiteral("F9"));
        return true;
    }

    // A generated clip opened beside talk.srt holding `srt`, the question
    // about it answered Yes with a real key: edit mode. False when it did not come to that.
    [[nodiscard]] bool reopenWithYes(const QByteArray& srt)
    {
        const QString path = clip(QStringLiteral("talk.mp4"));
        if (!exposed() || path.isEmpty())
            return false;
        WriteBytes(videos.filePath(QStringLiteral("talk.srt")), srt);
        {
            Desktop::Script answer(Desktop::AnswerWindow(QStringLiteral("Cuemint"), form->winId()));
            form->openVideoFile(path);
        }
        return QTest::qWaitFor([this] { return documentView()->isVisible(); }, 15000);
    }

    // The window's context-menu action of that text.
    QAction* windowAction(const QString& text) const
    {
        for (QAction* action : form->findChild<QWidget*>(QStringLiteral("contentFrame"))->actions())
            if (action->text() == text)
                return action;
        return nullptr;
    }

    // One turn of capture with real keys: F10 after a second more of playback,
    // a wrap of the segment, the text typed and Enter. `times` gets the cue's
    // start and end as they went into the file.
    void captureLine(const QString& text, QPair<QString, QString>& times)
    {
        constexpr int deadline = 15000;
        const double after = player().position().seconds + 1.0;
        QTRY_VERIFY_WITH_TIMEOUT(player().position().seconds > after, deadline);
        Desktop::Key(QStringLiteral("F10"));
        QTRY_VERIFY_WITH_TIMEOUT(!button("endTimeButton")->isEnabled(), deadline);
        // Before this segment's first wrap, WrapPos is at most its start.
        QTRY_VERIFY2_WITH_TIMEOUT(form->session().state().wrapMs > form->session().state().endMs, qPrintable(loopState()), deadline);
        times = {edit("startTimeField")->text(), edit("endTimeField")->text()};
        Desktop::Focus(form->winId());
        Desktop::Type(text);
        Desktop::Key(QStringLiteral("Return"));
        QTRY_VERIFY_WITH_TIMEOUT(button("endTimeButton")->isEnabled(), deadline);
    }

    QString loopState() const
    {
        return QStringLiteral("start %1 end %2 wrap %3 position %4 state %5")
            .arg(form->session().state().startMs.value_or(-1)).arg(form->session().state().endMs.value_or(-1)).arg(form->session().state().wrapMs)
            .arg(player().position().seconds).arg(int(player().playState()));
    }


    QTemporaryDir config;
    QTemporaryDir videos;
    std::unique_ptr<MainWindow> form;

private:
    void start()
    {
        // The software x11 output: Xvfb has no GPU, and mesa's GL output breaks
        // the X connection when a second player is made in the same process.
        form = std::make_unique<MainWindow>([](QWidget* panel) {
            return std::make_unique<MpvPlayer>(panel, QList<QPair<QByteArray, QByteArray>>{{"ao", "null"}, {"vo", "x11"}});
        });
        form->show();
    }
};
