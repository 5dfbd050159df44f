/*
 * Checks how late a key is handled when its stamp and the local time come from different clocks.
 * The smallest arrival minus stamp seen so far is taken as the distance between the clocks, and
 * the lag is what now minus stamp exceeds it by.
 */
#include "platform/KeyClock.h"

#include <QTest>

// Deliveries as (stamp, arrival) pairs on two clocks that differ by 5000 ms.
using Deliveries = QList<QPair<qint64, qint64>>;

class KeyClockTest : public QObject {
    Q_OBJECT

private slots:
    void lagOfAKey_data()
    {
        QTest::addColumn<Deliveries>("deliveries");
        QTest::addColumn<qint64>("stamp");
        QTest::addColumn<qint64>("now");
        QTest::addColumn<qint64>("lag");

        // With no delivery to compare the clocks by, the lag is 0, not 5400.
        QTest::newRow("nothing seen yet") << Deliveries{} << qint64(100) << qint64(5500) << qint64(0);
        QTest::newRow("handled at once") << Deliveries{{100, 5100}} << qint64(100) << qint64(5100) << qint64(0);
        // 6400 - 1000 = 5400, less the 5000 between the clocks, leaves 400.
        QTest::newRow("handled 400 ms late") << Deliveries{{100, 5100}} << qint64(1000) << qint64(6400) << qint64(400);
        // The quickest delivery sets the clocks against each other.
        QTest::newRow("a slow delivery teaches nothing")
            << Deliveries{{100, 5100}, {200, 5450}} << qint64(1000) << qint64(6250) << qint64(250);
        // The distance falls from 5040 to 5000, so the lag is 5250 - 5000 = 250 and not 210.
        QTest::newRow("a quicker one corrects")
            << Deliveries{{100, 5140}, {200, 5200}} << qint64(1000) << qint64(6250) << qint64(250);
        // The sum gives 10000 ms, too much to be taken for a delay, so 0 is returned.
        QTest::newRow("a clock that jumped is no lag")
            << Deliveries{{100, 5100}} << qint64(1000) << qint64(16000) << qint64(0);
    }

    void lagOfAKey()
    {
        QFETCH(Deliveries, deliveries);
        QFETCH(qint64, stamp);
        QFETCH(qint64, now);
        QFETCH(qint64, lag);
        KeyClock clock;
        for (const auto& [stamped, arrived] : deliveries)
            clock.seen(stamped, arrived);
        QCOMPARE(clock.lagMs(stamp, now), lag);
    }
};

QTEST_APPLESS_MAIN(KeyClockTest)
#include "KeyClockTest.moc"
