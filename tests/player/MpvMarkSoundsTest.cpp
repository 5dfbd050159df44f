/*
 * Plays the mark sounds through libmpv and measures the result. One test has mpv's pcm output
 * write a WAV file, then takes the length from its sample count and the pitch from its zero
 * crossings. The other names an ALSA device that does not exist and counts the reasons handed to
 * the callback. Both poll, because the outcome comes some time after play() is called.
 */
#include "player/MpvMarkSounds.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cstring>

Q_DECLARE_METATYPE(MarkSound)

namespace {

constexpr int Deadline = 15000;
constexpr int SampleRate = 44100;  // lavfi's sine, mono, 16 bits

// The 16-bit samples after a WAV file's "data" chunk header.
QList<qint16> SamplesOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // The chunk header takes 8 bytes, 4 for the name and 4 for the size, hence the 8 below. A file
    // that mpv has not written that far yet gives an empty list, and the caller polls again.
    const qsizetype data = bytes.indexOf("data");
    if (data < 0)
        return {};
    QList<qint16> samples((bytes.size() - data - 8) / 2);
    std::memcpy(samples.data(), bytes.constData() + data + 8, samples.size() * 2);
    return samples;
}

double FrequencyOf(const QList<qint16>& samples)
{
    // Each cycle rises through zero once, so rises divided by duration is the frequency: 70 rises
    // in 1764 samples, or 40 ms, give 1750 Hz.
    int rises = 0;
    for (qsizetype i = 1; i < samples.size(); ++i)
        rises += samples[i - 1] < 0 && samples[i] >= 0;
    return rises * double(SampleRate) / samples.size();
}

} // namespace

// The mark sounds as libmpv plays them: into a WAV file where a sound card
// would be, and to a device that is not there.
class MpvMarkSoundsTest : public QObject {
    Q_OBJECT

private slots:
    void eachSoundIsItsOwnTone_data();
    void eachSoundIsItsOwnTone();
    void noDeviceIsToldOnce();
};

void MpvMarkSoundsTest::eachSoundIsItsOwnTone_data()
{
    QTest::addColumn<MarkSound>("sound");
    // The limits leave room for counting whole cycles: in 40 ms, one rise more or less shifts the
    // result by 25 Hz.
    QTest::addColumn<double>("lowest");
    QTest::addColumn<double>("highest");
    QTest::addColumn<int>("milliseconds");

    // A tick high, the end's a fifth lower; a missed snap low and longer.
    QTest::newRow("start") << MarkSound::Start << 1600.0 << 1900.0 << 40;
    QTest::newRow("end") << MarkSound::End << 1050.0 << 1300.0 << 40;
    QTest::newRow("not snapped") << MarkSound::NotSnapped << 280.0 << 380.0 << 160;
}

void MpvMarkSoundsTest::eachSoundIsItsOwnTone()
{
    QFETCH(MarkSound, sound);
    QFETCH(double, lowest);
    QFETCH(double, highest);
    QFETCH(int, milliseconds);
    QTemporaryDir folder;
    const QString played = folder.filePath(QStringLiteral("played.wav"));
    QStringList reasons;
    MpvMarkSounds sounds([&reasons](const QString& reason) { reasons << reason; },
                         {{"ao", "pcm"}, {"ao-pcm-file", QFile::encodeName(played)}});

    sounds.play(sound);

    // 40 ms are 1764 samples and 160 ms are 7056. The file is polled until it has that many, and
    // the exact comparison then catches a sound that runs longer.
    const qsizetype length = qsizetype(SampleRate) * milliseconds / 1000;
    QTRY_VERIFY_WITH_TIMEOUT(SamplesOf(played).size() >= length, Deadline);
    const QList<qint16> samples = SamplesOf(played);
    QCOMPARE(samples.size(), length);
    const double frequency = FrequencyOf(samples);
    QVERIFY2(frequency >= lowest && frequency <= highest, qPrintable(QString::number(frequency)));
    QCOMPARE(reasons, QStringList());
}

void MpvMarkSoundsTest::noDeviceIsToldOnce()
{
    QStringList reasons;
    MpvMarkSounds sounds([&reasons](const QString& reason) { reasons << reason; },
                         {{"ao", "alsa"}, {"audio-device", "alsa/no-such-device"}});
    // Three sounds fail on the same device, yet a single reason is expected.
    sounds.play(MarkSound::Start);
    sounds.play(MarkSound::End);
    sounds.play(MarkSound::NotSnapped);

    QTRY_COMPARE_WITH_TIMEOUT(reasons.size(), 1, Deadline);
    QVERIFY2(!reasons.first().isEmpty(), "the reason is given");
}

QTEST_MAIN(MpvMarkSoundsTest)
#include "MpvMarkSoundsTest.moc"
