/*
 * Drives the whole application through AppFixture to check the reading figures beside the line
 * entry, the marking and listing of cue problems, the timing fix, and the exports to WebVTT and
 * ASS. A test usually opens talk.mp4, puts cues into the session's document, triggers a menu
 * action found by its text, and then compares the document, the status label and the files on
 * disk. Problems are waited for with the QTRY macros, while results of an action are compared at
 * once. The exports are read back by the ffmpeg program, which has to be on the path for those
 * tests.
 */
#include "AppFixture.h"
#include "support/FileDialogAnswerer.h"
#include "support/MessageBoxCatcher.h"
#include "app/LineFigures.h"
#include "app/ProblemList.h"
#include "app/ProblemTexts.h"

#include <QAction>
#include <QHelpEvent>
#include <QProcess>
#include <QTableView>
#include <QToolTip>
#include <QtTest>

namespace {

// Takes the current preferences, changes the one field and sets them again as a whole, so the
// other preferences keep their values.
void ChooseRules(AppFixture& app, const QString& ruleSet)
{
    Preferences preferences = app.session().preferences();
    preferences.ruleSet = ruleSet;
    app.session().setPreferences(preferences);
}

// An opened video (so that edits are saved) in edit mode holding `text`.
void EditDocument(AppFixture& app, const QString& text)
{
    app.open(QStringLiteral("talk.mp4"));
    app.session().enterEditMode();
    app.session().document().replaceText(text);
}

// Finds an action of the content frame by its exact visible text, ellipsis included; a changed
// label makes this return null.
QAction* WindowAction(const AppFixture& app, const QString& text)
{
    for (QAction* action : app.form->findChild<QWidget*>(QStringLiteral("contentFrame"))->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// Gives the first line equal to the whole of `line`, or -1 if there is none.
qsizetype LineNumberOf(const DocumentView* view, const QString& line)
{
    for (qsizetype number = 0; number < view->text()->lineCount(); ++number) {
        if (view->text()->line(number) == line)
            return number;
    }
    return -1;
}

// Reads the subtitle file back from disk at the path the session names, so a comparison with it
// proves that the edit was saved and not merely shown.
QString SubtitleText(const AppFixture& app)
{
    return QString::fromUtf8(ReadBytes(app.session().state().subtitlePath));
}

// FFmpeg's SRT of the file, without carriage returns.
QString FfmpegSrt(const QString& path)
{
    QProcess ffmpeg;
    // The last "-" sends the SRT to standard output, "-nostdin" keeps ffmpeg from waiting for
    // keys, and "-v error" leaves just real errors on the error channel.
    ffmpeg.start("ffmpeg", {"-nostdin", "-v", "error", "-i", path, "-f", "srt", "-"});
    // A failed start, a run over 30 seconds or a non-zero exit code comes back as text. The
    // caller's search for its cues then fails and prints that text.
    if (!ffmpeg.waitForFinished(30000) || ffmpeg.exitCode() != 0)
        return "ffmpeg failed: " + QString::fromUtf8(ffmpeg.readAllStandardError());
    return QString::fromUtf8(ffmpeg.readAllStandardOutput()).remove(u'\r');
}

// Cue 2 starts at 2500 ms while cue 1 runs to 3000 ms, an overlap of 500 ms; cue 3 stands clear of
// both.
const QString Overlapping = QStringLiteral("1\n00:00:01:000 --> 00:00:03:000\nOne\n\n"
                                           "2\n00:00:02:500 --> 00:00:04:000\nTwo\n\n"
                                           "3\n00:00:05:000 --> 00:00:07:000\nThree\n");

} // namespace

class DeliveryTest : public QObject {
    Q_OBJECT

private slots:
    void figureBesideTheEntry_data();
    void figureBesideTheEntry();
    void figureOnlyWhileALineLoops();
    void brokenCueMarkedWithItsRuleOnHover();
    void problemListJumpsToTheCue();
    void fixTimingIsOneChangeUndoneAtOnce();
    void exportWrittenBesideAndReadByFfmpeg_data();
    void exportWrittenBesideAndReadByFfmpeg();
    void anExistingExportIsReplacedOnlyWhenAsked_data();
    void anExistingExportIsReplacedOnlyWhenAsked();
};

// The speed is the characters read divided by the seconds of the loop: "Hello world" is 11
// characters over 2 seconds, so 5.5. Tags and line breaks don't count: "Hello" and "world there"
// give 5 + 11 = 16 over 2 seconds, so 8.0. Speed and line length are flagged apart from each
// other, and the limits hang on the rule set: 30 characters in a line pass for en-adult, 17 are
// too many for zh-children.
void DeliveryTest::figureBesideTheEntry_data()
{
    QTest::addColumn<QString>("ruleSet");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("speed");
    QTest::addColumn<bool>("speedOver");
    QTest::addColumn<QString>("longest");
    QTest::addColumn<bool>("lineOver");

    QTest::newRow("slow enough") << "en-adult" << 1.0 << 3.0 << "Hello world" << "5.5 字/秒" << false << "最长行 11 字" << false;
    QTest::newRow("too fast") << "en-adult" << 1.0 << 2.0 << "abcdefghijklmnopqrstuvwxyz1234" << "30.0 字/秒" << true
                              << "最长行 30 字" << false;
    QTest::newRow("line too long") << "en-adult" << 0.0 << 10.0 << QString(50, u'x') << "5.0 字/秒" << false
                                   << "最长行 50 字" << true;
    QTest::newRow("Chinese, both over") << "zh-children" << 1.0 << 2.0 << "你好世界你好世界你好世界你好世界你" << "17.0 字/秒"
                                        << true << "最长行 17 字" << true;
    QTest::newRow("markup not read") << "en-adult" << 1.0 << 2.0 << "<i>abc</i>" << "3.0 字/秒" << false << "最长行 3 字" << false;
    QTest::newRow("two lines, each one's length") << "en-adult" << 1.0 << 3.0 << "Hello\nworld there" << "8.0 字/秒" << false
                                                  << "各行 5 / 11 字" << false;
    QTest::newRow("two lines, the second too long") << "en-adult" << 0.0 << 10.0 << "Hi\n" + QString(50, u'x') << "5.2 字/秒"
                                                    << false << "各行 2 / 50 字" << true;
}

void DeliveryTest::figureBesideTheEntry()
{
    QFETCH(QString, ruleSet);
    QFETCH(double, start);
    QFETCH(double, end);
    QFETCH(QString, typed);
    AppFixture app;
    app.open(QStringLiteral("talk.mp4"));
    ChooseRules(app, ruleSet);
    // The player's position is set before each mark, so that the loop runs from `start` to `end`
    // and its length is known exactly.
    app.player->seconds = start;
    app.session().markStart();
    app.player->seconds = end;
    app.session().markEnd();
    // Character by character, as typed (keyClicks takes Latin-1 only).
    for (const QChar character : typed)
        app.lineEntry()->insert(character);

    const auto* figures = app.control<LineFigures>("lineFigures");
    QVERIFY(figures->isVisible());
    const auto* speed = figures->findChild<QLabel*>("speedFigure");
    const auto* longest = figures->findChild<QLabel*>("longestLineFigure");
    QTEST(speed->text(), "speed");
    // The "over" property is checked beside the text, since a figure can read correctly and still
    // be flagged wrongly.
    QTEST(speed->property("over").toBool(), "speedOver");
    QTEST(longest->text(), "longest");
    QTEST(longest->property("over").toBool(), "lineOver");
}

// The figures need both a rule set and a looping line: they are hidden before a rule set is
// chosen, appear as soon as one is, and go again on entering edit mode although the marks were
// set.
void DeliveryTest::figureOnlyWhileALineLoops()
{
    AppFixture app;
    app.open(QStringLiteral("talk.mp4"));
    const auto* figures = app.control<LineFigures>("lineFigures");
    app.player->seconds = 1.0;
    app.session().markStart();
    app.player->seconds = 2.0;
    app.session().markEnd();
    app.lineEntry()->setText(QStringLiteral("Hello"));
    QVERIFY2(!figures->isVisible(), "no rule set, nothing to measure against");
    ChooseRules(app, QStringLiteral("en-adult"));
    QVERIFY(figures->isVisible());
    app.session().enterEditMode();
    QVERIFY(!figures->isVisible());
}

void DeliveryTest::brokenCueMarkedWithItsRuleOnHover()
{
    AppFixture app;
    EditDocument(app, Overlapping);
    DocumentView* view = app.documentView();
    // An overlap is a problem under every rule set, "none" too.
    QTRY_COMPARE(app.session().cueIndexer().index().problems.size(), size_t(1));
    const qsizetype overlapping = LineNumberOf(view, QStringLiteral("00:00:02:500 --> 00:00:04:000"));
    QTRY_COMPARE(view->lineMarks().size(), size_t(1));
    // The mark belongs on the timing line of the second cue, the one that starts too early, and
    // not on the first.
    QCOMPARE(view->text()->lineAt(view->lineMarks().front()), overlapping);

    // The pointer is put on the cue's text, one line below the marked timing line, so the tooltip
    // has to answer for the cue and not just for the line with the mark.
    const QPoint at = view->caretRect(view->text()->lineStart(overlapping + 1)).center();
    QHelpEvent hover(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(view->viewport(), &hover);
    QTRY_VERIFY(QToolTip::isVisible());
    QVERIFY2(QToolTip::text().contains(RuleTitle(Rule::Overlap)), qPrintable(QToolTip::text()));
    // The tooltip must give the size of the overlap too: 3000 - 2500 = 500 ms.
    QVERIFY(QToolTip::text().contains(QStringLiteral("500")));
}

void DeliveryTest::problemListJumpsToTheCue()
{
    AppFixture app;
    ChooseRules(app, QStringLiteral("en-adult"));
    app.open(QStringLiteral("talk.mp4"));
    // Cues 1 and 2 last 2 seconds with a second between them; cue 3 lasts 300 ms and is the single
    // problem expected.
    app.session().document().replaceText(QStringLiteral("1\n00:00:01:000 --> 00:00:03:000\nOne\n\n"
                                                        "2\n00:00:04:000 --> 00:00:06:000\nTwo\n\n"
                                                        "3\n00:00:08:000 --> 00:00:08:300\nThree\n"));
    QTRY_COMPARE(app.session().cueIndexer().index().problems.size(), size_t(1));
    QAction* list = WindowAction(app, QStringLiteral("字幕问题列表…"));
    QVERIFY(list);
    list->trigger();
    auto* dialog = app.form->findChild<ProblemList*>();
    QVERIFY(dialog && dialog->isVisible());
    auto* table = dialog->findChild<QTableView*>("problemTable");
    QCOMPARE(table->model()->rowCount(), 1);
    QCOMPARE(table->model()->index(0, 0).data().toString(), QStringLiteral("3"));
    QCOMPARE(table->model()->index(0, 1).data().toString(), RuleTitle(Rule::TooShort));

    // Return acts on the table's current row, so a row has to be made current before the key is
    // sent.
    table->setCurrentIndex(table->model()->index(0, 0));
    QTest::keyClick(table, Qt::Key_Return);
    QVERIFY(app.session().state().documentShown);
    const DocumentText& text = *app.documentView()->text();
    QCOMPARE(text.line(text.lineAt(app.documentView()->caretPosition())), QStringLiteral("00:00:08:000 --> 00:00:08:300"));
    // Jumping to the cue also takes over its times as the loop, 8000 to 8300 ms.
    QCOMPARE(app.session().state().startMs, std::optional<qint64>(8000));
    QCOMPARE(app.session().state().endMs, std::optional<qint64>(8300));

    // It stays open under the document, covering none of it.
    QVERIFY(dialog->isVisible());
    // The list's window is the form itself, which shows that it is a panel inside it and not a
    // window of its own.
    QCOMPARE(dialog->window(), static_cast<QWidget*>(app.form.get()));
    // Both rectangles are brought into the form's coordinates; without that, comparing them would
    // mean nothing, as each widget counts from its own parent.
    const QRect document(app.documentView()->mapTo(app.form.get(), QPoint()), app.documentView()->size());
    const QRect panel(dialog->mapTo(app.form.get(), QPoint()), dialog->size());
    QVERIFY(!document.intersects(panel));

    // It follows the caret onto a cue without a problem and back.
    app.documentView()->setCaret(text.lineStart(1));
    QVERIFY(!table->selectionModel()->hasSelection());
    // The text ends in a line break, so its last line is empty and the one before it is "Three",
    // inside the cue with the problem.
    app.documentView()->setCaret(text.lineStart(text.lineAt(app.documentView()->text()->size()) - 1));
    QCOMPARE(table->currentIndex().row(), 0);
    QVERIFY(table->selectionModel()->hasSelection());
}

void DeliveryTest::fixTimingIsOneChangeUndoneAtOnce()
{
    AppFixture app;
    // At 25 frames a second a frame lasts 40 ms, so the 2 frames kept between cues are 80 ms.
    app.player->fps = 25;
    const QString original = QStringLiteral("5\n00:00:01:000 --> 00:00:03:000\nOne\n\n"
                                            "6\n00:00:02:500 --> 00:00:04:000\nTwo\n\n"
                                            "7\n00:00:04:200 --> 00:00:06:000\nThree\n");
    EditDocument(app, original);
    // The original must have reached the file before the fix runs, or the later comparisons could
    // meet a save still under way. Carriage returns are dropped because the file's line ends are
    // not what is tested.
    QTRY_COMPARE(SubtitleText(app).remove(u'\r'), original);

    WindowAction(app, QStringLiteral("修正时间"))->trigger();
    // The overlap ends the first cue 2 frames before the second; the gap of 5 frames closes to 2.
    const QString fixed = QStringLiteral("1\n00:00:01:000 --> 00:00:02:420\nOne\n\n"
                                         "2\n00:00:02:500 --> 00:00:04:120\nTwo\n\n"
                                         "3\n00:00:04:200 --> 00:00:06:000\nThree\n");
    // In milliseconds, cue 1 now ends at 2500 - 80 = 2420. Cue 2 was followed by a gap of 200 and
    // ends at 4200 - 80 = 4120. The numbers 5, 6 and 7 are rewritten as 1, 2 and 3, which makes
    // the three kinds of change counted in the status.
    QCOMPARE(app.session().document().text().remove(u'\r'), fixed);
    QCOMPARE(SubtitleText(app).remove(u'\r'), fixed);
    const QString status = app.control<QLabel>("statusLabel")->text();
    QVERIFY2(status.contains(QStringLiteral("1 处重叠已消除")) && status.contains(QStringLiteral("1 处短间隔已合拢"))
                 && status.contains(QStringLiteral("3 个序号已重写")),
             qPrintable(status));

    app.documentView()->setFocus();
    // A single Ctrl+Z has to take back times and numbers together, in the document and in the
    // file; the key goes to the view, which is why it gets the focus first.
    QTest::keyClick(app.documentView(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(app.session().document().text().remove(u'\r'), original);
    QCOMPARE(SubtitleText(app).remove(u'\r'), original);
}

// The first column is the exact text of the menu action, as WindowAction looks it up by that.
void DeliveryTest::exportWrittenBesideAndReadByFfmpeg_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("file");
    QTest::newRow("WebVTT") << "导出为 WebVTT（.vtt）" << "talk.vtt";
    QTest::newRow("ASS") << "导出为 ASS（.ass）" << "talk.ass";
}

void DeliveryTest::exportWrittenBesideAndReadByFfmpeg()
{
    QFETCH(QString, action);
    QFETCH(QString, file);
    AppFixture app;
    app.open(QStringLiteral("talk.mp4"));
    // The second cue starts after one hour and holds Chinese text, so the hours field and the
    // encoding are tested as well. The times are multiples of 10 ms because ASS stores hundredths
    // of a second and would lose anything finer.
    app.session().document().replaceText(QStringLiteral("1\n00:00:01:000 --> 00:00:02:500\nHello\n\n"
                                                        "2\n01:00:05:120 --> 01:00:07:000\n你好\n"));
    WindowAction(app, action)->trigger();
    const QString path = app.videoPath(file);
    QVERIFY(QFile::exists(path));
    QVERIFY(app.control<QLabel>("statusLabel")->text().contains(QDir::toNativeSeparators(path)));
    const QString read = FfmpegSrt(path);
    // FFmpeg writes SRT times with a comma before the milliseconds, unlike the colon used in the
    // document.
    QVERIFY2(read.contains(QStringLiteral("1\n00:00:01,000 --> 00:00:02,500\nHello\n")), qPrintable(read));
    QVERIFY2(read.contains(QStringLiteral("2\n01:00:05,120 --> 01:00:07,000\n你好\n")), qPrintable(read));
}

void DeliveryTest::anExistingExportIsReplacedOnlyWhenAsked_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("otherName");  // chosen in the file dialog
    QTest::addColumn<QString>("writtenTo");  // empty: nothing exported
    QTest::addColumn<QString>("backup");     // where the old file went; empty: it stays

    QTest::newRow("replace, the old one kept as a backup") << int(QMessageBox::Yes) << "" << "talk.vtt" << "talk.vtt.bak";
    // Save stands for choosing another name; the next row gives the same answer with an empty
    // name, which cancels the file dialog.
    QTest::newRow("another name") << int(QMessageBox::Save) << "other.vtt" << "other.vtt" << "";
    QTest::newRow("another name, then cancelled") << int(QMessageBox::Save) << "" << "" << "";
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << "" << "" << "";
}

void DeliveryTest::anExistingExportIsReplacedOnlyWhenAsked()
{
    QFETCH(int, answer);
    QFETCH(QString, otherName);
    QFETCH(QString, writtenTo);
    QFETCH(QString, backup);
    AppFixture app;
    app.open(QStringLiteral("talk.mp4"));
    app.session().document().replaceText(QStringLiteral("1\n00:00:01:000 --> 00:00:02:500\nHello\n"));
    // The old file holds no "Hello", so finding that word later proves a fresh export, and equal
    // bytes prove that the old file was kept.
    const QByteArray mine = "WEBVTT\n\n00:00:00.000 --> 00:00:09.000\nmy own work\n\n";
    WriteBytes(app.videoPath("talk.vtt"), mine);

    // The catcher and the file dialog's answerer must exist before the action is triggered, since
    // the questions come up while trigger() runs.
    MessageBoxCatcher catcher{QMessageBox::StandardButton(answer)};
    FileDialogAnswerer fileDialog(otherName.isEmpty() ? QString() : app.videoPath(otherName));
    WindowAction(app, QStringLiteral("导出为 WebVTT（.vtt）"))->trigger();

    // There is one question about the existing file and no second one, whatever the answer.
    QCOMPARE(catcher.texts.size(), 1);
    QVERIFY2(catcher.texts.first().contains(QDir::toNativeSeparators(app.videoPath("talk.vtt"))), qPrintable(catcher.texts.first()));
    const QString status = app.control<QLabel>("statusLabel")->text();
    if (writtenTo.isEmpty()) {
        QVERIFY2(status.contains(QStringLiteral("未导出")), qPrintable(status));
    } else {
        QVERIFY2(status.contains(QDir::toNativeSeparators(app.videoPath(writtenTo))), qPrintable(status));
        QVERIFY(ReadBytes(app.videoPath(writtenTo)).contains("Hello"));
    }
    // After a replacement the old bytes are looked for in the backup, otherwise under their own
    // name.
    QCOMPARE(ReadBytes(app.videoPath(backup.isEmpty() ? QStringLiteral("talk.vtt") : backup)), mine);
    // The video, its subtitles, the user's file and whatever was exported.
    QCOMPARE(QDir(app.videoPath({})).entryList(QDir::Files).size(), 3 + int(!writtenTo.isEmpty()));
}

QTEST_MAIN(DeliveryTest)
#include "DeliveryTest.moc"
