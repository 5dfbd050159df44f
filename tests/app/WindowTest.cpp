/*
 * Runs the main window with a scripted player and checks its layout, keys, full screen and kept
 * settings. Keys are sent to a chosen widget, and the effect is read from the player's position
 * and playing flag or from the widgets. Restarts are imitated by closing the window and building a
 * second one, which must pick up what the first one stored. Changes of size, focus and window
 * state can arrive late, so they are polled.
 */
#include "AppFixture.h"
#include "app/AudioStrip.h"
#include "app/SettingsDialog.h"

#include <QComboBox>

#include <QClipboard>
#include <QScrollBar>
#include <QtTest>

// The window as a user drives it: sizes, keys that work the player, full
// screen, and the marks of a looping line taken back.
class WindowTest : public QObject {
    Q_OBJECT

private slots:
    void theVideoTakesTheRoom();
    void sizeAndPlaceAreKept();
    void spacePlaysOutsideTheTextAndTypesInIt();
    void f6GoesBackAFewSeconds_data();
    void f6GoesBackAFewSeconds();
    void fullScreenShowsOnlyTheVideo();
    void escapeTakesBackALoopingLinesMarks();
    void theTitleNamesTheSubtitleFile();
    void theEntryShowsTheWholeLine();
    void theKeysWayIsChosenInTheSettings();
};

namespace {

// Window shortcuts reach only the active window.
void Activate(AppFixture& app)
{
    app.form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(app.form.get()));
}

} // namespace

void WindowTest::theVideoTakesTheRoom()
{
    AppFixture app;
    const QWidget* video = app.control("videoPanel");
    const int entryWidth = app.lineEntry()->width();
    const QSize videoSize = video->size();
    // The whole growth must go to the video: a panel of 640 by 360 would become 1040 by 660, while
    // the entry keeps its width.
    app.form->resize(app.form->size() + QSize(400, 300));
    QTRY_COMPARE(video->size(), videoSize + QSize(400, 300));
    QCOMPARE(app.lineEntry()->width(), entryWidth);
    // Smaller than its contents allow, it stops at what they need.
    app.form->resize(100, 100);
    QTRY_VERIFY(video->width() >= 320 && video->height() >= 180);
}

void WindowTest::sizeAndPlaceAreKept()
{
    AppFixture app;
    app.form->resize(900, 700);
    QTRY_COMPARE(app.form->size(), QSize(900, 700));
    // The second window below is never resized or shown, so its size can only come from what was
    // stored by the time this one closed.
    app.form->close();
    const MainWindow again([](QWidget*) { return std::make_unique<ScriptedPlayer>(); });
    QCOMPARE(again.size(), QSize(900, 700));
}

void WindowTest::spacePlaysOutsideTheTextAndTypesInIt()
{
    AppFixture app;
    Activate(app);
    app.open(QStringLiteral("talk.mp4"));
    QVERIFY(!app.player->playing);
    // A button with the focus is not pressed by it.
    QPushButton* style = app.button("styleButton");
    // Qt normally lets Space press a focused button. Here it has to toggle playback instead, on
    // with the first press and off with the second.
    style->setFocus();
    QTest::keyClick(style, Qt::Key_Space);
    QVERIFY(app.player->playing);
    QTest::keyClick(style, Qt::Key_Space);
    QVERIFY(!app.player->playing);

    app.lineEntry()->setFocus();
    QTest::keyClicks(app.lineEntry(), QStringLiteral("a b"));
    QCOMPARE(app.lineEntry()->text(), QStringLiteral("a b"));
    QVERIFY(!app.player->playing);
}

// The focus column holds an object name; an empty one stands for the window itself.
void WindowTest::f6GoesBackAFewSeconds_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("windowActive");
    QTest::newRow("the window") << QString() << true;
    QTest::newRow("the line entry") << QStringLiteral("lineEntry") << true;
    QTest::newRow("the document") << QStringLiteral("documentView") << true;
    // The keys still come to the caret's field when Qt does not take the
    // window for the active one, as under focus by the pointer.
    QTest::newRow("the line entry, another window active") << QStringLiteral("lineEntry") << false;
    QTest::newRow("the document, another window active") << QStringLiteral("documentView") << false;
}

void WindowTest::f6GoesBackAFewSeconds()
{
    QFETCH(QString, focus);
    QFETCH(bool, windowActive);
    AppFixture app;
    Activate(app);
    app.open(QStringLiteral("talk.mp4"));
    // The document view is hidden outside edit mode, and a hidden widget cannot take the focus.
    if (focus == QStringLiteral("documentView"))
        app.form->session().enterEditMode();
    QWidget* target = focus.isEmpty() ? app.form.get() : app.control(qPrintable(focus));
    target->setFocus();
    QTRY_VERIFY(focus.isEmpty() || target->hasFocus());
    // Declared outside the if so that the other window stays alive, and active, while the keys are
    // sent.
    QWidget other;
    if (!windowActive) {
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
    }
    app.player->seconds = 10.0;
    QTest::keyClick(target, Qt::Key_F6);
    QCOMPARE(app.player->position().milliseconds(), 10000 - CaptureSession::SkipBackMilliseconds);
    // One second is less than the skip, so the position must stop at 0 and not go negative.
    app.player->seconds = 1.0;
    QTest::keyClick(target, Qt::Key_F6);
    QCOMPARE(app.player->seconds, 0.0);
}

void WindowTest::fullScreenShowsOnlyTheVideo()
{
    AppFixture app;
    Activate(app);
    QWidget* video = app.control("videoPanel");
    QTest::keyClick(app.form.get(), Qt::Key_F11);
    QTRY_VERIFY(app.form->isFullScreen());
    QVERIFY(video->isVisible());
    for (const char* name : {"lineEntry", "startTimeButton", "helpPanel", "statusLabel", "audioStrip"})
        QVERIFY2(!app.control(name)->isVisible(), name);

    // The controls return, but the document view stays hidden because edit mode was never entered.
    QTest::keyClick(app.form.get(), Qt::Key_Escape);
    QTRY_VERIFY(!app.form->isFullScreen());
    for (const char* name : {"lineEntry", "startTimeButton", "helpPanel", "statusLabel", "audioStrip"})
        QVERIFY2(app.control(name)->isVisible(), name);
    QVERIFY(!app.documentView()->isVisible());

    // A double-click on the video goes there too.
    QTest::mouseDClick(video, Qt::LeftButton);
    QTRY_VERIFY(app.form->isFullScreen());
}

void WindowTest::escapeTakesBackALoopingLinesMarks()
{
    AppFixture app;
    Activate(app);
    app.open(QStringLiteral("talk.mp4"));
    app.session().markStart();
    app.player->seconds = 2.0;
    app.session().markEnd();
    // With both marks set the start button is disabled; its coming back after Escape shows that
    // the marks are gone.
    QVERIFY(!app.button("startTimeButton")->isEnabled());
    QTest::keyClicks(app.lineEntry(), QStringLiteral("Hello"));

    QTest::keyClick(app.lineEntry(), Qt::Key_Escape);
    QVERIFY(app.button("startTimeButton")->isEnabled());
    // Escape drops the times only. The typed text stays, and playback is running afterwards.
    QCOMPARE(app.lineEntry()->text(), QStringLiteral("Hello"));
    QCOMPARE(app.edit("endTimeField")->text(), NoTimeText);
    QVERIFY(app.player->playing);
}

void WindowTest::theTitleNamesTheSubtitleFile()
{
    AppFixture app;
    QCOMPARE(app.form->windowTitle(), QStringLiteral("Cuemint"));
    app.open(QStringLiteral("talk.mp4"));
    QVERIFY(app.form->windowTitle().startsWith(QStringLiteral("talk.srt")));
}

void WindowTest::theEntryShowsTheWholeLine()
{
    AppFixture app;
    LineEntry* entry = app.lineEntry();
    const int oneRow = entry->height();
    // Two copies make 74 characters, enough to wrap. The entry must then grow in height rather
    // than scroll.
    QTest::keyClicks(entry, QString(QStringLiteral("A line longer than the entry is wide ")).repeated(2));
    QTRY_VERIFY(entry->height() > oneRow);
    QVERIFY(!entry->verticalScrollBar()->isVisible());

    // Enter commits and breaks nothing; a pasted break is a blank.
    QTest::keyClick(entry, Qt::Key_Return);
    QVERIFY(!entry->text().contains(u'\n') && !entry->text().contains(QChar::ParagraphSeparator));
    // Starts the paste from an empty entry, so the text and the height below depend on the pasted
    // words alone.
    entry->clear();
    QGuiApplication::clipboard()->setText(QStringLiteral("one\ntwo"));
    entry->paste();
    QCOMPARE(entry->text(), QStringLiteral("one two"));
    QTRY_COMPARE(entry->height(), oneRow);
}

// Chosen in the settings, the way the keys come takes effect at once and
// is the way they come after a restart.
void WindowTest::theKeysWayIsChosenInTheSettings()
{
    const QString notice = QStringLiteral("globalKeys=window");
    AppFixture app;
    QAction* settings = nullptr;
    // The action is found by its label among those of the content frame; if several matched, the
    // last would be kept.
    for (QAction* action : app.form->findChild<QWidget*>(QStringLiteral("contentFrame"))->actions())
        settings = action->text() == QStringLiteral("设置…") ? action : settings;
    QVERIFY(settings);
    bool answered = false;
    // Queued before the trigger, because the modal dialog holds trigger() until it is closed. The
    // QVERIFY inside returns from the lambda only, so answered tells the test whether the dialog
    // was really filled in and accepted.
    QTimer::singleShot(0, [&answered] {
        auto* dialog = qobject_cast<SettingsDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        auto* way = dialog->findChild<QComboBox*>(QStringLiteral("globalKeys"));
        way->setCurrentIndex(way->findData(QStringLiteral("window")));
        dialog->accept();
        answered = true;
    });
    settings->trigger();
    QVERIFY(answered);
    // Takes the window as a parameter so that the same check serves the running window and the one
    // built after the restart.
    const auto status = [](const QWidget& window) { return window.findChild<QLabel*>(QStringLiteral("statusLabel"))->text(); };
    QVERIFY2(status(*app.form).contains(notice), qPrintable(status(*app.form)));

    app.form->close();
    const MainWindow again([](QWidget*) { return std::make_unique<ScriptedPlayer>(); });
    QVERIFY2(status(again).contains(notice), qPrintable(status(again)));
}

// The test class is defined in this source file, so the code moc generates for it has to be
// included here, after the class.
QTEST_MAIN(WindowTest)
#include "WindowTest.moc"
