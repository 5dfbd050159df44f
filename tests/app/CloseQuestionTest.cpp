/*
 * Closes the window with different kinds of unsaved work and checks whether it asks, what it asks,
 * whether it closes and what ends up on disk. Each row first commits a line "A" so that the
 * subtitle file exists, then may enlarge the document, make saving fail or leave text in the
 * entry. The message box and file dialog helpers must be in place before the window is closed,
 * since they answer for the user.
 */
#include "AppFixture.h"
#include "support/FileDialogAnswerer.h"
#include "support/MessageBoxCatcher.h"

#include <QtTest>

// Closing the window with work not in the subtitle file asks first.
class CloseQuestionTest : public QObject {
    Q_OBJECT

private slots:
    void closing_data();
    void closing();
};

void CloseQuestionTest::closing_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<bool>("saveFails");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("saveElsewhere");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<QString>("asked");      // in the question; empty when none is asked
    QTest::addColumn<bool>("typedSaved");    // in the subtitle file, or the copy saved elsewhere
    QTest::addColumn<bool>("large");         // saved on a thread of its own, so a save is still under way at closing

    // Qt Test checks a value's type against its column, so the buttons are held as int here and
    // turned back into a StandardButton for the catcher.
    const int save = QMessageBox::Save, discard = QMessageBox::Discard, cancel = QMessageBox::Cancel;
    QTest::newRow("nothing pending") << "" << true << false << save << false << true << "" << false << false;
    QTest::newRow("typed line saved") << "late" << true << false << save << false << true << "late" << true << false;
    QTest::newRow("typed line discarded") << "late" << true << false << discard << false << true << "late" << false << false;
    QTest::newRow("typed line, cancel") << "late" << true << false << cancel << false << false << "late" << false << false;
    QTest::newRow("typed line not marked: no save")
        << "late" << false << false << save << false << false << "没有标记" << false << false;
    QTest::newRow("save failed, saved elsewhere") << "" << true << true << save << true << true << "另存为" << false << false;
    QTest::newRow("save failed, no place chosen") << "" << true << true << save << false << false << "另存为" << false << false;
    QTest::newRow("typed line, save fails, saved elsewhere")
        << "late" << true << true << save << true << true << "late" << true << false;
    QTest::newRow("typed line saved while a large document's save is under way")
        << "late" << true << false << save << false << true << "late" << true << true;
}

void CloseQuestionTest::closing()
{
    QFETCH(QString, typed);
    QFETCH(bool, marked);
    QFETCH(bool, saveFails);
    QFETCH(int, answer);
    QFETCH(bool, saveElsewhere);
    QFETCH(bool, closes);
    QFETCH(QString, asked);
    QFETCH(bool, typedSaved);
    QFETCH(bool, large);

    AppFixture app;
    const QString srt = app.videoPath(QStringLiteral("talk.srt"));
    const QString elsewhere = app.config.filePath(QStringLiteral("elsewhere.srt"));
    app.open(QStringLiteral("talk.mp4"));
    const auto markLine = [&](double start, double end) {
        app.player->seconds = start;
        // Whichever branch the first start takes, the second retakes it at the position.
        app.session().markStart();
        app.session().markStart();
        app.player->seconds = end;
        app.session().markEnd();
    };
    markLine(1.0, 2.0);
    app.session().commit(QStringLiteral("A"));
    if (large) {
        DocumentText& text = app.session().document().documentText();
        // Replacing zero characters at the end appends, which brings the text to at least
        // BackgroundSaveFrom characters.
        text.replace(text.size(), 0, QString(DocumentSaver::BackgroundSaveFrom, u'x'));
    }
    MessageBoxCatcher catcher{QMessageBox::StandardButton(answer)};
    if (saveFails) {
        // The commit of "A" created the file, so it can now be made read-only. "B" then reaches
        // the document but not the file, and clearing the boxes from that failure leaves the
        // closing question first in the list.
        QFile::setPermissions(srt, QFileDevice::ReadOwner);
        markLine(3.0, 4.0);
        QTest::keyClicks(app.lineEntry(), QStringLiteral("B"));
        QTest::keyClick(app.lineEntry(), Qt::Key_Return);
        QCOMPARE(app.session().saver().state(), SaveState::Failed);
        catcher.texts.clear();
    }
    // Committing clears the end mark, so without new marks the typed text has no times and Save
    // cannot turn it into a cue.
    if (marked)
        markLine(5.0, 6.0);
    app.lineEntry()->setText(typed);

    FileDialogAnswerer fileDialog(saveElsewhere ? elsewhere : QString());
    QCOMPARE(app.form->close(), closes);

    QCOMPARE(app.form->isVisible(), !closes);
    if (asked.isEmpty()) {
        QVERIFY(catcher.texts.isEmpty());
    } else {
        QVERIFY(!catcher.texts.isEmpty());
        QVERIFY2(catcher.texts.first().contains(asked), qPrintable(catcher.texts.first()));
    }
    // Another place is asked for exactly when saving fails and Save was the answer.
    QCOMPARE(fileDialog.asked, saveFails && answer == QMessageBox::Save);
    const QString file = saveElsewhere ? elsewhere : srt;
    // The closing bold tag shows that the text was committed as a cue. With nothing typed the
    // search would be for the tag alone, which line "A" already has.
    if (!typed.isEmpty())
        QCOMPARE(ReadBytes(file).contains((typed + "</b>").toUtf8()), typedSaved);
    if (saveElsewhere)
        QCOMPARE(QString::fromUtf8(ReadBytes(elsewhere)), app.session().document().text());
    if (!closes)
        QCOMPARE(app.lineEntry()->text(), typed);
}

QTEST_MAIN(CloseQuestionTest)
#include "CloseQuestionTest.moc"
