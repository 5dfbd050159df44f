/*
 * Checks the repair of cue times: order, overlaps, gaps, short cues and numbers. A table gives
 * cues and a frame rate to FixTiming and compares both the new cues and the report, each turned
 * into text so that a failure can be read. One test runs many generated cues through CheckCues
 * before and after the repair, and another makes sure that changed rule figures are used. In the
 * rows a start is never moved: a gap is made or closed by changing the end of the cue before it.
 */
#include "delivery/CueChecks.h"
#include "delivery/TimingFix.h"

#include "CueFixtures.h"

#include <QTest>

class TimingFixTest : public QObject {
    Q_OBJECT

private slots:
    void fixed_data();
    void fixed();
    void fixedFileBreaksNoTimingRule();
    void ruleSetFiguresUsed();
};

namespace {

// "start-end #number" for each cue.
QStringList Times(const CueList& cues)
{
    QStringList times;
    // A cue without a number shows as -1, so a missing number differs from any real one.
    for (const Cue& cue : cues)
        times << QStringLiteral("%1-%2 #%3").arg(cue.startMs).arg(cue.endMs).arg(cue.number.value_or(-1));
    return times;
}

QString Described(const TimingFixReport& r)
{
    return QStringLiteral("reordered %1, overlaps %2, left %3, opened %4, closed %5, extended %6, renumbered %7")
        .arg(r.reordered)
        .arg(r.overlapsResolved)
        .arg(r.leftTooClose)
        .arg(r.gapsOpened)
        .arg(r.gapsClosed)
        .arg(r.cuesExtended)
        .arg(r.renumbered);
}

// The values are put into the report by position, so their order is that of the members of
// TimingFixReport.
QString Report(int reordered, int overlaps, int left, int opened, int closed, int extended, int renumbered)
{
    return Described({reordered, overlaps, left, opened, closed, extended, renumbered});
}

}  // namespace

void TimingFixTest::fixed_data()
{
    QTest::addColumn<CueList>("cues");
    QTest::addColumn<double>("fps");
    QTest::addColumn<QStringList>("fixed");
    QTest::addColumn<QString>("report");

    // At 25 frames per second a frame is 40 ms. The gap of 300 ms is wider than the 2 frames to
    // keep and within the 12 that are chained, so the first cue is drawn out to 1300 - 80 = 1220.
    QTest::newRow("small gap chained")
        << CueList{MakeCue(0, 1000, {"a"}, 1), MakeCue(1300, 2500, {"b"}, 2)} << 25.0
        << QStringList{"0-1220 #1", "1300-2500 #2"} << Report(0, 0, 0, 0, 1, 0, 0);
    // 480 ms is exactly 12 frames and still chained. The next row has 520 ms, 13 frames, and is
    // left alone.
    QTest::newRow("12 frames chained") << CueList{MakeCue(0, 1000, {"a"}, 1), MakeCue(1480, 2500, {"b"}, 2)} << 25.0
                                       << QStringList{"0-1400 #1", "1480-2500 #2"} << Report(0, 0, 0, 0, 1, 0, 0);
    QTest::newRow("13 frames kept") << CueList{MakeCue(0, 1000, {"a"}, 1), MakeCue(1520, 2500, {"b"}, 2)} << 25.0
                                    << QStringList{"0-1000 #1", "1520-2500 #2"} << Report(0, 0, 0, 0, 0, 0, 0);
    QTest::newRow("gap opened") << CueList{MakeCue(0, 1000, {"a"}, 1), MakeCue(1040, 2500, {"b"}, 2)} << 25.0
                                << QStringList{"0-960 #1", "1040-2500 #2"} << Report(0, 0, 0, 1, 0, 0, 0);
    QTest::newRow("overlap ended 2 frames before")
        << CueList{MakeCue(0, 1500, {"a"}, 1), MakeCue(1000, 2500, {"b"}, 2)} << 25.0
        << QStringList{"0-920 #1", "1000-2500 #2"} << Report(0, 1, 0, 0, 0, 0, 0);
    // Ending 80 ms before 50 would put the end at -30, before the cue's own start. The overlap
    // stays and is counted as left.
    QTest::newRow("overlap starting too near left")
        << CueList{MakeCue(0, 2000, {"a"}, 1), MakeCue(50, 3000, {"b"}, 2)} << 25.0
        << QStringList{"0-2000 #1", "50-3000 #2"} << Report(0, 0, 1, 0, 0, 0, 0);
    // The shortest duration is 834 ms, or 20.85 frames. Rounded up to 21 whole frames it is 840
    // ms.
    QTest::newRow("short cue lengthened into free time")
        << CueList{MakeCue(0, 500, {"a"}, 1), MakeCue(3000, 4000, {"b"}, 2)} << 25.0
        << QStringList{"0-840 #1", "3000-4000 #2"} << Report(0, 0, 0, 0, 0, 1, 0);
    // 840 would leave only 60 ms before the next cue, so the end stops at 900 - 80 = 820. The gap
    // comes before the shortest duration, and the cue stays a little short.
    QTest::newRow("short cue stops the gap before the next")
        << CueList{MakeCue(0, 300, {"a"}, 1), MakeCue(900, 2000, {"b"}, 2)} << 25.0
        << QStringList{"0-820 #1", "900-2000 #2"} << Report(0, 0, 0, 0, 0, 1, 0);
    QTest::newRow("last cue lengthened") << CueList{MakeCue(0, 100, {"a"}, 1)} << 25.0 << QStringList{"0-840 #1"}
                                         << Report(0, 0, 0, 0, 0, 1, 0);
    // 20 frames last 834.17 ms here, and rounding up gives 835, so the cue does not fall below
    // them.
    QTest::newRow("lengthened to whole frames of 23.976") << CueList{MakeCue(0, 100, {"a"}, 1)} << 23.976
                                                          << QStringList{"0-835 #1"} << Report(0, 0, 0, 0, 0, 1, 0);
    QTest::newRow("834 ms is long enough") << CueList{MakeCue(0, 834, {"a"}, 1)} << 25.0 << QStringList{"0-834 #1"}
                                           << Report(0, 0, 0, 0, 0, 0, 0);
    // Both cues change place and both change number, so each is counted twice over, once as
    // reordered and once as renumbered.
    QTest::newRow("out of order sorted and numbered")
        << CueList{MakeCue(3000, 4000, {"a"}, 1), MakeCue(0, 1000, {"b"}, 2)} << 25.0
        << QStringList{"0-1000 #1", "3000-4000 #2"} << Report(2, 0, 0, 0, 0, 0, 2);
    QTest::newRow("numbers from 1 after a restart")
        << CueList{MakeCue(0, 1000, {"a"}, 1), MakeCue(3000, 4000, {"b"}, 1), MakeCue(6000, 7000, {"c"})} << 25.0
        << QStringList{"0-1000 #1", "3000-4000 #2", "6000-7000 #3"} << Report(0, 0, 0, 0, 0, 0, 2);
    // Two frames last 83.4 ms, so the end would be 1416.6. It is rounded down, which keeps the gap
    // from falling under two frames.
    QTest::newRow("frames of 23.976") << CueList{MakeCue(0, 1000, {"a"}, 1), MakeCue(1500, 2500, {"b"}, 2)} << 23.976
                                      << QStringList{"0-1416 #1", "1500-2500 #2"} << Report(0, 0, 0, 0, 1, 0, 0);
    QTest::newRow("end before start left") << CueList{MakeCue(2000, 1000, {"a"}, 1), MakeCue(2050, 3000, {"b"}, 2)}
                                           << 25.0 << QStringList{"2000-1000 #1", "2050-3000 #2"}
                                           << Report(0, 0, 0, 0, 0, 0, 0);
}

void TimingFixTest::fixed()
{
    QFETCH(CueList, cues);
    QFETCH(double, fps);
    QFETCH(QStringList, fixed);
    QFETCH(QString, report);
    const TimingFix fix = FixTiming(cues, TimingRules{}, fps);
    QCOMPARE(Times(fix.cues), fixed);
    QCOMPARE(Described(fix.report), report);
    // An overlap that was only left is in the report but is no change, so changedAnything has to
    // be false for that row.
    QCOMPARE(fix.report.changedAnything(), Times(cues) != fixed);
}

// Where starts lie at least a second apart, the fixed cues break no timing
// rule, and fixing them again changes nothing.
void TimingFixTest::fixedFileBreaksNoTimingRule()
{
    CueList cues;
    for (int i = 0; i < 200; ++i) {
        // 7919 and 200 have no common factor, so the 200 starts are all different whole seconds,
        // out of order: 0, 119, 38 and so on. Durations run from 200 ms to under 3200 ms, which
        // gives short cues and overlaps alike.
        const qint64 start = (i * 7919) % 200 * 1000;
        cues.push_back(MakeCue(start, start + 200 + (i * 331) % 3000, {"x"}));
    }
    RuleSet timing = *RuleSetNamed(RuleSetNames::EnglishAdult);
    // Speed and longest duration are taken out, so that CheckCues does not report them.
    timing.maxCharsPerSecond.reset();
    timing.maxDurationMs.reset();
    // The cues must break rules beforehand, or the check after the repair would prove nothing.
    QVERIFY(!CheckCues(cues, timing, 25).empty());
    const TimingFix fix = FixTiming(cues, TimingRulesOf(timing), 25);
    QCOMPARE(CheckCues(fix.cues, timing, 25).size(), size_t(0));
    const TimingFix again = FixTiming(fix.cues, TimingRulesOf(timing), 25);
    QCOMPARE(Times(again.cues), Times(fix.cues));
    QVERIFY(!again.report.changedAnything());
}

void TimingFixTest::ruleSetFiguresUsed()
{
    RuleSet custom = *RuleSetNamed(RuleSetNames::EnglishAdult);
    custom.minGapFrames = 5;
    custom.chainFrames = 20;
    // 5 frames are 200 ms and 20 frames are 800 ms. The gap of 700 ms is chained only under these
    // figures, since it is over the 480 ms of the default, and the end becomes 1700 - 200 = 1500.
    const TimingFix fix = FixTiming({MakeCue(0, 1000, {"a"}, 1), MakeCue(1700, 3000, {"b"}, 2)}, TimingRulesOf(custom), 25);
    QCOMPARE(Times(fix.cues), (QStringList{"0-1500 #1", "1700-3000 #2"}));
}

QTEST_GUILESS_MAIN(TimingFixTest)
#include "TimingFixTest.moc"
