#include "capture/CaptureSession.h"
#include "support/RecordingPrompts.h"
#include "support/ScriptedPlayer.h"
#include "support/TestFiles.h"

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
    void everyChangeReachesTheFile();
    void finishingWaitsUntilTheFileHoldsTheDocument();
    void aFailedWriteIsToldAndTheNextChangeSavesAll();
    void anotherWritersFileIsNotWrittenOver();

private:
    void openLargeFile()
    {
        QByteArray text;
        for (int cue = 1; text.size() < CaptureSession::BackgroundSaveFrom * 5 / 4; ++cue)
            text += QByteArray::number(cue) + "\r\n00:00:01:000 --> 00:00:02:000\r\nline " + QByteArray::number(cue)
                    + "\r\n\r\n";
        WriteBytes(srt(), text);
        session_->openVideo(videos_.filePath(QStringLiteral("talk.mp4")));
        QVERIFY(session_->document().rawText().size() >= CaptureSession::BackgroundSaveFrom);
    }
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
    std::unique_ptr<CaptureSession> session_;
};

void BackgroundSaveTest::init()
{
    qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    QDir(videos_.path()).removeRecursively();
    QDir().mkpath(videos_.path());
    WriteBytes(videos_.filePath(QStringLiteral("talk.mp4")), "not played here");
    reported_.clear();
    asked_.clear();
    CapturePrompts prompts = RecordingPrompts(reported_);
    prompts.otherWriter = [this](const QString&) {
        asked_ << QStringLiteral("changed");
        return OtherWriterChoice::NotNow;
    };
    session_ = std::make_unique<CaptureSession>(std::make_unique<ScriptedPlayer>(), std::move(prompts));
    session_->startUp();
}

void BackgroundSaveTest::cleanup()
{
    session_.reset();
}

void BackgroundSaveTest::everyChangeReachesTheFile()
{
    openLargeFile();
    for (const char* keystroke : {"a", "b", "c", "d", "e"})
        type(keystroke);
    QTRY_VERIFY(!session_->lastSaveFailed());
    QCOMPARE(ReadBytes(srt()), session_->document().bytes());
    QVERIFY(ReadBytes(srt()).endsWith("abcde"));
    QVERIFY2(reported_.isEmpty(), qPrintable(reported_.join(u'\n')));
}

void BackgroundSaveTest::finishingWaitsUntilTheFileHoldsTheDocument()
{
    openLargeFile();
    type(QStringLiteral("typed last"));
    session_->finishSaving();
    QVERIFY(!session_->lastSaveFailed());
    QVERIFY(ReadBytes(srt()).endsWith("typed last"));
}

void BackgroundSaveTest::aFailedWriteIsToldAndTheNextChangeSavesAll()
{
    openLargeFile();
    const QByteArray before = ReadBytes(srt());
    rlimit saved{};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
    type(QStringLiteral("lost?"));
    session_->finishSaving();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QCOMPARE(reported_.size(), 1);
    QVERIFY2(reported_.first().contains(srt()), qPrintable(reported_.first()));
    QVERIFY(session_->lastSaveFailed());
    QCOMPARE(ReadBytes(srt()), before);

    reported_.clear();
    type(QStringLiteral(" no"));
    QTRY_VERIFY(!session_->lastSaveFailed());
    QVERIFY(ReadBytes(srt()).endsWith("lost? no"));
}

void BackgroundSaveTest::anotherWritersFileIsNotWrittenOver()
{
    openLargeFile();
    const QByteArray theirs = "1\r\n00:00:05:000 --> 00:00:06:000\r\ntheirs\r\n\r\n";
    WriteBytes(srt(), theirs);
    type(QStringLiteral("ours"));
    QTRY_COMPARE(asked_, QStringList{QStringLiteral("changed")});
    session_->finishSaving();
    QCOMPARE(ReadBytes(srt()), theirs);
    QVERIFY(session_->lastSaveFailed());
}

QTEST_MAIN(BackgroundSaveTest)
#include "BackgroundSaveTest.moc"
