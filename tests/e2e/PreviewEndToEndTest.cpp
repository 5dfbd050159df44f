/*
 * Follows text from real key presses to the subtitle mpv has on screen. One test captures a
 * segment and types over its loop, hiding and showing the preview by key and by menu entry; the
 * other opens a clip that already has a subtitle file and edits a cue in the document view. Both
 * need a segment looping first, and they poll, because the line comes and goes as the loop runs.
 */
#include "Desktop.h"
#include "E2eApp.h"
#include "style/Preferences.h"

#include <QAction>

namespace {

constexpr int Deadline = 15000;

// The cast to a reference throws std::bad_cast if the player is not an MpvPlayer.
QString SubtitleShown(const E2eApp& app)
{
    return dynamic_cast<MpvPlayer&>(app.player()).subtitleText();
}

} // namespace

// What mpv itself draws over the video, read back as its sub-text: it holds
// a subtitle only while one is due at the playing position.
class PreviewEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void typedLineShowsOverTheLoopingSegment();
    void editedCueShowsWhileItReplays();
};

void PreviewEndToEndTest::initTestCase()
{
    if (qgetenv("DISPLAY").isEmpty())
        QFAIL("needs the X server the test runner starts");
}

void PreviewEndToEndTest::typedLineShowsOverTheLoopingSegment()
{
    E2eApp app;
    QVERIFY(app.exposed());
    QVERIFY(app.openClip(QStringLiteral("talk.mp4")));

    Desktop::Key(QStringLiteral("F9"));
    // Playback has to move on from the start mark before F10, or the segment would have no length
    // to loop.
    QTRY_VERIFY_WITH_TIMEOUT(app.player().position().seconds > 1.5, Deadline);
    Desktop::Key(QStringLiteral("F10"));
    QTRY_VERIFY_WITH_TIMEOUT(!app.button("endTimeButton")->isEnabled(), Deadline);
    QTRY_VERIFY2_WITH_TIMEOUT(app.session().state().wrapMs > app.session().state().endMs, qPrintable(app.loopState()), Deadline);

    Desktop::Focus(app.form->winId());
    Desktop::Type(QStringLiteral("Hel"));
    QTRY_COMPARE_WITH_TIMEOUT(SubtitleShown(app), QStringLiteral("Hel"), Deadline);
    // Typed in two parts, so that a change to a line already on show is tested as well as its
    // first appearance.
    Desktop::Type(QStringLiteral("lo"));
    QTRY_COMPARE_WITH_TIMEOUT(SubtitleShown(app), QStringLiteral("Hello"), Deadline);

    // Hidden by the key, shown again by it.
    Desktop::Key(QStringLiteral("ctrl+p"));
    // An empty sub-text could also mean that no line is due just now, so the saved preference is
    // checked too.
    QTRY_COMPARE_WITH_TIMEOUT(SubtitleShown(app), QString(), Deadline);
    QVERIFY(!ReadPreferences().previewShown);
    Desktop::Key(QStringLiteral("ctrl+p"));
    QTRY_COMPARE_WITH_TIMEOUT(SubtitleShown(app), QStringLiteral("Hello"), Deadline);
    // Hiding the preview must leave the typed line as it was.
    QCOMPARE(app.lineEntry()->text(), QStringLiteral("Hello"));

    // The video's menu entry does the same and shows the state.
    QAction* entry = dynamic_cast<MpvPlayer&>(app.player()).previewAction();
    QVERIFY(entry->isChecked());
    entry->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(SubtitleShown(app), QString(), Deadline);
    QVERIFY(!entry->isChecked());
    QVERIFY(!ReadPreferences().previewShown);
    // The key must bring the menu entry's check mark along, not just the subtitle.
    Desktop::Key(QStringLiteral("ctrl+p"));
    QTRY_VERIFY_WITH_TIMEOUT(entry->isChecked(), Deadline);
}

void PreviewEndToEndTest::editedCueShowsWhileItReplays()
{
    E2eApp app;
    QVERIFY(app.exposed());
    const QString clip = app.clip(QStringLiteral("talk.mp4"));
    QVERIFY(!clip.isEmpty());
    // The first cue has a comma before its milliseconds and the second a colon.
    WriteBytes(app.videos.filePath(QStringLiteral("talk.srt")),
               "1\r\n00:00:01,000 --> 00:00:02,000\r\nA\r\n\r\n"
               "2\r\n00:00:03:000 --> 00:00:04:500\r\nB\r\n\r\n");
    {
        // Started before the clip is opened, because the question comes up during openVideoFile.
        Desktop::Script answer(Desktop::AnswerWindow(QStringLiteral("Cuemint"), app.form->winId()));
        app.form->openVideoFile(clip);
    }
    QVERIFY(app.documentView()->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(app.player().playState(), PlayState::Playing, Deadline);

    // A click on the first cue's time line loops that cue, and mpv shows it.
    const qsizetype timeLine = app.documentView()->text()->lineStart(1);
    Desktop::Click(app.documentView()->viewport(), app.documentView()->caretRect(timeLine).center() + QPoint(30, 0));
    QTRY_COMPARE_WITH_TIMEOUT(app.session().state().endMs, 2000, Deadline);
    QTRY_COMPARE_WITH_TIMEOUT(SubtitleShown(app), QStringLiteral("A"), Deadline);

    // Typed into the cue's text, the change shows as it replays.
    const DocumentText& text = *app.documentView()->text();
    // Landing 30 pixels right of the line's start puts the caret after the lone A, so Z makes AZ
    // and not ZA.
    Desktop::Click(app.documentView()->viewport(), app.documentView()->caretRect(text.lineStart(2)).center() + QPoint(30, 0));
    Desktop::Type(QStringLiteral("Z"));
    QTRY_COMPARE_WITH_TIMEOUT(text.line(2).toString(), QStringLiteral("AZ"), Deadline);
    QTRY_COMPARE_WITH_TIMEOUT(SubtitleShown(app), QStringLiteral("AZ"), Deadline);
}

QTEST_MAIN(PreviewEndToEndTest)
#include "PreviewEndToEndTest.moc"
