/*
 * Checks where a cue's start or end lands when a key is pressed, given the speech found around
 * that moment. The table runs markTime() over one case a row and compares both the time and
 * whether it came from the speech. A mark snaps to the latest fitting edge in a window that ends
 * at the key; otherwise the offset is taken off the key, held back by the lower bound.
 */
#include "audio/MarkRule.h"

#include <QTest>

Q_DECLARE_METATYPE(MarkKind)
Q_DECLARE_METATYPE(SpeechRegions)

class MarkRuleTest : public QObject {
    Q_OBJECT

private slots:
    // Times are in seconds, the offset in milliseconds. The window is 600 ms throughout, so a key
    // at 5.0 looks back to 4.4. The lower bound stands for the previous cue's end, and 0.0 leaves
    // the mark free down to the start.
    void placesTheMark_data()
    {
        QTest::addColumn<double>("key");
        QTest::addColumn<MarkKind>("kind");
        QTest::addColumn<bool>("snap");
        QTest::addColumn<int>("offsetMs");
        QTest::addColumn<double>("lowerBound");
        QTest::addColumn<SpeechRegions>("speech");
        QTest::addColumn<double>("expected");
        QTest::addColumn<bool>("snapped");

        const auto start = MarkKind::Start;
        const auto end = MarkKind::End;
        // Both edges lie between 4.4 and 5.0, so the same line serves starts and ends.
        const SpeechRegions line({{4.6, 4.8}});
        const SpeechRegions none;

        QTest::newRow("snapping off, no offset: the key itself") << 5.0 << start << false << 0 << 0.0 << line << 5.0 << false;
        QTest::newRow("snapping off: the offset is taken off a start") << 5.0 << start << false << 250 << 0.0 << line << 4.75 << false;
        QTest::newRow("snapping off: the offset is taken off an end") << 5.0 << end << false << 250 << 0.0 << line << 4.75 << false;
        // The offset plays no part once an edge is found: 4.6 as it stands, not 4.35.
        QTest::newRow("a start snaps to the onset in the window") << 5.0 << start << true << 250 << 0.0 << line << 4.6 << true;
        QTest::newRow("an end snaps to the end in the window") << 5.0 << end << true << 250 << 0.0 << line << 4.8 << true;
        QTest::newRow("the latest onset of several")
            << 5.0 << start << true << 0 << 0.0 << SpeechRegions({{4.45, 4.55}, {4.7, 5.5}}) << 4.7 << true;
        // The onset at 4.3 is just outside 4.4, so the mark falls back to 5.0 - 0.25.
        QTest::newRow("an onset before the window: the offset instead")
            << 5.0 << start << true << 250 << 0.0 << SpeechRegions({{4.3, 6.0}}) << 4.75 << false;
        QTest::newRow("an end after the key does not count")
            << 5.0 << end << true << 0 << 0.0 << SpeechRegions({{4.0, 5.2}}) << 5.0 << false;
        QTest::newRow("nothing found, no offset: the key itself") << 5.0 << start << true << 0 << 0.0 << none << 5.0 << false;
        QTest::newRow("nothing found: the offset") << 5.0 << end << true << 300 << 0.0 << none << 4.7 << false;
        // The window would begin at -0.3, and an onset at exactly 0 is still accepted.
        QTest::newRow("the window reaching before 0 still finds an onset at 0")
            << 0.3 << start << true << 0 << 0.0 << SpeechRegions({{0.0, 1.0}}) << 0.0 << true;
        QTest::newRow("the offset stops at 0") << 0.1 << start << true << 250 << 0.0 << none << 0.0 << false;
        // 4.5 is in the window but below the bound of 4.7. The offset then gives 4.9, which needs
        // no holding back.
        QTest::newRow("an onset before the previous cue's end does not count")
            << 5.0 << start << true << 100 << 4.7 << SpeechRegions({{4.5, 6.0}}) << 4.9 << false;
        QTest::newRow("an onset right at the previous cue's end counts")
            << 5.0 << start << true << 100 << 4.7 << SpeechRegions({{4.7, 6.0}}) << 4.7 << true;
        // 5.0 - 0.4 would be 4.6, inside the previous cue, so the bound of 4.7 wins.
        QTest::newRow("the offset stops at the previous cue's end")
            << 5.0 << start << true << 400 << 4.7 << none << 4.7 << false;
        // Holding 4.25 to the bound would give 4.7, later than the key itself, so the key's own
        // 4.5 is the result.
        QTest::newRow("a key before the previous cue's end is never moved later")
            << 4.5 << start << false << 250 << 4.7 << none << 4.5 << false;
    }

    void placesTheMark()
    {
        QFETCH(double, key);
        QFETCH(MarkKind, kind);
        QFETCH(bool, snap);
        QFETCH(int, offsetMs);
        QFETCH(double, lowerBound);
        QFETCH(SpeechRegions, speech);
        QFETCH(double, expected);
        QFETCH(bool, snapped);

        const MarkSettings settings{snap, 600, offsetMs};
        const Mark mark = markTime(key, kind, settings, speech, lowerBound);

        // QCOMPARE allows doubles a tiny relative difference, which is nothing at all around 0:
        // the rows expecting 0.0 need exactly that.
        QCOMPARE(mark.seconds, expected);
        QCOMPARE(mark.snapped, snapped);
    }

    void theWindowIsASetting()
    {
        const SpeechRegions speech({{4.0, 6.0}});

        // The onset at 4.0 is a second before the key: out of reach from 4.4, within reach from
        // 3.8. With no offset a mark that did not snap would be 5.0, so 4.0 shows that the second
        // one did.
        QCOMPARE(markTime(5.0, MarkKind::Start, {true, 600, 0}, speech).snapped, false);
        QCOMPARE(markTime(5.0, MarkKind::Start, {true, 1200, 0}, speech).seconds, 4.0);
    }
};

QTEST_GUILESS_MAIN(MarkRuleTest)
#include "MarkRuleTest.moc"
