#include "player/MpvPlayer.h"
#include "app/CommandLine.h"
#include "app/MainWindow.h"
#include "document/LargeBlocks.h"
#include "translations/Language.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLocale>
#include <QMessageBox>
#include <memory>
#include <clocale>

namespace {

// A QApplication would need a display; checking and exporting need none.
int RunWithoutWindow(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Cuemint"));
    UseLanguageOf(QLocale::system());
    return RunCommandLine(CommandLineArguments(argc, argv));
}

}  // namespace

int main(int argc, char* argv[])
{
    ReturnLargeBlocksWhenFreed();
    if (IsCommandLineRun(argc, argv))
        return RunWithoutWindow(argc, argv);
    // Window embedding and key grabs need X11; under Wayland run on XWayland.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    // libmpv refuses to start under any other numeric locale.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Cuemint"));
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.cuemint.Cuemint"));
    UseLanguageOf(QLocale::system());

    std::unique_ptr<MainWindow> window;
    try {
        window = std::make_unique<MainWindow>([](QWidget* panel) { return std::make_unique<MpvPlayer>(panel); },
                                              PlayerStart::AfterShown);
    } catch (const std::exception& failure) {
        QMessageBox::critical(nullptr, QStringLiteral("Cuemint"), QString::fromUtf8(failure.what()));
        return 1;
    }
    window->show();
    // The video given on the command line (an "Open with" of the desktop)
    // opens once the window is up, as the open button would open it.
    // QApplication has taken its own options out of argv by now.
    if (const QStringList arguments = CommandLineArguments(argc, argv); arguments.size() > 1) {
        QMetaObject::invokeMethod(window.get(), [&window, path = arguments.at(1)] { window->openVideoFromOutside(path); },
                                  Qt::QueuedConnection);
    }
    return QApplication::exec();
}
