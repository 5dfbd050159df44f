/*
 * Checks which stretches of an envelope are taken for speech, and which of their edges can be used
 * for a mark. EnvelopeDrawing builds the levels in code, so every edge is known beforehand and no
 * audio is decoded. Its steps change the same levels in the order they are called and return the
 * drawing, which lets a row chain them and finish with envelope(). The window queries are tested
 * apart from detection, on regions written out by hand.
 */
#include "audio/SpeechDetector.h"

#include <QTest>
#include <cmath>
#include <optional>
#include <vector>

Q_DECLARE_METATYPE(AudioEnvelope)
Q_DECLARE_METATYPE(SpeechRegion)
Q_DECLARE_METATYPE(SpeechRegions)
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

// One bin of 10 ms, and a little more so that rounding in the subtraction does not fail an edge
// that is exactly one bin off.
constexpr double Tolerance = 0.0105;

// Draws a synthetic envelope bin by bin: a background, then sounds on top of
// it (levels add as powers, as real sounds do).
class EnvelopeDrawing {
public:
    // One level for each 10 ms, 400 for 4 s. The parentheses matter: braces would ask the vector
    // for a list of two values.
    EnvelopeDrawing(double seconds, float backgroundDb)
        : levels_(AudioEnvelope::binAt(seconds), backgroundDb)
    {
    }

    // Background that wanders by ±spreadDb, the same every run.
    EnvelopeDrawing& jitter(float spreadDb)
    {
        // A fixed seed, set anew in each call, keeps the rows repeatable.
        unsigned state = 12345;
        for (float& level : levels_) {
            // Unsigned arithmetic wraps by definition, which this generator relies on. Its low
            // bits repeat quickly, so the next line takes the higher ones: 0 to 2000 becomes -1 to
            // 1, then is scaled by the spread.
            state = state * 1103515245u + 12345u;
            level += spreadDb * (static_cast<float>((state >> 16) % 2001) / 1000.0f - 1.0f);
        }
        return *this;
    }

    // A music bed: swells by ±spreadDb twice a second.
    EnvelopeDrawing& swell(float spreadDb)
    {
        // A full wave takes 50 bins, half a second.
        for (int bin = 0; bin < static_cast<int>(levels_.size()); ++bin)
            levels_[bin] += spreadDb * static_cast<float>(std::sin(bin * 2.0 * M_PI / 50.0));
        return *this;
    }

    // Covers `from` up to but not including `to`, which must not lie past the end of the drawing.
    EnvelopeDrawing& sound(double from, double to, float levelDb)
    {
        for (int bin = AudioEnvelope::binAt(from); bin < AudioEnvelope::binAt(to); ++bin) {
            // Two equal levels come out 3 dB higher, -60 and -60 giving about -57, while -18 over
            // -60 stays practically -18. A sound therefore never lowers what is already there.
            const double power = std::pow(10.0, levels_[bin] / 10.0) + std::pow(10.0, levelDb / 10.0);
            levels_[bin] = static_cast<float>(10.0 * std::log10(power));
        }
        return *this;
    }

    // Syllables: mostly at levelDb, with a softer consonant every 0.25 s.
    EnvelopeDrawing& speech(double from, double to, float levelDb)
    {
        sound(from, to, levelDb);
        // From 1.0 the dips begin at 1.2, 1.45 and so on, each 50 ms long. They are taken off the
        // finished mix, so speech at -14 drops to about -22 whatever the background.
        for (double dip = from + 0.2; dip + 0.05 < to; dip += 0.25)
            for (int bin = AudioEnvelope::binAt(dip); bin < AudioEnvelope::binAt(dip + 0.05); ++bin)
                levels_[bin] -= 8.0f;
        return *this;
    }

    // A pause between words, as quiet as the background.
    EnvelopeDrawing& pause(double from, double to, float backgroundDb)
    {
        // Replaces the levels instead of adding to them, so it has to be called after the speech
        // it interrupts. Any jitter in these bins is gone as well.
        for (int bin = AudioEnvelope::binAt(from); bin < AudioEnvelope::binAt(to); ++bin)
            levels_[bin] = backgroundDb;
        return *this;
    }

    // Leaves out the bins before firstBin but keeps their place in time: envelope(100) begins at
    // 1.0 s, not at 0.
    AudioEnvelope envelope(int firstBin = 0) const
    {
        return AudioEnvelope::fromLevels({levels_.begin() + firstBin, levels_.end()}, firstBin);
    }

private:
    // In dB. The index is the bin's number counted from the start of the media.
    std::vector<float> levels_;
};

} // namespace

class SpeechDetectorTest : public QObject {
    Q_OBJECT

private slots:
    // A region is its start and end, then whether the start was seen, whether the end was seen,
    // and whether the end is clear. Rows that give only the two times expect all three to hold.
    void findsSpeech_data()
    {
        QTest::addColumn<AudioEnvelope>("envelope");
        QTest::addColumn<QList<SpeechRegion>>("expected");

        // The pause lasts 0.15 s and must not split the line.
        QTest::newRow("clean speech, a pause between words inside the line")
            << EnvelopeDrawing(4.0, -90).jitter(2).speech(1.0, 2.5, -14).pause(1.6, 1.75, -90).envelope()
            << QList<SpeechRegion>{{1.0, 2.5}};
        QTest::newRow("speech over a noise floor")
            << EnvelopeDrawing(4.0, -50).jitter(3).speech(1.0, 2.5, -20).envelope()
            << QList<SpeechRegion>{{1.0, 2.5}};
        // The breath is 12 dB above the background and stops 0.15 s before the voice. The start
        // must stay at 1.0 and not move back to 0.55.
        QTest::newRow("a breath before the onset")
            << EnvelopeDrawing(4.0, -60).jitter(2).sound(0.55, 0.85, -48).speech(1.0, 2.5, -18).envelope()
            << QList<SpeechRegion>{{1.0, 2.5}};
        // The clicks are louder than the voice but last only 20 ms, so level alone must not make
        // speech.
        QTest::newRow("a click before the onset and one after the end")
            << EnvelopeDrawing(4.0, -60).jitter(2).sound(0.8, 0.82, -6).speech(1.0, 2.5, -18).sound(2.7, 2.72, -6).envelope()
            << QList<SpeechRegion>{{1.0, 2.5}};
        // Swell and jitter lift the bed to -26 at most, well under the voice at -12. The same bed
        // without a voice, further down, must give nothing.
        QTest::newRow("a music bed under the voice")
            << EnvelopeDrawing(6.0, -30).swell(3).jitter(1).speech(2.0, 3.5, -12).envelope()
            << QList<SpeechRegion>{{2.0, 3.5}};
        // Here the gap is 0.6 s, long enough to make two regions.
        QTest::newRow("two lines with a real silence between them")
            << EnvelopeDrawing(5.0, -55).jitter(2).speech(0.5, 1.8, -16).speech(2.4, 4.0, -16).envelope()
            << QList<SpeechRegion>{{0.5, 1.8}, {2.4, 4.0}};
        QTest::newRow("silence only") << EnvelopeDrawing(4.0, -90).jitter(2).envelope() << QList<SpeechRegion>{};
        QTest::newRow("a music bed alone") << EnvelopeDrawing(6.0, -30).swell(3).jitter(1).envelope()
                                           << QList<SpeechRegion>{};
        // 3.0 is where the levels stop, not where the voice was heard to stop, so the end is not
        // known.
        QTest::newRow("speech still going where the envelope ends")
            << EnvelopeDrawing(3.0, -60).jitter(2).speech(1.0, 3.0, -18).envelope()
            << QList<SpeechRegion>{{1.0, 3.0, true, false}};
        // The voice began at 0.5, but the envelope starts at 1.0: that time is reported as a start
        // that was not seen.
        QTest::newRow("speech already going where the envelope starts")
            << EnvelopeDrawing(4.0, -60).jitter(2).speech(0.5, 2.0, -18).envelope(100)
            << QList<SpeechRegion>{{1.0, 2.0, false, true}};
        // Nothing can come before 0, so a start there counts as known, unlike an envelope that
        // begins later.
        QTest::newRow("speech from the first moment of the media")
            << EnvelopeDrawing(3.0, -60).jitter(2).speech(0.0, 1.5, -18).envelope()
            << QList<SpeechRegion>{{0.0, 1.5}};
        // 0.1 s after the voice, a sound at -49 still belongs to the line and moves its end from
        // 2.5 to 2.8.
        QTest::newRow("a soft last word after a short pause ends the line")
            << EnvelopeDrawing(4.0, -60).jitter(1).speech(1.0, 2.5, -18).sound(2.6, 2.8, -49).envelope()
            << QList<SpeechRegion>{{1.0, 2.8}};
        // The same sound after 0.4 s no longer moves the end. It is not expected as a region
        // either: only the first line is in the result.
        QTest::newRow("a soft last word after a real pause is a line of its own")
            << EnvelopeDrawing(4.0, -60).jitter(1).speech(1.0, 2.5, -18).sound(2.9, 3.1, -49).envelope()
            << QList<SpeechRegion>{{1.0, 2.5}};
        // Three bursts of 30 ms with gaps as long. They do not extend the line, but the last flag
        // turns false, and latestEnd() then holds such an end back.
        QTest::newRow("flickering sound right after the end leaves the end in doubt")
            << EnvelopeDrawing(4.0, -60).jitter(1).speech(1.0, 2.5, -18).sound(2.6, 2.63, -50).sound(2.66, 2.69, -50)
                   .sound(2.72, 2.75, -50).envelope()
            << QList<SpeechRegion>{{1.0, 2.5, true, true, false}};
    }

    void findsSpeech()
    {
        QFETCH(AudioEnvelope, envelope);
        QFETCH(QList<SpeechRegion>, expected);

        const auto found = SpeechDetector().detect(envelope).regions();

        // The counts come first, as the loop uses one index for both lists. The cast is there
        // because QCOMPARE wants the same type on both sides.
        QCOMPARE(static_cast<qsizetype>(found.size()), expected.size());
        for (qsizetype i = 0; i < expected.size(); ++i) {
            QVERIFY2(std::abs(found[i].start - expected[i].start) <= Tolerance, qPrintable(QString::number(found[i].start)));
            QVERIFY2(std::abs(found[i].end - expected[i].end) <= Tolerance, qPrintable(QString::number(found[i].end)));
            QCOMPARE(found[i].startKnown, expected[i].startKnown);
            QCOMPARE(found[i].endKnown, expected[i].endKnown);
            QCOMPARE(found[i].endClear, expected[i].endClear);
        }
    }

    void unknownBinsSplitTheEnvelope()
    {
        const auto drawn = EnvelopeDrawing(4.0, -60).jitter(2).speech(0.5, 3.5, -18).envelope();
        // Bins start out unknown. Those from 100 to 299 are never set, which leaves a hole from
        // 1.0 to 3.0 s in the middle of the speech.
        AudioEnvelope envelope(drawn.binCount());
        for (int bin = 0; bin < drawn.binCount(); ++bin)
            if (bin < 100 || bin >= 300)
                envelope.setLevel(bin, drawn.level(bin));

        const auto found = SpeechDetector().detect(envelope).regions();

        // The hole is neither bridged nor taken for silence: each side gives its own region, and
        // the edge at the hole is marked as not known.
        const std::vector<SpeechRegion> expected{{0.5, 1.0, true, false}, {3.0, 3.5, false, true}};
        QCOMPARE(found.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            QVERIFY(std::abs(found[i].start - expected[i].start) <= Tolerance);
            QVERIFY(std::abs(found[i].end - expected[i].end) <= Tolerance);
            QCOMPARE(found[i].startKnown, expected[i].startKnown);
            QCOMPARE(found[i].endKnown, expected[i].endKnown);
        }
    }

    void queriesTheWindow_data()
    {
        QTest::addColumn<SpeechRegions>("speech");
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("to");
        QTest::addColumn<std::optional<double>>("onset");
        QTest::addColumn<std::optional<double>>("end");

        // The last line's end is not known, for the row that runs past the known edge.
        const SpeechRegions lines({{1.0, 2.0}, {2.4, 3.0}, {5.0, 6.0, true, false}});
        QTest::newRow("the latest of two") << lines << 0.5 << 3.2 << std::optional(2.4) << std::optional(3.0);
        // Both edges fall exactly on the window's bounds and still count.
        QTest::newRow("bounds are inside") << lines << 2.4 << 3.0 << std::optional(2.4) << std::optional(3.0);
        // The window lies wholly inside the second line, whose onset at 2.4 is too early and whose
        // end at 3.0 is too late.
        QTest::newRow("speech begun before the window has no onset in it")
            << lines << 2.5 << 2.9 << std::optional<double>() << std::optional<double>();
        QTest::newRow("nothing after the window's end")
            << lines << 0.0 << 2.3 << std::optional(1.0) << std::optional(2.0);
        QTest::newRow("speech running past the known edge has no end")
            << lines << 4.5 << 6.5 << std::optional(5.0) << std::optional<double>();
        // The end at 2.0 is in the window, but the line from 2.4 is still going at 2.7. Offering
        // 2.0 would end a cue one line too early.
        QTest::newRow("speech going on at the window's end: no end, though an earlier pause lies in it")
            << lines << 1.5 << 2.7 << std::optional(2.4) << std::optional<double>();
        QTest::newRow("an end in doubt is not offered")
            << SpeechRegions({{1.0, 2.0, true, true, false}}) << 0.5 << 2.5 << std::optional(1.0)
            << std::optional<double>();
        QTest::newRow("no speech at all") << SpeechRegions() << 0.0 << 10.0 << std::optional<double>()
                                          << std::optional<double>();
    }

    void queriesTheWindow()
    {
        QFETCH(SpeechRegions, speech);
        QFETCH(double, from);
        QFETCH(double, to);
        QFETCH(std::optional<double>, onset);
        QFETCH(std::optional<double>, end);

        // Optionals are compared exactly, with no allowance for rounding, so the queries have to
        // return the region's own times unchanged.
        QCOMPARE(speech.latestOnset(from, to), onset);
        QCOMPARE(speech.latestEnd(from, to), end);
    }
};

QTEST_GUILESS_MAIN(SpeechDetectorTest)
#include "SpeechDetectorTest.moc"
