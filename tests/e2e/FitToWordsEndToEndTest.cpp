#include "Desktop.h"
#include "E2eApp.h"
#include "document/Timecode.h"
#include "support/SpeechOverBeds.h"

#include <QLabel>

namespace {

constexpr int Deadline = 20000;
const QString Said = QStringLiteral("Eight of spades, four of clubs, seven of hearts.");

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
    const auto line = recordedLine(QStringLiteral("cards/005.wav"));
    if (!line)
        QSKIP("the recording is not installed (pocketsphinx-testdata)");
    const double onset = LeadSeconds + line->bounds.onset;
    const double end = LeadSeconds + line->bounds.end;
    E2eApp app;
    QVERIFY(app.exposed());
    Preferences preferences = app.session().preferences();
    preferences.snapToSpeech = true;
    // Narrow, so that keys a third of a second late stay where they were pressed.
    preferences.snapWindowMs = 100;
    app.session().setPreferences(preferences);
    // Over a room tone about 20 dB below the speech, which hides the recording's own hiss.
    const QString clip = mixedClip(app.videos, *line, roomTone, QStringLiteral("talk.mp4"));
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
