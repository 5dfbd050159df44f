#include "document/SubtitleFile.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstring>
#include <grp.h>
#include <optional>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

Q_DECLARE_METATYPE(BackupOutcome)

namespace {

const QFile::Permissions ReadOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
const QFile::Permissions ReadOnlyFolder = ReadOnly | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
const QFile::Permissions Writable = ReadOnlyFolder | QFile::WriteOwner;

// A file system of a few pages, mounted while it lives; needs root.
class TinyDisk {
public:
    explicit TinyDisk(int kilobytes)
    {
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + "k,mode=0755";
        mounted_ = folder_.isValid()
                   && ::mount("tmpfs", QFile::encodeName(folder_.path()).constData(), "tmpfs",
                              MS_NOSUID | MS_NODEV, options.constData())
                          == 0;
    }
    ~TinyDisk()
    {
        if (mounted_)
            ::umount2(QFile::encodeName(folder_.path()).constData(), MNT_DETACH);
    }
    TinyDisk(const TinyDisk&) = delete;
    TinyDisk& operator=(const TinyDisk&) = delete;

    bool isMounted() const { return mounted_; }
    QString path() const { return folder_.path(); }

private:
    QTemporaryDir folder_;
    bool mounted_ = false;
};

// What `action` threw when run by another user (in a child process, as root
// may replace any file); nothing when this process cannot become that user.
template <typename Action>
std::optional<QString> ErrorOfUser(uid_t user, Action action)
{
    int channel[2];
    if (::pipe(channel) != 0)
        return QStringLiteral("no pipe to a child");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(channel[0]);
        if (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0)
            ::_exit(2);
        const QByteArray error = ErrorOf(action).toUtf8();
        ::_exit(::write(channel[1], error.constData(), error.size()) == error.size() ? 0 : 1);
    }
    ::close(channel[1]);
    QByteArray error;
    char chunk[512];
    for (ssize_t size; (size = ::read(channel[0], chunk, sizeof chunk)) > 0;)
        error.append(chunk, size);
    ::close(channel[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return QStringLiteral("the child process ended abnormally");
    if (WEXITSTATUS(status) == 2)
        return std::nullopt;
    return WEXITSTATUS(status) == 0 ? QString::fromUtf8(error) : QStringLiteral("no answer from the child");
}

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
    void backUp_data();
    void backUp();

private:
    QTemporaryDir dir_;
};

void TestSubtitleFile::subtitlePathFor_data()
{
    QTest::addColumn<QString>("video");
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<QString>("videoDir");
    QTest::addColumn<QString>("baseName");

    QTest::newRow("mp4") << "/v/talk.mp4" << "/v/talk.srt" << "/v/" << "talk";
    QTest::newRow("upper-case extension") << "/v/Film.AVI" << "/v/Film.srt" << "/v/" << "Film";
    QTest::newRow("two dots") << "/v/a.b.avi" << "/v/a.b.srt" << "/v/" << "a.b";
    QTest::newRow("no extension") << "/v/clip" << "/v/clip.srt" << "/v/" << "clip";
    QTest::newRow("final extension only") << "/v/x.mp4.old.mp4" << "/v/x.mp4.old.srt" << "/v/"
                                          << "x.mp4.old";
    QTest::newRow("trailing dot") << "/v/take." << "/v/take.srt" << "/v/" << "take";
    QTest::newRow("blank in name") << "/v/a.mp4 b.mp4" << "/v/a.mp4 b.srt" << "/v/" << "a.mp4 b";
    QTest::newRow("dot in folder only") << "/v.d/clip" << "/v.d/clip.srt" << "/v.d/" << "clip";
    QTest::newRow("no folder") << "talk.mp4" << "talk.srt" << "" << "talk";
#ifdef Q_OS_WIN
    QTest::newRow("drive and backslashes") << "D:\\v\\talk.mp4" << "D:\\v\\talk.srt" << "D:\\v\\"
                                           << "talk";
    QTest::newRow("drive only") << "D:talk.mp4" << "D:talk.srt" << "D:" << "talk";
#else
    QTest::newRow("colon is a name character") << "/v/a:b.mp4" << "/v/a:b.srt" << "/v/" << "a:b";
    QTest::newRow("backslash is a name character") << "/v/a\\b.mp4" << "/v/a\\b.srt" << "/v/"
                                                   << "a\\b";
#endif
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
    QVERIFY(!SubtitleFileExists(QString()));
}

void TestSubtitleFile::readFailuresNameTheFile()
{
    const QString missing = dir_.filePath("missing.srt");
    QVERIFY(ErrorOf([&] { ReadSubtitleFile(missing); }).contains(missing));
    const QString folder = dir_.filePath("a-folder.srt");
    QVERIFY(QDir().mkpath(folder));
    const QString error = ErrorOf([&] { ReadSubtitleFile(folder); });
    QVERIFY2(error.contains(folder) && error.contains(QStringLiteral("文件夹")), qPrintable(error));
}

void TestSubtitleFile::writeReplacesTheWholeFile()
{
    const QString path = dir_.filePath("whole.srt");
    WriteSubtitleFile(path, "1\r\nlong old text\r\n");
    WriteSubtitleFile(path, "2\r\n");
    QCOMPARE(ReadSubtitleFile(path), QByteArray("2\r\n"));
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
    QTest::newRow("new file, read-only folder") << false << ReadOnly << ReadOnlyFolder << "文件夹";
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
    QVERIFY(QFile::setPermissions(folder.path(), folderMode));

    const QString thrown = ErrorOf([&] { WriteSubtitleFile(path, "new"); });
    QFile::setPermissions(folder.path(), Writable);

    if (error.isEmpty()) {
        QVERIFY2(thrown.isEmpty(), qPrintable(thrown));
        QCOMPARE(ReadBytes(path), QByteArray("new"));
    } else {
        QVERIFY2(thrown.contains(error) && thrown.contains(path), qPrintable(thrown));
        QCOMPARE(QFileInfo::exists(path), fileExists);
        if (fileExists)
            QCOMPARE(ReadBytes(path), old);
    }
}

void TestSubtitleFile::writeWithoutPathFails()
{
    QVERIFY(ErrorOf([] { WriteSubtitleFile(QString(), "x"); }).contains(QStringLiteral("打开视频")));
}

// A write that fails half way (here: the file-size limit) must leave the old
// file whole, where an in-place write would leave it cut short.
void TestSubtitleFile::failedWriteKeepsTheOldFile_data()
{
    QTest::addColumn<int>("size");
    QTest::newRow("fails on flush") << 10000;      // within the write buffer
    QTest::newRow("fails on write") << 100000;     // past it
}

void TestSubtitleFile::failedWriteKeepsTheOldFile()
{
    QFETCH(int, size);
    const QString path = dir_.filePath("limited.srt");
    const QByteArray old = "1\r\n00:00:01:000 --> 00:00:02:000\r\nold\r\n\r\n";
    WriteBytes(path, old);

    rlimit saved{};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    QVERIFY(setrlimit(RLIMIT_FSIZE, &small) == 0);
    const QString thrown = ErrorOf([&] { WriteSubtitleFile(path, QByteArray(size, 'x')); });
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    QVERIFY2(thrown.contains(path), qPrintable(thrown));
    QCOMPARE(ReadBytes(path), old);
    QCOMPARE(QDir(dir_.path()).entryList({"limited*"}, QDir::Files | QDir::Hidden), QStringList{"limited.srt"});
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
    if (inPlace)
        QVERIFY(QFile::setPermissions(disk.path(), ReadOnlyFolder));

    const QString thrown = ErrorOf([&] { WriteSubtitleFile(path, old + QByteArray(128 * 1024, 'x')); });
    QVERIFY2(thrown.contains(path) && thrown.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))),
             qPrintable(thrown));
    if (!inPlace)
        QCOMPARE(ReadBytes(path), old);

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
    constexpr uid_t Owner = 65534;
    constexpr uid_t Saver = 65533;
    if (::geteuid() != 0)
        QSKIP("acting as two other users needs root");
    const QTemporaryDir base;
    QVERIFY(QFile::setPermissions(base.path(), Writable | QFile::ReadGroup | QFile::ReadOther));
    const QString folder = base.filePath("shared");
    QVERIFY(QDir().mkdir(folder));
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 01777) == 0);
    const QString path = folder + "/talk.srt";
    WriteBytes(path, "1\r\nold\r\n");
    if (::chown(QFile::encodeName(path).constData(), Owner, Owner) != 0)
        QSKIP("cannot give a file to another user here");
    QVERIFY(::chmod(QFile::encodeName(path).constData(), 0666) == 0);

    const QByteArray bytes = "1\r\nnew and longer\r\n";
    const auto thrown = ErrorOfUser(Saver, [&] { WriteSubtitleFile(path, bytes); });
    if (!thrown)
        QSKIP("cannot act as another user here");
    QVERIFY2(thrown->isEmpty(), qPrintable(*thrown));
    QCOMPARE(ReadBytes(path), bytes);
    QCOMPARE(QFileInfo(path).ownerId(), Owner);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"talk.srt"});
}

void TestSubtitleFile::backUp_data()
{
    QTest::addColumn<QString>("olderBackup");  // "", "file" or "folder"
    QTest::addColumn<BackupOutcome>("outcome");

    QTest::newRow("no older backup") << "" << BackupOutcome::Moved;
    QTest::newRow("older backup replaced") << "file" << BackupOutcome::Moved;
    QTest::newRow("backup name is a full folder") << "folder" << BackupOutcome::Failed;
}

void TestSubtitleFile::backUp()
{
    QFETCH(QString, olderBackup);
    QFETCH(BackupOutcome, outcome);
    const QTemporaryDir folder(dir_.filePath("XXXXXX"));
    const QString path = folder.filePath("talk.srt");
    const QString backup = path + ".bak";
    const QByteArray current = "1\r\ncurrent\r\n";
    WriteBytes(path, current);
    if (olderBackup == "file")
        WriteBytes(backup, "older");
    if (olderBackup == "folder") {
        QVERIFY(QDir().mkpath(backup));
        WriteBytes(backup + "/keep", "x");
    }

    QCOMPARE(BackUpSubtitleFile(path), outcome);

    if (outcome == BackupOutcome::Moved) {
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(ReadBytes(backup), current);
    } else {
        QCOMPARE(ReadBytes(path), current);
        QVERIFY(QFileInfo(backup).isDir());
    }
}

QTEST_GUILESS_MAIN(TestSubtitleFile)
#include "SubtitleFileTest.moc"
