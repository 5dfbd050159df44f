/*
 * Appends text to an open document and checks the saver's state twice: straight after the edit and
 * once the write has ended. A text of BackgroundSaveFrom characters is written in the background
 * and is first seen as Saving, while a single character has its final state when the edit returns.
 * Taking the write permission from the file or its folder makes the write fail, which must be
 * reported once and name the file.
 */
#include "capture/CaptureSession.h"
#include "support/RecordingPrompts.h"
#include "support/ScriptedPlayer.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// What the saver's state says of the file: saving while a large document's
// write is under way, then saved or failed as the write ended.
class SaveStateTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void theStateFollowsTheWrite_data();
    void theStateFollowsTheWrite();

private:
    QString srt() const { return videos_.filePath(QStringLiteral("talk.srt")); }

    QTemporaryDir config_;
    QTemporaryDir videos_;
    QStringList reported_;
    std::unique_ptr<CaptureSession> session_;
};

// What is made read-only once the video is open.
enum class MadeReadOnly { Nothing, File, Folder };

void SaveStateTest::init()
{
    qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    QDir(videos_.path()).removeRecursively();
    QDir().mkpath(videos_.path());
    WriteBytes(videos_.filePath(QStringLiteral("talk.mp4")), "not played here");
    reported_.clear();
    session_ = std::make_unique<CaptureSession>(std::make_unique<ScriptedPlayer>(), RecordingPrompts(reported_));
    session_->startUp();
}

void SaveStateTest::cleanup()
{
    // The session goes first, while the folder still has the permissions the test gave it. They
    // are then restored, since a folder left read-only would keep the next init from emptying it.
    session_.reset();
    QFile::setPermissions(videos_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void SaveStateTest::theStateFollowsTheWrite_data()
{
    QTest::addColumn<bool>("large");
    QTest::addColumn<MadeReadOnly>("madeReadOnly");
    // The state once the write is over; a large text passes through Saving on its way there in
    // every row.
    QTest::addColumn<SaveState>("finally");

    QTest::newRow("small") << false << MadeReadOnly::Nothing << SaveState::Saved;
    QTest::newRow("large") << true << MadeReadOnly::Nothing << SaveState::Saved;
    QTest::newRow("small, read-only file") << false << MadeReadOnly::File << SaveState::Failed;
    QTest::newRow("large, read-only file") << true << MadeReadOnly::File << SaveState::Failed;
    // The file is not there yet: the folder takes no new one.
    QTest::newRow("small, read-only folder") << false << MadeReadOnly::Folder << SaveState::Failed;
    QTest::newRow("large, read-only folder") << true << MadeReadOnly::Folder << SaveState::Failed;
}

void SaveStateTest::theStateFollowsTheWrite()
{
    QFETCH(bool, large);
    QFETCH(MadeReadOnly, madeReadOnly);
    QFETCH(SaveState, finally);
    // Without a file the save has to create one, and that is what a read-only folder prevents.
    if (madeReadOnly != MadeReadOnly::Folder)
        WriteBytes(srt(), "1\r\n00:00:01:000 --> 00:00:02:000\r\nfirst\r\n\r\n");
    session_->openVideo(videos_.filePath(QStringLiteral("talk.mp4")));
    QCOMPARE(session_->saver().state(), SaveState::Saved);
    // Changed only after opening, so the session opens the file as a writable one and meets the
    // obstacle at the save.
    if (madeReadOnly == MadeReadOnly::File)
        QFile::setPermissions(srt(), QFileDevice::ReadOwner);
    if (madeReadOnly == MadeReadOnly::Folder)
        QFile::setPermissions(videos_.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);

    DocumentText& text = session_->document().documentText();
    // Added at the end, so the large text alone reaches the size for a background save whatever
    // the file held before.
    text.replace(text.size(), 0, large ? QString(DocumentSaver::BackgroundSaveFrom, u'x') : QStringLiteral("x"));
    // Checked with no turn of the event loop since the edit, so a background write is still seen
    // as under way. The wait below turns the loop and lets it finish.
    QCOMPARE(session_->saver().state(), large ? SaveState::Saving : finally);
    QTRY_COMPARE(session_->saver().state(), finally);

    if (finally == SaveState::Saved) {
        // Saved has to mean that the file holds just the bytes of the document, not only that a
        // write ended.
        QCOMPARE(ReadBytes(srt()), session_->document().bytes());
        QVERIFY2(reported_.isEmpty(), qPrintable(reported_.join(u'\n')));
    } else {
        // One failed write gives one message, whether it ran in the background or not.
        QCOMPARE(reported_.size(), 1);
        QVERIFY2(reported_.first().contains(srt()), qPrintable(reported_.first()));
    }
}

QTEST_MAIN(SaveStateTest)
#include "SaveStateTest.moc"
