#include "Desktop.h"
#include "E2eApp.h"
#include "document/Timecode.h"
#include "support/SpokenClips.h"

#include <QLabel>

namespace {

constexpr int Deadline = 20000;
// Where the recorded sentence is placed in the clip.
constexpr double Lead = 2.0;
const QString Recording = QStringLiteral("cards/005.wav");
const QString Said = QStringLiteral("Eight of spades, four of clubs, seven of hearts.");

// A picture with the recorded sentence `Lead` seconds in, over a room tone
// about 20 dB below it, which hides the recording's own hiss. Empty on failure.
QString makeRecordedClip(const QString& folder, double seconds)
{
    const QString clip = QDir(folder).filePath(QStringLiteral("talk.mp4"));
    QProcess ffmpeg;
    ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
    ffmpeg.start(QStringLiteral("ffmpeg"), {
        "-v", "error", "-y",
        "-f", "lavfi", "-i", QStringLiteral("testsrc2=size=64x48:rate=25:duration=%1").arg(seconds),
        "-i", QDir(QString::fromLatin1(RecordedSpeechFolder)).filePath(Recording),
        "-f", "lavfi", "-i", QStringLiteral("anoisesrc=c=pink:a=0.06:r=48000:seed=3:d=%1,lowpass=f=1000").arg(seconds),
        "-filter_complex",
        QStringLiteral("[1:a]aresample=48000,adelay=delays=%1:all=1,apad[voice];"
                       "[voice][2:a]amix=inputs=2:normalize=0:duration=shortest[a]").arg(Lead * 1000),
        "-map", "0:v", "-map", "[a]", "-t", QString::number(seconds),
        "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a", "96k", clip});
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0) {
        qWarning().noquote() << ffmpeg.readAll();
        return {};
    }
    return clip;
}

QString statusShown(const E2eApp& app)
{
    return app.form->findChild<QLabel*>(QStringLiteral("statusLabel"))->text();
}

QString timeLine(qint64 startMs, qint64 endMs)
{
    return TimecodeOfMilliseconds(startMs, TimeLineForm::Colon) + QStringLiteral(" --> ")
           + TimecodeOfMilliseconds(endMs, TimeLineForm::Colon);
}

} // namespace

// A line of real recorded speech captured with real keys, both pressed too
// late for snapping to reach: once Enter is in, the file's cue moves to the
// typed words as they were spoken, the status line says so, and Ctrl+Z in
// edit mode takes it back.
class FitToWordsEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void aLateLineMovesToItsSpokenWords();
};

void FitToWordsEndToEndTest::initTestCase()
{
    if (qgetenv("DISPLAY").isEmpty())
        QFAIL("needs the X server the test runner starts");
    if (!LineFitter::installed())
        QSKIP("the English model is not installed (pocketsphinx-en-us)");
}

void FitToWordsEndToEndTest::aLateLineMovesToItsSpokenWords()
{
    const auto samples = decodedSamples(QDir(QString::fromLatin1(RecordedSpeechFolder)).filePath(Recording), 16000);
    const auto bounds = samples ? voicedFrameBounds(*samples, 16000) : std::nullopt;
    if (!bounds)
        QSKIP("the recording is not installed (pocketsphinx-testdata)");
    const double onset = Lead + bounds->onset;
    const double end = Lead + bounds->end;
    E2eApp app;
    QVERIFY(app.exposed());
    Preferences preferences = app.session().preferences();
    preferences.snapToSpeech = true;
    // Narrow, so that keys a third of a second late stay where they were pressed.
    preferences.snapWindowMs = 100;
    app.session().setPreferences(preferences);
    const QString clip = makeRecordedClip(app.videos.path(), end + 4.0);
    QVERIFY(!clip.isEmpty());
    app.form->openVideoFile(clip);
    QTRY_VERIFY_WITH_TIMEOUT(!app.player().position().text.isEmpty(), Deadline);
    Desktop::Focus(app.form->winId());

    Desktop::Key(QStringLiteral("F9"));
    QTRY_COMPARE_WITH_TIMEOUT(app.edit("startTimeField")->text(), FirstStartText, Deadline);
    QTRY_VERIFY_WITH_TIMEOUT(app.player().position().seconds > onset + 0.3, Deadline);
    Desktop::Key(QStringLiteral("F9"));
    QTRY_VERIFY_WITH_TIMEOUT(app.edit("startTimeField")->text() != FirstStartText, Deadline);
    QTRY_VERIFY_WITH_TIMEOUT(app.player().position().seconds > end + 0.3, Deadline);
    Desktop::Key(QStringLiteral("F10"));
    QTRY_VERIFY_WITH_TIMEOUT(!app.button("endTimeButton")->isEnabled(), Deadline);
    const qint64 keyStart = *app.session().state().startMs;
    const qint64 keyEnd = *app.session().state().endMs;
    QVERIFY2(keyStart / 1000.0 > onset + 0.2 && keyEnd / 1000.0 > end + 0.2,
             qPrintable(QStringLiteral("keys %1 %2").arg(keyStart).arg(keyEnd)));
    Desktop::Focus(app.form->winId());
    Desktop::Type(Said);
    Desktop::Key(QStringLiteral("Return"));

    const QString srt = app.videos.filePath(QStringLiteral("talk.srt"));
    QTRY_VERIFY_WITH_TIMEOUT(app.session().lineFitter().idle() && app.session().cuesNow()->cues.size() == 1, Deadline);
    const Cue cue = app.session().cuesNow()->cues.front();
    QVERIFY(cue.text.contains(Said));
    QVERIFY2(std::abs(cue.startMs / 1000.0 - onset) < 0.08, qPrintable(QString::number(cue.startMs / 1000.0 - onset)));
    QVERIFY2(std::abs(cue.endMs / 1000.0 - end) < 0.15, qPrintable(QString::number(cue.endMs / 1000.0 - end)));
    QTRY_VERIFY_WITH_TIMEOUT(ReadBytes(srt).contains(timeLine(cue.startMs, cue.endMs).toUtf8()), Deadline);
    QVERIFY2(statusShown(app).contains(TimecodeOfMilliseconds(cue.startMs, TimeLineForm::Colon)), qPrintable(statusShown(app)));

    Desktop::Key(QStringLiteral("F7"));
    QTRY_VERIFY_WITH_TIMEOUT(app.documentView()->isVisible(), Deadline);
    Desktop::Focus(app.form->winId());
    Desktop::Key(QStringLiteral("ctrl+z"));
    QTRY_VERIFY_WITH_TIMEOUT(ReadBytes(srt).contains(timeLine(keyStart, keyEnd).toUtf8()), Deadline);
}

QTEST_MAIN(FitToWordsEndToEndTest)
#include "FitToWordsEndToEndTest.moc"
