/*
 * Reports the same cut twice to a fresh store, from two stretches, and checks that the list holds
 * it once unless the second lies further off.
 */
#include "shots/ShotStore.h"

#include <QTest>

Q_DECLARE_METATYPE(std::vector<double>)

class ShotStoreTest : public QObject {
    Q_OBJECT

private slots:
    // Stretches read apart can each find the same cut, a frame or two
    // from where the other put it.
    void aCutFoundAgainNearbyIsOne_data()
    {
        QTest::addColumn<double>("again");
        QTest::addColumn<std::vector<double>>("cuts");

        QTest::newRow("at the same frame") << 10.0 << std::vector<double>{10.0};
        QTest::newRow("a frame later") << 10.04 << std::vector<double>{10.0};
        QTest::newRow("two frames earlier") << 9.92 << std::vector<double>{10.0};
        // 0.12 s is three frames of 0.04 s. The rows above merge at up to 0.08 s.
        QTest::newRow("three frames later, another cut") << 10.12 << std::vector<double>{10.0, 10.12};
    }

    void aCutFoundAgainNearbyIsOne()
    {
        QFETCH(double, again);
        QFETCH(std::vector<double>, cuts);
        ShotStore store;
        store.reset(60, 25);

        store.examined(9.96, 10.0, true);
        store.examined(again - 0.04, again, true);

        // The first finding keeps its place: 10.04 after 10.0 leaves 10.0.
        QCOMPARE(store.cuts(), cuts);
    }
};

QTEST_GUILESS_MAIN(ShotStoreTest)
#include "ShotStoreTest.moc"
