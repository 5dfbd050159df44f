/*
 * Checks how a subtitle path is derived from a video's path, and how saves treat the file already
 * there. A save normally replaces the old file with a new one, but writes in place when the
 * folder, the owner or a second hard link rules that out. The tests tell the two apart by inode or
 * owner, and provoke failures with permissions, a file-size limit, a full disk, a kill and an
 * unusable cache. After a failure the old bytes must still be there, and several tests also look
 * for stray files or kept copies. Those that need other users or a mount are skipped unless run as
 * root.
 */
#include "document/SubtitleFile.h"
#include "FileSystemFixtures.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// In octal these three are 0444, 0555 and 0755. The folder modes carry the execute bits because
// without them the names inside a folder cannot be reached.
const QFile::Permissions ReadOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
const QFile::Permissions ReadOnlyFolder = ReadOnly | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
const QFile::Permissions Writable = ReadOnlyFolder | QFile::WriteOwner;

}  // namespace

class TestSubtitleFile : public QObject {
    Q_OBJECT

private slots:
    void subtitlePathFor_data();
    void subtitlePathFor();
    void existsOnlyForFiles();
    void readFailuresNameTheFile();
    void writeReplacesTheWholeFile();
    void writeRespectsReadOnly_data();
    void writeRespectsReadOnly();
    void writeWithoutPathFails();
    void failedWriteKeepsTheOldFile_data();
    void failedWriteKeepsTheOldFile();
    void fullDiskKeepsTheOldFile_data();
    void fullDiskKeepsTheOldFile();
    void refusedReplaceWritesInPlace();
    void killedSaveLeavesAWholeFile();
    void ownerGroupAndModeKept();
    void hardLinkStaysLinked();
    void ownerThatCannotBeKeptIsWrittenInPlace();
    void inPlaceNeedsACopyOfTheOldBytes();

private:
    // In-place saves keep a copy of the old bytes in the cache; keptCopies() must be empty again
    // once a save has finished or has put the old bytes back.
    TemporaryCache cache_;
    // Shared by all tests here, so each uses its own file names or makes a subfolder. Nothing may
    // create missing.srt, which two tests expect to be absent.
    QTemporaryDir dir_;
};

void TestSubtitleFile::subtitlePathFor_data()
{
    QTest::addColumn<QString>("video");
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<QString>("videoDir");
    QTest::addColumn<QString>("baseName");

    QTest::newRow("mp4") << "/v/talk.mp4" << "/v/talk.srt" << "/v/" << "talk";
    // The new extension is lower-case whatever the case of the old one.
    QTest::newRow("upper-case extension") << "/v/Film.AVI" << "/v/Film.srt" << "/v/" << "Film";
    QTest::newRow("two dots") << "/v/a.b.avi" << "/v/a.b.srt" << "/v/" << "a.b";
    QTest::newRow("no extension") << "/v/clip" << "/v/clip.srt" << "/v/" << "clip";
    QTest::newRow("final extension only") << "/v/x.mp4.old.mp4" << "/v/x.mp4.old.srt" << "/v/"
                                          << "x.mp4.old";
    // A final dot counts as an empty extension and is dropped, so the result is not "take..srt".
    QTest::newRow("trailing dot") << "/v/take." << "/v/take.srt" << "/v/" << "take";
    QTest::newRow("blank in name") << "/v/a.mp4 b.mp4" << "/v/a.mp4 b.srt" << "/v/" << "a.mp4 b";
    // Only a dot after the last slash starts an extension; cutting at the one in "/v.d" would give
    // "/v.srt".
    QTest::newRow("dot in folder only") << "/v.d/clip" << "/v.d/clip.srt" << "/v.d/" << "clip";
    // Without a folder videoDir stays empty and does not become "./", so videoDir plus baseName
    // still gives a path relative to the same place.
    QTest::newRow("no folder") << "talk.mp4" << "talk.srt" << "" << "talk";
    QTest::newRow("colon is a name character") << "/v/a:b.mp4" << "/v/a:b.srt" << "/v/" << "a:b";
    // Only "/" separates folders on this platform, so the backslash stays in the base name.
    QTest::newRow("backslash is a name character") << "/v/a\\b.mp4" << "/v/a\\b.srt" << "/v/"
                                                   << "a\\b";
}

void TestSubtitleFile::subtitlePathFor()
{
    QFETCH(QString, video);
    QFETCH(QString, subtitle);
    QFETCH(QString, videoDir);
    QFETCH(QString, baseName);
    const SubtitlePaths paths = SubtitlePathFor(video);
    QCOMPARE(paths.subtitlePath, subtitle);
    QCOMPARE(paths.videoDir, videoDir);
    QCOMPARE(paths.videoBaseName, baseName);
}

void TestSubtitleFile::existsOnlyForFiles()
{
    const QString file = dir_.filePath("exists.srt");
    WriteBytes(file, "x");
    QVERIFY(QDir(dir_.path()).mkdir("folder.srt"));
    QVERIFY(SubtitleFileExists(file));
    QVERIFY(!SubtitleFileExists(dir_.filePath("folder.srt")));
    QVERIFY(!SubtitleFileExists(dir_.filePath("missing.srt")));
    // An empty path counts as no file.
    QVERIFY(!SubtitleFileExists(QString()));
}

void TestSubtitleFile::readFailuresNameTheFile()
{
    const QString missing = dir_.filePath("missing.srt");
    QVERIFY(ErrorOf([&] { ReadSubtitleFile(missing); }).contains(missing));
    const QString folder = dir_.filePath("a-folder.srt");
    QVERIFY(QDir().mkpath(folder));
    // A folder needs its own wording, so the message must hold both the path and the word for
    // folder.
    const QString error = ErrorOf([&] { ReadSubtitleFile(folder); });
    QVERIFY2(error.contains(folder) && error.contains(QStringLiteral("文件夹")), qPrintable(error));
}

void TestSubtitleFile::writeReplacesTheWholeFile()
{
    const QString path = dir_.filePath("whole.srt");
    WriteSubtitleFile(path, "1\r\nlong old text\r\n");
    // The old inode stays in use until the rename, so a new file written beside it cannot be given
    // the same number.
    const ino_t before = StatOf(path).st_ino;
    // Shorter than the first text, so an old tail left behind would show in the comparison.
    WriteSubtitleFile(path, "2\r\n");
    QCOMPARE(ReadSubtitleFile(path), QByteArray("2\r\n"));
    QVERIFY2(StatOf(path).st_ino != before, "a new file renamed over the old one");
    // Hidden files are listed too, to catch a temporary file left under a similar name. The
    // pattern keeps out what other tests put in dir_.
    QCOMPARE(QDir(dir_.path()).entryList({"whole*"}, QDir::Files | QDir::Hidden), QStringList{"whole.srt"});
}

// Decided by permission bits, so it holds even for root, who ignores them.
void TestSubtitleFile::writeRespectsReadOnly_data()
{
    QTest::addColumn<bool>("fileExists");
    QTest::addColumn<QFile::Permissions>("fileMode");
    QTest::addColumn<QFile::Permissions>("folderMode");
    QTest::addColumn<QString>("error");

    QTest::newRow("read-only file") << true << ReadOnly << Writable << "只读";
    // The file mode in this row is unused, as no file is created.
    QTest::newRow("new file, read-only folder") << false << ReadOnly << ReadOnlyFolder << "文件夹";
    // The folder takes no new entry, but the file has its owner's write bit, so writing in place
    // is the one way left.
    QTest::newRow("existing file, read-only folder: in place") << true << (ReadOnly | QFile::WriteOwner)
                                                               << ReadOnlyFolder << "";
    QTest::newRow("writable") << true << (ReadOnly | QFile::WriteOwner) << Writable << "";
}

void TestSubtitleFile::writeRespectsReadOnly()
{
    QFETCH(bool, fileExists);
    QFETCH(QFile::Permissions, fileMode);
    QFETCH(QFile::Permissions, folderMode);
    QFETCH(QString, error);
    const QTemporaryDir folder(dir_.filePath("XXXXXX"));
    const QString path = folder.filePath("talk.srt");
    const QByteArray old = "1\r\nold\r\n";
    if (fileExists) {
        WriteBytes(path, old);
        QVERIFY(QFile::setPermissions(path, fileMode));
    }
    // Set after the file is made, because a read-only folder would refuse the new file to anyone
    // but root.
    QVERIFY(QFile::setPermissions(folder.path(), folderMode));

    const QString thrown = ErrorOf([&] { WriteSubtitleFile(path, "new"); });
    // Restored before the first check that can return early, so the temporary folder can still be
    // emptied and removed.
    QFile::setPermissions(folder.path(), Writable);

    if (error.isEmpty()) {
        QVERIFY2(thrown.isEmpty(), qPrintable(thrown));
        QCOMPARE(ReadBytes(path), QByteArray("new"));
        QCOMPARE(cache_.keptCopies(), QStringList());
    } else {
        QVERIFY2(thrown.contains(error) && thrown.contains(path), qPrintable(thrown));
        // In the row without a file this also proves that the refused save did not create one.
        QCOMPARE(QFileInfo::exists(path), fileExists);
        if (fileExists)
            QCOMPARE(ReadBytes(path), old);
    }
}

void TestSubtitleFile::writeWithoutPathFails()
{
    // There is no path to name here, so the message must speak of opening a video instead.
    QVERIFY(ErrorOf([] { WriteSubtitleFile(QString(), "x"); }).contains(QStringLiteral("打开视频")));
}

// A write that fails half way (here: the file-size limit) must leave the old
// file whole, where an in-place write would leave it cut short.
void TestSubtitleFile::failedWriteKeepsTheOldFile_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("inPlace");
    // Both sizes are above the 4096-byte limit set in the test. They differ in when the error
    // appears: 10000 bytes can sit in the buffer until the flush, while 100000 cannot.
    QTest::newRow("fails on flush") << 10000 << false;   // within the write buffer
    QTest::newRow("fails on write") << 100000 << false;  // past it
    QTest::newRow("in place") << 100000 << true;
}

void TestSubtitleFile::failedWriteKeepsTheOldFile()
{
    QFETCH(int, size);
    QFETCH(bool, inPlace);
    const QTemporaryDir folder(dir_.filePath("XXXXXX"));
    const QString path = folder.filePath("limited.srt");
    const QByteArray old = "1\r\n00:00:01:000 --> 00:00:02:000\r\nold\r\n\r\n";
    WriteBytes(path, old);
    // A second name for the file makes the save write in place.
    if (inPlace)
        QVERIFY(::link(QFile::encodeName(path).constData(), QFile::encodeName(folder.filePath("also.srt")).constData()) == 0);

    // The limit holds for the whole process, so the old value is kept to be put back afterwards.
    rlimit saved{};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
    // By default SIGXFSZ ends the process. When it is ignored, the write fails with an error that
    // the save can report.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered, because a process without privileges could not raise the
    // hard one again. The 41 old bytes still fit below it, so keeping a copy and putting them back
    // stays possible.
    small.rlim_cur = 4096;
    QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
    const QString thrown = ErrorOf([&] { WriteSubtitleFile(path, QByteArray(size, 'x')); });
    // Limit and handler are restored before any check can return, or later tests would run under
    // them.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY2(thrown.contains(path), qPrintable(thrown));
    QCOMPARE(ReadBytes(path), old);
    // The pattern leaves out also.srt, which exists in the in-place row.
    QCOMPARE(QDir(folder.path()).entryList({"limited*"}, QDir::Files | QDir::Hidden), QStringList{"limited.srt"});
    QCOMPARE(cache_.keptCopies(), QStringList());
}

// The reason shown is the disk's, and the failed write takes no room from the
// next save.
void TestSubtitleFile::fullDiskKeepsTheOldFile_data()
{
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("beside the file") << false;
    QTest::newRow("in place") << true;
}

void TestSubtitleFile::fullDiskKeepsTheOldFile()
{
    QFETCH(bool, inPlace);
    if (::geteuid() != 0)
        QSKIP("mounting a small file system needs root");
    const TinyDisk disk(64);
    if (!disk.isMounted())
        QSKIP("cannot mount a small file system here");
    const QString path = disk.path() + "/talk.srt";
    const QByteArray old = "1\r\n00:00:01:000 --> 00:00:02:000\r\nold\r\n\r\n";
    WriteBytes(path, old);
    // A read-only folder forces the in-place path, as in writeRespectsReadOnly; the save goes by
    // the permission bits, so this works for root too.
    if (inPlace)
        QVERIFY(QFile::setPermissions(disk.path(), ReadOnlyFolder));

    const QString thrown = ErrorOf([&] { WriteSubtitleFile(path, old + QByteArray(128 * 1024, 'x')); });
    // The expected text comes from strerror, so the check does not depend on the system's
    // language.
    QVERIFY2(thrown.contains(path) && thrown.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))),
             qPrintable(thrown));
    QCOMPARE(ReadBytes(path), old);
    QCOMPARE(cache_.keptCopies(), QStringList());
    // An in-place save has touched the file itself, so its message must also say that the original
    // is unchanged.
    if (inPlace)
        QVERIFY2(thrown.contains(QStringLiteral("原文件未改变")), qPrintable(thrown));

    // Smaller than the 128 KB that just failed. Remains of that save would take up room this one
    // needs.
    const QByteArray fits = old + QByteArray(40 * 1024, 'y');
    const QString next = ErrorOf([&] { WriteSubtitleFile(path, fits); });
    QVERIFY2(next.isEmpty(), qPrintable(next));
    QCOMPARE(ReadBytes(path), fits);
    QCOMPARE(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"talk.srt"});
}

// In a sticky folder (mode 1777) only a file's owner may replace it, though
// anyone may write into a world-writable file there.
void TestSubtitleFile::refusedReplaceWritesInPlace()
{
    // The ids need no accounts, since chown takes bare numbers. They only have to differ from root
    // and from each other.
    constexpr uid_t Owner = 65534;
    constexpr uid_t Saver = 65533;
    if (::geteuid() != 0)
        QSKIP("acting as two other users needs root");
    const QTemporaryDir base;
    // QTemporaryDir makes its folder for the owner alone, so it must be opened before another user
    // can reach anything inside.
    QVERIFY(QFile::setPermissions(base.path(), Writable | QFile::ReadGroup | QFile::ReadOther));
    const QString folder = base.filePath("shared");
    QVERIFY(QDir().mkdir(folder));
    // The mode given to mkdir is cut by the umask, so chmod sets the exact bits, the sticky one
    // included.
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 01777) == 0);
    const QString path = folder + "/talk.srt";
    WriteBytes(path, "1\r\nold\r\n");
    if (::chown(QFile::encodeName(path).constData(), Owner, Owner) != 0)
        QSKIP("cannot give a file to another user here");
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0666) == 0);

    const QByteArray bytes = "1\r\nnew and longer\r\n";
    // No value means that the other user could not be acted as, and the test is skipped; an empty
    // string means that the save threw nothing.
    const auto thrown = ErrorOfUser(Saver, [&] { WriteSubtitleFile(path, bytes); });
    if (!thrown)
        QSKIP("cannot act as another user here");
    QVERIFY2(thrown->isEmpty(), qPrintable(*thrown));
    QCOMPARE(ReadBytes(path), bytes);
    // A replacement would belong to the saver, so the kept owner shows that the existing file was
    // written.
    QCOMPARE(QFileInfo(path).ownerId(), Owner);
    // A temporary file made for the refused replacement must be gone as well.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"talk.srt"});
}

// A save killed at any moment leaves the old or the new file whole, never a
// mix or a cut one: the child saves two contents by turns until killed.
void TestSubtitleFile::killedSaveLeavesAWholeFile()
{
    const QString path = dir_.filePath("killed.srt");
    // The two contents share no byte and differ in length, so a cut or mixed file equals neither.
    const QByteArray first(512 * 1024, 'a');
    const QByteArray second(600 * 1024, 'b');
    WriteBytes(path, first);
    // The child sends one byte for each finished save, which lets the parent wait until saving is
    // well under way.
    int saves[2];
    QVERIFY(::pipe(saves) == 0);
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(saves[0]);
        for (int n = 0;; ++n) {
            // The file starts out as first, so round 0 writes second and each save changes the
            // content.
            WriteSubtitleFile(path, n % 2 ? first : second);
            if (::write(saves[1], "s", 1) != 1)
                ::_exit(1);
        }
    }
    ::close(saves[1]);
    // With the parent's own write end closed above, a child that dies early makes read() return 0
    // instead of blocking for good.
    char done[20];
    qsizetype seen = 0;
    // Only the count matters, so each read may overwrite the start of done. The room asked for
    // shrinks with seen: after 3 bytes at most 17 more are read, and the total cannot pass 20.
    for (ssize_t size; seen < qsizetype(sizeof done) && (size = ::read(saves[0], done, sizeof done - seen)) > 0;)
        seen += size;
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(saves[0]);

    // A lower count means that the child ended by itself, and then the file says nothing about a
    // killed save.
    QCOMPARE(seen, qsizetype(sizeof done));
    const QByteArray left = ReadBytes(path);
    // The message gives the size alone, as the contents run to hundreds of kilobytes.
    QVERIFY2(left == first || left == second, qPrintable(QString::number(left.size())));
}

void TestSubtitleFile::ownerGroupAndModeKept()
{
    constexpr uid_t Other = 65534;
    if (::geteuid() != 0)
        QSKIP("giving a file to another user needs root");
    const QString path = dir_.filePath("theirs.srt");
    WriteBytes(path, "1\r\nold\r\n");
    // Root saves a file that belongs to someone else; a new file would be root's unless the save
    // hands it over.
    QVERIFY(GiveTo(path, Other, 0640));

    WriteSubtitleFile(path, "1\r\nnew\r\n");

    const struct stat after = StatOf(path);
    QCOMPARE(after.st_uid, Other);
    QCOMPARE(after.st_gid, gid_t(Other));
    // The mask drops the file type but keeps the setuid, setgid and sticky bits, so a stray one of
    // those would fail the test too.
    QCOMPARE(after.st_mode & 07777, mode_t(0640));
    QCOMPARE(ReadBytes(path), QByteArray("1\r\nnew\r\n"));
}

void TestSubtitleFile::hardLinkStaysLinked()
{
    const QTemporaryDir folder(dir_.filePath("XXXXXX"));
    const QString path = folder.filePath("talk.srt");
    const QString other = folder.filePath("other-name.srt");
    WriteBytes(path, "1\r\nold\r\n");
    QVERIFY(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()) == 0);
    const ino_t inode = StatOf(path).st_ino;

    const QByteArray bytes = "1\r\nnew and longer\r\n";
    WriteSubtitleFile(path, bytes);

    // Renaming a new file over path would give it another inode and leave the old text under the
    // other name.
    QCOMPARE(StatOf(path).st_ino, inode);
    QCOMPARE(StatOf(other).st_ino, inode);
    QCOMPARE(ReadBytes(other), bytes);
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"other-name.srt", "talk.srt"}));
    // The copy kept during the in-place write must be removed once that write has succeeded.
    QCOMPARE(cache_.keptCopies(), QStringList());
}

// Another user may write into a file they do not own, but not give a new file
// away to its owner: the file is written in place, keeping its owner.
void TestSubtitleFile::ownerThatCannotBeKeptIsWrittenInPlace()
{
    constexpr uid_t Owner = 65534;
    constexpr uid_t Saver = 65533;
    if (::geteuid() != 0)
        QSKIP("acting as two other users needs root");
    const QTemporaryDir base;
    QVERIFY(::chmod(QFile::encodeName(base.path()).constData(), 0755) == 0);
    const QString folder = base.filePath("open");
    QVERIFY(QDir().mkdir(folder));
    // There is no sticky bit, unlike in refusedReplaceWritesInPlace, so the folder itself would
    // let the saver replace the file; only the owner stands in the way.
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0777) == 0);
    const QString path = folder + "/talk.srt";
    WriteBytes(path, "1\r\nold\r\n");
    QVERIFY(GiveTo(path, Owner, 0666));
    const ino_t inode = StatOf(path).st_ino;

    const QByteArray bytes = "1\r\nnew and longer\r\n";
    const auto thrown = ErrorOfUser(Saver, [&] { WriteSubtitleFile(path, bytes); });
    if (!thrown)
        QSKIP("cannot act as another user here");
    QVERIFY2(thrown->isEmpty(), qPrintable(*thrown));
    QCOMPARE(ReadBytes(path), bytes);
    QCOMPARE(StatOf(path).st_uid, Owner);
    // The owner and the inode together show that the file was written and not replaced.
    QCOMPARE(StatOf(path).st_ino, inode);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"talk.srt"});
}

// Without a place to keep the old bytes an in-place write would risk them.
void TestSubtitleFile::inPlaceNeedsACopyOfTheOldBytes()
{
    const QTemporaryDir folder(dir_.filePath("XXXXXX"));
    const QString path = folder.filePath("talk.srt");
    const QByteArray old = "1\r\nold\r\n";
    WriteBytes(path, old);
    // The second name forces an in-place save, the kind that needs a copy first.
    QVERIFY(::link(QFile::encodeName(path).constData(), QFile::encodeName(folder.filePath("also.srt")).constData()) == 0);
    // No folder can be made beneath a regular file, not even by root, so the cache is unusable
    // whoever runs the test.
    const QString notAFolder = dir_.filePath("cache-is-a-file");
    WriteBytes(notAFolder, "x");
    qputenv("XDG_CACHE_HOME", QFile::encodeName(notAFolder));

    const QString thrown = ErrorOf([&] { WriteSubtitleFile(path, "new"); });
    // The variable belongs to the whole process, so it is pointed back at cache_ before a failing
    // check can leave the function.
    qputenv("XDG_CACHE_HOME", QFile::encodeName(cache_.path()));

    QVERIFY2(thrown.contains(path) && thrown.contains(QStringLiteral("缓存")), qPrintable(thrown));
    // The save must give up before its first write to the file, since no copy exists to restore it
    // from.
    QCOMPARE(ReadBytes(path), old);
}
QTEST_GUILESS_MAIN(TestSubtitleFile)
#include "SubtitleFileTest.moc"
