/*
 * Checks that a DiskStamp judges a file by its bytes once the file's time has moved on. Each row
 * writes `ours`, takes the stamp from the path and those bytes, then writes `onDisk` to the same
 * path and shifts the modification time, so that an unchanged time cannot settle the answer.
 * Afterwards the file is removed, and the stamp has to match the missing file too.
 */
#include "document/DiskStamp.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A later time than the file had, so that its content has to decide.
void Touch(const QString& path)
{
    struct stat status {};
    QCOMPARE(::stat(QFile::encodeName(path).constData(), &status), 0);
    const timespec times[2] = {status.st_atim, {status.st_mtim.tv_sec + 5, status.st_mtim.tv_nsec}};
    QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

} // namespace

class DiskStampTest : public QObject {
    Q_OBJECT

private slots:
    void theContentDecidesWhenTheTimeDiffers_data();
    void theContentDecidesWhenTheTimeDiffers();
};

void DiskStampTest::theContentDecidesWhenTheTimeDiffers_data()
{
    QTest::addColumn<QByteArray>("ours");
    QTest::addColumn<QByteArray>("onDisk");
    QTest::addColumn<bool>("stillOurs");
    const QByteArray small = "1\r\n00:00:01:000 --> 00:00:02:000\r\nA\r\n\r\n";
    const QByteArray large = small.repeated(60'000);
    QByteArray largeChanged = large;
    // The block of 39 bytes repeated 60'000 times makes 2'340'000, so the middle byte, 1'170'000,
    // is the 1 that opens a block; the length stays the same.
    largeChanged[large.size() / 2] = 'B';
    QTest::newRow("a small file, the same bytes") << small << small << true;
    QTest::newRow("a small file, other bytes") << small << QByteArray(small).replace('A', 'B') << false;
    QTest::newRow("a large file, the same bytes") << large << large << true;
    QTest::newRow("a large file, one byte other") << large << largeChanged << false;
    QTest::newRow("a large file, shorter") << large << large.chopped(1) << false;
}

void DiskStampTest::theContentDecidesWhenTheTimeDiffers()
{
    QFETCH(QByteArray, ours);
    QFETCH(QByteArray, onDisk);
    QFETCH(bool, stillOurs);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("talk.srt"));
    Write(path, ours);
    const DiskStamp stamp = DiskStamp::Of(path, ours);
    QVERIFY(stamp.matches(path));
    Write(path, onDisk);
    Touch(path);
    QCOMPARE(stamp.matches(path), stillOurs);
    // A missing file matches, also in the rows where the changed bytes did not.
    QFile::remove(path);
    QVERIFY(stamp.matches(path));
}

QTEST_GUILESS_MAIN(DiskStampTest)
#include "DiskStampTest.moc"
