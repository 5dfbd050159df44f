#include "Desktop.h"
#include "E2eApp.h"
#include "document/SrtReader.h"
#include "style/StylePrefixes.h"
#include "document/SubtitleText.h"
#include "document/Timecode.h"


namespace {

constexpr int Deadline = 15000;

const QByteArray TwoCues =
    "1\r\n00:00:01:000 --> 00:00:02:000\r\nA\r\n\r\n"
    "2\r\n00:00:03:000 --> 00:00:04:500\r\nB\r\n\r\n";

} // namespace

class ReviewEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void reopenReviewAndContinue();
    void reopenThenF8F10EnterF10EnterWritesWholeTimeLines();
    void aDraggedSelectionIsOneSavedChange();
};

void ReviewEndToEndTest::reopenReviewAndContinue()
{
    E2eApp app;
    const QString srt = app.videos.filePath(QStringLiteral("talk.srt"));
    QVERIFY(app.reopenWithYes(TwoCues));
    QVERIFY(app.documentView()->isVisible());
    QCOMPARE(app.edit("endTimeField")->text(), QStringLiteral("00:00:04:500"));
    // Playback resumes at the end of the last cue.
    QTRY_COMPARE_WITH_TIMEOUT(app.player().playState(), PlayState::Playing, Deadline);
    QVERIFY(!app.form->session().state().resumePending);
    QVERIFY(app.player().position().seconds >= 4.5);
    QCOMPARE(ReadBytes(srt), TwoCues);

    // A click on the first cue's time line loops that cue.
    const qsizetype timeLine = app.documentView()->text()->lineStart(1);
    Desktop::Click(app.documentView()->viewport(), app.documentView()->caretRect(timeLine).center() + QPoint(30, 0));
    QTRY_COMPARE_WITH_TIMEOUT(app.edit("startTimeField")->text(), QStringLiteral("00:00:01:000"), Deadline);
    QCOMPARE(app.form->session().state().endMs, 2000);
    QTRY_VERIFY_WITH_TIMEOUT(app.form->session().state().wrapMs > 2000, Deadline);
    QTRY_VERIFY_WITH_TIMEOUT(app.player().position().seconds < 2.0, Deadline);

    // F8 goes back to where capture stopped; F9, F10, a typed line and Enter add a cue.
    Desktop::Key(QStringLiteral("F8"));
    QTRY_VERIFY_WITH_TIMEOUT(!app.documentView()->isVisible(), Deadline);
    QCOMPARE(app.edit("startTimeField")->text(), QStringLiteral("00:00:04:500"));
    QCOMPARE(app.edit("endTimeField")->text(), NoTimeText);
    Desktop::Key(QStringLiteral("F9"));
    QTRY_VERIFY_WITH_TIMEOUT(app.player().position().seconds > 5.5, Deadline);
    Desktop::Key(QStringLiteral("F10"));
    QTRY_VERIFY_WITH_TIMEOUT(!app.button("endTimeButton")->isEnabled(), Deadline);
    const QByteArray cue = QStringLiteral("1\r\n%1 --> %2\r\n%3%4C</b>\r\n\r\n")
                               .arg(app.edit("startTimeField")->text(), app.edit("endTimeField")->text(), DefaultPrefix1, DefaultPrefix2)
                               .toUtf8();
    Desktop::Focus(app.form->winId());
    Desktop::Type(QStringLiteral("C"));
    Desktop::Key(QStringLiteral("Return"));
    QTRY_VERIFY_WITH_TIMEOUT(app.button("endTimeButton")->isEnabled(), Deadline);
    QCOMPARE(ReadBytes(srt), TwoCues + cue);
}

// In edit mode, text dragged with the mouse is in the file at once, and one
// Ctrl+Z takes the whole move back.
void ReviewEndToEndTest::aDraggedSelectionIsOneSavedChange()
{
    E2eApp app;
    const QString srt = app.videos.filePath(QStringLiteral("talk.srt"));
    QVERIFY(app.reopenWithYes(TwoCues));
    DocumentView* view = app.documentView();
    QTRY_VERIFY_WITH_TIMEOUT(view->isVisible(), Deadline);
    const qsizetype a = view->text()->lineStart(2);
    const qsizetype afterB = view->text()->lineEnd(6);
    view->setSelection(a, a + 1);
    const auto global = [view](qsizetype position) { return view->viewport()->mapToGlobal(view->caretRect(position).center()); };
    {
        Desktop::Script drag(Desktop::DragCommands(global(a), global(afterB) + QPoint(20, 0)));
        QTRY_COMPARE_WITH_TIMEOUT(ReadBytes(srt), QByteArray("1\r\n00:00:01:000 --> 00:00:02:000\r\n\r\n\r\n"
                                                             "2\r\n00:00:03:000 --> 00:00:04:500\r\nBA\r\n\r\n"),
                                  Deadline);
    }
    Desktop::Focus(app.form->winId());
    Desktop::Key(QStringLiteral("ctrl+z"));
    QTRY_COMPARE_WITH_TIMEOUT(ReadBytes(srt), TwoCues, Deadline);
}

// F8 leaves the player paused and F10 does not start it; the first line is
// played from the player itself, as an end at its start would be a cue of no
// length. Each line starts where the one before ended or wrapped, and
// playback goes on.
void ReviewEndToEndTest::reopenThenF8F10EnterF10EnterWritesWholeTimeLines()
{
    E2eApp app;
    const QString srt = app.videos.filePath(QStringLiteral("talk.srt"));
    QVERIFY(app.reopenWithYes(TwoCues));
    QTRY_COMPARE_WITH_TIMEOUT(app.player().playState(), PlayState::Playing, Deadline);

    Desktop::Key(QStringLiteral("F8"));
    QTRY_VERIFY_WITH_TIMEOUT(!app.documentView()->isVisible(), Deadline);
    QTRY_COMPARE_WITH_TIMEOUT(app.player().playState(), PlayState::Paused, Deadline);
    app.player().play();
    QTRY_VERIFY_WITH_TIMEOUT(app.player().position().seconds > 4.8, Deadline);
    const QStringList lines{QStringLiteral("one"), QStringLiteral("two")};
    QStringList starts;
    for (const QString& line : lines) {
        starts << app.edit("startTimeField")->text();
        Desktop::Key(QStringLiteral("F10"));
        QTRY_VERIFY_WITH_TIMEOUT(!app.button("endTimeButton")->isEnabled(), Deadline);
        Desktop::Focus(app.form->winId());
        Desktop::Type(line);
        Desktop::Key(QStringLiteral("Return"));
        QTRY_VERIFY_WITH_TIMEOUT(app.button("endTimeButton")->isEnabled(), Deadline);
        // Playback goes on from the end of the line just written.
        QTRY_COMPARE_WITH_TIMEOUT(app.player().playState(), PlayState::Playing, Deadline);
        const double after = app.player().position().seconds + 0.5;
        QTRY_VERIFY_WITH_TIMEOUT(app.player().position().seconds > after, Deadline);
    }

    const QString written = QString::fromUtf8(ReadBytes(srt).mid(TwoCues.size()));
    const QStringList blocks = written.split(QStringLiteral("\r\n\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(blocks.size(), lines.size());
    QString lastEnd = QStringLiteral("00:00:04:500");
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        const QString timeLine = blocks[i].split(QStringLiteral("\r\n")).value(1);
        const auto times = ReadTimeLine(timeLine);
        QVERIFY2(times && times->endMs >= times->startMs, qPrintable(timeLine));
        QCOMPARE(timeLine.sliced(times->start.begin, times->start.size()), starts[i]);
        QVERIFY2(times->startMs >= *TimecodeMilliseconds(lastEnd), qPrintable(timeLine));
        lastEnd = timeLine.sliced(times->end.begin, times->end.size());
    }
    QVERIFY(TimecodeMilliseconds(lastEnd).value_or(0) > 4500);
}

QTEST_MAIN(ReviewEndToEndTest)
#include "ReviewEndToEndTest.moc"
