#pragma once

#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtDebug>

// What a generated clip holds. A long clip stays cheap at 1 frame a second:
// an hour of it takes a few seconds to make.
struct TestClipOptions {
    double seconds = 5.0;
    int framesPerSecond = 25;
    bool silentAudio = false;
};

// Makes `fileName` in `folder`: an H.264 picture of ffmpeg's test source
// (64x48), optionally with a silent audio track. Returns its full path, or an
// empty text when ffmpeg failed (the call site checks it with QVERIFY).
inline QString makeTestClip(const QString& folder, const QString& fileName, const TestClipOptions& options = {})
{
    const QString path = QDir(folder).filePath(fileName);
    const QString duration = QString::number(options.seconds, 'f', 3);
    QStringList arguments = {
        QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
        QStringLiteral("-f"), QStringLiteral("lavfi"),
        QStringLiteral("-i"), QStringLiteral("testsrc2=size=64x48:rate=%1:duration=%2").arg(options.framesPerSecond).arg(duration),
    };
    if (options.silentAudio)
        arguments << QStringLiteral("-f") << QStringLiteral("lavfi") << QStringLiteral("-i") << QStringLiteral("anullsrc=r=8000:cl=mono");
    arguments << QStringLiteral("-t") << duration
              << QStringLiteral("-c:v") << QStringLiteral("libx264") << QStringLiteral("-preset") << QStringLiteral("ultrafast")
              << QStringLiteral("-pix_fmt") << QStringLiteral("yuv420p");
    if (options.silentAudio)
        arguments << QStringLiteral("-c:a") << QStringLiteral("aac");
    arguments << path;

    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    ffmpeg.start(QStringLiteral("ffmpeg"), arguments);
    if (!ffmpeg.waitForFinished(180000) || ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0) {
        qWarning().noquote() << "ffmpeg could not make" << path << ffmpeg.errorString() << ffmpeg.readAll();
        return {};
    }
    return path;
}

// Makes `fileName` (a WAV) in `folder`: `seconds` of a faint noise bed with a
// 440 Hz tone from `toneFrom` to `toneTo`, the stand-in for a line of speech.
// Returns its full path, or an empty text when ffmpeg failed.
inline QString makeToneClip(const QString& folder, const QString& fileName, double seconds, double toneFrom, double toneTo)
{
    const QString path = QDir(folder).filePath(fileName);
    const QString expression = QStringLiteral("if(gte(t,%1)*lt(t,%2),0.4*sin(2*PI*440*t),0)+0.002*(random(0)-0.5)")
                                   .arg(toneFrom, 0, 'f', 3)
                                   .arg(toneTo, 0, 'f', 3);
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"), QStringLiteral("-f"), QStringLiteral("lavfi"),
                  QStringLiteral("-i"), QStringLiteral("aevalsrc='%1':s=16000:d=%2").arg(expression).arg(seconds, 0, 'f', 3), path});
    if (!ffmpeg.waitForFinished(60000) || ffmpeg.exitStatus() != QProcess::NormalExit || ffmpeg.exitCode() != 0) {
        qWarning().noquote() << "ffmpeg could not make" << path << ffmpeg.readAll();
        return {};
    }
    return path;
}
