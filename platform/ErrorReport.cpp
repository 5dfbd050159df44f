#include "platform/ErrorReport.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <algorithm>
#include <deque>
#include <exception>

namespace {

struct Report {
    // The parent may be gone by the time a waiting report is shown.
    QPointer<QWidget> parent;
    QString text;
    int count = 1;
};

QString boxText(const Report& report)
{
    if (report.count == 1)
        return report.text;
    return report.text + QStringLiteral("\n\n")
        + QCoreApplication::translate("ErrorReport", "（此错误共出现 %1 次）").arg(report.count);
}

// Only one box at a time: a failing 1 ms timer would otherwise pile one box
// on top of the other. The rest wait here.
struct Reports {
    std::deque<Report> waiting;
    Report* shown = nullptr;
    QPointer<QMessageBox> box;
};
Reports reports;

void addWaiting(QWidget* parent, const QString& text)
{
    if (reports.shown->text == text) {
        ++reports.shown->count;
        if (reports.box)
            reports.box->setText(boxText(*reports.shown));
        return;
    }
    const auto same = std::find_if(reports.waiting.begin(), reports.waiting.end(),
                                   [&](const Report& report) { return report.text == text; });
    if (same != reports.waiting.end())
        ++same->count;
    else
        reports.waiting.push_back({parent, text});
}

void showBox(Report& report)
{
    reports.shown = &report;
    // On the heap: if the parent goes while the box is open, it takes the box along.
    reports.box = new QMessageBox(QMessageBox::Critical, QStringLiteral("Cuemint"), boxText(report), QMessageBox::Ok,
                                  report.parent);
    reports.box->exec();
    delete reports.box;
    reports.shown = nullptr;
}

void showReport(QWidget* parent, const QString& text)
{
    if (reports.shown) {
        addWaiting(parent, text);
        return;
    }
    Report report{parent, text};
    for (;;) {
        showBox(report);
        if (reports.waiting.empty())
            return;
        report = std::move(reports.waiting.front());
        reports.waiting.pop_front();
    }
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
