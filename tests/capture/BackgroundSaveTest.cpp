/*
 * Drives a whole CaptureSession over a subtitle file large enough to be saved in the background,
 * and compares the bytes on disk with the document. A test loads talk.srt through openLargeFile,
 * appends with type, and lets the saver finish before it reads the file, either by turning the
 * event loop until the state settles or by finishSaving. What the session tells the user gathers
 * in reported_, and its question about another writer in asked_. init and cleanup give each row a
 * session and a video folder of its own.
 */
#include "capture/CaptureSession.h"
#include "support/RecordingPrompts.h"
#include "support/ScriptedPlayer.h"
#include "support/TestFiles.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>
#include <sys/resource.h>

// A document too large to save between two keystrokes is written on a
// thread of its own: every change still reaches the file, in order, and a
// failure or another writer is told as for any save.
class BackgroundSaveTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void everyChangeReachesTheFile_data();
    void everyChangeReachesTheFile();
    void finishingWaitsUntilTheFileHoldsTheDocument();
    void aFailedWriteIsToldAndTheNextChangeSavesAll();
    void anotherWritersFileIsNotWrittenOver();
    void aLegacyFileStaysSoUntilATypedCharacterDoesNotFit();

private:
    // Cues of `line` and their number, in the encoding `codec` names.
    void openLargeFile(const QString& line = QStringLiteral("line"), const char* codec = "UTF-8")
    {
        QString text;
        for (int cue = 1; text.size() < DocumentSaver::BackgroundSaveFrom * 5 / 4; ++cue)
            text += QStringLiteral("%1\r\n00:00:01:000 --> 00:00:02:000\r\n%2 %1\r\n\r\n").arg(cue).arg(line);
        // UTF-16 is told by its byte order mark.
        const bool utf16 = QByteArrayView(codec).startsWith("UTF-16");
        // The Default flag writes no mark, so the other encodings start straight with the first
        // cue's number.
        WriteBytes(srt(), QStringEncoder(codec, utf16 ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default)
                              .encode(text));
        // Opening the video is what loads the talk.srt beside it, so the file must be on disk by
        // now.
        session_->openVideo(videos_.filePath(QStringLiteral("talk.mp4")));
        QVERIFY(session_->document().rawText().size() >= DocumentSaver::BackgroundSaveFrom);
    }
    // One replace at the document's end, so each call is one change for the saver, however long
    // the text.
    void type(const QString& text)
    {
        DocumentText& document = session_->document().documentText();
        document.replace(document.size(), 0, text);
    }
    QString srt() const { return videos_.filePath(QStringLiteral("talk.srt")); }

    QTemporaryDir config_;
    QTemporaryDir videos_;
    QStringList reported_;
    QStringList asked_;
    // Its prompts write to the lists above through `this`, so it must go before they do; cleanup
    // sees to that.
    std::unique_ptr<CaptureSession> session_;
};

void BackgroundSaveTest::init()
{
    // Must be set before the session is made and started, so that its settings come from the
    // test's own folder.
    qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    QDir(videos_.path()).removeRecursively();
    QDir().mkpath(videos_.path());
    WriteBytes(videos_.filePath(QStringLiteral("talk.mp4")), "not played here");
    reported_.clear();
    asked_.clear();
    CapturePrompts prompts = RecordingPrompts(reported_);
    // Answers "not now" and notes the question, so a test can tell that it was asked.
    prompts.otherWriter = [this](const QString&) {
        asked_ << QStringLiteral("changed");
        return OtherWriterChoice::NotNow;
    };
    session_ = std::make_unique<CaptureSession>(std::make_unique<ScriptedPlayer>(), std::move(prompts));
    session_->startUp();
}

// Ends the session while its folder still stands, before the next init empties that folder.
void BackgroundSaveTest::cleanup()
{
    session_.reset();
}

void BackgroundSaveTest::everyChangeReachesTheFile_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QByteArray>("codec");
    QTest::newRow("UTF-8") << QStringLiteral("line") << QByteArray("UTF-8");
    QTest::newRow("UTF-16 with a byte order mark") << QStringLiteral("line") << QByteArray("UTF-16LE");
    QTest::newRow("Windows-1252") << QStringLiteral("Caf\u00e9 cr\u00e8me") << QByteArray("windows-1252");
}

void BackgroundSaveTest::everyChangeReachesTheFile()
{
    QFETCH(QString, line);
    QFETCH(QByteArray, codec);
    openLargeFile(line, codec.constData());
    QCOMPARE(session_->document().encoding() == TextEncoding::Utf8, codec == "UTF-8");
    // The five changes come without a turn of the event loop between them, so a later one can
    // arrive while an earlier one is still being written.
    for (const char* keystroke : {"a", "b", "c", "d", "e"})
        type(keystroke);
    QTRY_COMPARE(session_->saver().state(), SaveState::Saved);
    QCOMPARE(ReadBytes(srt()), session_->document().bytes());
    QVERIFY(session_->document().text().endsWith(QStringLiteral("abcde")));
    QVERIFY2(reported_.isEmpty(), qPrintable(reported_.join(u'\n')));
}

void BackgroundSaveTest::finishingWaitsUntilTheFileHoldsTheDocument()
{
    openLargeFile();
    type(QStringLiteral("typed last"));
    session_->saver().finishSaving();
    // QCOMPARE looks once and does not turn the event loop: the save must be complete when
    // finishSaving returns.
    QCOMPARE(session_->saver().state(), SaveState::Saved);
    QVERIFY(ReadBytes(srt()).endsWith("typed last"));
}

void BackgroundSaveTest::aFailedWriteIsToldAndTheNextChangeSavesAll()
{
    openLargeFile();
    const QByteArray before = ReadBytes(srt());
    rlimit saved{};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it leaves
    // the write to fail with an error the saver can tell.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, because an ordinary process may not raise its hard limit
    // again. The limit holds for the whole process, the saver's thread included.
    small.rlim_cur = 4096;
    QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
    type(QStringLiteral("lost?"));
    // Waits for the write to fail before the limit is lifted; lifted earlier, it might let the
    // write through.
    session_->saver().finishSaving();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QCOMPARE(reported_.size(), 1);
    QVERIFY2(reported_.first().contains(srt()), qPrintable(reported_.first()));
    QCOMPARE(session_->saver().state(), SaveState::Failed);
    // The failed write must leave the old file whole, neither cut short nor emptied.
    QCOMPARE(ReadBytes(srt()), before);

    reported_.clear();
    type(QStringLiteral(" no"));
    QTRY_COMPARE(session_->saver().state(), SaveState::Saved);
    // The text that failed to save stayed in the document, so the next change brings both pieces
    // to the file.
    QVERIFY(ReadBytes(srt()).endsWith("lost? no"));
}

void BackgroundSaveTest::anotherWritersFileIsNotWrittenOver()
{
    openLargeFile();
    const QByteArray theirs = "1\r\n00:00:05:000 --> 00:00:06:000\r\ntheirs\r\n\r\n";
    // Written behind the session's back after it loaded the file, so the next save finds contents
    // it does not know.
    WriteBytes(srt(), theirs);
    type(QStringLiteral("ours"));
    QTRY_COMPARE(asked_, QStringList{QStringLiteral("changed")});
    // Even when told to finish, the saver leaves the other writer's file alone, as the question
    // was put off.
    session_->saver().finishSaving();
    QCOMPARE(ReadBytes(srt()), theirs);
    QCOMPARE(session_->saver().state(), SaveState::Failed);
}

void BackgroundSaveTest::aLegacyFileStaysSoUntilATypedCharacterDoesNotFit()
{
    openLargeFile(QStringLiteral("Caf\u00e9 cr\u00e8me br\u00fbl\u00e9e, \u00e0 la fa\u00e7on de Gen\u00e8ve"), "windows-1252");
    const TextEncoding legacy = session_->document().encoding();
    QVERIFY(legacy != TextEncoding::Utf8);
    // Drops whatever loading reported, so the count at the end covers only the typing.
    reported_.clear();

    type(QStringLiteral("\u00e9t\u00e9"));
    session_->saver().finishSaving();
    QVERIFY(ReadBytes(srt()).endsWith("\xE9t\xE9"));
    QCOMPARE(session_->document().encoding(), legacy);
    QCOMPARE(ReadBytes(srt()), session_->document().bytes());

    // Windows-1252 has no such character, so from here on the whole document is saved as UTF-8.
    type(QStringLiteral("\u4e16"));
    session_->saver().finishSaving();
    type(QStringLiteral("\u754c"));
    session_->saver().finishSaving();
    QCOMPARE(session_->document().encoding(), TextEncoding::Utf8);
    QVERIFY(ReadBytes(srt()).endsWith(QStringLiteral("\u00e9t\u00e9\u4e16\u754c").toUtf8()));
    QCOMPARE(ReadBytes(srt()), session_->document().bytes());
    // Two saves followed the change of encoding, but it is told once.
    QCOMPARE(reported_.size(), 1);
    QVERIFY2(reported_.first().contains(QStringLiteral("UTF-8")), qPrintable(reported_.first()));
}

QTEST_MAIN(BackgroundSaveTest)
#include "BackgroundSaveTest.moc"
