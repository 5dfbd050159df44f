/*
 * Runs a whole capture session over a clip of recorded speech and checks which committed lines
 * have their times moved onto the speech and which keep the times of the key presses. The clip and
 * the expected onset and end are made once, while each test gets a new session and starts with no
 * subtitle file. A test sets its preferences first, then marks and commits late through one shared
 * helper, which returns the key times and the cue as it stands once the fitter is idle. Comparing
 * those two shows whether a fit went in, and the file is then awaited, since a save may come
 * later.
 */
#include "capture/CaptureSession.h"
#include "document/Timecode.h"
#include "support/RecordingPrompts.h"
#include "support/ScriptedPlayer.h"
#include "support/SpeechOverBeds.h"
#include "support/TestFiles.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// Milliseconds, the most that one wait may take; a wait ends as soon as its condition holds, so a
// passing run does not spend it.
constexpr int Deadline = 30000;
// The cases that expect a fit type this text, so it has to match what is spoken in the recording
// loaded by initTestCase.
const QString Said = QStringLiteral("Eight of spades, four of clubs, seven of hearts.");

} // namespace

// A committed line's times fitted to its typed words, through the session:
// a scripted player standing where each key arrives, over a real recording
// in a room tone, keys too late for snapping to reach the speech.
class FittingToWordsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void theLineIsFittedOrLeft_data();
    void theLineIsFittedOrLeft();
    void undoTakesTheFitBack();
    void theCueLoopingInEditModeLoopsItsFittedTimes();

private:
    struct Keys {
        qint64 startMs = 0;
        qint64 endMs = 0;
    };
    // Only four preferences are set on a copy of the session's own, the rest stay. The snap window
    // of 50 ms is far below the 250 ms by which the keys are late, so a cue that ends up on the
    // speech got there by the fit and not by snapping.
    void prefer(bool fitting, const std::optional<QString>& language = std::nullopt)
    {
        Preferences preferences = session_->preferences();
        preferences.snapToSpeech = true;
        preferences.snapWindowMs = 50;
        preferences.fitToWords = fitting;
        preferences.spellLanguage = language;
        session_->setPreferences(preferences);
    }
    // Marked 250 ms late at both ends and committed; the times the file holds once any fit is in.
    std::pair<Keys, Cue> commitLate(const QString& typed, const std::function<void()>& meanwhile = {})
    {
        session_->openVideo(clip_);
        // The macro returns from the function it stands in when it fails, and a plain return does
        // not compile where a pair is returned. Inside a lambda it leaves only the lambda: the
        // failure is recorded and the lines below still run.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(session_->envelope().isFinished(), Deadline); }();
        // Of the two presses only the second comes with the player placed at the late onset, so
        // the player has to be moved between them and not before.
        session_->markStart();
        player_->seconds = onset_ + 0.25;
        session_->markStart();
        player_->seconds = end_ + 0.25;
        session_->markEnd();
        // Read before the commit, so these are the times of the keys without any fit. Both marks
        // have to be set here, as the optionals are dereferenced unchecked.
        const Keys keys{*session_->state().startMs, *session_->state().endMs};
        session_->commit(typed);
        // Runs after the commit and before the wait for the fitter, so what it does can come ahead
        // of the fit's result.
        if (meanwhile)
            meanwhile();
        [&] { QTRY_VERIFY_WITH_TIMEOUT(session_->lineFitter().idle(), Deadline); }();
        // The session started without a subtitle file, so the last cue is the one just committed.
        return {keys, session_->cuesNow()->cues.back()};
    }
    QString subtitlePath() const { return QFileInfo(clip_).path() + QStringLiteral("/mixed.srt"); }

    QTemporaryDir config_;
    QTemporaryDir folder_;
    QString clip_;
    // Seconds on the clip's own time line, where the speech begins and ends.
    double onset_ = 0.0;
    double end_ = 0.0;
    // Borrowed: the session owns the player, so this is valid only as long as session_ is and is
    // set anew with it.
    ScriptedPlayer* player_ = nullptr;
    std::unique_ptr<CaptureSession> session_;
};

void FittingToWordsTest::initTestCase()
{
    // A skip in initTestCase skips every test of the class, so a machine without the model or the
    // recording reports skips instead of failures.
    if (!LineFitter::installed())
        QSKIP("the English model is not installed (pocketsphinx-en-us)");
    const auto line = recordedLine(QStringLiteral("cards/005.wav"));
    if (!line)
        QSKIP("the recording is not installed (pocketsphinx-testdata)");
    clip_ = mixedClip(folder_, *line, roomTone);
    QVERIFY(!clip_.isEmpty());
    // The bounds count from the start of the recording, and the clip has LeadSeconds before it, so
    // both are shifted by that much.
    onset_ = LeadSeconds + line->bounds.onset;
    end_ = LeadSeconds + line->bounds.end;
}

void FittingToWordsTest::init()
{
    // Set before the session is built, so its settings are kept in the temporary folder. That
    // folder is shared by all the tests, which is why each calls prefer instead of relying on
    // defaults.
    qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    QFile::remove(subtitlePath());
    auto player = std::make_unique<ScriptedPlayer>();
    player_ = player.get();
    session_ = std::make_unique<CaptureSession>(std::move(player), SilentPrompts(true));
    session_->startUp();
}

void FittingToWordsTest::theLineIsFittedOrLeft_data()
{
    QTest::addColumn<bool>("fitting");
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("editedMeanwhile");
    QTest::addColumn<bool>("fitted");
    // The only row that expects a fit; each row below changes one thing from it. An empty language
    // stands for no spelling language chosen.
    QTest::newRow("fitted to the words") << true << "" << Said << false << true;
    QTest::newRow("fitting turned off") << false << "" << Said << false << false;
    QTest::newRow("the spelling language is not English") << true << "de_DE" << Said << false << false;
    QTest::newRow("words no dictionary knows") << true << "" << "Blorf qzxv wumple snarg." << false << false;
    QTest::newRow("the cue edited before its fit came") << true << "" << Said << true << false;
}

void FittingToWordsTest::theLineIsFittedOrLeft()
{
    QFETCH(bool, fitting);
    QFETCH(QString, language);
    QFETCH(QString, typed);
    QFETCH(bool, editedMeanwhile);
    QFETCH(bool, fitted);
    prefer(fitting, language.isEmpty() ? std::nullopt : std::optional(language));
    // Connected before the commit, so the notice of a fit cannot be missed.
    QSignalSpy statuses(session_.get(), &CaptureSession::statusShown);
    qint64 editedEndMs = 0;
    const auto edit = [&] {
        const auto cue = session_->cuesNow()->cues.back();
        // The end moves 40 ms on from where the key put it. That value has to survive: a fit that
        // comes in afterwards must not replace it.
        editedEndMs = cue.endMs + 40;
        session_->moveCueEdge(cue.timeLine.begin, CueEdge::End, editedEndMs);
    };
    const auto [keys, cue] = commitLate(typed, editedMeanwhile ? std::function<void()>(edit) : nullptr);

    // The notice is recognised by its wording, so a change to that text in the session has to be
    // made here too. Other statuses may come as well, hence the search through all of them.
    const bool told = std::any_of(statuses.begin(), statuses.end(), [](const QList<QVariant>& status) {
        return status.at(0).toString().contains(QStringLiteral("已按所说的词校准时间"));
    });
    QCOMPARE(told, fitted);
    if (fitted) {
        // Both tolerances, 80 ms at the start and 150 ms at the end, are below the 250 ms of
        // lateness, so a cue left at the key times cannot pass as fitted.
        QVERIFY2(std::abs(cue.startMs / 1000.0 - onset_) < 0.08, qPrintable(QString::number(cue.startMs / 1000.0 - onset_)));
        QVERIFY2(std::abs(cue.endMs / 1000.0 - end_) < 0.15, qPrintable(QString::number(cue.endMs / 1000.0 - end_)));
    } else {
        QCOMPARE(cue.startMs, keys.startMs);
        QCOMPARE(cue.endMs, editedMeanwhile ? editedEndMs : keys.endMs);
    }
    const QString timeLine = TimecodeOfMilliseconds(cue.startMs, TimeLineForm::Colon) + QStringLiteral(" --> ")
                             + TimecodeOfMilliseconds(cue.endMs, TimeLineForm::Colon);
    QTRY_VERIFY_WITH_TIMEOUT(ReadBytes(subtitlePath()).contains(timeLine.toUtf8()), Deadline);
}

void FittingToWordsTest::undoTakesTheFitBack()
{
    prefer(true);
    const auto [keys, cue] = commitLate(Said);
    // Had the fit changed nothing, the comparisons after the undo would hold without proving
    // anything.
    QVERIFY(cue.startMs != keys.startMs || cue.endMs != keys.endMs);
    session_->enterEditMode();
    DocumentText& text = session_->document().documentText();
    QVERIFY(text.canUndo());
    // One step takes back both times and nothing more: the committed cue and its text stay, which
    // the comparison of the texts below checks.
    text.undo();
    const Cue undone = session_->cuesNow()->cues.back();
    QCOMPARE(undone.startMs, keys.startMs);
    QCOMPARE(undone.endMs, keys.endMs);
    QCOMPARE(undone.text, cue.text);
    const QString timeLine = TimecodeOfMilliseconds(keys.startMs, TimeLineForm::Colon) + QStringLiteral(" --> ")
                             + TimecodeOfMilliseconds(keys.endMs, TimeLineForm::Colon);
    QTRY_VERIFY_WITH_TIMEOUT(ReadBytes(subtitlePath()).contains(timeLine.toUtf8()), Deadline);
}

void FittingToWordsTest::theCueLoopingInEditModeLoopsItsFittedTimes()
{
    prefer(true);
    // The cue is put on review before its fit is waited for, so the loop begins with the key times
    // and has to be moved when the fitted ones arrive.
    const auto [keys, cue] = commitLate(Said, [this] {
        session_->enterEditMode();
        session_->reviewCue(session_->cuesNow()->cues.back().timeLine.begin);
    });
    QVERIFY(cue.startMs != keys.startMs || cue.endMs != keys.endMs);
    QCOMPARE(session_->state().startMs, std::optional(cue.startMs));
    QCOMPARE(session_->state().endMs, std::optional(cue.endMs));
}

QTEST_MAIN(FittingToWordsTest)
#include "FittingToWordsTest.moc"
