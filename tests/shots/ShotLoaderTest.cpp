/*
 * Runs ShotLoader over clips encoded for the purpose and compares the cuts it reports with those
 * known from how each clip was built. The tests share two clips made once in initTestCase and one
 * cache folder, emptied by init. A typical test opens a path, starts the loader and waits in the
 * event loop until the loader is finished or has left a note, because the scan goes on in the
 * background. Others spoil the video or its cache entry, swap the video or destroy the loader
 * midway, then check what the cache holds.
 */
#include "shots/ShotCache.h"
#include "shots/ShotLoader.h"
#include "audio/AudioClips.h"
#include "shots/HardShotCases.h"

#include <QDateTime>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/stat.h>

namespace {

// Milliseconds. The waits return as soon as their condition holds, so a high limit costs time only
// when a test fails.
constexpr int Deadline = 60000;
// Frames lie 0.04 s apart, so a tolerance of 0.02 s takes up rounding but refuses the neighbouring
// frame: 2.04 is no match for 2.0.
constexpr double HalfFrame = 0.5 / 25;

// 13 s at 25 frames a second over grain that changes every picture: moving
// test pictures, a cut to red at frame 50, to blue at 100, a one-second
// dissolve from 6 s to 7 s, a cut into a dark scene at 225 and between two
// dark scenes at 275.
const std::vector<double> KnownCuts{2.0, 4.0, 9.0, 11.0};
// The blue shot starts at 4 s and the dissolve is set 2 s into it, which gives 6 s to 7 s.
constexpr double FadeFrom = 6.0;
constexpr double FadeTo = 7.0;

// The clip without its codec, which callers append. The five joined parts last 2, 2, 5, 2 and 2
// seconds, the third being 3 + 3 less the one second of overlap, so they meet at 2, 4, 9 and 11 s.
// KnownCuts, FadeFrom and FadeTo must change along with these durations.
QStringList knownCutsClip()
{
    return {"-filter_complex",
            "testsrc2=s=320x240:r=25:d=2,format=yuv420p[a];"
            "color=c=0xC03020:s=320x240:r=25:d=2,format=yuv420p[b];"
            "color=c=0x2040C0:s=320x240:r=25:d=3,format=yuv420p[c];"
            "testsrc2=s=320x240:r=25:d=3,hflip,format=yuv420p[d];"
            "[c][d]xfade=transition=fade:duration=1:offset=2[cd];"
            "testsrc2=s=320x240:r=25:d=2,lutyuv=y=val*0.25,format=yuv420p[e];"
            "smptebars=s=320x240:r=25:d=2,lutyuv=y=val*0.25,format=yuv420p[f];"
            "[a][b][cd][e][f]concat=n=5,noise=alls=12:allf=t+u[out]",
            "-map", "[out]"};
}

QString describe(const std::vector<double>& cuts)
{
    QStringList times;
    for (const double cut : cuts)
        times << QString::number(cut, 'f', 3);
    return times.join(u' ');
}

// Each expected cut once, at its frame, and nothing else: a cut found again
// a frame later is one too many.
bool sameCuts(const std::vector<double>& found, const std::vector<double>& expected)
{
    // Equal sizes also keep expected[i] within bounds below. The lists are compared place by
    // place, so both have to be in order of time.
    if (found.size() != expected.size())
        return false;
    for (std::size_t i = 0; i < found.size(); ++i)
        if (std::abs(found[i] - expected[i]) > HalfFrame)
            return false;
    return true;
}

} // namespace

// Lets a list of times serve as a column of test data.
Q_DECLARE_METATYPE(std::vector<double>)

class ShotLoaderTest : public QObject {
    Q_OBJECT

    QTemporaryDir clips_;
    // Paths inside clips_, whose files last as long as the test object. Tests that alter a video
    // work on a copy, since these are shared.
    QString knownCuts_;
    QString long_;
    QTemporaryDir cache_;

private slots:
    // Encoding is slow, so the shared clips are made once before all tests. A failed check here
    // keeps the tests from running at all.
    void initTestCase()
    {
        knownCuts_ = makeClip(clips_, "cuts.mp4", knownCutsClip() + QStringList{"-c:v", "libx264", "-preset", "veryfast"});
        QVERIFY(!knownCuts_.isEmpty());
        // Long enough that scanning it is still under way when a test
        // interrupts it, with one cut far into it.
        long_ = makeClip(clips_, "long.mkv",
                         {"-filter_complex",
                          "testsrc2=s=960x540:r=25:d=45[a];color=c=0x2040C0:s=960x540:r=25:d=30[b];"
                          "[a][b]concat=n=2,noise=alls=8:allf=t+u[out]",
                          "-map", "[out]", "-c:v", "libx264", "-preset", "ultrafast", "-g", "50"});
        QVERIFY(!long_.isEmpty());
    }

    // Runs before each test and each data row. Without it an entry for long_ left by one test
    // would fail a later one that expects none. The folder itself goes too and is made again when
    // an entry is written.
    void init()
    {
        QDir(cache_.path()).removeRecursively();
    }

    void findsEveryHardCutAtItsFrame_data()
    {
        // The codec arguments are appended to knownCutsClip, so each row holds the same pictures
        // and must give the same cuts whatever the codec and container.
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QStringList>("codec");

        QTest::newRow("H.264 with B-frames in MP4") << "cuts.mp4" << QStringList{"-c:v", "libx264", "-preset", "veryfast"};
        // A fixed pattern of B-frames puts the cuts on pictures nothing
        // refers to, which the front-to-back pass skips.
        QTest::newRow("H.264 with cuts on skipped B-frames")
            << "cuts-b.mp4"
            << QStringList{"-c:v", "libx264", "-preset", "veryfast", "-x264-params", "scenecut=0:b-adapt=0:bframes=3"};
        QTest::newRow("H.264 in 10 bits")
            << "cuts-10bit.mkv" << QStringList{"-c:v", "libx264", "-preset", "veryfast", "-pix_fmt", "yuv420p10le"};
        QTest::newRow("PNG pictures, no luma plane") << "cuts-rgb.mkv" << QStringList{"-c:v", "png", "-pix_fmt", "rgb24"};
        QTest::newRow("MPEG-4 part 2 in Matroska, decoded small")
            << "cuts.mkv" << QStringList{"-c:v", "mpeg4", "-q:v", "4"};
        // No index: a seek lands on a key frame after the time asked for.
        QTest::newRow("H.264 in MPEG-TS") << "cuts.ts" << QStringList{"-c:v", "libx264", "-preset", "veryfast"};
        QTest::newRow("VP9 in WebM") << "cuts.webm" << QStringList{"-c:v", "libvpx-vp9", "-deadline", "realtime", "-cpu-used", "8"};
    }

    void findsEveryHardCutAtItsFrame()
    {
        QFETCH(QString, fileName);
        QFETCH(QStringList, codec);
        QTemporaryDir folder;
        const QString path = makeClip(folder, fileName, knownCutsClip() + codec);
        QVERIFY(!path.isEmpty());
        ShotLoader loader(nullptr, cache_.path());

        QVERIFY2(scanWhole(loader, path), qPrintable(loader.note()));

        QVERIFY2(sameCuts(loader.cuts(), KnownCuts), qPrintable(describe(loader.cuts())));
        // The dissolve alone, through the form of cuts that takes a range: a gradual change must
        // not be reported anywhere from 6.02 s to 7 s.
        QVERIFY(loader.cuts(FadeFrom + HalfFrame, FadeTo).empty());
        QCOMPARE(loader.framesPerSecond(), 25.0);
        // The cache was emptied beforehand, so these cuts can only come from decoding.
        QVERIFY(!loader.cameFromCache());
    }

    // Fast texture, flashes, pans and a dissolve hold no cuts; the cuts into
    // and out of texture are found once each, at their frame.
    void hardCasesHoldEachCutOnceAndNothingElse_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<std::vector<double>>("cuts");

        // Each case is encoded twice, so five cases give ten rows.
        const QStringList x264{"-c:v", "libx264", "-preset", "veryfast"};
        for (const HardShotCase& shotCase : hardShotCases()) {
            QTest::addRow("%s, H.264", qPrintable(shotCase.name)) << hardShotCaseArguments(shotCase) + x264 << shotCase.cuts;
            // Most pictures skipped by the first pass, so that each change is
            // weighed among pictures decoded afresh around it.
            QTest::addRow("%s, H.264 with a fixed pattern of B-frames", qPrintable(shotCase.name))
                << hardShotCaseArguments(shotCase) + x264 + QStringList{"-x264-params", "scenecut=0:b-adapt=0:bframes=3"}
                << shotCase.cuts;
        }
    }

    void hardCasesHoldEachCutOnceAndNothingElse()
    {
        QFETCH(QStringList, arguments);
        QFETCH(std::vector<double>, cuts);
        QTemporaryDir folder;
        const QString path = makeClip(folder, "case.mp4", arguments);
        QVERIFY(!path.isEmpty());
        ShotLoader loader(nullptr, cache_.path());

        QVERIFY2(scanWhole(loader, path), qPrintable(loader.note()));

        QVERIFY2(sameCuts(loader.cuts(), cuts), qPrintable(describe(loader.cuts())));
    }

    void theStretchAroundTheFocusComesFirst()
    {
        ShotLoader loader(nullptr, cache_.path());
        // Connected before the scan starts, so that no signal is missed.
        QSignalSpy regions(&loader, &ShotLoader::regionUpdated);

        loader.open(long_);
        // The focus is set between open and start, so that it already holds when the scan picks
        // its first stretch.
        loader.focusOn(50);
        loader.start();

        QTRY_VERIFY_WITH_TIMEOUT(loader.isKnown(40, 60), Deadline);
        // Shows the order: with 40 to 60 s known, the beginning must still be unknown. A scan
        // quick enough to have finished before the wait looked again is accepted as well.
        QVERIFY(!loader.isKnown(0, 10) || loader.isFinished());
        // The first part of long_ lasts 45 s, so its single cut lies inside the focused stretch.
        QVERIFY2(sameCuts(loader.cuts(40, 60), {45.0}), qPrintable(describe(loader.cuts())));
        QVERIFY(!regions.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(loader.isFinished(), Deadline);
        QVERIFY2(sameCuts(loader.cuts(), {45.0}), qPrintable(describe(loader.cuts())));
        QCOMPARE(loader.progress(), 1.0);
    }

    // The video is swapped for junk of the same size and time: only a list
    // from the cache, with nothing decoded, can still hold its cuts.
    void reopeningTakesTheCutsFromTheCache()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath("copy.mp4");
        QVERIFY(QFile::copy(knownCuts_, path));
        findAll(path);
        const QFileInfo before(path);
        // Read before the file is overwritten, because writing changes it.
        const QDateTime modified = before.lastModified();
        {
            QFile video(path);
            QVERIFY(video.open(QIODevice::ReadWrite));
            // Opened without truncation, the file is overwritten from its start by as many bytes
            // as it had, so its size stays the same.
            QVERIFY(video.write(QByteArray(video.size(), 'x')) == video.size());
            QVERIFY(video.setFileTime(modified, QFileDevice::FileModificationTime));
        }

        ShotLoader loader(nullptr, cache_.path());
        loader.open(path);
        loader.start();

        // Also ends on a note: if the loader did turn to the junk, the test fails at once with the
        // reason instead of running into the deadline.
        QTRY_VERIFY_WITH_TIMEOUT(loader.isFinished() || !loader.note().isEmpty(), Deadline);
        QVERIFY2(loader.cameFromCache(), qPrintable(loader.note()));
        QVERIFY2(sameCuts(loader.cuts(), KnownCuts), qPrintable(describe(loader.cuts())));
        QCOMPARE(loader.framesPerSecond(), 25.0);
    }

    void aStaleOrDamagedEntryIsBuiltAgain_data()
    {
        // The word selects a branch in the test below; "flip" is the one handled by the final
        // else.
        QTest::addColumn<QString>("damage");
        QTest::newRow("the video changed since") << "touch";
        QTest::newRow("the entry cut short") << "truncate";
        QTest::newRow("the entry overwritten with junk") << "junk";
        QTest::newRow("one byte of the entry changed") << "flip";
        // Lists found before cuts were weighed against their scene hold
        // cuts twice and cuts in texture: they are found again.
        QTest::newRow("an entry of the earlier detection") << "version 1";
        // Opening a pipe for reading would wait for a writer forever.
        QTest::newRow("a pipe at the entry's name") << "pipe";
    }

    void aStaleOrDamagedEntryIsBuiltAgain()
    {
        QFETCH(QString, damage);
        QTemporaryDir folder;
        const QString path = folder.filePath("copy.mp4");
        QVERIFY(QFile::copy(knownCuts_, path));
        findAll(path);
        const ShotCache cache(cache_.path());
        QFile entry(cache.entryPath(path));
        QVERIFY(entry.exists());
        if (damage == "pipe") {
            QVERIFY(entry.remove());
            // mkfifo fails if the name is taken, hence the removal before it.
            QCOMPARE(::mkfifo(QFile::encodeName(entry.fileName()).constData(), 0600), 0);
        } else if (damage == "touch") {
            QFile video(path);
            QVERIFY(video.open(QIODevice::ReadWrite));
            // Here the entry stays intact and only the video's modification time moves, so the
            // entry must be refused for no longer matching its video.
            QVERIFY(video.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        } else {
            QVERIFY(entry.open(QIODevice::ReadWrite));
            // Leaves the file position at the end, so the entry has to be rewound before it is
            // written back.
            QByteArray bytes = entry.readAll();
            if (damage == "truncate")
                bytes.chop(9);
            else if (damage == "junk")
                bytes = QByteArray(bytes.size(), '\x17');
            else if (damage == "version 1")
                bytes = asVersionOne(bytes);
            else
                bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x40);
            // Emptied first, or a shortened entry would keep its old last 9 bytes.
            QVERIFY(entry.resize(0) && entry.seek(0) && entry.write(bytes) == bytes.size());
            // Closing flushes the buffered bytes, so that the cache reads the damaged entry and
            // not an empty file.
            entry.close();
        }
        // The cache must refuse the entry by itself, before a loader has had a chance to replace
        // it. For the pipe this call must also return without waiting.
        QVERIFY(!cache.read(path));

        ShotLoader loader(nullptr, cache_.path());
        loader.open(path);
        loader.start();

        QTRY_VERIFY_WITH_TIMEOUT(loader.isFinished() || !loader.note().isEmpty(), Deadline);
        QVERIFY(!loader.cameFromCache());
        QVERIFY2(sameCuts(loader.cuts(), KnownCuts), qPrintable(describe(loader.cuts())));
        // The new scan has put a readable entry in place of the bad one, even where a pipe stood.
        QVERIFY(cache.read(path));
    }

    void givesANoteWhenThereIsNoPicture_data()
    {
        // Arguments make a clip, contents are written as they are, and a row with neither leaves
        // the file missing. Only the start of the note is compared, as the rest may carry details.
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QStringList>("ffmpegArguments");
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("notePrefix");

        QTest::newRow("sound only") << "sound.m4a" << toneSource(2, 0.5, 1, 48000) + QStringList{"-c:a", "aac"}
                                    << QByteArray() << "无视频画面";
        QTest::newRow("text named like a video")
            << "notes.mp4" << QStringList() << QByteArray("1\n00:00:01,000 --> 00:00:02,000\nHello\n") << "无视频画面";
        QTest::newRow("a file that is not there") << "missing.mkv" << QStringList() << QByteArray() << "无法读取画面：";
        // A bare H.264 stream has no container to hold the time of each picture.
        QTest::newRow("a stream whose pictures carry no times")
            << "cuts.h264" << knownCutsClip() + QStringList{"-c:v", "libx264", "-preset", "veryfast"} << QByteArray()
            << "无法读取画面：画面没有时间戳";
    }

    void givesANoteWhenThereIsNoPicture()
    {
        QFETCH(QString, fileName);
        QFETCH(QStringList, ffmpegArguments);
        QFETCH(QByteArray, contents);
        QFETCH(QString, notePrefix);
        QTemporaryDir folder;
        const QString path = folder.filePath(fileName);
        if (!ffmpegArguments.isEmpty())
            QVERIFY(!makeClip(folder, fileName, ffmpegArguments).isEmpty());
        if (!contents.isEmpty())
            QVERIFY(writeFile(path, contents));
        ShotLoader loader(nullptr, cache_.path());
        QSignalSpy notes(&loader, &ShotLoader::noteChanged);

        loader.open(path);
        loader.start();

        QTRY_VERIFY_WITH_TIMEOUT(!loader.note().isEmpty(), Deadline);
        QVERIFY2(loader.note().startsWith(notePrefix), qPrintable(loader.note()));
        // The note is announced once, not again for each step that fails.
        QCOMPARE(notes.count(), 1);
        QVERIFY(loader.cuts().empty());
        // A scan that failed never counts as finished, which is why waits elsewhere watch the note
        // too.
        QVERIFY(!loader.isFinished());
        // Nothing may be stored for a failed video, or the failure could be taken for a list
        // without cuts.
        QVERIFY(QDir(cache_.path()).isEmpty());
    }

    void nothingIsReadBeforeStart()
    {
        ShotLoader loader(nullptr, cache_.path());
        QSignalSpy progress(&loader, &ShotLoader::progressChanged);
        loader.open(knownCuts_);
        // Keeps the event loop running, so that progress queued by a scan would arrive and be
        // counted.
        QTest::qWait(300);
        QVERIFY(progress.isEmpty());
        QCOMPARE(loader.progress(), 0.0);
    }

    void anotherVideoReplacesTheOneBeingScanned()
    {
        ShotLoader loader(nullptr, cache_.path());
        QSignalSpy finished(&loader, &ShotLoader::finished);

        loader.open(long_);
        loader.start();
        // Waits until the first scan is really under way; otherwise there would be nothing to
        // replace.
        QTRY_VERIFY_WITH_TIMEOUT(loader.progress() > 0, Deadline);
        loader.open(knownCuts_);
        loader.start();

        QTRY_VERIFY_WITH_TIMEOUT(loader.isFinished(), Deadline);
        // One signal, from the second video: the abandoned scan must not announce an end.
        QCOMPARE(finished.count(), 1);
        QVERIFY2(sameCuts(loader.cuts(), KnownCuts), qPrintable(describe(loader.cuts())));
        // A scan broken off must not store its partial list as if it were whole.
        QVERIFY(!ShotCache(cache_.path()).read(long_));
    }

    void closingWhileScanningStopsTheThread()
    {
        auto loader = std::make_unique<ShotLoader>(nullptr, cache_.path());
        loader->open(long_);
        loader->start();
        QTRY_VERIFY_WITH_TIMEOUT(loader->progress() > 0, Deadline);
        // Had the scan already ended, the timing below would prove nothing.
        QVERIFY(!loader->isFinished());

        QElapsedTimer closing;
        closing.start();
        // The destructor is what is timed: it has to break off the scan instead of waiting for the
        // rest of a 75-second clip.
        loader.reset();
        // Handles events still queued from the scan now that the loader is gone.
        QCoreApplication::processEvents();
        QVERIFY2(closing.elapsed() < 2000, qPrintable(QString::number(closing.elapsed())));
        QVERIFY(!ShotCache(cache_.path()).read(long_));
    }

private:
    // The same entry as the first version would have written it: its
    // version after the four bytes of the magic, a new checksum at the end.
    static QByteArray asVersionOne(const QByteArray& entry)
    {
        // Drops the old two-byte checksum. Version and checksum are both stored high byte first,
        // so 0, 1 is version 1 and a sum of 0x1234 ends the entry as 0x12, 0x34. The sum is taken
        // after the version is changed, which leaves the version as the only reason to refuse the
        // entry.
        QByteArray body = entry.chopped(2);
        body[4] = 0;
        body[5] = 1;
        const quint16 sum = qChecksum(body);
        return body.append(char(sum >> 8)).append(char(sum & 0xff));
    }

    // False when the scan gave a note or did not finish in time.
    static bool scanWhole(ShotLoader& loader, const QString& path)
    {
        loader.open(path);
        loader.start();
        // The wait ends on either outcome, so the note is looked at once more to tell success from
        // failure. After a timeout the note may be empty.
        return QTest::qWaitFor([&] { return loader.isFinished() || !loader.note().isEmpty(); }, Deadline)
            && loader.note().isEmpty();
    }

    // Scans a video once to fill the cache. Its loader is gone on return, so a later one can get
    // the cuts only from the stored entry or by scanning again. The macros return from this helper
    // alone: a failure is recorded, but the caller goes on.
    void findAll(const QString& path)
    {
        ShotLoader loader(nullptr, cache_.path());
        loader.open(path);
        loader.start();
        QTRY_VERIFY_WITH_TIMEOUT(loader.isFinished(), Deadline);
        QVERIFY(ShotCache(cache_.path()).read(path));
    }
};

// Needs an event loop for the loader's signals but no display.
QTEST_GUILESS_MAIN(ShotLoaderTest)
#include "ShotLoaderTest.moc"
