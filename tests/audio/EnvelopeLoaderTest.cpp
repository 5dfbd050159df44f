/*
 * Makes small media clips, has an EnvelopeLoader read them away from the test's own thread, and
 * checks the levels, signals and notes that come back. A test opens a path, then waits in a QTRY
 * macro, which keeps the event loop turning until the loader has got far enough. After that it
 * looks at a snapshot, and in the tone test hands that snapshot to SpeechDetector to see whether
 * the times are right. Levels come in bins of 10 ms, so the expected counts are the clip's seconds
 * times 100. One long clip is shared by the tests that interrupt a reading.
 */
#include "audio/EnvelopeLoader.h"
#include "audio/SpeechDetector.h"
#include "AudioClips.h"

#include <QDataStream>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <memory>

namespace {

// In milliseconds. It only bounds a wait that fails: the QTRY macros go on as soon as their
// condition holds, so a generous value costs a passing run nothing.
constexpr int Deadline = 30000;

// A WAV header and one second of silence in 16-bit mono at 8 kHz.
QByteArray waveFile(quint16 formatTag, quint16 channels)
{
    const quint32 rate = 8000;
    // Two bytes a sample: 16000 for one channel, 1600000 for a hundred.
    const quint32 dataBytes = rate * 2 * channels;
    QByteArray wave;
    QDataStream out(&wave, QIODevice::WriteOnly);
    // QDataStream writes big-endian unless told otherwise, while WAV numbers are little-endian.
    // The chunk names go through writeRawData because << would put a length before the text.
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes: 44 bytes of header less 8, plus the samples,
    // so 16036 for mono.
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVEfmt ", 8);
    // The 16-byte format chunk: tag, channels, sample rate, bytes a second, bytes a frame, bits a
    // sample. Tag and channel count are written as given, so a header can be well formed and still
    // describe sound that cannot be decoded.
    out << quint32(16) << formatTag << channels << rate << quint32(rate * 2 * channels) << quint16(2 * channels)
        << quint16(16);
    out.writeRawData("data", 4);
    out << dataBytes;
    return wave + QByteArray(dataBytes, '\0');
}

} // namespace

class EnvelopeLoaderTest : public QObject {
    Q_OBJECT

    QTemporaryDir longClipFolder_;
    // Set once by initTestCase() and only read afterwards. The file lives as long as the folder
    // object above.
    QString longClip_;

private slots:
    // Long enough that reading it is still under way when a test interrupts it.
    void initTestCase()
    {
        // Fifteen minutes of sound, which would make 90000 bins if read to the end.
        longClip_ = makeClip(longClipFolder_, "long.mka", toneSource(900, 1, 2, 48000) + QStringList{"-ac", "2", "-c:a", "ac3"});
        QVERIFY(!longClip_.isEmpty());
    }

    // A focus of -1 has the test read the whole clip. A focus of 0 or more is a time in seconds to
    // read around, without waiting for the rest.
    void findsAToneWhereItStarts_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<double>("toneFrom");
        QTest::addColumn<double>("focus");

        const QStringList aac{"-c:a", "aac", "-b:a", "96k"};
        QTest::newRow("wav, 44.1 kHz, read from the start")
            << "tone.wav" << toneSource(3, 1.23, 2.47, 44100) << 1.23 << -1.0;
        QTest::newRow("video with AAC sound, read from the start")
            << "tone.mp4"
            << tinyVideo(3) + toneSource(3, 1.23, 2.47, 48000) + QStringList{"-c:v", "libx264", "-preset", "ultrafast", "-ac", "2"} + aac
            << 1.23 << -1.0;
        QTest::newRow("AAC in MP4, around a point far into the file")
            << "tone.m4a" << toneSource(90, 61.23, 62.47, 48000) + aac << 61.23 << 60.0;
        QTest::newRow("Opus in Matroska beside a picture, around a point far into the file")
            << "tone.mkv"
            << tinyVideo(90) + toneSource(90, 61.23, 62.47, 48000)
                   + QStringList{"-c:v", "libx264", "-preset", "ultrafast", "-g", "5", "-c:a", "libopus"}
            << 61.23 << 60.0;
        // No index, and the picture is set aside: seeking goes by the sound.
        QTest::newRow("AC-3 in MPEG-TS beside a picture, around a point far into the file")
            << "tone.ts"
            << tinyVideo(90) + toneSource(90, 61.23, 62.47, 48000)
                   + QStringList{"-c:v", "libx264", "-preset", "ultrafast", "-ac", "2", "-c:a", "ac3"}
            << 61.23 << 60.0;
        // At 22050 Hz a 10 ms bin is 220.5 samples. Rounding each bin to 220 would drift by half a
        // sample a bin, about 60 samples by the time the tone starts.
        QTest::newRow("22.05 kHz, bins that are not a whole number of samples")
            << "tone.flac" << toneSource(3, 1.23, 2.47, 22050) << 1.23 << -1.0;
    }

    void findsAToneWhereItStarts()
    {
        QFETCH(QString, fileName);
        QFETCH(QStringList, arguments);
        QFETCH(double, toneFrom);
        QFETCH(double, focus);
        QTemporaryDir folder;
        const QString path = makeClip(folder, fileName, arguments);
        QVERIFY(!path.isEmpty());

        EnvelopeLoader loader;
        loader.open(path);
        if (focus >= 0) {
            // Comes after open(), since the focus is a time in the file being read. For 60 the
            // wait ends once 55 to 65 s is known, which covers the snapshot taken below, 60.23 to
            // 63.23 s.
            loader.focusOn(focus);
            QTRY_VERIFY_WITH_TIMEOUT(loader.isKnown(focus - 5, focus + 5), Deadline);
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(loader.isFinished(), Deadline);
        }

        // A second of silence is kept before the tone and about as much after it, so both edges
        // lie inside the snapshot. The times found are still counted from the start of the file,
        // not of the snapshot.
        const auto speech = SpeechDetector().detect(loader.snapshot(toneFrom - 1, toneFrom + 2)).regions();
        // Must come before speech[0] is read: QCOMPARE leaves the test when the count is wrong.
        QCOMPARE(speech.size(), std::size_t{1});
        QVERIFY2(std::abs(speech[0].start - toneFrom) <= 0.010, qPrintable(QString::number(speech[0].start, 'f', 3)));
        // Each tone lasts 1.24 s (2.47 - 1.23, or 62.47 - 61.23), and either edge may be off by
        // one bin.
        QVERIFY2(std::abs(speech[0].end - (toneFrom + 1.24)) <= 0.010, qPrintable(QString::number(speech[0].end, 'f', 3)));
        QVERIFY(loader.note().isEmpty());
    }

    void reportsProgressToTheEnd()
    {
        QTemporaryDir folder;
        const QString path = makeClip(folder, "long.wav", toneSource(120, 30, 31, 8000));
        QVERIFY(!path.isEmpty());
        EnvelopeLoader loader;
        // The spies are attached before open(), so no early signal is missed.
        QSignalSpy progress(&loader, &EnvelopeLoader::progressChanged);
        QSignalSpy regions(&loader, &EnvelopeLoader::regionUpdated);

        loader.open(path);

        QTRY_VERIFY_WITH_TIMEOUT(loader.isFinished(), Deadline);
        QCOMPARE(progress.last().first().toDouble(), 1.0);
        QVERIFY(!regions.isEmpty());
        // 120 s at 100 bins a second, with no bin left unknown.
        QCOMPARE(loader.snapshot().knownCount(), 12000);
    }

    // Each row builds its file from what it fills in: arguments make a clip, contents are written
    // as they are, and a fraction below 1 cuts the result. A row with neither arguments nor
    // contents leaves the path without a file.
    void givesANoteWhenThereIsNoSound_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QStringList>("ffmpegArguments");
        QTest::addColumn<double>("keptFraction");
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("notePrefix");

        const QStringList picture = tinyVideo(2) + QStringList{"-c:v", "libx264", "-preset", "ultrafast"};
        QTest::newRow("a video without audio") << "silent.mp4" << picture << 1.0 << QByteArray() << "无音轨";
        QTest::newRow("text named like a video")
            << "notes.mp4" << QStringList() << 1.0 << QByteArray("1\n00:00:01:000 --> 00:00:02:000\nHello\n")
            << "无法解码音频：";
        QTest::newRow("a file that is not there") << "missing.mkv" << QStringList() << 1.0 << QByteArray() << "无法解码音频：";
        QTest::newRow("sound in a format no decoder reads")
            << "unknown.wav" << QStringList() << 1.0 << waveFile(0x7777, 1) << "无法解码音频：";
        QTest::newRow("more channels than can be mixed down")
            << "many.wav" << QStringList() << 1.0 << waveFile(1, 100) << "无法解码音频：";
        // An MP4 normally has its index written last, so keeping the first half loses it. The
        // formats in readsWhatACutFileHolds() can be read without one.
        QTest::newRow("an MP4 cut off before its index")
            << "cut.m4a" << toneSource(5, 1, 2, 48000) + QStringList{"-c:a", "aac"} << 0.5 << QByteArray()
            << "无法解码音频：";
    }

    void givesANoteWhenThereIsNoSound()
    {
        QFETCH(QString, fileName);
        QFETCH(QStringList, ffmpegArguments);
        QFETCH(double, keptFraction);
        QFETCH(QByteArray, contents);
        QFETCH(QString, notePrefix);
        QTemporaryDir folder;
        const QString path = folder.filePath(fileName);
        if (!ffmpegArguments.isEmpty())
            QVERIFY(!makeClip(folder, fileName, ffmpegArguments).isEmpty());
        if (!contents.isEmpty())
            QVERIFY(writeFile(path, contents));
        // Has to follow the step that makes the file, as it shortens what is already there.
        if (keptFraction < 1.0)
            QVERIFY(cutFile(path, keptFraction));
        EnvelopeLoader loader;
        QSignalSpy notes(&loader, &EnvelopeLoader::noteChanged);

        loader.open(path);

        // Waits for the note and not for isFinished(), which stays false after a failure, as
        // checked at the end.
        QTRY_VERIFY_WITH_TIMEOUT(!loader.note().isEmpty(), Deadline);
        // Only the beginning is compared. The whole note is printed if it differs.
        QVERIFY2(loader.note().startsWith(notePrefix), qPrintable(loader.note()));
        // One failure gives one note, and no bin is marked known on the way.
        QCOMPARE(notes.count(), 1);
        QCOMPARE(loader.snapshot().knownCount(), 0);
        QVERIFY(!loader.isFinished());
    }

    void readsWhatACutFileHolds_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QStringList>("arguments");

        QTest::newRow("wav") << "cut.wav" << toneSource(4, 1, 2, 8000);
        QTest::newRow("Opus in Matroska") << "cut.mka" << toneSource(4, 1, 2, 48000) + QStringList{"-c:a", "libopus"};
    }

    // The sound that is there is read; the rest is simply not in the envelope.
    void readsWhatACutFileHolds()
    {
        QFETCH(QString, fileName);
        QFETCH(QStringList, arguments);
        QTemporaryDir folder;
        const QString path = makeClip(folder, fileName, arguments);
        QVERIFY(!path.isEmpty());
        QVERIFY(cutFile(path, 0.5));
        EnvelopeLoader loader;

        loader.open(path);

        // Either outcome ends the wait, so a file that is refused fails at once and shows its note
        // instead of running into the deadline.
        QTRY_VERIFY_WITH_TIMEOUT(loader.isFinished() || !loader.note().isEmpty(), Deadline);
        QVERIFY2(loader.note().isEmpty(), qPrintable(loader.note()));
        const int known = loader.snapshot().knownCount();
        // Half of 4 s is about 200 bins. The margin of 50 is there because half the bytes need not
        // be half the time in a compressed file.
        QVERIFY2(known >= 150 && known <= 250, qPrintable(QString::number(known)));
        // The envelope ends where the sound does: no unknown bins are left over for the missing
        // half.
        QCOMPARE(loader.snapshot().binCount(), known);
    }

    void anotherFileReplacesTheOneBeingRead()
    {
        QTemporaryDir folder;
        const QString second = makeClip(folder, "second.wav", toneSource(3, 1.23, 2.47, 8000));
        QVERIFY(!second.isEmpty());
        EnvelopeLoader loader;
        QSignalSpy finished(&loader, &EnvelopeLoader::finished);

        loader.open(longClip_);
        loader.focusOn(300);
        // Makes sure the first file is really being read before the second one replaces it.
        QTRY_VERIFY_WITH_TIMEOUT(loader.snapshot().knownCount() > 0, Deadline);
        loader.open(second);

        QTRY_VERIFY_WITH_TIMEOUT(loader.isFinished(), Deadline);
        // The interrupted file must not announce an end of its own, and the 300 bins are the
        // second clip's 3 s with nothing left from the long one.
        QCOMPARE(finished.count(), 1);
        QCOMPARE(loader.snapshot().binCount(), 300);
        QCOMPARE(loader.progress(), 1.0);
    }

    void closingWhileReadingStopsTheThread()
    {
        // Held by pointer so that the loader can be destroyed in the middle of its work, at a
        // moment the test picks.
        auto loader = std::make_unique<EnvelopeLoader>();
        loader->open(longClip_);
        QTRY_VERIFY_WITH_TIMEOUT(loader->snapshot().knownCount() > 0, Deadline);

        loader.reset();
        // Gives anything still queued by the reading a chance to run now that the loader is gone.
        // Nothing is compared: the test passes by neither hanging nor crashing.
        QCoreApplication::processEvents();
    }
};

QTEST_GUILESS_MAIN(EnvelopeLoaderTest)
#include "EnvelopeLoaderTest.moc"
