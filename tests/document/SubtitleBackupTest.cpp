/*
 * Tries out the backup of a subtitle file on real files in temporary folders: which backup name is
 * picked, what the returned outcome and path say, and which bytes are left where. The cases plant
 * files, folders and links, call BackUpSubtitleFile, then read the folder back. The refused rename
 * needs two user ids besides root, so that case is skipped where the test cannot switch users.
 */
#include "document/SubtitleBackup.h"
#include "document/SubtitleFile.h"
#include "FileSystemFixtures.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

// QTest keeps a data column as QVariants, so the enum has to be a known metatype.
Q_DECLARE_METATYPE(BackupOutcome)

// Moving the old subtitle file aside: no backup is ever deleted or written
// over, and the file is never lost on the way.
class TestSubtitleBackup : public QObject {
    Q_OBJECT

private slots:
    void nextFreeName_data();
    void nextFreeName();
    void secondNoKeepsTheFirstBackup();
    void nothingToBackUp();
    void renameRefused_data();
    void renameRefused();

private:
    // Parent of the folders made by nextFreeName and secondNoKeepsTheFirstBackup. nothingToBackUp
    // relies on no missing.srt being written here.
    QTemporaryDir dir_;
};

void TestSubtitleBackup::nextFreeName_data()
{
    QTest::addColumn<QStringList>("taken");  // names already there, a trailing "/" for a folder
    QTest::addColumn<QString>("backup");

    QTest::newRow("none") << QStringList() << "talk.srt.bak";
    QTest::newRow("older backup") << QStringList{"talk.srt.bak"} << "talk.srt.1.bak";
    QTest::newRow("two older backups") << QStringList{"talk.srt.bak", "talk.srt.1.bak"} << "talk.srt.2.bak";
    // The lowest free number wins, so a higher number does not mean a newer backup.
    QTest::newRow("a gap is filled") << QStringList{"talk.srt.bak", "talk.srt.2.bak"} << "talk.srt.1.bak";
    QTest::newRow("a folder of that name") << QStringList{"talk.srt.bak/"} << "talk.srt.1.bak";
    // A trailing "@" plants a symbolic link without a target. QFileInfo::exists says false for it,
    // yet the name is taken.
    QTest::newRow("a link to nowhere") << QStringList{"talk.srt.bak@"} << "talk.srt.1.bak";
}

void TestSubtitleBackup::nextFreeName()
{
    QFETCH(QStringList, taken);
    QFETCH(QString, backup);
    const QTemporaryDir folder(dir_.filePath("XXXXXX"));
    const QString path = folder.filePath("talk.srt");
    const QByteArray current = "1\r\ncurrent\r\n";
    WriteBytes(path, current);
    // Each plain file holds its own name as its bytes, so the check at the end notices an
    // overwritten or swapped backup.
    for (const QString& name : taken) {
        if (name.endsWith('/'))
            QVERIFY(QDir().mkpath(folder.filePath(name + "keep")));
        else if (name.endsWith('@'))
            QVERIFY(QFile::link(folder.filePath("nowhere"), folder.filePath(name.chopped(1))));
        else
            WriteBytes(folder.filePath(name), name.toUtf8());
    }
    const QString expected = folder.filePath(backup);
    // Asking for the name must not use it up: the move below has to arrive at the same one.
    QCOMPARE(NextBackupPath(path), expected);

    const BackupResult result = BackUpSubtitleFile(path);

    QCOMPARE(result.outcome, BackupOutcome::Moved);
    QCOMPARE(result.backupPath, expected);
    QVERIFY(!QFileInfo::exists(path));
    QCOMPARE(ReadBytes(expected), current);
    for (const QString& name : taken) {
        if (!name.endsWith('/') && !name.endsWith('@'))
            QCOMPARE(ReadBytes(folder.filePath(name)), name.toUtf8());
    }
}

// Answering No twice for the same video: both earlier files are kept.
void TestSubtitleBackup::secondNoKeepsTheFirstBackup()
{
    const QTemporaryDir folder(dir_.filePath("XXXXXX"));
    const QString path = folder.filePath("talk.srt");
    WriteSubtitleFile(path, "first work");
    const BackupResult first = BackUpSubtitleFile(path);
    WriteSubtitleFile(path, "second work");
    const BackupResult second = BackUpSubtitleFile(path);

    QCOMPARE(ReadBytes(first.backupPath), QByteArray("first work"));
    QCOMPARE(ReadBytes(second.backupPath), QByteArray("second work"));
    // The list is sorted by name, and '1' comes before 'b'; the plain talk.srt.bak is the older
    // backup.
    QCOMPARE(QDir(folder.path()).entryList(QDir::Files), QStringList({"talk.srt.1.bak", "talk.srt.bak"}));
}

void TestSubtitleBackup::nothingToBackUp()
{
    const BackupResult result = BackUpSubtitleFile(dir_.filePath("missing.srt"));
    QCOMPARE(result.outcome, BackupOutcome::Nothing);
    QVERIFY(result.backupPath.isEmpty());
}

// In a sticky folder (mode 1777) only the file's owner may move it: another
// user gets a copy when the file can be read, and else nothing changes.
void TestSubtitleBackup::renameRefused_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<BackupOutcome>("outcome");

    QTest::newRow("readable: copied") << 0644 << BackupOutcome::Copied;
    QTest::newRow("unreadable: nothing changes") << 0600 << BackupOutcome::Failed;
}

void TestSubtitleBackup::renameRefused()
{
    QFETCH(int, mode);
    QFETCH(BackupOutcome, outcome);
    // The ids must differ from each other and from 0, because root is bound neither by the sticky
    // bit nor by the read permission.
    constexpr uid_t Owner = 65534;
    constexpr uid_t Saver = 65533;
    if (::geteuid() != 0)
        QSKIP("acting as two other users needs root");
    const QTemporaryDir base;
    // QTemporaryDir makes its folder with mode 0700, which would keep Saver from reaching
    // "shared".
    QVERIFY(::chmod(QFile::encodeName(base.path()).constData(), 0755) == 0);
    const QString folder = base.filePath("shared");
    QVERIFY(QDir().mkdir(folder));
    QVERIFY(::chmod(QFile::encodeName(folder).constData(), 01777) == 0);
    const QString path = folder + "/talk.srt";
    const QByteArray current = "1\r\ncurrent\r\n";
    WriteBytes(path, current);
    QVERIFY(GiveTo(path, Owner, mode_t(mode)));

    // The result travels out as the text of an exception: the outcome's number, a space, the
    // backup path.
    const auto told = ErrorOfUser(Saver, [&] {
        const BackupResult result = BackUpSubtitleFile(path);
        throw std::runtime_error(QString::number(int(result.outcome)).append(u' ').append(result.backupPath).toStdString());
    });
    if (!told)
        QSKIP("cannot act as another user here");

    QCOMPARE(ReadBytes(path), current);
    if (outcome == BackupOutcome::Copied) {
        QCOMPARE(*told, QString::number(int(outcome)) + ' ' + path + ".bak");
        QCOMPARE(ReadBytes(path + ".bak"), current);
    } else {
        QCOMPARE(told->section(' ', 0, 0), QString::number(int(outcome)));
        // Hidden files are listed too, so that a leftover with a leading dot would be seen.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"talk.srt"});
    }
}

QTEST_GUILESS_MAIN(TestSubtitleBackup)
#include "SubtitleBackupTest.moc"
