/*
 * Checks PositionText row by row: seconds are cut to whole ones and written as MM:SS below the
 * hour and HH:MM:SS from there on.
 */
#include "player/PositionText.h"

#include <QTest>

class TestPositionText : public QObject {
    Q_OBJECT

private slots:
    void positionText_data();
    void positionText();
};

void TestPositionText::positionText_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("text");

    QTest::newRow("zero") << 0.0 << "00:00";
    QTest::newRow("fraction cut") << 5.999 << "00:05";
    QTest::newRow("just below a second, not rounded up") << 59.9996 << "00:59";
    // Cutting alone would give 00:15. A value this close to 16 counts as 16, while 59.9996, short
    // by 0.0004, is still cut.
    QTest::newRow("a hair below a second, as the Timecode writes it") << 15.999999999999998 << "00:16";
    QTest::newRow("minutes") << 125.25 << "02:05";
    QTest::newRow("last second below the hour") << 3599.999 << "59:59";
    QTest::newRow("the hour") << 3600.0 << "01:00:00";
    QTest::newRow("past the hour") << 3725.5 << "01:02:05";
    QTest::newRow("two-digit hours") << 36000.0 << "10:00:00";
    // 360000 / 3600 is 100: two digits are the least width for hours, not a limit.
    QTest::newRow("hours beyond two digits") << 360000.0 << "100:00:00";
    QTest::newRow("negative as zero") << -0.5 << "00:00";
}

void TestPositionText::positionText()
{
    QFETCH(double, seconds);
    QFETCH(QString, text);
    QCOMPARE(PositionText(seconds), text);
}

QTEST_APPLESS_MAIN(TestPositionText)
#include "PositionTextTest.moc"
