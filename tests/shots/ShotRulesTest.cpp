/*
 * Checks how cue edges move near shot cuts and how a dragged time sticks to nearby candidates.
 * Table rows give an edge, a list of cuts and a frame rate, and the expected millisecond is
 * compared exactly. The start and end rules are first tried apart through snapStart and snapEnd,
 * then together through snapCue. The magnet tests work in seconds and turn a pixel tolerance into
 * a reach in time. The calls take their input as arguments, so rows do not depend on one another.
 */
#include "shots/ShotRules.h"

#include <QTest>

#include <optional>
#include <vector>

// Table columns pass through Qt's meta-type system, so the standard types used as columns are
// declared to it before addColumn and QFETCH name them.
Q_DECLARE_METATYPE(std::vector<double>)
Q_DECLARE_METATYPE(std::vector<qint64>)
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

// At 25 frames a second: 12 frames are 480 ms, 2 frames 80 ms.
constexpr double Fps = 25.0;
// The last two cuts are 400 ms apart, less than the 480 ms reach, so a time between them is in
// reach of both and the nearer has to win.
const std::vector<qint64> Cuts{10000, 20000, 20400};

// Gives milliseconds at 25 frames a second only, 1000 / 25 = 40 each. Rows at another rate write
// their times out instead.
qint64 frame(int count)
{
    return count * 40;
}

} // namespace

// Qt Test calls a slot once for each row of the slot with the same name plus _data;
// noCutsChangeNothing has no table and runs once.
class ShotRulesTest : public QObject {
    Q_OBJECT

private slots:
    void startMovesOntoANearCut_data()
    {
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("expected");

        // The reach includes its limit: 9520 is exactly 480 ms before the cut and still moves to
        // 10000, while 9480 in the next row is 520 ms away and stays.
        QTest::newRow("12 frames before a cut") << 10000 - frame(12) << qint64(10000);
        QTest::newRow("13 frames before stays") << 10000 - frame(13) << 10000 - frame(13);
        QTest::newRow("1 frame after a cut") << 10000 + frame(1) << qint64(10000);
        QTest::newRow("12 frames after a cut") << 10000 + frame(12) << qint64(10000);
        // 10481 is 481 ms past the cut. One millisecond too many is enough to stay, so the limit
        // is held in milliseconds and not rounded to whole frames.
        QTest::newRow("a millisecond past 12 frames stays") << 10000 + frame(12) + 1 << 10000 + frame(12) + 1;
        QTest::newRow("13 frames after stays") << 10000 + frame(13) << 10000 + frame(13);
        QTest::newRow("on the cut") << qint64(10000) << qint64(10000);
        // 20300 lies 300 ms after 20000 and 100 ms before 20400. Taking the first cut in reach
        // would give 20000.
        QTest::newRow("between two close cuts, the nearer") << qint64(20300) << qint64(20400);
        QTest::newRow("far from every cut") << qint64(15000) << qint64(15000);
        // No cut lies before 500, so a search for the neighbouring cuts has to cope with finding
        // only a later one.
        QTest::newRow("before the first cut") << qint64(500) << qint64(500);
    }

    void startMovesOntoANearCut()
    {
        QFETCH(qint64, start);
        QFETCH(qint64, expected);
        QCOMPARE(ShotRules::snapStart(start, Cuts, Fps), expected);
    }

    void endKeepsTwoFramesBeforeACut_data()
    {
        QTest::addColumn<qint64>("end");
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("expected");

        // An end is also moved later: 9520 becomes 9920, which closes the gap to two frames before
        // the cut.
        QTest::newRow("12 frames before a cut") << 10000 - frame(12) << qint64(5000) << 10000 - frame(2);
        QTest::newRow("13 frames before stays") << 10000 - frame(13) << qint64(5000) << 10000 - frame(13);
        QTest::newRow("1 frame before moves earlier") << 10000 - frame(1) << qint64(5000) << 10000 - frame(2);
        QTest::newRow("on the cut") << qint64(10000) << qint64(5000) << 10000 - frame(2);
        QTest::newRow("crossing by 11 frames comes back") << 10000 + frame(11) << qint64(5000) << 10000 - frame(2);
        // 10479 is 479 ms past the cut and comes back to 9920, but 10480 in the next row stays. A
        // start exactly 12 frames after a cut still moves, so the two edges treat this limit
        // differently.
        QTest::newRow("crossing by a millisecond under 12 frames comes back")
            << 10000 + frame(12) - 1 << qint64(5000) << 10000 - frame(2);
        QTest::newRow("crossing by 12 frames stays") << 10000 + frame(12) << qint64(5000) << 10000 + frame(12);
        // Moving this end to 9920 would put it before the start at 10000, so the cut the cue
        // begins on must not pull its end back.
        QTest::newRow("a cue that begins on the cut keeps its end") << 10000 + frame(5) << qint64(10000) << 10000 + frame(5);
        // The usual target, 9920, is the start itself and would leave a cue of no length, so the
        // end stays at 9960.
        QTest::newRow("never onto or before the start") << 10000 - frame(1) << 10000 - frame(2) << 10000 - frame(1);
        // The nearer cut is 20400, 100 ms away, so the end goes to 20320. Choosing 20000 would
        // give 19920.
        QTest::newRow("between two close cuts, the nearer") << qint64(20300) << qint64(15000) << 20400 - frame(2);
        QTest::newRow("far from every cut") << qint64(15000) << qint64(12000) << qint64(15000);
    }

    void endKeepsTwoFramesBeforeACut()
    {
        QFETCH(qint64, end);
        QFETCH(qint64, start);
        QFETCH(qint64, expected);
        // snapEnd also takes the start, since a move that would reach or pass it is not made.
        QCOMPARE(ShotRules::snapEnd(end, start, Cuts, Fps), expected);
    }

    void aCueNeverCrossesACutByLittle_data()
    {
        QTest::addColumn<qint64>("start");
        QTest::addColumn<qint64>("end");
        QTest::addColumn<double>("fps");
        QTest::addColumn<std::vector<qint64>>("cuts");
        QTest::addColumn<qint64>("expectedStart");
        QTest::addColumn<qint64>("expectedEnd");

        QTest::newRow("starts just before a cut: onto it") << 10000 - frame(3) << qint64(12000) << Fps << Cuts
                                                           << qint64(10000) << qint64(12000);
        QTest::newRow("ends just after a cut: before it") << qint64(8000) << 10000 + frame(3) << Fps << Cuts
                                                          << qint64(8000) << 10000 - frame(2);
        // The start goes from 9880 to 10000 and the end from 20120 to 19920, each by its own
        // nearest cut.
        QTest::newRow("both edges near cuts") << 10000 - frame(3) << 20000 + frame(3) << Fps << Cuts << qint64(10000)
                                              << 20000 - frame(2);
        QTest::newRow("well clear of the cuts") << qint64(11000) << qint64(13000) << Fps << Cuts << qint64(11000)
                                                << qint64(13000);
        // At 24 frames a second 12 frames last 500 ms, so 9500 is just in reach of 10000. With the
        // 480 ms of 25 frames a second it would stay.
        QTest::newRow("24 frames a second") << qint64(9500) << qint64(12000) << 24.0 << Cuts << qint64(10000)
                                            << qint64(12000);
        // A cut on frame 300 at 29.97 lies at 10010.01 ms, held as 10010; the
        // end goes to frame 298, 9943.28 ms.
        QTest::newRow("29.97 frames a second: 2 frames to the nearest millisecond")
            << qint64(8000) << qint64(10050) << 30000.0 / 1001 << std::vector<qint64>{10010} << qint64(8000)
            << qint64(9943);
        // A rate of 0 gives no frame length to divide by. Counted as 25 it gives a reach of 480
        // ms, and 9520 moves to 10000.
        QTest::newRow("unknown rate counts as 25") << 10000 - frame(12) << qint64(12000) << 0.0 << Cuts
                                                   << qint64(10000) << qint64(12000);
    }

    void aCueNeverCrossesACutByLittle()
    {
        QFETCH(qint64, start);
        QFETCH(qint64, end);
        QFETCH(double, fps);
        QFETCH(std::vector<qint64>, cuts);
        QFETCH(qint64, expectedStart);
        QFETCH(qint64, expectedEnd);
        const auto snapped = ShotRules::snapCue({start, end}, cuts, fps);
        QCOMPARE(snapped.startMs, expectedStart);
        QCOMPARE(snapped.endMs, expectedEnd);
    }

    void noCutsChangeNothing()
    {
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // argument.
        QCOMPARE(ShotRules::snapCue({3000, 4000}, {}, Fps), (ShotRules::CueSpan{3000, 4000}));
    }

    void magnetTakesTheNearestCandidateInReach_data()
    {
        QTest::addColumn<double>("dragged");
        QTest::addColumn<std::vector<double>>("candidates");
        QTest::addColumn<double>("pixelsPerSecond");
        QTest::addColumn<double>("tolerancePixels");
        QTest::addColumn<std::optional<double>>("expected");

        const std::vector<double> mixed{12.0, 10.0, 10.3};
        // The reach in seconds is tolerance divided by scale: 8 / 100 = 0.08, and 10.05 is 0.05
        // from 10.0. The candidates are deliberately out of order in this list.
        QTest::newRow("within reach") << 10.05 << mixed << 100.0 << 8.0 << std::optional(10.0);
        QTest::newRow("the nearer of two, unsorted") << 10.2 << mixed << 100.0 << 15.0 << std::optional(10.3);
        QTest::newRow("out of reach") << 10.15 << mixed << 100.0 << 8.0 << std::optional<double>();
        // At 20 pixels a second 8 pixels span 0.4 s, so 10.0 and 10.3 are both in reach of 10.22;
        // 10.3 is nearer, 0.08 against 0.22.
        QTest::newRow("zoomed out, the same pixels reach further") << 10.22 << mixed << 20.0 << 8.0 << std::optional(10.3);
        QTest::newRow("exactly at the reach") << 11.9 << mixed << 50.0 << 5.0 << std::optional(12.0);
        QTest::newRow("no candidates") << 10.0 << std::vector<double>{} << 100.0 << 8.0 << std::optional<double>();
        // A scale of 0 must yield nothing even though the dragged time equals a candidate;
        // dividing by it would make the reach endless.
        QTest::newRow("a strip with no width") << 10.0 << mixed << 0.0 << 8.0 << std::optional<double>();
    }

    void magnetTakesTheNearestCandidateInReach()
    {
        QFETCH(double, dragged);
        QFETCH(std::vector<double>, candidates);
        QFETCH(double, pixelsPerSecond);
        QFETCH(double, tolerancePixels);
        QFETCH(std::optional<double>, expected);
        // Optionals are compared with plain equality, not Qt's tolerant comparison of doubles, so
        // the candidate's own value has to come back.
        QCOMPARE(ShotRules::magnet(dragged, candidates, pixelsPerSecond, tolerancePixels), expected);
    }
};

QTEST_APPLESS_MAIN(ShotRulesTest)
#include "ShotRulesTest.moc"
