#include "audio/LevelBinner.h"

#include <QTest>
#include <cmath>
#include <numbers>

namespace {

// A tone of `amplitude` at `hz` from sample `from` on, `count` samples, silence before it.
DecodedSamples toneFrom(int sampleRate, double hz, double amplitude, std::int64_t from, std::int64_t count)
{
    DecodedSamples decoded;
    for (std::int64_t i = 0; i < count; ++i)
        decoded.samples.push_back(i < from ? 0.0f
                                           : static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hz * i / sampleRate)));
    return decoded;
}

} // namespace

class BinDetailTest : public QObject {
    Q_OBJECT

private slots:
    void aToneLightsItsOwnBand_data()
    {
        QTest::addColumn<int>("sampleRate");
        QTest::addColumn<double>("hz");
        QTest::addColumn<int>("band");
        QTest::newRow("200 Hz at 8 kHz") << 8000 << 200.0 << 0;
        QTest::newRow("800 Hz at 16 kHz") << 16000 << 800.0 << 2;
        QTest::newRow("1.3 kHz at 22.05 kHz") << 22050 << 1300.0 << 3;
        QTest::newRow("3 kHz at 44.1 kHz, thinned") << 44100 << 3000.0 << 5;
        QTest::newRow("6 kHz at 48 kHz, thinned") << 48000 << 6000.0 << 7;
    }

    // A steady tone reads at its own RMS (-11 dBFS) in its band, less the
    // thinning's slight droop near the top, and far below it in bands an
    // octave or more away.
    void aToneLightsItsOwnBand()
    {
        QFETCH(int, sampleRate);
        QFETCH(double, hz);
        QFETCH(int, band);
        LevelBinner binner(sampleRate);
        const BinRun run = binner.add(toneFrom(sampleRate, hz, 0.4, 0, sampleRate / 2));
        QVERIFY(run.details.size() == run.levels.size() && run.levels.size() >= 49);
        const BinDetail& detail = run.details[40];
        QVERIFY2(std::abs(detail.bandDb(band) - -11.0f) <= 3.0f, qPrintable(QString::number(detail.bandDb(band))));
        for (int other = 0; other < BinDetail::Bands; ++other)
            if (std::abs(other - band) >= 2)
                QVERIFY2(detail.bandDb(other) < detail.bandDb(band) - 20.0f, qPrintable(QString::number(other)));
    }

    void quartersTellWhereInTheBinASoundStarts_data()
    {
        QTest::addColumn<int>("sampleRate");
        QTest::addColumn<int>("quarter");
        QTest::newRow("48 kHz, second quarter") << 48000 << 1;
        QTest::newRow("44.1 kHz, last quarter") << 44100 << 3;
        QTest::newRow("22.05 kHz, third quarter") << 22050 << 2;
    }

    void quartersTellWhereInTheBinASoundStarts()
    {
        QFETCH(int, sampleRate);
        QFETCH(int, quarter);
        LevelBinner binner(sampleRate);
        // Bin b starts at sample ceil(b * rate / 100); the tone sets in just
        // after the start of `quarter` in bin 20.
        const auto binStart = [&](std::int64_t bin) { return (bin * sampleRate + 99) / 100; };
        const std::int64_t binSamples = binStart(21) - binStart(20);
        const std::int64_t onset = binStart(20) + quarter * binSamples / 4 + 1;
        const BinRun run = binner.add(toneFrom(sampleRate, 440.0, 0.4, onset, binStart(30)));
        QVERIFY(run.details.size() >= 21);
        for (int q = 0; q < BinDetail::Quarters; ++q) {
            const float level = run.details[20].quarterDb(q);
            QVERIFY2(q < quarter ? level <= -90.0f : level >= -25.0f, qPrintable(QString::number(level)));
        }
        QCOMPARE(run.details[19].quarterDb(3), -100.0f);
    }
};

QTEST_GUILESS_MAIN(BinDetailTest)
#include "BinDetailTest.moc"
