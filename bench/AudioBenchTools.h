/*
 * Runs external programs to completion and picks percentiles out of lists of measurements.
 */
#pragma once

#include "BenchTools.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

// Runs a program to its end; its standard output, or nothing on failure.
inline std::optional<QByteArray> runProgram(const QString& program, const QStringList& arguments,
                                            const QByteArray& input = {})
{
    QProcess process;
    process.start(program, arguments);
    // Closing the channel tells the program its input is over. One that reads to the end of input
    // would otherwise never exit, and the wait below has no time limit.
    if (!input.isEmpty()) {
        process.write(input);
        process.closeWriteChannel();
    }
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), process.readAllStandardError().constData());
        return std::nullopt;
    }
    return process.readAllStandardOutput();
}

inline double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    // Nearest rank, counted from zero: for five values and 0.5, ceil(2.5) - 1 = 2, the third
    // smallest. No interpolation, so the result is a value really measured.
    const auto index = static_cast<std::size_t>(std::ceil(fraction * values.size())) - 1;
    return values[std::min(index, values.size() - 1)];
}
