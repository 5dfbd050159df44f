#include "MpvPlayer.h"
#include "Unit1.h"

#include <QApplication>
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

    TForm1 Form1([](QWidget* panel) { return std::make_unique<MpvPlayer>(panel); });
    Form1.show();
    return QApplication::exec();
}
