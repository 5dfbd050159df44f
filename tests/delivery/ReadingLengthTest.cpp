/*
 * Checks how many characters a viewer reads in a line, and the speed and line length figures made
 * for a cue. ReadingLength is tested alone first, on markup and on characters built from several
 * code points. FigureOfLine is then given a cue's lines, its duration and a named rule set, and
 * the whole result is compared at once. The rows lie at or near the limits, because the flags hold
 * only above a limit, not at it.
 */
#include "delivery/LineFigure.h"
#include "delivery/ReadingLength.h"

#include <QTest>

class ReadingLengthTest : public QObject {
    Q_OBJECT

private slots:
    void lengthAsRead_data();
    void lengthAsRead();
    void lineFigure_data();
    void lineFigure();
};

void ReadingLengthTest::lengthAsRead_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("length");

    QTest::newRow("plain, spaces counted") << "Hello there" << 11;
    // Same count as the row above: the tags add nothing, but the space between them is read.
    QTest::newRow("markup not counted") << "<i>Hello</i> <font color=#FF0000>there</font>" << 11;
    QTest::newRow("style tags not counted") << "{\\fn宋体\\fs18\\bord0\\shad3\\3c&HFFFFFF&}<b>Hi</b>" << 2;
    QTest::newRow("CJK one each") << "你好，世界" << 5;
    // The accent is a code point of its own after the e, so the string holds five code points but
    // shows four characters.
    QTest::newRow("combining accent one") << QString("cafe\u0301") << 4;
    QTest::newRow("emoji family one") << QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7") << 1;
    QTest::newRow("flag one") << QString::fromUtf8("\xF0\x9F\x87\xA8\xF0\x9F\x87\xB3") << 1;
    QTest::newRow("kana with combining voiced mark") << QString("か\u3099") << 1;
    QTest::newRow("a lone < is text") << "1 < 2" << 5;
    // Without a closing > nothing is a tag, so the < and all after it are counted.
    QTest::newRow("an unclosed tag is text") << "<i never closed" << 15;
    QTest::newRow("braces without backslash are text") << "{x}" << 3;
    QTest::newRow("empty") << "" << 0;
}

void ReadingLengthTest::lengthAsRead()
{
    QFETCH(QString, line);
    QFETCH(int, length);
    QCOMPARE(ReadingLength(line), length);
}

void ReadingLengthTest::lineFigure_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<qint64>("segmentMs");
    QTest::addColumn<QString>("ruleSet");
    QTest::addColumn<double>("charsPerSecond");
    QTest::addColumn<bool>("speedOver");
    QTest::addColumn<int>("longestLine");
    QTest::addColumn<bool>("lineOver");
    QTest::addColumn<QList<int>>("lengths");

    const QString twenty(20, u'a');
    // 20 characters in 1 second are 20 per second. That is the limit for adults and still allowed,
    // while the next row finds the same speed over the limit for children.
    QTest::newRow("at the English limit") << QStringList{twenty} << qint64(1000) << "en-adult" << 20.0 << false << 20 << false << QList<int>{20};
    QTest::newRow("over for children") << QStringList{twenty} << qint64(1000) << "en-children" << 20.0 << true << 20 << false << QList<int>{20};
    // Ten characters in half a second make 20 per second. Counting the break would make it 22 and
    // put the speed over. The longest line is taken per line, so it is 5.
    QTest::newRow("line break not counted") << QStringList{"abcde", "fghij"} << qint64(500) << "en-adult" << 20.0 << false << 5 << false << QList<int>{5, 5};
    // 17 characters in 2 seconds are 8.5 per second, within the speed limit, so only the line flag
    // is set. The next row sets only the speed flag.
    QTest::newRow("Chinese line too long") << QStringList{QString(17, u'字')} << qint64(2000) << "zh-adult" << 8.5 << false << 17 << true << QList<int>{17};
    QTest::newRow("Chinese too fast") << QStringList{QString(10, u'字')} << qint64(1000) << "zh-adult" << 10.0 << true << 10 << false << QList<int>{10};
    QTest::newRow("no rules, never over") << QStringList{QString(100, u'a')} << qint64(1000) << "none" << 100.0 << false << 100 << false << QList<int>{100};
    // With a duration of 0 the speed is given as 0, with no division, and is not over. The line
    // length is still measured.
    QTest::newRow("no segment yet") << QStringList{"abc"} << qint64(0) << "en-adult" << 0.0 << false << 3 << false << QList<int>{3};
}

void ReadingLengthTest::lineFigure()
{
    QFETCH(QStringList, lines);
    QFETCH(qint64, segmentMs);
    QFETCH(QString, ruleSet);
    QFETCH(double, charsPerSecond);
    QFETCH(bool, speedOver);
    QFETCH(int, longestLine);
    QFETCH(bool, lineOver);
    QFETCH(QList<int>, lengths);
    // The result of RuleSetNamed is used without a check, so a row must give the name of a set
    // that exists.
    const LineFigure figure = FigureOfLine(lines, segmentMs, *RuleSetNamed(ruleSet));
    // The extra parentheses keep the commas inside the braces from being read as further arguments
    // of the macro.
    QCOMPARE(figure, (LineFigure{charsPerSecond, speedOver, longestLine, lineOver, {lengths.begin(), lengths.end()}}));
}

QTEST_GUILESS_MAIN(ReadingLengthTest)
#include "ReadingLengthTest.moc"
