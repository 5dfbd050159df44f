/*
 * Puts different things at a subtitle file's name and checks that the exists, refusal, read, save
 * and backup calls agree about each one. The first test varies the kind of directory entry; the
 * second keeps a regular file and varies its bytes. In both tables an empty refusal means the
 * entry is usable, and any other text must turn up in the error messages. Each row works in its
 * own folder inside dir_, so a listing at the end shows anything a refused save or backup left
 * behind.
 */
#include "document/SubtitleFile.h"
#include "FileSystemFixtures.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

// What may stand at a subtitle file's name besides a subtitle file, and that
// none of it is hung on, moved aside or written over.
class TestSubtitleFileKinds : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls the slot ending in _data first, then runs the slot of the same name once for
    // each row it added.
    void kinds_data();
    void kinds();
    void content_data();
    void content();

private:
    TemporaryCache cache_;
    QTemporaryDir dir_;
};

namespace {

const QByteArray Cue = "1\r\n00:00:01:000 --> 00:00:02:000\r\ntext\r\n\r\n";

// As compressed video looks: every byte value as often as the others.
QByteArray RandomBytes(qsizetype size)
{
    // The fixed seed gives the same bytes on every run, so a failing row can be repeated.
    QRandomGenerator random(42);
    QByteArray bytes(size, Qt::Uninitialized);
    // bounded(256) yields 0 to 255, and the loop fills every byte that the constructor left
    // uninitialized.
    for (char& byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

bool MakeFifo(const QString& path)
{
    return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
}

// The kind of entry at the name itself, links not followed.
QString EntryKind(const QString& path)
{
    // The mode has to be that of the link itself, or the link test below could never be true.
    const mode_t mode = StatOf(path).st_mode;
    // Naming the target makes a link that was pointed elsewhere count as a changed entry.
    if (S_ISLNK(mode))
        return "link to " + QFileInfo(path).symLinkTarget();
    return S_ISFIFO(mode) ? "fifo" : S_ISDIR(mode) ? "folder" : S_ISREG(mode) ? "file" : "none";
}

}  // namespace

void TestSubtitleFileKinds::kinds_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("refusal");  // a part of the reason; empty when usable

    QTest::newRow("regular") << "regular" << "";
    QTest::newRow("symlink to regular") << "link" << "";
    // Opening a FIFO to read normally blocks until a writer comes, so a missing check here would
    // show as a hang.
    QTest::newRow("fifo") << "fifo" << "FIFO";
    // The null device accepts any write and discards it, so a save there would seem to succeed
    // while losing the text.
    QTest::newRow("symlink to a character device") << "device" << "设备";
    QTest::newRow("dangling symlink") << "dangling" << "不存在";
    QTest::newRow("folder") << "folder" << "文件夹";
}

void TestSubtitleFileKinds::kinds()
{
    QFETCH(QString, kind);
    QFETCH(QString, refusal);
    const QTemporaryDir folder(dir_.filePath("XXXXXX"));
    const QString path = folder.filePath("talk.srt");
    const QString target = folder.filePath("target.srt");
    if (kind == "regular")
        WriteBytes(path, Cue);
    if (kind == "link")
        WriteBytes(target, Cue);
    // Both kinds get the same link, but only "link" had its target written above, which leaves the
    // other one dangling.
    if (kind == "link" || kind == "dangling")
        QVERIFY(QFile::link(target, path));
    if (kind == "device")
        QVERIFY(QFile::link("/dev/null", path));
    if (kind == "fifo")
        QVERIFY(MakeFifo(path));
    if (kind == "folder")
        QVERIFY(QDir().mkdir(path));
    const QString entry = EntryKind(path);

    QCOMPARE(SubtitleFileExists(path), refusal.isEmpty());
    const auto why = WhyNotSubtitleFile(path);
    QCOMPARE(why.has_value(), !refusal.isEmpty());
    // A failed QCOMPARE in here returns from the lambda only, yet is still recorded as a test
    // failure. The read comes before the save because the save replaces Cue.
    const QString readError = ErrorOf([&] { QCOMPARE(ReadSubtitleFile(path), Cue); });
    const QByteArray bytes = "1\r\nnew\r\n";
    const QString saveError = ErrorOf([&] { WriteSubtitleFile(path, bytes); });
    // For a symlink this means the save wrote through the link and did not put a regular file in
    // its place.
    QCOMPARE(EntryKind(path), entry);
    // The backup goes last, since a successful one takes the entry away from the path.
    const BackupResult backup = BackUpSubtitleFile(path);

    if (refusal.isEmpty()) {
        QVERIFY2(readError.isEmpty() && saveError.isEmpty(), qPrintable(readError + saveError));
        QCOMPARE(backup.outcome, BackupOutcome::Moved);
        // Finding the new bytes, not Cue, shows that the backup took the file as the save left it.
        QCOMPARE(ReadBytes(backup.backupPath), bytes);
        if (kind == "link")  // the link itself was moved aside; its target is what was written
            QCOMPARE(ReadBytes(target), bytes);
        return;
    }
    // The has_value() check above has already returned if a refused kind gave no reason, so why
    // holds a value here.
    for (const QString& error : {*why, readError, saveError})
        QVERIFY2(error.contains(path) && error.contains(refusal), qPrintable(error));
    QCOMPARE(backup.outcome, BackupOutcome::Failed);
    QCOMPARE(EntryKind(path), entry);
    // A save through the dangling link would have created this file.
    QVERIFY(!QFileInfo::exists(target));
    // QDir::System is needed to list FIFOs and dangling links, which Qt otherwise leaves out.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"talk.srt"});
}

void TestSubtitleFileKinds::content_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("sparseSize");  // grown with holes past the bytes; 0 for none
    QTest::addColumn<QString>("refusal");

    // The declared return type matters: encode() gives a lazy result tied to the encoder, and it
    // must become a QByteArray before the encoder goes out of scope.
    const auto encoded = [](const char* codec, const QString& text) -> QByteArray {
        QStringEncoder encoder(codec);
        return encoder.encode(text);
    };
    const QString text = QString::fromUtf8(Cue) + QStringLiteral("Ünïcödé façade — “quoted” 字幕 テキスト");
    QTest::newRow("UTF-8") << Cue << qint64(0) << "";
    QTest::newRow("empty") << QByteArray() << qint64(0) << "";
    QTest::newRow("UTF-16 LE with mark") << QByteArray("\xFF\xFE") + encoded("UTF-16LE", text) << qint64(0) << "";
    QTest::newRow("UTF-16 BE with mark") << QByteArray("\xFE\xFF") + encoded("UTF-16BE", text) << qint64(0) << "";
    // The length is passed because a QByteArray made from a plain literal ends at the first NUL.
    // This mark also begins with the two bytes of the UTF-16 LE mark, so the two are easily
    // confused.
    QTest::newRow("UTF-32 LE with mark") << QByteArray("\xFF\xFE\0\0", 4) + encoded("UTF-32LE", text) << qint64(0)
                                         << "";
    QTest::newRow("UTF-32 BE with mark") << QByteArray("\0\0\xFE\xFF", 4) + encoded("UTF-32BE", text) << qint64(0)
                                         << "";
    QTest::newRow("windows-1252") << Cue + QByteArray("caf\xE9 \x93quoted\x94 \x80 \x1A") << qint64(0) << "";
    QTest::newRow("Shift_JIS") << Cue + encoded("Shift_JIS", QStringLiteral("字幕テキスト")) << qint64(0) << "";
    QTest::newRow("GB18030") << Cue + encoded("GB18030", QStringLiteral("字幕文本")) << qint64(0) << "";
    QTest::newRow("a stray NUL") << Cue + QByteArray("te\0xt", 5) << qint64(0) << "";
    QTest::newRow("a trailing NUL") << Cue + QByteArray("\0", 1) << qint64(0) << "";
    // Three of these eight added bytes are NUL, where the two accepted rows above have one each.
    QTest::newRow("NUL bytes among control bytes")
        << Cue + QByteArray("\0\x01\x02\0\x03\x04\0\x05", 8) << qint64(0) << "二进制";
    QTest::newRow("random bytes") << RandomBytes(64 * 1024) << qint64(0) << "二进制";
    // The same encoded text is accepted above when a mark stands before it.
    QTest::newRow("UTF-16 without a mark") << encoded("UTF-16LE", text) << qint64(0) << "二进制";
    // Ten control bytes and two letters, with no NUL among them. The literal is split because "a"
    // and "b" are hex digits and would be read as part of \x0F.
    QTest::newRow("mostly control bytes") << QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08\x0E\x0F" "ab", 12)
                                          << qint64(0) << "二进制";
    // 104857601 bytes, one more than 100 MB; the + binds tighter than the <<.
    QTest::newRow("over 100 MB") << Cue << qint64(100) * 1024 * 1024 + 1 << "100 MB";
}

void TestSubtitleFileKinds::content()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, sparseSize);
    QFETCH(QString, refusal);
    const QTemporaryDir folder(dir_.filePath("XXXXXX"));
    const QString path = folder.filePath("talk.srt");
    WriteBytes(path, bytes);
    // Growing the file with truncate leaves a hole, so the big row needs hardly any disk space.
    if (sparseSize > 0)
        QVERIFY(::truncate(QFile::encodeName(path).constData(), sparseSize) == 0);
    const struct stat before = StatOf(path);

    const auto why = WhyNotSubtitleFile(path);
    // A short read is thrown as well, so one string covers both a refusal and missing bytes.
    const QString readError = ErrorOf([&] {
        if (ReadSubtitleFile(path).size() != QFileInfo(path).size())
            throw std::runtime_error("read short");
    });
    if (refusal.isEmpty()) {
        QVERIFY2(!why && readError.isEmpty(), qPrintable(why.value_or(readError)));
        return;
    }
    // Cue is acceptable content, so the refusal has to come from what already stands at the path.
    const QString saveError = ErrorOf([&] { WriteSubtitleFile(path, Cue); });
    const BackupResult backup = BackUpSubtitleFile(path);
    for (const QString& error : {why.value_or(QString()), readError, saveError, backup.failure})
        QVERIFY2(error.contains(refusal), qPrintable(error));
    QCOMPARE(backup.outcome, BackupOutcome::Failed);
    const struct stat after = StatOf(path);
    // The same inode and size rule out a replacement, a cut and an append.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_size, before.st_size);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Only the written part is compared, which avoids loading the 100 MB hole.
    QCOMPARE(file.read(bytes.size()), bytes);
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             QStringList{"talk.srt"});
}

QTEST_GUILESS_MAIN(TestSubtitleFileKinds)
#include "SubtitleFileKindsTest.moc"
