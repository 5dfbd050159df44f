/*
 * Checks how ScanPlan shares the unexamined stretches of a video between lanes 0 and 1. A test
 * marks stretches as examined in a ShotStore, asks for tasks with next(lane, focus), and reports
 * back through finished() or retire(). An answer depends on both the store and the tasks already
 * handed out, so the order of calls is part of each case. A focus of -1 stands for none.
 */
#include "shots/ScanPlan.h"

#include <QTest>

#include <cmath>

namespace {

constexpr double Duration = 120.0;
constexpr double Infinite = std::numeric_limits<double>::infinity();

// The task as [from, to), or "wait" when the lane is to ask again later.
QString describe(const std::optional<ScanTask>& task)
{
    if (!task)
        return QStringLiteral("wait");
    // A task without a finite end runs to the end of the video and is written as "end".
    return QStringLiteral("[%1, %2)").arg(task->from).arg(std::isfinite(task->to) ? QString::number(task->to) : "end");
}

} // namespace

class ScanPlanTest : public QObject {
    Q_OBJECT

private slots:
    void theSecondLaneTakesTheFarHalf()
    {
        ShotStore store;
        store.reset(Duration, 25);
        ScanPlan plan(store, Duration);

        QCOMPARE(describe(plan.next(0, -1)), "[0, end)");
        QCOMPARE(describe(plan.next(1, -1)), "[60, end)");
        // Lane 0 was given everything, but its end moves to 120 / 2 = 60 once lane 1 takes the far
        // half. The end is therefore not fixed when a task is handed out.
        QCOMPARE(plan.end(0), 60.0);
    }

    void aLaneSkipsWhatTheOtherHasTaken()
    {
        ShotStore store;
        store.reset(Duration, 25);
        store.examined(0, 10, false);
        store.examined(60, 70, false);
        ScanPlan plan(store, Duration);

        // The known stretches leave two gaps, 10 to 60 and 70 to the end. The lane that asks first
        // gets the earlier gap, whatever its number.
        QCOMPARE(describe(plan.next(1, -1)), "[10, 60)");
        QCOMPARE(describe(plan.next(0, -1)), "[70, end)");
    }

    void withoutALengthTheSecondLaneWaits()
    {
        ShotStore store;
        store.reset(0, 25);
        ScanPlan plan(store, 0);

        QCOMPARE(describe(plan.next(0, -1)), "[0, end)");
        // Without a length there is no middle to split at.
        QCOMPARE(describe(plan.next(1, -1)), "wait");
        QCOMPARE(plan.end(0), Infinite);
    }

    void theFocusWindowIsSplitAndComesFirst()
    {
        ShotStore store;
        store.reset(Duration, 25);
        ScanPlan plan(store, Duration);
        QCOMPARE(describe(plan.next(0, -1)), "[0, end)");

        // The window reaches 10 s to each side of the focus, 40 to 60 here, and is split at 50.
        QCOMPARE(describe(plan.next(1, 50)), "[50, 60)");
        QCOMPARE(describe(plan.next(0, 50)), "[40, 50)");
        plan.finished(0, true);
        store.examined(40, 50, false);
        // Nothing else before the window is known.
        QCOMPARE(describe(plan.next(0, 50)), "wait");
        store.examined(50, 60, false);
        plan.finished(1, true);
        // Lane 0 had to wait while lane 1 was still in the window. With both halves known, the
        // front-to-back scan goes on and stops at 40, where the known part begins.
        QCOMPARE(describe(plan.next(0, 50)), "[0, 40)");
    }

    void aRetiredLanesHalfGoesToTheOther()
    {
        ShotStore store;
        store.reset(Duration, 25);
        ScanPlan plan(store, Duration);
        QCOMPARE(describe(plan.next(1, 50)), "[50, 60)");
        store.examined(50, 55, false);

        plan.retire(1);

        QCOMPARE(describe(plan.next(0, 50)), "[40, 50)");
        plan.finished(0, true);
        store.examined(40, 50, false);
        // Lane 1 had examined 50 to 55 before retiring, so only the remaining 55 to 60 passes to
        // lane 0.
        QCOMPARE(describe(plan.next(0, 50)), "[55, 60)");
    }

    void aFocusNoLaneReachesIsLeftToTheFrontToBackScan_data()
    {
        QTest::addColumn<bool>("progressed");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("a half that read nothing") << false << "[0, 50)" << "[60, end)";
        // Its pictures fell short of the half's end, leaving a gap.
        QTest::newRow("both halves over, a gap left") << true << "[0, 40)" << "[49, 50)";
    }

    void aFocusNoLaneReachesIsLeftToTheFrontToBackScan()
    {
        QFETCH(bool, progressed);
        QFETCH(QString, first);
        QFETCH(QString, second);
        ShotStore store;
        store.reset(Duration, 25);
        ScanPlan plan(store, Duration);
        QCOMPARE(describe(plan.next(0, 50)), "[40, 50)");
        QCOMPARE(describe(plan.next(1, 50)), "[50, 60)");
        store.examined(50, 60, false);
        plan.finished(1, true);
        if (progressed)
            store.examined(40, 49, false);
        plan.finished(0, progressed);

        // A half that read nothing is not tried again as a window but joins the stretch from 0 to
        // 50. With 40 to 49 examined, the gaps are 0 to 40, 49 to 50 and 60 to the end, handed out
        // from the front.
        QCOMPARE(describe(plan.next(0, 50)), first);
        QCOMPARE(describe(plan.next(1, 50)), second);
    }
};

QTEST_GUILESS_MAIN(ScanPlanTest)
#include "ScanPlanTest.moc"
