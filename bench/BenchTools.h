#pragma once

#include "document/Timecode.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QByteArray>
#include <QString>

#include <functional>

// Median, 95th percentile and maximum of a run of measurements, in ms.
struct Figures {
    double median, p95, max;
};

// The Timecode a player at `seconds` would give.
inline QString TimecodeAt(double seconds, TimeLineForm form = TimeLineForm::Colon)
{
    const int whole = int(seconds);
    return FormatTimecode(QStringLiteral("%1:%2")
                              .arg(whole / 60, 2, 10, QLatin1Char('0'))
                              .arg(whole % 60, 2, 10, QLatin1Char('0')),
                          seconds, form);
}

// Serves events until `condition` holds; false after `milliseconds`.
inline bool WaitFor(const std::function<bool()>& condition, int milliseconds = 15000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

// `count` cues three seconds apart, each with a style prefix, as Cuemint writes them.
inline QByteArray TalkCues(int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i) {
        const int start = i * 3;
        text += QStringLiteral("%1\r\n%2 --> %3\r\n{\\fn宋体\\fs18\\bord0\\shad3\\3c&HFFFFFF&}<b>Line number %1 of the talk</b>\r\n\r\n")
                    .arg(i + 1)
                    .arg(QStringLiteral("00:%1:%2:000").arg(start / 60 % 60, 2, 10, QLatin1Char('0')).arg(start % 60, 2, 10, QLatin1Char('0')),
                         QStringLiteral("00:%1:%2:500").arg(start / 60 % 60, 2, 10, QLatin1Char('0')).arg(start % 60 + 1, 2, 10, QLatin1Char('0')))
                    .toUtf8();
    }
    return text;
}

// This process's resident memory (VmRSS) in MiB.
inline double ResidentMegabytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}
