#include "audio/AudioDecoder.h"
#include "AudioClips.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <cmath>
#include <cstring>

namespace {

// Rewrites the length a Matroska file states for itself, in milliseconds.
bool claimLength(const QString& path, double milliseconds)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    // The Duration element: its ID, then "8 bytes long", then a big-endian double.
    const qsizetype at = bytes.indexOf(QByteArray("\x44\x89\x88", 3));
    if (at < 0)
        return false;
    quint64 bits = 0;
    std::memcpy(&bits, &milliseconds, sizeof bits);
    qToBigEndian(bits, bytes.data() + at + 3);
    return file.seek(0) && file.write(bytes) == bytes.size();
}

} // namespace

class AudioDecoderTest : public QObject {
    Q_OBJECT

private slots:
    void lengthIsTakenFromTheFileWhenPlausible_data()
    {
        QTest::addColumn<double>("claimedMilliseconds");
        QTest::addColumn<double>("duration");

        QTest::newRow("as made") << 0.0 << 5.0;
        QTest::newRow("a long film") << 3.0 * 3600 * 1000 << 3.0 * 3600;
        // The envelope is sized for the length: over a gigabyte for this one,
        // and more bins than an int counts for the next.
        QTest::newRow("a month") << 30.0 * 24 * 3600 * 1000 << 0.0;
        QTest::newRow("thirty thousand years") << 1e15 << 0.0;
        QTest::newRow("negative") << -5000.0 << 0.0;
    }

    void lengthIsTakenFromTheFileWhenPlausible()
    {
        QFETCH(double, claimedMilliseconds);
        QFETCH(double, duration);
        QTemporaryDir folder;
        const QString path = makeClip(folder, "tone.mka", toneSource(5, 1, 2, 48000) + QStringList{"-c:a", "libopus"});
        QVERIFY(!path.isEmpty());
        if (claimedMilliseconds != 0.0)
            QVERIFY(claimLength(path, claimedMilliseconds));

        const AudioDecoder decoder(path, {});

        QVERIFY2(decoder.problem().isEmpty(), qPrintable(decoder.problem()));
        QVERIFY2(std::abs(decoder.durationSeconds() - duration) < 0.1, qPrintable(QString::number(decoder.durationSeconds())));
    }
};

QTEST_GUILESS_MAIN(AudioDecoderTest)
#include "AudioDecoderTest.moc"
