/*
 * Checks cue lists against delivery rules and checks that the shorter ways of doing so agree with
 * a whole check. Problems are compared as lines of text, so cue, rule, value, limit and order all
 * have to match and a failure can be read. A table of small lists covers single rules, mostly just
 * inside or just past a limit. A longer generated list, with many problems in it, serves the tests
 * for checking a few cues and for going on from an earlier index.
 */
#include "delivery/CueChecks.h"
#include "delivery/CueIndex.h"
#include "delivery/SrtExport.h"

#include "CueFixtures.h"

#include <QTest>

class CueChecksTest : public QObject {
    Q_OBJECT

private slots:
    void problemsFound_data();
    void problemsFound();
    void checkAroundAChangeMatchesWhole();
    void indexGoingOnMatchesAFreshOne();
    void cuesShowingWithinASpan();
};

namespace {

// "cue rule value limit" for each problem, in the order given.
QStringList Described(const std::vector<CueProblem>& problems)
{
    // Cues count from 0: "0 reading-speed 21 20" is the first cue, read at 21 characters a second
    // where 20 are allowed.
    QStringList described;
    for (const CueProblem& problem : problems)
        described << QStringLiteral("%1 %2 %3 %4")
                         .arg(problem.cue)
                         .arg(RuleName(problem.rule))
                         .arg(problem.value)
                         .arg(problem.limit);
    return described;
}

// Cues breaking every rule here and there, some overlapping, some out of order.
CueList MixedCues()
{
    // Computed from the index alone, with nothing random, so a failure comes back the same on each
    // run.
    CueList cues;
    qint64 start = 0;
    for (int i = 0; i < 60; ++i) {
        // From 300 ms to just under 8300, so some cues are shorter than the 834 ms allowed and
        // some longer than 7000: cue 0 lasts 300, cue 20 lasts 8240.
        const qint64 length = 300 + (i * 397) % 8000;
        // The first line has up to 49 characters where 42 are allowed, and the second up to two
        // Chinese ones.
        cues.push_back(MakeCue(start, start + length, {QString(i % 50, u'x'), QString(i % 3, u'字')}));
        // The gap to the next cue runs from -60 to 100 ms, and after every seventh cue it is 3000
        // less. After cue 1 it is -20, an overlap; after cue 0 the next cue starts 2760 ms earlier
        // than it, which is out of order.
        start += length + (i % 5) * 40 - 60 - (i % 7 == 0 ? 3000 : 0);
    }
    return cues;
}

}  // namespace

void CueChecksTest::problemsFound_data()
{
    QTest::addColumn<CueList>("cues");
    QTest::addColumn<QString>("ruleSet");
    QTest::addColumn<double>("fps");
    QTest::addColumn<QStringList>("problems");

    // Shown for one second this is just the adult reading speed, 20 characters a second, so one
    // letter more is too fast.
    const QString twenty(20, u'a');
    QTest::newRow("clean") << CueList{MakeCue(0, 1000, {twenty}), MakeCue(1080, 3000, {"b", "c"})} << "en-adult" << 25.0
                           << QStringList{};
    QTest::newRow("too fast") << CueList{MakeCue(0, 1000, {twenty + "a"})} << "en-adult" << 25.0
                              << QStringList{"0 reading-speed 21 20"};
    // 18 is over the children's limit of 17 but would pass the adult one of 20.
    QTest::newRow("too fast for children only") << CueList{MakeCue(0, 1000, {QString(18, u'a')})} << "en-children"
                                                << 25.0 << QStringList{"0 reading-speed 18 17"};
    QTest::newRow("Chinese speed") << CueList{MakeCue(0, 1000, {"你好你好你好你好你好"})} << "zh-adult" << 25.0
                                   << QStringList{"0 reading-speed 10 9"};
    // Counted with its tags the line would be far over 20 characters; only the 20 letters between
    // them are read.
    QTest::newRow("markup not read") << CueList{MakeCue(0, 1000, {"{\\fs18}<b>" + twenty + "</b>"})} << "en-adult"
                                     << 25.0 << QStringList{};
    // Five seconds keep the reading speed at 8.6 a second, so the length of the line is the only
    // problem.
    QTest::newRow("line too long") << CueList{MakeCue(0, 5000, {QString(43, u'a')})} << "en-adult" << 25.0
                                   << QStringList{"0 line-length 43 42"};
    QTest::newRow("Chinese line too long") << CueList{MakeCue(0, 5000, {QString(17, u'字')})} << "zh-children" << 25.0
                                           << QStringList{"0 line-length 17 16"};
    QTest::newRow("three lines") << CueList{MakeCue(0, 5000, {"a", "b", "c"})} << "en-adult" << 25.0
                                 << QStringList{"0 line-count 3 2"};
    QTest::newRow("shortest allowed") << CueList{MakeCue(0, 834, {"a"})} << "en-adult" << 25.0 << QStringList{};
    // 5/6 of a second is 833.3 ms, rounded up to a limit of 834, so 833 is too short and the 834
    // above is not.
    QTest::newRow("under 5/6 s") << CueList{MakeCue(0, 833, {"a"})} << "en-adult" << 25.0
                                 << QStringList{"0 too-short 833 834"};
    QTest::newRow("over 7 s") << CueList{MakeCue(0, 7001, {"a"})} << "en-adult" << 25.0
                              << QStringList{"0 too-long 7001 7000"};
    QTest::newRow("gap of 2 frames at 25") << CueList{MakeCue(0, 1000), MakeCue(1080, 2000)} << "en-adult" << 25.0
                                           << QStringList{};
    QTest::newRow("gap under 2 frames at 25") << CueList{MakeCue(0, 1000), MakeCue(1079, 2000)} << "en-adult" << 25.0
                                              << QStringList{"1 gap-too-small 79 80"};
    // Two frames at 23.976 fps are 83.4 ms, rounded up to 84. The problem belongs to the later cue
    // of the two.
    QTest::newRow("gap under 2 frames at 23.976") << CueList{MakeCue(0, 1000), MakeCue(1083, 2000)} << "zh-adult"
                                                  << 23.976 << QStringList{"1 gap-too-small 83 84"};
    QTest::newRow("unknown frame rate is 25") << CueList{MakeCue(0, 1000), MakeCue(1079, 2000)} << "en-adult" << 0.0
                                              << QStringList{"1 gap-too-small 79 80"};
    QTest::newRow("back to back without rules") << CueList{MakeCue(0, 1000), MakeCue(1000, 2000)} << "none" << 25.0
                                                << QStringList{};
    // Without rules gaps are no longer checked, but faults in the times themselves still are, with
    // a limit of 0.
    QTest::newRow("overlap without rules") << CueList{MakeCue(0, 1000), MakeCue(900, 2000)} << "none" << 25.0
                                           << QStringList{"1 overlap 100 0"};
    // The value is how far the start goes back, 5000 to 1000. Such a cue is not reported as
    // overlapping as well.
    QTest::newRow("out of order without rules") << CueList{MakeCue(5000, 6000), MakeCue(1000, 2000)} << "none" << 25.0
                                                << QStringList{"1 out-of-order 4000 0"};
    QTest::newRow("end before start without rules") << CueList{MakeCue(2000, 1500)} << "none" << 25.0
                                                    << QStringList{"0 end-before-start 500 0"};
    // The three lines have 43, 1 and 1 characters: 45 in half a second is 90 a second. The order
    // of the four problems is part of what is compared.
    QTest::newRow("several on one cue") << CueList{MakeCue(0, 500, {QString(43, u'a'), "b", "c"})} << "en-adult" << 25.0
                                        << QStringList{"0 line-count 3 2", "0 line-length 43 42",
                                                       "0 reading-speed 90 20", "0 too-short 500 834"};
}

void CueChecksTest::problemsFound()
{
    QFETCH(CueList, cues);
    QFETCH(QString, ruleSet);
    QFETCH(double, fps);
    QFETCH(QStringList, problems);
    // The name has to be a known rule set, as the result is dereferenced unchecked.
    QCOMPARE(Described(CheckCues(cues, *RuleSetNamed(ruleSet), fps)), problems);
}

// What the window checks after a change to cue i, cues i and i + 1, finds
// just what a whole check finds for them.
void CueChecksTest::checkAroundAChangeMatchesWhole()
{
    const CueList cues = MixedCues();
    const RuleSet rules = *RuleSetNamed(RuleSetNames::EnglishAdult);
    const auto whole = CheckCues(cues, rules, 25);
    for (qsizetype changed = 0; changed < qsizetype(cues.size()); ++changed) {
        std::vector<CueProblem> expected;
        std::copy_if(whole.begin(), whole.end(), std::back_inserter(expected),
                     [changed](const CueProblem& p) { return p.cue == changed || p.cue == changed + 1; });
        // Both ends of the range are included, and problems keep their cue's place in the whole
        // list. For the last cue the range reaches one past the end, which has to be accepted.
        QCOMPARE(Described(CheckCues(cues, rules, 25, changed, changed + 1)), Described(expected));
    }
    // Keeps the loop from passing on a list with few problems, where almost every comparison would
    // be of empty lists.
    QVERIFY(whole.size() > 20);
}

// An index made from the last one after a change (a cue inserted, removed
// or retimed) holds what an index made afresh holds.
void CueChecksTest::indexGoingOnMatchesAFreshOne()
{
    const RuleSet rules = *RuleSetNamed(RuleSetNames::EnglishAdult);
    const CueList before = MixedCues();
    const CueIndex last = IndexText(SrtText(before), rules, 25);
    QVERIFY(last.problems.size() > 20);
    for (qsizetype at = 0; at < qsizetype(before.size()); ++at) {
        CueList inserted = before;
        // The new cue lasts 150 ms and runs 50 ms into the one after it, so it brings problems of
        // its own and changes those of its neighbours.
        inserted.insert(inserted.begin() + at, MakeCue(before[at].startMs - 100, before[at].startMs + 50));
        CueList removed = before;
        removed.erase(removed.begin() + at);
        CueList retimed = before;
        // A later end can overlap the next cue or make this one too long, so the cue after it has
        // to be checked again too.
        retimed[at].endMs += 3000;
        for (const CueList& after : {inserted, removed, retimed}) {
            // Written out and read back, as the cues behind the last index were, so both sides
            // come from parsed text.
            const std::vector<Cue> cues = ReadCues(SrtText(after));
            QCOMPARE(Described(IndexCues(cues, rules, 25, last).problems), Described(IndexCues(cues, rules, 25).problems));
        }
    }
}

// The cues that show within a span, however long an earlier cue lasts, in document order.
void CueChecksTest::cuesShowingWithinASpan()
{
    // The second cue starts first and lasts a minute, so a search that looked only at cues
    // starting near the span would miss it.
    const CueIndex index = IndexCues({MakeCue(5000, 6000), MakeCue(0, 60000), MakeCue(7000, 8000), MakeCue(9000, 9500)},
                                     {}, 25);
    // Both ends of the span count: the cue that starts at 7000 is included.
    QCOMPARE(index.cuesShowingWithin(5500, 7000), (std::vector<qsizetype>{0, 1, 2}));
    // The third cue ended at 8000 and the fourth starts at 9000, so only the long one is left.
    QCOMPARE(index.cuesShowingWithin(8001, 8999), (std::vector<qsizetype>{1}));
    QCOMPARE(index.cuesShowingWithin(61000, 70000), (std::vector<qsizetype>{}));
    // Positions in the document sorted by start time: the cue starting at 0 comes before the one
    // at 5000, though it stands second.
    QCOMPARE(index.timeOrder, (std::vector<qsizetype>{1, 0, 2, 3}));
}

QTEST_GUILESS_MAIN(CueChecksTest)
#include "CueChecksTest.moc"
