#pragma once

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtDebug>

// Makes `fileName` with ffmpeg from lavfi sources; `arguments` go between the
// inputs and the output name. Empty on failure.
inline QString makeClip(const QTemporaryDir& folder, const QString& fileName, const QStringList& arguments)
{
    const QString path = folder.filePath(fileName);
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    ffmpeg.start(QStringLiteral("ffmpeg"), QStringList{"-v", "error", "-y"} + arguments + QStringList{path});
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0) {
        qWarning().noquote() << "ffmpeg could not make" << path << ffmpeg.readAll();
        return {};
    }
    return path;
}

// A tone from `from` to `to` seconds over a faint noise, `seconds` long.
inline QStringList toneSource(double seconds, double from, double to, int sampleRate)
{
    const QString expression = QStringLiteral("if(gte(t,%1)*lt(t,%2),0.4*sin(2*PI*440*t),0)+0.002*(random(0)-0.5)")
                                   .arg(from, 0, 'f', 3)
                                   .arg(to, 0, 'f', 3);
    return {"-f", "lavfi", "-i",
            QStringLiteral("aevalsrc='%1':s=%2:d=%3").arg(expression).arg(sampleRate).arg(seconds, 0, 'f', 3)};
}

inline QStringList tinyVideo(double seconds)
{
    return {"-f", "lavfi", "-i", QStringLiteral("testsrc2=size=64x48:rate=5:duration=%1").arg(seconds, 0, 'f', 3)};
}

inline bool writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(contents) == contents.size();
}

// Keeps the first `fraction` of the file, as an interrupted download or copy would.
inline bool cutFile(const QString& path, double fraction)
{
    QFile file(path);
    return file.resize(static_cast<qint64>(file.size() * fraction));
}
