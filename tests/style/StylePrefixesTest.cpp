/*
 * Checks how the fields of a subtitle style turn into two prefix strings, and how these, the typed
 * text and a stored flag make one cue line. ComposeStylePrefixes overwrites the prefixes of the
 * style it is given, from fixed default texts or from the fields; CueTextLine joins them with the
 * text and decides on the closing bold tag. The custom and cue tests are table driven: Qt Test
 * calls the test slot once for each row that its _data slot adds.
 */
#include "style/StylePrefixes.h"

#include <QtTest>

Q_DECLARE_METATYPE(StyleFields)

class TestStylePrefixes : public QObject {
    Q_OBJECT

private slots:
    void defaultStyleIgnoresFields();
    void customStyle_data();
    void customStyle();
    void cueTextLine_data();
    void cueTextLine();
};

void TestStylePrefixes::defaultStyleIgnoresFields()
{
    // The old texts show that prefixes are replaced, not appended to. Flag 0 contradicts the
    // default style asked for below, so its survival shows that composing leaves the flag alone.
    SubtitleStyle style{QStringLiteral("old 1"), QStringLiteral("old 2"), QStringLiteral("0")};

    ComposeStylePrefixes(style, true, StyleFields{"#FF0000", "Arial", "20", "190", "270"});

    QCOMPARE(style.StylePrefix1, QStringLiteral("{\\fn宋体\\fs18\\bord0\\shad3\\3c&HFFFFFF&}"));
    QCOMPARE(style.StylePrefix2, QStringLiteral("<b>"));
    QCOMPARE(style.StylePrefix1 + style.StylePrefix2, DefaultPair);
    QCOMPARE(style.DefaultFlag, QStringLiteral("0"));
}

void TestStylePrefixes::customStyle_data()
{
    QTest::addColumn<StyleFields>("fields");
    QTest::addColumn<QString>("prefix1");
    QTest::addColumn<QString>("prefix2");

    QTest::newRow("all fields set")
        << StyleFields{"#FF0000", "Arial", "20", "190", "270"}
        << QStringLiteral("<font color=#FF0000>") << QStringLiteral("{\\fnArial\\fs20\\pos(190,270)\\}");
    QTest::newRow("all fields empty")
        << StyleFields{}
        << QStringLiteral("<font color=>") << QStringLiteral("{\\fn\\fs\\}");
    // Size is the one field not trimmed, so its single blank stays between \fs and the closing
    // backslash.
    QTest::newRow("blank fields")
        << StyleFields{"  ", "\t", " ", " ", "\r\n"}
        << QStringLiteral("<font color=>") << QStringLiteral("{\\fn\\fs \\}");
    // The control character \x01 is trimmed like a blank, which QString::trimmed would not do.
    // Blanks inside the font name stay.
    QTest::newRow("blanks around: size keeps them, others lose them")
        << StyleFields{" #FF0000\t", "  Times New Roman ", " 20 ", "\x01 190 ", " 270\n"}
        << QStringLiteral("<font color=#FF0000>")
        << QStringLiteral("{\\fnTimes New Roman\\fs 20 \\pos(190,270)\\}");
    // U+3000 and U+00A0 stay in the name, although QString::trimmed would strip both.
    QTest::newRow("wide spaces are no blanks")
        << StyleFields{"#FF0000", QStringLiteral("\u3000微软雅黑\u00A0"), "20", "1", "2"}
        << QStringLiteral("<font color=#FF0000>")
        << QStringLiteral("{\\fn\u3000微软雅黑\u00A0\\fs20\\pos(1,2)\\}");
    // An empty coordinate would make a broken tag: no position at all.
    QTest::newRow("left empty") << StyleFields{"#FF0000", "Arial", "20", "", "270"}
        << QStringLiteral("<font color=#FF0000>") << QStringLiteral("{\\fnArial\\fs20\\}");
    // Trimming comes before the test for empty, so one blank coordinate drops the tag even with
    // 190 in the other.
    QTest::newRow("top blank") << StyleFields{"#FF0000", "Arial", "20", "190", " "}
        << QStringLiteral("<font color=#FF0000>") << QStringLiteral("{\\fnArial\\fs20\\}");
    QTest::newRow("nothing validated")
        << StyleFields{"red", "}{", "big", "-5", "x"}
        << QStringLiteral("<font color=red>") << QStringLiteral("{\\fn}{\\fsbig\\pos(-5,x)\\}");
}

void TestStylePrefixes::customStyle()
{
    QFETCH(StyleFields, fields);
    QFETCH(QString, prefix1);
    QFETCH(QString, prefix2);
    // Starts from the opposite style and flag 1, so leftovers of the default look would show up in
    // the comparison.
    SubtitleStyle style{DefaultPrefix1, DefaultPrefix2, QStringLiteral("1")};

    ComposeStylePrefixes(style, false, fields);

    QCOMPARE(style.StylePrefix1, prefix1);
    QCOMPARE(style.StylePrefix2, prefix2);
    QCOMPARE(style.DefaultFlag, QStringLiteral("1"));
}

void TestStylePrefixes::cueTextLine_data()
{
    // Neither style's own flag decides the closing tag: this one has a null flag and still gets
    // the tag when the stored flag is 1.
    const SubtitleStyle defaultStyle{DefaultPrefix1, DefaultPrefix2, QString()};
    const SubtitleStyle customStyle{QStringLiteral("<font color=#FF0000>"),
                                    QStringLiteral("{\\fnArial\\fs20\\pos(190,270)\\}"), QStringLiteral("0")};
    const QString customPair = customStyle.StylePrefix1 + customStyle.StylePrefix2;

    QTest::addColumn<SubtitleStyle>("style");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("storedFlag");
    QTest::addColumn<QString>("line");

    QTest::newRow("default style, flag 1")
        << defaultStyle << QStringLiteral("Hello") << QStringLiteral("1")
        << QStringLiteral("{\\fn宋体\\fs18\\bord0\\shad3\\3c&HFFFFFF&}<b>Hello</b>");
    QTest::newRow("custom style, flag 0")
        << customStyle << QStringLiteral("Hello") << QStringLiteral("0")
        << QStringLiteral("<font color=#FF0000>{\\fnArial\\fs20\\pos(190,270)\\}Hello");
    // Prefixes come from the style in use, the closing tag from the stored flag, so the two can
    // belong to different styles.
    QTest::newRow("custom style closed unsaved, flag 1")
        << customStyle << QStringLiteral("Hello") << QStringLiteral("1")
        << customPair + QStringLiteral("Hello</b>");
    QTest::newRow("default style, flag 0")
        << defaultStyle << QStringLiteral("Hello") << QStringLiteral("0")
        << DefaultPair + QStringLiteral("Hello");
    QTest::newRow("unreadable flag")
        << defaultStyle << QStringLiteral("Hello") << QString()
        << DefaultPair + QStringLiteral("Hello");
    // The flag is compared exactly, without trimming: a blank before the 1 already means no
    // closing tag.
    QTest::newRow("flag other than 1")
        << defaultStyle << QStringLiteral("Hello") << QStringLiteral(" 1")
        << DefaultPair + QStringLiteral("Hello");
    // Blanks, tags and braces typed by the user pass through unchanged, and the closing tag
    // follows the last blank.
    QTest::newRow("typed text untouched")
        << defaultStyle << QStringLiteral("  a</b>{b} ") << QStringLiteral("1")
        << DefaultPair + QStringLiteral("  a</b>{b} </b>");
    QTest::newRow("empty prefixes")
        << SubtitleStyle{} << QStringLiteral("Hello") << QStringLiteral("1")
        << QStringLiteral("Hello</b>");
}

void TestStylePrefixes::cueTextLine()
{
    QFETCH(SubtitleStyle, style);
    QFETCH(QString, typed);
    QFETCH(QString, storedFlag);
    QFETCH(QString, line);
    QCOMPARE(CueTextLine(style, typed, storedFlag), line);
}

QTEST_GUILESS_MAIN(TestStylePrefixes)
#include "StylePrefixesTest.moc"
