/*
 * Drives one or two capture sessions on the same talk.srt and checks what reaches the disk when
 * somebody else has changed, created or locked it. The prompts of a session answer from values the
 * test sets and note each question in its asked list. A test therefore sets an answer, changes the
 * file behind the session's back, commits a line or edits the text, then reads the questions and
 * the bytes. Every test starts with an emptied video folder and the answer NotNow, and fails at
 * its end if a reported message is left over.
 */
#include "capture/CaptureSession.h"
#include "style/StylePrefixes.h"
#include "support/RecordingPrompts.h"
#include "support/ScriptedPlayer.h"
#include "support/TestFiles.h"
#include "support/WindowGate.h"

#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// Two writers on one subtitle file: a second Cuemint is told who holds it,
// and a file changed on disk is never written over without a choice.
class OtherWritersTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void aChangedFileIsWrittenOnlyAsChosen_data();
    void aChangedFileIsWrittenOnlyAsChosen();
    void aFileTouchedWithTheSameBytesIsStillOurs();
    void aFileCreatedByAnotherWriterIsNotOverwritten();
    void aSecondSessionIsToldTheFileIsHeld();
    void aReadOnlySessionNeverWrites();
    void theLockGoesWithTheSession();
    void aCopySaysTheDocumentLeftItsEncoding();

private:
    // A session with what its test looks at. The player is borrowed from the session that owns it,
    // and the prompts hold a pointer to this struct, so it has to stay at one address while the
    // session lives.
    struct Session {
        ScriptedPlayer* player = nullptr;
        std::unique_ptr<CaptureSession> session;
        QStringList asked;
    };
    std::unique_ptr<Session> makeSession(LockedFileChoice lockedChoice = LockedFileChoice::DontOpen)
    {
        auto made = std::make_unique<Session>();
        auto player = std::make_unique<ScriptedPlayer>();
        made->player = player.get();
        // The prompts capture the plain pointer, since the unique_ptr is moved out to the caller.
        // The object it points to does not move with it.
        Session* raw = made.get();
        CapturePrompts prompts = RecordingPrompts(reported_);
        // The answer is captured by value, so it is fixed for each session. Two sessions in one
        // test can answer differently.
        prompts.fileLocked = [raw, lockedChoice](const QString&, const QString& holder) {
            raw->asked << QStringLiteral("locked by ") + holder;
            return lockedChoice;
        };
        // Here choice_ is read at the time of the question, so a test may change the answer after
        // the session was made.
        prompts.otherWriter = [this, raw](const QString&) {
            raw->asked << QStringLiteral("changed");
            return choice_;
        };
        prompts.saveElsewhere = [this](const QString&) { return elsewhere_; };
        made->session = std::make_unique<CaptureSession>(std::move(player), std::move(prompts));
        made->session->startUp();
        return made;
    }
    void open(Session& session) { session.session->openVideo(videos_.filePath(QStringLiteral("talk.mp4"))); }
    // Commits a line one second long from the given start. The player is placed before each press,
    // because a mark takes its time from where the player stands.
    void commitLine(Session& session, double start, const QString& text)
    {
        session.player->seconds = start;
        session.session->markStart();
        session.session->markStart();
        session.player->seconds = start + 1.0;
        session.session->markEnd();
        RunAsTheWindowDoes(*session.session, CaptureAction::Commit, [&] { session.session->commit(text); });
    }
    QString srt() const { return videos_.filePath(QStringLiteral("talk.srt")); }

    QTemporaryDir config_;
    QTemporaryDir videos_;
    // Messages the sessions report, from all sessions of a test together. A test that expects one
    // has to clear the list before it ends, or cleanup fails it.
    QStringList reported_;
    OtherWriterChoice choice_ = OtherWriterChoice::NotNow;
    QString elsewhere_;
};

void OtherWritersTest::init()
{
    qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    // Removed and made again under the same path, so no subtitle file, backup, copy or lock file
    // from one test is met by the next.
    QDir(videos_.path()).removeRecursively();
    QDir().mkpath(videos_.path());
    // Enough for the video to exist under its name: the scripted player does not decode it.
    WriteBytes(videos_.filePath(QStringLiteral("talk.mp4")), "not played here");
    reported_.clear();
    elsewhere_.clear();
    choice_ = OtherWriterChoice::NotNow;
}

void OtherWritersTest::cleanup()
{
    QVERIFY2(reported_.isEmpty(), qPrintable(reported_.join(u'\n')));
}

void OtherWritersTest::aChangedFileIsWrittenOnlyAsChosen_data()
{
    QTest::addColumn<OtherWriterChoice>("choice");
    // Texts that must be found in the file and in the copy. One of the three texts not listed for
    // the file must be absent from it, and an empty list for the copy means that no copy may
    // exist.
    QTest::addColumn<QStringList>("inTheFile");
    QTest::addColumn<QStringList>("inOurCopy");

    // The second line stays in the document only, so neither the file nor a copy has it.
    QTest::newRow("not now") << OtherWriterChoice::NotNow << QStringList{"theirs"} << QStringList{};
    QTest::newRow("overwrite") << OtherWriterChoice::Overwrite << QStringList{"first", "second"} << QStringList{};
    // Their file, with the line being committed added to it.
    QTest::newRow("reload theirs") << OtherWriterChoice::ReloadTheirs << QStringList{"theirs", "second"}
                                   << QStringList{};
    QTest::newRow("keep both") << OtherWriterChoice::KeepBoth << QStringList{"theirs"}
                               << QStringList{"first", "second"};
}

void OtherWritersTest::aChangedFileIsWrittenOnlyAsChosen()
{
    QFETCH(OtherWriterChoice, choice);
    QFETCH(QStringList, inTheFile);
    QFETCH(QStringList, inOurCopy);
    auto ours = makeSession();
    open(*ours);
    commitLine(*ours, 1.0, QStringLiteral("first"));
    // A whole cue without the text "first", so what is in the file afterwards shows whose version
    // it came from.
    const QByteArray theirs = "1\r\n00:00:05:000 --> 00:00:06:000\r\ntheirs\r\n\r\n";
    WriteBytes(srt(), theirs);

    choice_ = choice;
    // Set for every choice, so the copy check also shows that only KeepBoth makes use of the path.
    elsewhere_ = videos_.filePath(QStringLiteral("ours.srt"));
    commitLine(*ours, 3.0, QStringLiteral("second"));
    // Compared as a whole list: the change is asked about once, not again for each attempt to
    // save.
    QCOMPARE(ours->asked, QStringList{QStringLiteral("changed")});
    QTRY_VERIFY(!ours->session->document().text().isEmpty());
    // After a reload the line being committed may reach the file later than the commit returns, so
    // the bytes are read only once it is there.
    if (choice == OtherWriterChoice::ReloadTheirs)
        QTRY_VERIFY(ReadBytes(srt()).contains("second"));

    const QByteArray file = ReadBytes(srt());
    for (const QString& line : inTheFile)
        QVERIFY2(file.contains(line.toUtf8()), file.constData());
    // Checks for what must be gone. With Overwrite that is "theirs", with KeepBoth "first" and
    // "second", so a mix of the two versions fails even though the wanted texts are found.
    for (const QByteArray gone : {"first", "second", "theirs"})
        if (!inTheFile.contains(QString::fromLatin1(gone)))
            QVERIFY2(!file.contains(gone), file.constData());
    const QByteArray copy = ReadBytes(elsewhere_);
    for (const QString& line : inOurCopy)
        QVERIFY2(copy.contains(line.toUtf8()), copy.constData());
    // ReadBytes gives this text for a file that is not there, so the comparison shows that no copy
    // was made, not even an empty one.
    if (inOurCopy.isEmpty())
        QCOMPARE(copy, QByteArray("<missing>"));
    // Only NotNow leaves the document's text unwritten and so counts as failed. With KeepBoth it
    // is saved, though in the copy and not in talk.srt.
    QCOMPARE(ours->session->saver().state(),
             choice == OtherWriterChoice::NotNow ? SaveState::Failed : SaveState::Saved);
}

void OtherWritersTest::aFileTouchedWithTheSameBytesIsStillOurs()
{
    auto ours = makeSession();
    open(*ours);
    commitLine(*ours, 1.0, QStringLiteral("first"));
    const QByteArray bytes = ReadBytes(srt());
    QFile::remove(srt());
    WriteBytes(srt(), bytes);   // a new inode and time, the same content
    commitLine(*ours, 3.0, QStringLiteral("second"));
    // A change is judged by content and not by the file's identity or time. Had the question come,
    // the answer NotNow would also have kept "second" out of the file.
    QVERIFY(ours->asked.isEmpty());
    QVERIFY(ReadBytes(srt()).contains("second"));
}

void OtherWritersTest::aFileCreatedByAnotherWriterIsNotOverwritten()
{
    auto ours = makeSession();
    open(*ours);
    // The session opened with no subtitle file, so its first save expects to create one. A file
    // that has appeared since counts as another writer's change.
    WriteBytes(srt(), "someone else's");
    commitLine(*ours, 1.0, QStringLiteral("first"));
    QCOMPARE(ours->asked, QStringList{QStringLiteral("changed")});
    QCOMPARE(ReadBytes(srt()), QByteArray("someone else's"));
}

void OtherWritersTest::aSecondSessionIsToldTheFileIsHeld()
{
    // Kept alive to the end of the test, since the lock lasts as long as its session.
    auto first = makeSession();
    open(*first);
    auto second = makeSession(LockedFileChoice::DontOpen);
    open(*second);
    QCOMPARE(second->asked.size(), 1);
    // Both sessions run in this process, so the holder named in the question has this process's
    // own id.
    QVERIFY(second->asked.first().contains(QString::number(QCoreApplication::applicationPid())));
    // Not opened at all: nothing changed, the player was not even asked.
    QVERIFY(second->session->state().subtitlePath.isEmpty());
    QVERIFY(second->player->calls.isEmpty());
}

void OtherWritersTest::aReadOnlySessionNeverWrites()
{
    auto first = makeSession();
    open(*first);
    commitLine(*first, 1.0, QStringLiteral("first"));
    // Taken after the first session's save and compared at the end, so anything the read-only
    // session wrote would show.
    const QByteArray before = ReadBytes(srt());

    auto second = makeSession(LockedFileChoice::ReadOnly);
    open(*second);
    QVERIFY(second->session->state().readOnly);
    QVERIFY(second->session->document().text().contains(QStringLiteral("first")));
    // Opening must not leave a backup beside the file either, as that would be a write too.
    QCOMPARE(QDir(videos_.path()).entryList({QStringLiteral("*.bak")}, QDir::Files), QStringList{});
    second->session->continueCapture();
    commitLine(*second, 3.0, QStringLiteral("refused"));
    // The line is refused before it enters the document, not merely left out of the file.
    QVERIFY(!second->session->document().text().contains(QStringLiteral("refused")));
    QCOMPARE(ReadBytes(srt()), before);
}

void OtherWritersTest::theLockGoesWithTheSession()
{
    auto first = makeSession();
    open(*first);
    // Destroys the session and with it the lock. Without this both would be alive together and the
    // second would be asked, as in aSecondSessionIsToldTheFileIsHeld.
    first.reset();
    auto second = makeSession();
    open(*second);
    QVERIFY(second->asked.isEmpty());
    QVERIFY(!second->session->state().readOnly);
    // Opening the same video again keeps the lock this session holds.
    open(*second);
    QVERIFY(second->asked.isEmpty());
}

// Not saved while another writer's change waits for a choice, a character
// that its encoding cannot hold is first written into a copy: that says it.
void OtherWritersTest::aCopySaysTheDocumentLeftItsEncoding()
{
    QStringEncoder windows1252("windows-1252");
    // In this encoding the accented letters are single bytes. The first, E9, is followed by a
    // space, which is not valid UTF-8, so the file cannot be taken for UTF-8 when it is opened.
    WriteBytes(srt(), windows1252.encode(QStringLiteral("1\r\n00:00:01:000 --> 00:00:02:000\r\nCaf\u00e9 cr\u00e8me br\u00fbl\u00e9e\r\n\r\n")));
    auto session = makeSession();
    open(*session);
    QVERIFY(session->session->document().encoding() != TextEncoding::Utf8);
    // Makes the next save stop at the question, which is answered with NotNow, so the edit below
    // stays unsaved.
    WriteBytes(srt(), "theirs");
    DocumentText& text = session->session->document().documentText();
    // This character has no place in windows-1252, so the text can only be written in another
    // encoding from here on.
    text.replace(text.size(), 0, QStringLiteral("\u4e16"));
    QCOMPARE(session->asked, QStringList{QStringLiteral("changed")});
    // Nothing has been written in the new encoding yet, so nothing may be said about it yet.
    QCOMPARE(reported_, QStringList());

    const QString copy = videos_.filePath(QStringLiteral("copy.srt"));
    session->session->saver().saveCopyAs(copy);
    QVERIFY(ReadBytes(copy).contains(QStringLiteral("\u4e16").toUtf8()));
    QCOMPARE(reported_.size(), 1);
    QVERIFY2(reported_.first().contains(QStringLiteral("UTF-8")), qPrintable(reported_.first()));
    // The message was expected and checked; left in the list it would fail cleanup.
    reported_.clear();
}

QTEST_MAIN(OtherWritersTest)
#include "OtherWritersTest.moc"
