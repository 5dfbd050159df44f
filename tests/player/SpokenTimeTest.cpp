/*
 * Checks the phrase SpokenTime makes of a millisecond count in Chinese and in English. The data
 * function fills a table of locale, count and phrase; the test switches the language before each
 * call, so no row depends on the one before it.
 */
#include "player/SpokenTime.h"
#include "translations/Language.h"

#include <QLocale>
#include <QtTest>

class SpokenTimeTest : public QObject {
    Q_OBJECT
private slots:
    void timeIsSaidAsPeopleSayIt_data();
    void timeIsSaidAsPeopleSayIt();
};

void SpokenTimeTest::timeIsSaidAsPeopleSayIt_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<qint64>("milliseconds");
    QTest::addColumn<QString>("said");
    const QString zh = QStringLiteral("zh_CN");
    const QString en = QStringLiteral("en_US");
    QTest::newRow("zero, Chinese") << zh << qint64(0) << QStringLiteral("0 秒");
    QTest::newRow("zero, English") << en << qint64(0) << QStringLiteral("0 seconds");
    QTest::newRow("milliseconds only") << en << qint64(40) << QStringLiteral("0.04 seconds");
    QTest::newRow("one second") << en << qint64(1000) << QStringLiteral("1 second");
    QTest::newRow("minute and seconds, Chinese") << zh << qint64(62'500) << QStringLiteral("1 分 2.5 秒");
    QTest::newRow("minute and seconds, English") << en << qint64(62'500) << QStringLiteral("1 minute 2.5 seconds");
    QTest::newRow("whole minutes") << en << qint64(180'000) << QStringLiteral("3 minutes");
    QTest::newRow("hours, Chinese") << zh << qint64(3'723'004) << QStringLiteral("1 小时 2 分 3.004 秒");
    // 7'200'001 ms is two hours and 1 ms: the zero minutes are left out, and the seconds keep
    // three decimal places.
    QTest::newRow("hours, English") << en << qint64(7'200'001) << QStringLiteral("2 hours 0.001 seconds");
    // A negative count is said as zero, without a minus sign.
    QTest::newRow("below zero") << en << qint64(-5) << QStringLiteral("0 seconds");
}

void SpokenTimeTest::timeIsSaidAsPeopleSayIt()
{
    QFETCH(QString, locale);
    QFETCH(qint64, milliseconds);
    QFETCH(QString, said);
    // Must come before SpokenTime, which is given only the count.
    UseLanguageOf(QLocale(locale));
    QCOMPARE(SpokenTime(milliseconds), said);
}

QTEST_MAIN(SpokenTimeTest)
#include "SpokenTimeTest.moc"
