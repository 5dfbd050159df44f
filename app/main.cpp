#include "player/MpvPlayer.h"
#include "app/MainWindow.h"

#include <QApplication>
#include <QMessageBox>
#include <memory>
#include <clocale>

int main(int argc, char* argv[])
{
    // Window embedding and key grabs need X11; under Wayland run on XWayland.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    // libmpv refuses to start under any other numeric locale.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Cuemint"));

    std::unique_ptr<MainWindow> window;
    try {
        window = std::make_unique<MainWindow>([](QWidget* panel) { return std::make_unique<MpvPlayer>(panel); });
    } catch (const std::exception& failure) {
        // Without a player there is nothing to subtitle: say why and stop.
        QMessageBox::critical(nullptr, QStringLiteral("Cuemint"), QString::fromUtf8(failure.what()));
        return 1;
    }
    window->show();
    return QApplication::exec();
}
