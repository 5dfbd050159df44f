#include "document/SubtitleText.h"
#include "document/Timecode.h"

#include <QTest>

class TestSubtitleText : public QObject {
    Q_OBJECT

private slots:
    void timeLine_data();
    void timeLine();
    void parseCueLine_data();
    void parseCueLine();
    void findLastCueTimes_data();
    void findLastCueTimes();
    void normaliseLineBreaks_data();
    void normaliseLineBreaks();
};

void TestSubtitleText::timeLine_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("line");

    QTest::newRow("plain") << "00:00:01:000" << "00:00:02:500" << "00:00:01:000 --> 00:00:02:500";
    QTest::newRow("blanks") << "  00:00:01:000 " << "\t00:00:02:500  "
                            << "00:00:01:000 --> 00:00:02:500";
    QTest::newRow("line-break characters") << "00:00:01:000\r\n" << "\n00:00:02:500\r"
                                           << "00:00:01:000 --> 00:00:02:500";
    QTest::newRow("control codes") << QString("\x01" "00:00:01:000\x1f") << "00:00:02:500"
                                   << "00:00:01:000 --> 00:00:02:500";
    QTest::newRow("inner blank and NBSP kept") << "a b" << QStringLiteral("\u00a0x") << QStringLiteral("a b --> \u00a0x");
    QTest::newRow("empty") << "" << " " << " --> ";
}

void TestSubtitleText::timeLine()
{
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, line);
    QCOMPARE(TimeLine(start, end), line);
}

void TestSubtitleText::parseCueLine_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("isTimeLine");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");

    QTest::newRow("time line") << "00:00:01:000 --> 00:00:02:500" << true << "00:00:01:000"
                               << "00:00:02:500";
    QTest::newRow("commas") << "00:00:01,000 --> 00:00:02,500" << true << "00:00:01,000"
                            << "00:00:02,500";
    QTest::newRow("no spaces: fixed columns") << "00:00:01:000-->00:00:02:500" << true
                                              << "00:00:01:000" << ":00:02:500";
    QTest::newRow("text after the end") << "00:00:01:000 --> 00:00:02:500 x" << true
                                        << "00:00:01:000" << "00:00:02:500";
    QTest::newRow("short end") << "00:00:01:000 --> 00:00" << true << "00:00:01:000" << "00:00";
    QTest::newRow("arrow only") << "-->" << true << "-->" << "";
    QTest::newRow("number line") << "12" << false << "" << "";
    QTest::newRow("cue text") << "Hello -> there" << false << "" << "";
    QTest::newRow("empty") << "" << false << "" << "";
}

void TestSubtitleText::parseCueLine()
{
    QFETCH(QString, line);
    QFETCH(bool, isTimeLine);
    QFETCH(QString, start);
    QFETCH(QString, end);
    const auto times = ParseCueLine(line);
    QCOMPARE(times.has_value(), isTimeLine);
    if (isTimeLine)
        QCOMPARE(*times, (CueTimes{start, end}));
}

void TestSubtitleText::findLastCueTimes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");

    const QString twoCues = "1\r\n00:00:01:000 --> 00:00:02:500\r\nA\r\n\r\n"
                            "2\r\n00:01:02:003 --> 00:01:04:500\r\nB\r\n\r\n";
    QTest::newRow("two cues") << twoCues << "00:01:02:003" << "00:01:04:500";
    QTest::newRow("leading blanks and lines") << "\r\n\r\n  \t" + twoCues << "00:01:02:003"
                                              << "00:01:04:500";
    QTest::newRow("no final line break") << twoCues.trimmed() << "00:01:02:003" << "00:01:04:500";
    QTest::newRow("arrow in the cue text")
        << "1\r\n00:00:01:000 --> 00:00:02:500\r\nA --> B\r\n\r\n" << "00:02:500\r\nA" << "B";
    QTest::newRow("arrow at the start") << "--> 00:00:02:500" << "" << "00:00:02:500";
    QTest::newRow("arrow near both ends") << "x --> y" << "x" << "y";
    QTest::newRow("no arrow") << "1\r\nHello\r\n" << NoTimeText << NoTimeText;
    QTest::newRow("empty") << "" << NoTimeText << NoTimeText;
}

void TestSubtitleText::findLastCueTimes()
{
    QFETCH(QString, text);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QCOMPARE(FindLastCueTimes(text), (CueTimes{start, end}));
}

void TestSubtitleText::normaliseLineBreaks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("normalised");

    QTest::newRow("CR LF kept") << "a\r\nb\r\n" << "a\r\nb\r\n";
    QTest::newRow("LF only") << "a\nb\n" << "a\r\nb\r\n";
    QTest::newRow("lone CR") << "a\rb\r" << "a\r\nb\r\n";
    QTest::newRow("LF CR is two breaks") << "a\n\rb" << "a\r\n\r\nb";
    QTest::newRow("CR CR LF") << "a\r\r\nb" << "a\r\n\r\nb";
    QTest::newRow("mixed") << "1\n2\r\n3\r4" << "1\r\n2\r\n3\r\n4";
    QTest::newRow("empty") << "" << "";
}

void TestSubtitleText::normaliseLineBreaks()
{
    QFETCH(QString, text);
    QFETCH(QString, normalised);
    QCOMPARE(NormaliseLineBreaks(text), normalised);
}

QTEST_APPLESS_MAIN(TestSubtitleText)
#include "SubtitleTextTest.moc"
