#include "Desktop.h"
#include "E2eApp.h"
#include "document/Timecode.h"

namespace {

constexpr int Deadline = 15000;
// Where the spoken line starts in the clip.
constexpr double Onset = 2.0;

// A picture with one line of espeak-ng speech whose first loud sample
// (-40 dBFS) is at `Onset`, over a faint noise bed. Empty on failure.
QString makeSpeechClip(const QString& folder)
{
    const QDir dir(folder);
    const QString speech = dir.filePath(QStringLiteral("line.wav"));
    const QString clip = dir.filePath(QStringLiteral("talk.mp4"));
    QProcess espeak;
    espeak.start(QStringLiteral("espeak-ng"), {QStringLiteral("-w"), speech, QStringLiteral("Where were you last night?")});
    if (!espeak.waitForFinished(60000) || espeak.exitCode() != 0)
        return {};
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    ffmpeg.start(QStringLiteral("ffmpeg"), {
        "-v", "error", "-y",
        "-f", "lavfi", "-i", "testsrc2=size=64x48:rate=25:duration=8",
        "-i", speech,
        "-f", "lavfi", "-i", "anoisesrc=color=white:amplitude=0.001:duration=8:sample_rate=22050",
        "-filter_complex",
        QStringLiteral("[1:a]silenceremove=start_periods=1:start_threshold=-40dB,adelay=delays=%1:all=1,apad[voice];"
                       "[voice][2:a]amix=inputs=2:normalize=0:duration=longest[a]").arg(Onset * 1000),
        "-map", "0:v", "-map", "[a]", "-t", "8",
        "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac", clip});
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0) {
        qWarning().noquote() << ffmpeg.readAll();
        return {};
    }
    return clip;
}

QString speedShown(const E2eApp& app)
{
    return app.form->findChild<QLabel*>(QStringLiteral("speedText"))->text();
}

} // namespace

// Timing by ear with real keys: a late F9 snapped back to where the speech
// starts, and the speed keys.
class TimingEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void aLateStartLandsAtTheSpeechOnset();
};

void TimingEndToEndTest::initTestCase()
{
    if (qgetenv("DISPLAY").isEmpty())
        QFAIL("needs the X server the test runner starts");
}

void TimingEndToEndTest::aLateStartLandsAtTheSpeechOnset()
{
    E2eApp app;
    QVERIFY(app.exposed());
    Preferences preferences = app.session().preferences();
    preferences.snapToSpeech = true;
    // Wide, so that a slow machine's late key still finds the onset.
    preferences.snapWindowMs = 1000;
    app.session().setPreferences(preferences);
    const QString clip = makeSpeechClip(app.videos.path());
    QVERIFY(!clip.isEmpty());
    app.form->openVideoFile(clip);
    QTRY_VERIFY_WITH_TIMEOUT(!app.player().position().text.isEmpty(), Deadline);
    Desktop::Focus(app.form->winId());

    Desktop::Key(QStringLiteral("F9"));
    QTRY_COMPARE_WITH_TIMEOUT(app.edit("startTimeField")->text(), FirstStartText, Deadline);
    QTRY_VERIFY_WITH_TIMEOUT(app.player().position().seconds > Onset + 0.3, Deadline);
    QVERIFY(app.session().envelope().isKnown(0, Onset + 0.3));
    Desktop::Key(QStringLiteral("F9"));
    QTRY_VERIFY_WITH_TIMEOUT(app.edit("startTimeField")->text() != FirstStartText, Deadline);

    const qint64 start = app.session().state().startMs.value_or(-1);
    QVERIFY2(std::abs(start / 1000.0 - Onset) <= 0.08, qPrintable(QString::number(start)));
    QCOMPARE(app.edit("startTimeField")->text(), TimecodeOfMilliseconds(start, TimeLineForm::Colon));

    // Speed keys while the window has the focus, shown beside the time.
    Desktop::Key(QStringLiteral("ctrl+bracketright"));
    QTRY_COMPARE_WITH_TIMEOUT(speedShown(app), QStringLiteral("1.1×"), Deadline);
    Desktop::Key(QStringLiteral("ctrl+0"));
    QTRY_COMPARE_WITH_TIMEOUT(speedShown(app), QStringLiteral("1×"), Deadline);
    Desktop::Key(QStringLiteral("ctrl+bracketleft"));
    Desktop::Key(QStringLiteral("ctrl+bracketleft"));
    QTRY_COMPARE_WITH_TIMEOUT(speedShown(app), QStringLiteral("0.8×"), Deadline);
    QCOMPARE(ReadPreferences().playbackSpeed, 0.8);
}

QTEST_MAIN(TimingEndToEndTest)
#include "TimingEndToEndTest.moc"
