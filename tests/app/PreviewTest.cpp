#include "AppFixture.h"
#include "style/Preferences.h"

#include <QtTest>

namespace {

// Marks 1 s to 2.5 s and lets playback run past the end once.
void MarkLine(AppFixture& app)
{
    app.session().markStart();
    app.player->seconds = 2.5;
    app.session().markEnd();
    // 0.04 s past the end mark, so followPlayer meets a playhead that has already left the
    // segment.
    app.player->seconds = 2.54;
    app.session().followPlayer();
}

QString Shown(const AppFixture& app)
{
    // An optional without a value means the preview is hidden, which is not the same as an empty
    // script. The placeholder keeps the two apart in comparisons.
    return app.player->subtitles.value_or(QStringLiteral("<hidden>"));
}

} // namespace

// The preview as the session hands it to the player: ASS scripts, not pixels
// (the end-to-end test reads what mpv draws).
class PreviewTest : public QObject {
    Q_OBJECT

private slots:
    void typedLineShowsAsTheCueItWillBecome();
    void editsShowOncePerTurn();
    void cuesFarAheadComeAsThePlayheadNears();
    void hiddenAndShownByTheKeyAndKept();
    void playerGetsWhatAScreenShowsTheDocumentKeepsItsText();
};

void PreviewTest::typedLineShowsAsTheCueItWillBecome()
{
    AppFixture app;
    app.open(QStringLiteral("talk.mp4"));
    MarkLine(app);
    const int before = app.player->subtitleUpdates;
    QTest::keyClicks(app.lineEntry(), QStringLiteral("Hello"));
    // The first mark is just after 0, the cue starts at the next centisecond.
    QTRY_VERIFY(Shown(app).contains(QStringLiteral("Dialogue: 0,0:00:00.01,0:00:02.50,Default,,0,0,0,,{\\fn宋体\\fs18\\bord0\\shad3\\3c&HFFFFFF&}{\\b1}Hello")));
    QVERIFY(app.player->subtitleUpdates - before <= 5);
    // A second line shows under the first, as the file will hold it.
    QTest::keyClick(app.lineEntry(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(app.lineEntry(), QStringLiteral("there"));
    QTRY_VERIFY(Shown(app).contains(QStringLiteral("}Hello\\Nthere")));

    // Committed, it is one of the document's cues, shown once.
    QTest::keyClick(app.lineEntry(), Qt::Key_Return);
    QTRY_VERIFY(app.player->subtitleUpdates > before + 1 && Shown(app).count(QStringLiteral("Hello\\Nthere")) == 1);
    // A new line typed before its segment is marked is no cue yet.
    QTest::keyClicks(app.lineEntry(), QStringLiteral("Next"));
    QCoreApplication::processEvents();
    QVERIFY(!Shown(app).contains(QStringLiteral("Next")));
}

void PreviewTest::editsShowOncePerTurn()
{
    AppFixture app;
    app.open(QStringLiteral("talk.mp4"));
    app.session().enterEditMode();
    // Flushes updates still owed from opening the video and entering edit mode, so the count taken
    // next stands still.
    QCoreApplication::processEvents();
    const int before = app.player->subtitleUpdates;
    app.session().document().replaceText(QStringLiteral("1\r\n00:00:01:000 --> 00:00:02:000\r\nOne\r\n\r\n"));
    app.session().document().appendLine(QStringLiteral("2"));
    app.session().document().appendLine(QStringLiteral("00:00:03,000 --> 00:00:04,000"));
    app.session().document().appendLine(QStringLiteral("Two"));
    // Four edits have been made, but control has not returned to the event loop, so none of them
    // may have been sent.
    QCOMPARE(app.player->subtitleUpdates, before);
    // One update then carries all four edits.
    QTRY_COMPARE(app.player->subtitleUpdates, before + 1);
    // The first cue was written with a colon before the milliseconds and the second with a comma;
    // both have to come out as ASS times.
    QVERIFY(Shown(app).contains(QStringLiteral("0:00:01.00,0:00:02.00,Default,,0,0,0,,One")));
    QVERIFY(Shown(app).contains(QStringLiteral("0:00:03.00,0:00:04.00,Default,,0,0,0,,Two")));
}

void PreviewTest::cuesFarAheadComeAsThePlayheadNears()
{
    AppFixture app;
    app.open(QStringLiteral("talk.mp4"));
    app.session().document().replaceText(QStringLiteral(
        "1\r\n00:00:01:000 --> 00:00:02:000\r\nNear\r\n\r\n"
        "2\r\n00:10:00:000 --> 00:10:02:000\r\nFar\r\n\r\n"));
    QTRY_VERIFY(Shown(app).contains(QStringLiteral("Near")));
    QVERIFY(!Shown(app).contains(QStringLiteral("Far")));

    // Ten seconds before the second cue, which starts at 600 s. Setting the field moves the
    // playhead, and report() then tells the session.
    app.player->seconds = 590.0;
    app.player->report();
    QTRY_VERIFY(Shown(app).contains(QStringLiteral("0:10:00.00,0:10:02.00,Default,,0,0,0,,Far")));
    // The script holds only cues around the playhead, so the early one has to drop out as the late
    // one comes in.
    QVERIFY(!Shown(app).contains(QStringLiteral("Near")));

    // A jump back brings the first cue back.
    app.player->seek(1.5);
    app.player->report();
    QTRY_VERIFY(Shown(app).contains(QStringLiteral("Near")));
}

void PreviewTest::hiddenAndShownByTheKeyAndKept()
{
    AppFixture app;
    app.open(QStringLiteral("talk.mp4"));
    app.session().document().replaceText(QStringLiteral("1\r\n00:00:01:000 --> 00:00:02:000\r\nOne\r\n\r\n"));
    QTRY_VERIFY(Shown(app).contains(QStringLiteral("One")));

    QTest::keyClick(app.lineEntry(), Qt::Key_P, Qt::ControlModifier);
    // Compared without waiting: hiding takes effect within the key press, unlike changes of text.
    QCOMPARE(Shown(app), QStringLiteral("<hidden>"));
    QVERIFY(!ReadPreferences().previewShown);
    // The shortcut must not leave a letter in the entry that had the focus.
    QVERIFY(app.lineEntry()->text().isEmpty());
    // Hidden, changes are not handed over.
    const int hiddenAt = app.player->subtitleUpdates;
    app.session().document().appendLine(QStringLiteral("more"));
    // Gives a deferred update its chance, so that an unchanged count means something.
    QCoreApplication::processEvents();
    QCOMPARE(app.player->subtitleUpdates, hiddenAt);

    // A new start keeps it hidden.
    {
        // A second window on the same stored preferences stands in for a restart.
        MainWindow restarted([](QWidget*) { return std::make_unique<ScriptedPlayer>(); });
        QVERIFY(!restarted.session().previewShown());
    }

    // Sent to the document view this time, so the key is tried from both text widgets.
    QTest::keyClick(app.documentView(), Qt::Key_P, Qt::ControlModifier);
    QTRY_VERIFY(Shown(app).contains(QStringLiteral("One")));
    QVERIFY(ReadPreferences().previewShown);
}

void PreviewTest::playerGetsWhatAScreenShowsTheDocumentKeepsItsText()
{
    AppFixture app;
    app.open(QStringLiteral("talk.mp4"));
    const QString text = QStringLiteral("1\r\n00:00:01:000 --> 00:00:02:000\r\n{\\fs100000}Big\r\n\r\n");
    app.session().document().replaceText(text);
    // The oversized \fs100000 reaches the player as \fs288, while the next check finds the
    // document's own text unchanged.
    QTRY_VERIFY(Shown(app).contains(QStringLiteral("0:00:01.00,0:00:02.00,Default,,0,0,0,,{\\fs288}Big")));
    QCOMPARE(app.session().document().text(), text);
}

QTEST_MAIN(PreviewTest)
#include "PreviewTest.moc"
