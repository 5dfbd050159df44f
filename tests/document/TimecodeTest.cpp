/*
 * Checks the conversions between player positions, time text and milliseconds, and between the
 * colon and comma forms of a time. Test functions come in pairs: the one ending in _data fills a
 * table, and Qt Test calls its partner once per row, which picks up the values by column name with
 * QFETCH. The rows share no state apart from the default locale, which is set once before the
 * first of them. Expected values are written out by hand, except in the last test, which converts
 * a time to the comma form and compares what is read from both.
 */
#include "document/Timecode.h"

#include <QLocale>
#include <QTest>

// Qt Test finds the private slots through the meta-object and ties a table to its test purely by
// the name plus _data, so the two must be renamed together.
class TestTimecode : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void formatTimecode_data();
    void formatTimecode();
    void timecodeMilliseconds_data();
    void timecodeMilliseconds();
    void typedTime_data();
    void typedTime();
    void positionMilliseconds_data();
    void positionMilliseconds();
    void formatInBothForms_data();
    void formatInBothForms();
    void timecodeInForm_data();
    void timecodeInForm();
    void eitherSeparatorReads_data();
    void eitherSeparatorReads();
};

// A comma as decimal point must not leak into any time text.
void TestTimecode::initTestCase()
{
    // This changes the default for the whole process, so it has to happen before the first row:
    // from here on a default QLocale writes 5.25 as 5,25.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
}

// The text supplies hours, minutes and seconds, and the position supplies just the milliseconds. A
// text of minutes and seconds gets 00: in front, so 00:05 with 5.25 becomes 00:00:05:250; a text
// that has hours is taken over as it is.
void TestTimecode::formatTimecode_data()
{
    QTest::addColumn<QString>("positionText");
    QTest::addColumn<double>("position");
    QTest::addColumn<QString>("timecode");

    QTest::newRow("quarter") << "00:05" << 5.25 << "00:00:05:250";
    QTest::newRow("short fraction padded") << "00:05" << 5.1 << "00:00:05:100";
    QTest::newRow("whole second") << "00:05" << 5.0 << "00:00:05:000";
    QTest::newRow("minutes") << "02:05" << 125.0 << "00:02:05:000";
    // The fraction .3456789 is cut to 345, where rounding would give 346.
    QTest::newRow("cut, not rounded") << "00:12" << 12.3456789 << "00:00:12:345";
    // In short number notation this value is 1e-05, so milliseconds taken from the digits of such
    // a text would come out wrong.
    QTest::newRow("no exponent") << "00:00" << 0.00001 << "00:00:00:000";
    QTest::newRow("zero with text") << "00:00" << 0.0 << "00:00:00:000";
    // Without text and position the result is a bare :0, unpadded and without hours. Strict
    // reading refuses it further down, so it cannot pass for a time of zero.
    QTest::newRow("no position") << "" << 0.0 << ":0";
    QTest::newRow("empty text, position") << "" << 5.25 << ":250";
    QTest::newRow("hours") << "01:02:05" << 3725.5 << "01:02:05:500";
    QTest::newRow("one-digit hours pass through") << "1:02:05" << 3725.5 << "1:02:05:500";
    // 15 significant digits round 2.9999999999999996 to 3 before the cut.
    QTest::newRow("15 digits before the cut") << "00:02" << 2.9999999999999996 << "00:00:02:000";
    // The two arguments may disagree: the 7 comes from the text and the 999 from 8.999, and
    // neither is adjusted to the other.
    QTest::newRow("seconds not reconciled") << "00:07" << 8.999 << "00:00:07:999";
}

void TestTimecode::formatTimecode()
{
    QFETCH(QString, positionText);
    QFETCH(double, position);
    QFETCH(QString, timecode);
    QCOMPARE(FormatTimecode(positionText, position), timecode);
}

// Strict reading: two digits each for hours, minutes and seconds, then a colon, comma or full stop
// and exactly three digits, with nothing around them. An empty optional stands for no time, which
// keeps a failure apart from a valid 0 ms.
void TestTimecode::timecodeMilliseconds_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<qint64>>("milliseconds");

    QTest::newRow("quarter") << "00:00:05:250" << std::optional<qint64>(5250);
    // 1 * 3600000 + 2 * 60000 + 3 * 1000 + 4 = 3723004.
    QTest::newRow("all fields") << "01:02:03:004" << std::optional<qint64>(3723004);
    QTest::newRow("comma") << "00:00:01,500" << std::optional<qint64>(1500);
    QTest::newRow("full stop") << "00:00:01.500" << std::optional<qint64>(1500);
    QTest::newRow("99 hours") << "99:59:59:999" << std::optional<qint64>(359999999);
    // What no time line holds is no time.
    QTest::newRow("short ms") << "00:00:07:5" << std::optional<qint64>();
    QTest::newRow("trailing blank") << "00:00:05:250 " << std::optional<qint64>();
    QTest::newRow("100 hours") << "100:00:05:250" << std::optional<qint64>();
    QTest::newRow("no-position text") << ":0" << std::optional<qint64>();
    QTest::newRow("letters") << "ab:00:05:000" << std::optional<qint64>();
    QTest::newRow("empty") << "" << std::optional<qint64>();
}

void TestTimecode::timecodeMilliseconds()
{
    QFETCH(QString, text);
    QFETCH(std::optional<qint64>, milliseconds);
    QCOMPARE(TimecodeMilliseconds(text), milliseconds);
}

// Lenient reading for times typed by hand. The number of fields decides their meaning: two are
// minutes and seconds, three add hours in front, and a fourth holds milliseconds. One-digit fields
// and surrounding blanks are accepted here, unlike in the strict reading above.
void TestTimecode::typedTime_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<qint64>>("milliseconds");

    QTest::newRow("time line's colon") << "00:41:10:250" << std::optional<qint64>(2470250);
    QTest::newRow("time line's comma") << "00:41:10,250" << std::optional<qint64>(2470250);
    QTest::newRow("minutes and seconds") << "41:10" << std::optional<qint64>(2470000);
    QTest::newRow("hours, minutes, seconds") << "00:41:10" << std::optional<qint64>(2470000);
    QTest::newRow("one-digit hours") << "1:02:03" << std::optional<qint64>(3723000);
    QTest::newRow("one-digit seconds") << "41:5" << std::optional<qint64>(2465000);
    QTest::newRow("a tenth after a point") << "41:10.5" << std::optional<qint64>(2470500);
    // Short milliseconds count as a decimal fraction, so 5 means 500 and not 5, the same as after
    // a point.
    QTest::newRow("short milliseconds after a colon") << "0:41:10:5" << std::optional<qint64>(2470500);
    // The leading field may pass 59: 90 * 60000 = 5400000. A field with another one before it may
    // not, which the two rows with 60 show.
    QTest::newRow("long minutes lead") << "90:00" << std::optional<qint64>(5400000);
    QTest::newRow("blanks around") << "  41:10 " << std::optional<qint64>(2470000);
    QTest::newRow("a bare number is no time") << "412" << std::optional<qint64>();
    QTest::newRow("seconds of 60") << "41:60" << std::optional<qint64>();
    QTest::newRow("minutes of 60 under hours") << "1:60:00" << std::optional<qint64>();
    QTest::newRow("empty field") << "41:" << std::optional<qint64>();
    QTest::newRow("point without digits") << "41:10." << std::optional<qint64>();
    // A fourth digit makes the whole text invalid; it is not cut to 123.
    QTest::newRow("four-digit milliseconds") << "41:10.1234" << std::optional<qint64>();
    QTest::newRow("five fields") << "1:2:3:4:5" << std::optional<qint64>();
    QTest::newRow("letters") << "4a:10" << std::optional<qint64>();
    QTest::newRow("empty") << "" << std::optional<qint64>();
}

void TestTimecode::typedTime()
{
    QFETCH(QString, text);
    QFETCH(std::optional<qint64>, milliseconds);
    QCOMPARE(TypedTimeMilliseconds(text), milliseconds);
}

// The player's seconds become milliseconds as the Timecode text cuts them.
void TestTimecode::positionMilliseconds_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<qint64>("milliseconds");

    QTest::newRow("cut, not rounded") << 1.9996 << qint64(1999);
    // Rounding to 15 significant digits comes before the cut and gives 16 exactly; cutting
    // straight away would give 15999.
    QTest::newRow("as rounded to 15 digits") << 15.999999999999998 << qint64(16000);
    QTest::newRow("hours") << 3723.004 << qint64(3723004);
    QTest::newRow("below a millisecond") << 0.0005 << qint64(0);
    // Positions before the start are held at 0, so callers get no negative milliseconds.
    QTest::newRow("negative") << -1.5 << qint64(0);
}

void TestTimecode::positionMilliseconds()
{
    QFETCH(double, seconds);
    QFETCH(qint64, milliseconds);
    QCOMPARE(PositionMilliseconds(seconds), milliseconds);
}

// The forms differ in the one character before the milliseconds. The bare :0 is the exception and
// keeps its colon in both, while :250 does become ,250.
void TestTimecode::formatInBothForms_data()
{
    QTest::addColumn<QString>("positionText");
    QTest::addColumn<double>("position");
    QTest::addColumn<QString>("colon");
    QTest::addColumn<QString>("comma");

    QTest::newRow("quarter") << "00:05" << 5.25 << "00:00:05:250" << "00:00:05,250";
    QTest::newRow("hours") << "01:02:05" << 3725.5 << "01:02:05:500" << "01:02:05,500";
    QTest::newRow("whole second") << "00:05" << 5.0 << "00:00:05:000" << "00:00:05,000";
    QTest::newRow("no position") << "" << 0.0 << ":0" << ":0";
    QTest::newRow("empty text, position") << "" << 5.25 << ":250" << ",250";
}

// The colon form is the default and writes what it always wrote.
void TestTimecode::formatInBothForms()
{
    QFETCH(QString, positionText);
    QFETCH(double, position);
    QFETCH(QString, colon);
    QFETCH(QString, comma);
    // A failed QCOMPARE leaves the function, so when the default form is wrong the two explicit
    // forms are not checked for that row.
    QCOMPARE(FormatTimecode(positionText, position), colon);
    QCOMPARE(FormatTimecode(positionText, position, TimeLineForm::Colon), colon);
    QCOMPARE(FormatTimecode(positionText, position, TimeLineForm::Comma), comma);
}

// A complete time gets the separator asked for, whichever of the three it had, and keeps it if it
// already matches. Other text comes back unchanged in both columns: nothing is padded, trimmed or
// completed.
void TestTimecode::timecodeInForm_data()
{
    QTest::addColumn<QString>("time");
    QTest::addColumn<QString>("colon");
    QTest::addColumn<QString>("comma");

    QTest::newRow("colon time") << "00:01:02:003" << "00:01:02:003" << "00:01:02,003";
    QTest::newRow("comma time") << "00:01:02,003" << "00:01:02:003" << "00:01:02,003";
    QTest::newRow("full stop") << "00:00:07.500" << "00:00:07:500" << "00:00:07,500";
    // What no reader takes for a time stays as it is.
    QTest::newRow("one-digit hours") << "1:02:05:500" << "1:02:05:500" << "1:02:05:500";
    QTest::newRow("short ms") << "00:00:07:5" << "00:00:07:5" << "00:00:07:5";
    QTest::newRow("no ms field") << "00:00:07" << "00:00:07" << "00:00:07";
    QTest::newRow("no-position text") << ":0" << ":0" << ":0";
    QTest::newRow("letters") << "ab:00:05:000" << "ab:00:05:000" << "ab:00:05:000";
    QTest::newRow("trailing blank") << "00:00:07:500 " << "00:00:07:500 " << "00:00:07:500 ";
    QTest::newRow("empty") << "" << "" << "";
}

void TestTimecode::timecodeInForm()
{
    QFETCH(QString, time);
    QFETCH(QString, colon);
    QFETCH(QString, comma);
    QCOMPARE(TimecodeInForm(time, TimeLineForm::Colon), colon);
    QCOMPARE(TimecodeInForm(time, TimeLineForm::Comma), comma);
}

void TestTimecode::eitherSeparatorReads_data()
{
    QTest::addColumn<QString>("colon");

    QTest::newRow("quarter") << "00:00:05:250";
    QTest::newRow("all fields") << "01:02:03:004";
    QTest::newRow("trailing line break") << "00:01:04:500\r\n";
}

// A time reads the same whichever separator the file has.
void TestTimecode::eitherSeparatorReads()
{
    QFETCH(QString, colon);
    // Trimming has to come first, because a time with trailing white space is handed back
    // unconverted.
    const QString comma = TimecodeInForm(colon.trimmed(), TimeLineForm::Comma);
    // Without this check an unconverted text would be compared with itself and the test would pass
    // for nothing.
    QVERIFY(comma != colon.trimmed());
    // Two empty optionals compare equal, so a value must be present before the comparison below
    // means anything.
    QVERIFY(TimecodeMilliseconds(comma).has_value());
    QCOMPARE(TimecodeMilliseconds(comma), TimecodeMilliseconds(colon.trimmed()));
}

QTEST_APPLESS_MAIN(TestTimecode)
#include "TimecodeTest.moc"
