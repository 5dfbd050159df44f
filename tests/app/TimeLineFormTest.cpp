/*
 * Switches between the two ways of writing a cue's times, with a colon or a comma before the
 * milliseconds, and checks the subtitle file byte for byte. Each switch goes through the real
 * style dialog, which a timer operates from inside its modal loop. A save counter on the file
 * shows whether the dialog caused a write at all. Existing files are loaded by answering Yes to
 * the question raised on opening, so the file must be written before the video is opened.
 */
#include "AppFixture.h"
#include "support/FileSaves.h"
#include "support/MessageBoxCatcher.h"
#include "style/Preferences.h"
#include "style/StyleDialog.h"

#include <QCheckBox>
#include <QTimer>
#include <QtTest>

namespace {

// The two constants hold the same cues and differ only in the separator, so switching the form has
// to turn one exactly into the other.
const QByteArray ColonCues =
    "1\r\n00:00:01:000 --> 00:00:02:500\r\nA\r\n\r\n"
    "2\r\n00:01:03:040 --> 00:01:04:000\r\nB\r\n\r\n";
const QByteArray CommaCues =
    "1\r\n00:00:01,000 --> 00:00:02,500\r\nA\r\n\r\n"
    "2\r\n00:01:03,040 --> 00:01:04,000\r\nB\r\n\r\n";

// Opens the style dialog as the style button does, sets its time-line check
// box to `standard` and saves; returns what the box showed on opening.
bool SaveDialogWithForm(AppFixture& app, bool standard)
{
    bool shown = !standard;
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, standard, &shown] {
        auto* dialog = qobject_cast<StyleDialog*>(QApplication::activeModalWidget());
        // The timer can fire before the dialog is up; it then tries again at the next tick.
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped before the clicks below, so that events handled during them cannot run this step
        // a second time.
        poll->stop();
        poll->deleteLater();
        auto* box = dialog->findChild<QCheckBox*>(QStringLiteral("srtStandardCheckBox"));
        shown = box->isChecked();
        // A click toggles the box, so it is made only when the box does not already show the
        // wanted state.
        if (box->isChecked() != standard)
            box->click();
        dialog->findChild<QPushButton*>(QStringLiteral("saveButton"))->click();
    });
    // Started before the dialog opens, because openStyleDialog does not return until the dialog is
    // closed.
    poll->start(5);
    app.form->openStyleDialog();
    return shown;
}

void OpenExisting(AppFixture& app, const QByteArray& bytes)
{
    WriteBytes(app.videoPath(QStringLiteral("talk.srt")), bytes);
    // Lives only in this function, so it is gone before a test opens the style dialog.
    MessageBoxCatcher yes(QMessageBox::Yes);
    app.open(QStringLiteral("talk.mp4"));
}

} // namespace

class TimeLineFormTest : public QObject {
    Q_OBJECT

private slots:
    void switchingFormsRewritesTimeLinesOnly_data();
    void switchingFormsRewritesTimeLinesOnly();
    void aMixedFileChangesOnlyWithTheChoice();
    void newCuesTakeTheChosenForm();
};

void TimeLineFormTest::switchingFormsRewritesTimeLinesOnly_data()
{
    QTest::addColumn<QByteArray>("colon");
    QTest::addColumn<QByteArray>("comma");
    QTest::newRow("two cues") << ColonCues << CommaCues;
    // The second line with an arrow stands where the cue's text belongs, so it keeps its colons in
    // both forms.
    QTest::newRow("a typed look-alike stays")
        << QByteArray("1\r\n00:00:01:000 --> 00:00:02:000\r\n00:00:05:000 --> 00:00:06:000\r\n\r\n")
        << QByteArray("1\r\n00:00:01,000 --> 00:00:02,000\r\n00:00:05:000 --> 00:00:06:000\r\n\r\n");
    // The cue number 7 and the markup have to survive as they are; only the time line may differ.
    QTest::newRow("an hour")
        << QByteArray("7\r\n01:00:00:000 --> 01:00:02:500\r\n{\\fs18}<b>x</b>\r\n\r\n")
        << QByteArray("7\r\n01:00:00,000 --> 01:00:02,500\r\n{\\fs18}<b>x</b>\r\n\r\n");
}

void TimeLineFormTest::switchingFormsRewritesTimeLinesOnly()
{
    QFETCH(QByteArray, colon);
    QFETCH(QByteArray, comma);
    AppFixture app;
    OpenExisting(app, colon);
    const QString srt = app.videoPath(QStringLiteral("talk.srt"));
    // Created after the file is loaded, so it counts only saves caused by the dialog.
    FileSaves saves(srt);

    // The result is what the box showed on opening: false here, as the colon form is in force
    // until this save.
    QCOMPARE(SaveDialogWithForm(app, true), false);
    QCOMPARE(ReadBytes(srt), comma);
    QCOMPARE(saves.count(), 1);
    QVERIFY(ReadPreferences().srtStandard);
    // The fields keep the Timecodes they showed.
    QVERIFY(!app.edit("endTimeField")->text().contains(u','));

    // Saved unchanged: nothing to rewrite, nothing saved.
    QCOMPARE(SaveDialogWithForm(app, true), true);
    // The count was 1 before and is 0 now, so each reading covers just the saves since the last
    // one.
    QCOMPARE(saves.count(), 0);

    QCOMPARE(SaveDialogWithForm(app, false), true);
    QCOMPARE(ReadBytes(srt), colon);
    QCOMPARE(saves.count(), 1);
    QVERIFY(!ReadPreferences().srtStandard);
}

void TimeLineFormTest::aMixedFileChangesOnlyWithTheChoice()
{
    // Each time line mixes both separators, so the file matches neither form.
    const QByteArray mixed = "1\r\n00:00:01,000 --> 00:00:02:500\r\nA\r\n\r\n"
                             "2\r\n00:01:03:040 --> 00:01:04,000\r\nB\r\n\r\n";
    AppFixture app;
    OpenExisting(app, mixed);
    const QString srt = app.videoPath(QStringLiteral("talk.srt"));
    FileSaves saves(srt);
    // The form was already the colon one, so saving changes no choice and the mixed lines are left
    // alone.
    SaveDialogWithForm(app, false);
    QCOMPARE(saves.count(), 0);
    QCOMPARE(ReadBytes(srt), mixed);
    // Now the choice does change, and every time line is brought to the comma form, including
    // those that were half in it.
    SaveDialogWithForm(app, true);
    QCOMPARE(ReadBytes(srt), CommaCues);
}

void TimeLineFormTest::newCuesTakeTheChosenForm()
{
    AppFixture app;
    app.open(QStringLiteral("talk.mp4"));
    SaveDialogWithForm(app, true);
    app.session().markStart();
    app.player->seconds = 2.25;
    app.session().markEnd();
    // The field keeps the colon even though the file uses the comma: 2.25 s is 00:00:02:250 here
    // and 00:00:02,250 in the file.
    QCOMPARE(app.edit("endTimeField")->text(), QStringLiteral("00:00:02:250"));
    QTest::keyClicks(app.lineEntry(), QStringLiteral("Hi"));
    QTest::keyClick(app.lineEntry(), Qt::Key_Return);

    // Only the number and the time line are compared. The start is 1 ms because the mark was set
    // with the player at the very beginning.
    QVERIFY(ReadBytes(app.videoPath(QStringLiteral("talk.srt")))
                .startsWith("1\r\n00:00:00,001 --> 00:00:02,250\r\n"));
}

QTEST_MAIN(TimeLineFormTest)
#include "TimeLineFormTest.moc"
