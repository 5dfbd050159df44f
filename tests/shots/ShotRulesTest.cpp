/*
 * Checks the snapping rules of ShotRules on fixed numbers: where a cue's start and end land near a
 * shot cut, and which candidate a dragged time is drawn to. Qt Test first runs the slot ending in
 * _data to fill a table, then the slot of the same name once for each row, which fetches the
 * columns by name. The start and end rules are tried alone before snapCue is tried with both
 * edges. Several rows stand in pairs around a limit, so moving that limit by one frame fails a
 * named row.
 */
#include "shots/ShotRules.h"

#include <QTest>

#include <optional>
#include <vector>

// Lets a table column hold this type, since rows travel through Qt's meta type system.
Q_DECLARE_METATYPE(std::vector<double>)
Q_DECLARE_METATYPE(std::optional<double>)

namespace {

// At 25 frames a second: 12 frames are 0.48 s, 2 frames 0.08 s.
constexpr double Fps = 25.0;
// The last two cuts are 0.4 s apart, less than the 12-frame reach of 0.48 s, so a time between
// them is near both and the nearer must win.
const std::vector<double> Cuts{10.0, 20.0, 20.4};

double frame(int count)
{
    return count / Fps;
}

} // namespace

class ShotRulesTest : public QObject {
    Q_OBJECT

private slots:
    void startMovesOntoANearCut_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("expected");

        // 9.52 s moves to 10.0, so the limit itself counts as near. Subtracting in doubles may
        // leave a distance a hair off 0.48, which the rule has to tolerate.
        QTest::newRow("12 frames before a cut") << 10.0 - frame(12) << 10.0;
        QTest::newRow("13 frames before stays") << 10.0 - frame(13) << 10.0 - frame(13);
        QTest::newRow("1 frame after a cut") << 10.0 + frame(1) << 10.0;
        QTest::newRow("12 frames after a cut") << 10.0 + frame(12) << 10.0;
        QTest::newRow("13 frames after stays") << 10.0 + frame(13) << 10.0 + frame(13);
        QTest::newRow("on the cut") << 10.0 << 10.0;
        // 20.3 is 0.3 s after one cut and 0.1 s before the next, both in reach.
        QTest::newRow("between two close cuts, the nearer") << 20.3 << 20.4;
        QTest::newRow("far from every cut") << 15.0 << 15.0;
        QTest::newRow("before the first cut") << 0.5 << 0.5;
    }

    void startMovesOntoANearCut()
    {
        QFETCH(double, start);
        QFETCH(double, expected);
        QCOMPARE(ShotRules::snapStart(start, Cuts, Fps), expected);
    }

    void endKeepsTwoFramesBeforeACut_data()
    {
        QTest::addColumn<double>("end");
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("expected");

        // An end stops two frames short of the cut: 9.52 becomes 9.92, not 10.0.
        QTest::newRow("12 frames before a cut") << 10.0 - frame(12) << 5.0 << 10.0 - frame(2);
        QTest::newRow("13 frames before stays") << 10.0 - frame(13) << 5.0 << 10.0 - frame(13);
        QTest::newRow("1 frame before moves earlier") << 10.0 - frame(1) << 5.0 << 10.0 - frame(2);
        QTest::newRow("on the cut") << 10.0 << 5.0 << 10.0 - frame(2);
        // The reach past a cut is one frame shorter for an end than for a start: 11 frames over
        // comes back, 12 stays.
        QTest::newRow("crossing by 11 frames comes back") << 10.0 + frame(11) << 5.0 << 10.0 - frame(2);
        QTest::newRow("crossing by 12 frames stays") << 10.0 + frame(12) << 5.0 << 10.0 + frame(12);
        // Pulling this end to 9.92 would put it before the start at 10.0.
        QTest::newRow("a cue that begins on the cut keeps its end") << 10.0 + frame(5) << 10.0 << 10.0 + frame(5);
        // The target 9.92 equals the start, which would leave a cue of no length, so the end stays
        // at 9.96.
        QTest::newRow("never onto or before the start") << 10.0 - frame(1) << 10.0 - frame(2) << 10.0 - frame(1);
        QTest::newRow("between two close cuts, the nearer") << 20.3 << 15.0 << 20.4 - frame(2);
        QTest::newRow("far from every cut") << 15.0 << 12.0 << 15.0;
    }

    void endKeepsTwoFramesBeforeACut()
    {
        QFETCH(double, end);
        QFETCH(double, start);
        QFETCH(double, expected);
        QCOMPARE(ShotRules::snapEnd(end, start, Cuts, Fps), expected);
    }

    void aCueNeverCrossesACutByLittle_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("end");
        QTest::addColumn<double>("fps");
        QTest::addColumn<double>("expectedStart");
        QTest::addColumn<double>("expectedEnd");

        QTest::newRow("starts just before a cut: onto it") << 10.0 - frame(3) << 12.0 << Fps << 10.0 << 12.0;
        QTest::newRow("ends just after a cut: before it") << 8.0 << 10.0 + frame(3) << Fps << 8.0 << 10.0 - frame(2);
        QTest::newRow("both edges near cuts") << 10.0 - frame(3) << 20.0 + frame(3) << Fps << 10.0 << 20.0 - frame(2);
        QTest::newRow("well clear of the cuts") << 11.0 << 13.0 << Fps << 11.0 << 13.0;
        // Twelve frames are 0.5 s here. At 25 frames a second the reach would be 0.48 s and the
        // start would stay, so this row shows that the given rate is used.
        QTest::newRow("24 frames a second") << 10.0 - 12 / 24.0 << 12.0 << 24.0 << 10.0 << 12.0;
        QTest::newRow("unknown rate counts as 25") << 10.0 - frame(12) << 12.0 << 0.0 << 10.0 << 12.0;
    }

    void aCueNeverCrossesACutByLittle()
    {
        QFETCH(double, start);
        QFETCH(double, end);
        QFETCH(double, fps);
        QFETCH(double, expectedStart);
        QFETCH(double, expectedEnd);
        const auto snapped = ShotRules::snapCue({start, end}, Cuts, fps);
        QCOMPARE(snapped.start, expectedStart);
        QCOMPARE(snapped.end, expectedEnd);
    }

    void noCutsChangeNothing()
    {
        // The parentheses around the expected span keep the comma in its braces from splitting the
        // macro's arguments.
        QCOMPARE(ShotRules::snapCue({3.0, 4.0}, {}, Fps), (ShotRules::CueSpan{3.0, 4.0}));
    }

    void magnetTakesTheNearestCandidateInReach_data()
    {
        QTest::addColumn<double>("dragged");
        QTest::addColumn<std::vector<double>>("candidates");
        QTest::addColumn<double>("pixelsPerSecond");
        QTest::addColumn<double>("tolerancePixels");
        QTest::addColumn<std::optional<double>>("expected");

        // Deliberately out of order, so a search that relies on sorted candidates fails.
        const std::vector<double> mixed{12.0, 10.0, 10.3};
        // The reach in seconds is the tolerance divided by the scale: 8 / 100 = 0.08, and 10.05 is
        // 0.05 from 10.0.
        QTest::newRow("within reach") << 10.05 << mixed << 100.0 << 8.0 << std::optional(10.0);
        QTest::newRow("the nearer of two, unsorted") << 10.2 << mixed << 100.0 << 15.0 << std::optional(10.3);
        QTest::newRow("out of reach") << 10.15 << mixed << 100.0 << 8.0 << std::optional<double>();
        QTest::newRow("zoomed out, the same pixels reach further") << 10.22 << mixed << 20.0 << 8.0 << std::optional(10.3);
        QTest::newRow("exactly at the reach") << 11.9 << mixed << 50.0 << 5.0 << std::optional(12.0);
        QTest::newRow("no candidates") << 10.0 << std::vector<double>{} << 100.0 << 8.0 << std::optional<double>();
        // A scale of zero gives no usable reach, so nothing is taken even though a candidate lies
        // exactly at 10.0.
        QTest::newRow("a strip with no width") << 10.0 << mixed << 0.0 << 8.0 << std::optional<double>();
    }

    void magnetTakesTheNearestCandidateInReach()
    {
        QFETCH(double, dragged);
        QFETCH(std::vector<double>, candidates);
        QFETCH(double, pixelsPerSecond);
        QFETCH(double, tolerancePixels);
        QFETCH(std::optional<double>, expected);
        QCOMPARE(ShotRules::magnet(dragged, candidates, pixelsPerSecond, tolerancePixels), expected);
    }
};

QTEST_APPLESS_MAIN(ShotRulesTest)
#include "ShotRulesTest.moc"
