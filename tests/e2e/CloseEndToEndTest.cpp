/*
 * Closes the main window while a typed line is still unsaved and checks where that line ends up. A
 * shell script running beside the test answers the modal question, and the save-as dialog if one
 * follows, while close() waits for them. One row leaves the clip's folder writable, the other
 * takes the write permission away.
 */
#include "Desktop.h"
#include "E2eApp.h"

namespace {

constexpr int Deadline = 15000;

// Enter in the question, then, where a save-as dialog follows, the path
// typed over the suggested name and Enter.
QString AnswerQuestion(WId window, const QString& saveAsPath)
{
    QString commands = Desktop::AnswerWindow(QStringLiteral("Cuemint"), window);
    // The path stands between single quotes in the shell command, so it must not contain one
    // itself.
    if (!saveAsPath.isEmpty())
        commands += QStringLiteral("; ")
                  + Desktop::KeysInWindow(QStringLiteral("另存字幕文件"), window,
                                          QStringLiteral("xdotool key ctrl+a; xdotool type --delay 20 '%1'; "
                                                         "xdotool key Return")
                                              .arg(saveAsPath));
    return commands;
}

} // namespace

// Closing with a typed line not yet in the file asks first; Enter saves it,
// and where the subtitle file cannot take it, into a file chosen elsewhere.
class CloseEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void closingWithATypedLineAsksFirst_data();
    void closingWithATypedLineAsksFirst();
};

void CloseEndToEndTest::initTestCase()
{
    if (qgetenv("DISPLAY").isEmpty())
        QFAIL("needs the X server the test runner starts");
}

void CloseEndToEndTest::closingWithATypedLineAsksFirst_data()
{
    QTest::addColumn<bool>("folderReadOnly");
    QTest::newRow("saved into the subtitle file") << false;
    QTest::newRow("saved elsewhere when the folder refuses") << true;
}

void CloseEndToEndTest::closingWithATypedLineAsksFirst()
{
    QFETCH(bool, folderReadOnly);
    E2eApp app;
    QVERIFY(app.exposed());
    const QString clip = app.clip(QStringLiteral("talk.mp4"));
    QVERIFY(!clip.isEmpty());
    const QString srt = app.videos.filePath(QStringLiteral("talk.srt"));
    // This lies in the settings folder, which stays writable when the clip's folder does not.
    const QString elsewhere = app.config.filePath(QStringLiteral("elsewhere.srt"));
    app.form->openVideoFile(clip);
    QTRY_VERIFY_WITH_TIMEOUT(!app.player().position().text.isEmpty(), Deadline);
    // Done after the clip is made and opened: the folder can still be read, but takes no new file.
    // The row needs a user bound by permissions, which root is not.
    if (folderReadOnly)
        QVERIFY(QFile::setPermissions(app.videos.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));

    Desktop::Key(QStringLiteral("F9"));
    QTRY_VERIFY_WITH_TIMEOUT(app.player().position().seconds > 1.0, Deadline);
    Desktop::Key(QStringLiteral("F10"));
    QTRY_VERIFY_WITH_TIMEOUT(!app.button("endTimeButton")->isEnabled(), Deadline);
    Desktop::Focus(app.form->winId());
    Desktop::Type(QStringLiteral("unsaved"));
    // The text must have arrived before the window closes, as the question depends on it.
    QTRY_COMPARE_WITH_TIMEOUT(app.lineEntry()->text(), QStringLiteral("unsaved"), Deadline);

    bool closed = false;
    {
        // Has to run before close(), which returns only after the question is answered. The end of
        // the block then waits for the script to finish.
        Desktop::Script answer(AnswerQuestion(app.form->winId(), folderReadOnly ? elsewhere : QString()));
        closed = app.form->close();
    }
    QVERIFY(closed);
    // Write permission comes back so that the temporary folder can be emptied and removed.
    QFile::setPermissions(app.videos.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QString saved = folderReadOnly ? elsewhere : srt;
    QVERIFY2(ReadBytes(saved).contains("unsaved</b>\r\n"), ReadBytes(saved).constData());
    // In the read-only row no subtitle file may appear beside the clip.
    QCOMPARE(QFile::exists(srt), !folderReadOnly);
}

QTEST_MAIN(CloseEndToEndTest)
#include "CloseEndToEndTest.moc"
