#include "platform/ErrorReport.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QString>
#include <exception>

namespace {

// A failing 1 ms timer would otherwise pile one box on top of the other.
bool reportOpen = false;

void showReport(QWidget* parent, const QString& text)
{
    if (reportOpen)
        return;
    reportOpen = true;
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Cuemint"), text, QMessageBox::Ok, parent);
    box.exec();
    reportOpen = false;
}

}

void RunReported(QWidget* parent, const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const std::exception& failure) {
        showReport(parent, QString::fromUtf8(failure.what()));
    } catch (...) {
        showReport(parent, QCoreApplication::translate("ErrorReport", "未知错误"));
    }
}
