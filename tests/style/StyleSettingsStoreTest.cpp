/*
 * Tests the settings store of the subtitle style and the conversion between colours and hex text.
 * An environment variable set once sends the store into a temporary folder, and init empties that
 * folder before each test function and data row, so no test sees another's values. Tests write
 * through the store's functions or put raw bytes into the file, then read back through the
 * functions, the raw file or both. Failures are expected as std::runtime_error, which ThrownText
 * turns into text so that its wording can be checked.
 */
#include "style/StyleSettingsStore.h"

#include "NonRegularStoreFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <optional>
#include <stdexcept>

Q_DECLARE_METATYPE(StyleFields)

namespace {

// Gives the error text, or nullopt when the operation did not throw. Exceptions other than
// std::runtime_error pass through. The text is decoded as UTF-8, so Chinese wording and paths can
// be searched in it.
std::optional<QString> ThrownText(const std::function<void()>& operation)
{
    try {
        operation();
    } catch (const std::runtime_error& error) {
        return QString::fromStdString(error.what());
    }
    return std::nullopt;
}

// The [General] section as the file holds it, without QSettings' help.
QMap<QString, QString> RawStoreValues()
{
    QFile file(StyleStore::StorePath());
    // A store that cannot be opened gives an empty map, so comparing against expected values then
    // fails by itself.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QMap<QString, QString> values;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const qsizetype equals = line.indexOf(u'=');
        // Section headers and blank lines have no equals sign and drop out. The split is at the
        // first one, so a=b=c gives key a and value b=c; a repeated key keeps its last value.
        if (equals > 0)
            values.insert(line.left(equals), line.mid(equals + 1));
    }
    return values;
}

void WriteRawStore(const QByteArray& contents)
{
    // init has removed the folder, and QFile does not create missing folders.
    QVERIFY(QDir().mkpath(QFileInfo(StyleStore::StorePath()).absolutePath()));
    QFile file(StyleStore::StorePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(contents), contents.size());
}

} // namespace

class TestStyleSettingsStore : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void storePathFollowsConfigHome();
    void startUpWritesDefaultSet();
    void startUpResetsFlagAndKeepsCustomSet();
    void startUpRestoresEditedDefaults();
    void customStyleRoundTrip_data();
    void customStyleRoundTrip();
    void nonTextValueThrows_data();
    void nonTextValueThrows();
    void refusedWriteThrows();
    void nonRegularStoreIsNeverOpened_data();
    void nonRegularStoreIsNeverOpened();
    void colorToHexText_data();
    void colorToHexText();
    void hexTextToColor_data();
    void hexTextToColor();
    void invalidHexTextThrows_data();
    void invalidHexTextThrows();

private:
    // Spelled out here instead of being taken from StorePath, so storePathFollowsConfigHome
    // compares two independent results.
    QString storeFolder() const { return configHome_.path() + QStringLiteral("/Cuemint"); }

    // Has to live as long as the tests run, since the environment variable points into it; its
    // destructor deletes the folder.
    QTemporaryDir configHome_;
};

void TestStyleSettingsStore::initTestCase()
{
    QVERIFY(configHome_.isValid());
    // Has to come before the first use of the store, or the tests would write into the user's own
    // settings.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome_.path()));
}

void TestStyleSettingsStore::init()
{
    // Two removals for two leftovers: normally a folder stands here, but refusedWriteThrows leaves
    // a plain file under the same name, which removeRecursively does not delete. The call that
    // does not fit simply fails.
    QDir(storeFolder()).removeRecursively();
    QFile::remove(storeFolder());
}

void TestStyleSettingsStore::storePathFollowsConfigHome()
{
    QCOMPARE(StyleStore::StorePath(), storeFolder() + QStringLiteral("/Cuemint.ini"));
}

void TestStyleSettingsStore::startUpWritesDefaultSet()
{
    WriteStyleDefaults();

    const QMap<QString, QString> expected{
        {StyleStore::FontColorD, QStringLiteral("#FFFFFF")},
        {StyleStore::FontNameD, QStringLiteral("宋体")},
        {StyleStore::FontSizeD, QStringLiteral("18")},
        {StyleStore::FontPosLD, QString()},
        {StyleStore::FontPosUD, QString()},
        {StyleStore::Default, QStringLiteral("1")},
        {StyleStore::Bord, QStringLiteral("bord0")},
        {StyleStore::Shad, QStringLiteral("Shad3")},
    };
    // Comparing the whole map also catches keys too many, such as custom style values written at
    // start-up. The two positions have to be present, though empty.
    QCOMPARE(RawStoreValues(), expected);
    for (const QString& name : {StyleStore::FontColorD, StyleStore::FontNameD, StyleStore::FontSizeD,
                                StyleStore::FontPosLD, StyleStore::FontPosUD})
        QCOMPARE(ReadStyleValue(name), expected.value(name));
    QCOMPARE(ReadDefaultFlag(), QStringLiteral("1"));
    // A key that was never written reads as empty; it is no error.
    QCOMPARE(ReadStyleValue(StyleStore::FontColor), QString());
}

void TestStyleSettingsStore::startUpResetsFlagAndKeepsCustomSet()
{
    WriteStyleDefaults();
    WriteDefaultFlag(QStringLiteral("0"));
    WriteCustomStyle({QStringLiteral("#FF0000"), QStringLiteral("Arial"), QStringLiteral("20"),
                      QStringLiteral("190"), QStringLiteral("270")});
    // Makes sure the flag really was 0, otherwise the reset checked below would prove nothing.
    QCOMPARE(ReadDefaultFlag(), QStringLiteral("0"));

    // Stands for the next start of the program: the flag goes back to 1 while the five custom
    // values stay.
    WriteStyleDefaults();

    QCOMPARE(ReadDefaultFlag(), QStringLiteral("1"));
    QCOMPARE(ReadStyleValue(StyleStore::FontColor), QStringLiteral("#FF0000"));
    QCOMPARE(ReadStyleValue(StyleStore::FontName), QStringLiteral("Arial"));
    QCOMPARE(ReadStyleValue(StyleStore::FontSize), QStringLiteral("20"));
    QCOMPARE(ReadStyleValue(StyleStore::FontPosL), QStringLiteral("190"));
    QCOMPARE(ReadStyleValue(StyleStore::FontPosU), QStringLiteral("270"));
}

void TestStyleSettingsStore::startUpRestoresEditedDefaults()
{
    WriteRawStore("[General]\nsrtFontColorD=#000000\nsrtFontNameD=Courier\nsrtFontSizeD=9\n"
                  "srtFontPosLD=5\nsrtFontPosUD=6\nsrtDefault=0\nsrtFontName=Kept\n");
    // Shows that the handwritten file is the one being read, so the changes seen after start-up
    // come from WriteStyleDefaults.
    QCOMPARE(ReadStyleValue(StyleStore::FontNameD), QStringLiteral("Courier"));

    WriteStyleDefaults();

    QCOMPARE(ReadStyleValue(StyleStore::FontColorD), QStringLiteral("#FFFFFF"));
    QCOMPARE(ReadStyleValue(StyleStore::FontNameD), QStringLiteral("宋体"));
    QCOMPARE(ReadStyleValue(StyleStore::FontSizeD), QStringLiteral("18"));
    QCOMPARE(ReadStyleValue(StyleStore::FontPosLD), QString());
    QCOMPARE(ReadStyleValue(StyleStore::FontPosUD), QString());
    QCOMPARE(ReadDefaultFlag(), QStringLiteral("1"));
    // The one custom value in the file is not part of the default set and has to outlive its
    // rewriting.
    QCOMPARE(ReadStyleValue(StyleStore::FontName), QStringLiteral("Kept"));
}

void TestStyleSettingsStore::customStyleRoundTrip_data()
{
    QTest::addColumn<StyleFields>("written");
    QTest::addColumn<StyleFields>("read");

    QTest::newRow("default captions, empty positions")
        << StyleFields{"#FFFFFF", "宋体", "18", "", ""}
        << StyleFields{"#FFFFFF", "宋体", "18", "", ""};
    // Of the five fields just the positions are trimmed on writing, control characters included:
    // \x01, blank, 270 and a line end become 270.
    QTest::newRow("captions kept untrimmed, positions trimmed")
        << StyleFields{" #FF0000 ", "\tArial ", " 20 ", " \t190 ", "\x01 270\r\n"}
        << StyleFields{" #FF0000 ", "\tArial ", " 20 ", "190", "270"};
    QTest::newRow("blank positions become empty")
        << StyleFields{"#00FF00", "Tahoma", "12", "   ", "\t"}
        << StyleFields{"#00FF00", "Tahoma", "12", "", ""};
    // In an INI file QSettings takes a bare comma as a list separator and a leading @ as the mark
    // of an encoded type, so these texts come back whole only if they are escaped on writing.
    QTest::newRow("texts the INI format treats specially")
        << StyleFields{"a, b", "@SimSun", "@Variant(x)", "1;2", "x=y"}
        << StyleFields{"a, b", "@SimSun", "@Variant(x)", "1;2", "x=y"};
}

void TestStyleSettingsStore::customStyleRoundTrip()
{
    QFETCH(StyleFields, written);
    QFETCH(StyleFields, read);

    WriteCustomStyle(written);

    QCOMPARE(ReadStyleValue(StyleStore::FontColor), read.color);
    QCOMPARE(ReadStyleValue(StyleStore::FontName), read.name);
    QCOMPARE(ReadStyleValue(StyleStore::FontSize), read.size);
    QCOMPARE(ReadStyleValue(StyleStore::FontPosL), read.left);
    QCOMPARE(ReadStyleValue(StyleStore::FontPosU), read.top);
    const QMap<QString, QString> raw = RawStoreValues();
    // Reading cannot tell an empty value from a missing key, so the raw file has to show that
    // empty positions are written too.
    QVERIFY(raw.contains(StyleStore::FontPosL));
    QVERIFY(raw.contains(StyleStore::FontPosU));
}

void TestStyleSettingsStore::nonTextValueThrows_data()
{
    QTest::addColumn<QByteArray>("stored");

    // QSettings turns these spellings into a string list, a byte array, a rectangle and an invalid
    // value. None is plain text, and the readers have to refuse them instead of converting.
    QTest::newRow("list") << QByteArray("a, b");
    QTest::newRow("byte array") << QByteArray("@ByteArray(abc)");
    QTest::newRow("rectangle") << QByteArray("@Rect(1 2 3 4)");
    // Differs from a missing key: the key is there but holds an invalid value, so reading throws
    // where a missing key would read as empty.
    QTest::newRow("invalid") << QByteArray("@Invalid()");
}

void TestStyleSettingsStore::nonTextValueThrows()
{
    QFETCH(QByteArray, stored);
    // The same value goes under both keys, so that one file serves the general reader and the flag
    // reader.
    WriteRawStore("[General]\nsrtFontColor=" + stored + "\nsrtDefault=" + stored + "\n");

    const std::optional<QString> colorError = ThrownText([] { ReadStyleValue(StyleStore::FontColor); });
    QVERIFY(colorError);
    // The message has to name the key, so that the entry can be found in the file.
    QVERIFY2(colorError->contains(StyleStore::FontColor), qPrintable(*colorError));
    const std::optional<QString> flagError = ThrownText([] { ReadDefaultFlag(); });
    QVERIFY(flagError);
    QVERIFY2(flagError->contains(StyleStore::Default), qPrintable(*flagError));
}

void TestStyleSettingsStore::refusedWriteThrows()
{
    // A plain file under the folder's name keeps the folder from being created. Unlike removed
    // permissions, this also stops a run as root.
    QFile blocker(storeFolder());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    const StyleFields custom{"#FF0000", "Arial", "20", "1", "2"};
    // The element type is spelled out because each lambda has a type of its own, from which no
    // common list type can be deduced.
    for (const std::function<void()>& write : std::initializer_list<std::function<void()>>{
             [] { WriteStyleDefaults(); },
             [&custom] { WriteCustomStyle(custom); },
             [] { WriteDefaultFlag(QStringLiteral("0")); }}) {
        const std::optional<QString> error = ThrownText(write);
        QVERIFY(error);
        QVERIFY2(error->contains(StyleStore::StorePath()), qPrintable(*error));
    }
    // Reading stays quiet where writing throws: a store that cannot exist reads as empty.
    QCOMPARE(ReadDefaultFlag(), QString());
    // The failed writes must not have cleared the obstacle away to make room for the folder.
    QVERIFY(QFileInfo(storeFolder()).isFile());
}

void TestStyleSettingsStore::nonRegularStoreIsNeverOpened_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("readable");

    QTest::newRow("fifo") << NonRegularStore::Fifo << false;
    QTest::newRow("link to fifo") << NonRegularStore::LinkToFifo << false;
    QTest::newRow("link to /dev/zero") << NonRegularStore::LinkToZero << false;
    QTest::newRow("too large") << NonRegularStore::TooLarge << false;
    // Links are judged by their target: one that leads to a regular store is read as usual.
    QTest::newRow("link to a readable store") << NonRegularStore::LinkToStore << true;
}

// A FIFO would block the reader for ever and /dev/zero never ends: such a
// store reads as empty and refuses writes, without ever being opened.
void TestStyleSettingsStore::nonRegularStoreIsNeverOpened()
{
    QFETCH(QString, kind);
    QFETCH(bool, readable);
    const QString store = StyleStore::StorePath();
    // The targets lie inside the store folder, so init clears them away together with the store.
    QVERIFY(NonRegularStore::Make(kind, storeFolder() + QStringLiteral("/targets")));

    QString name;
    // Run under a time limit, as a read that blocks would otherwise hang the whole test run.
    QVERIFY(NonRegularStore::FinishesInTime([&name] { name = ReadStyleValue(StyleStore::FontName); }, store));
    QCOMPARE(name, readable ? QStringLiteral("Kept") : QString());

    // The rest expects a refused write, which holds for the unreadable kinds alone.
    if (readable)
        return;
    std::optional<QString> error;
    // The exception becomes text inside the timed operation, so it does not have to leave it.
    QVERIFY(NonRegularStore::FinishesInTime([&error] { error = ThrownText([] { WriteDefaultFlag(QStringLiteral("0")); }); },
                                         store));
    QVERIFY(error);
    QVERIFY2(error->contains(store), qPrintable(*error));
    // The refused write must not have shortened or replaced the file. Size says nothing useful
    // about a FIFO or a device, hence the condition.
    if (kind == NonRegularStore::TooLarge)
        QCOMPARE(QFileInfo(store).size(), NonRegularStore::TooLargeContents().size());
}

void TestStyleSettingsStore::colorToHexText_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QString>("text");

    QTest::newRow("orange") << QColor(255, 128, 0) << QStringLiteral("FF8000");
    // Each channel takes two digits, so 1, 2, 3 gives 010203 and not 123. The text has no leading
    // #, unlike the stored font colour.
    QTest::newRow("leading zeros") << QColor(1, 2, 3) << QStringLiteral("010203");
    QTest::newRow("black") << QColor(0, 0, 0) << QStringLiteral("000000");
    QTest::newRow("upper case") << QColor(0xab, 0xcd, 0xef) << QStringLiteral("ABCDEF");
}

void TestStyleSettingsStore::colorToHexText()
{
    QFETCH(QColor, color);
    QFETCH(QString, text);
    QCOMPARE(ColorToHexText(color), text);
}

void TestStyleSettingsStore::hexTextToColor_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("color");

    QTest::newRow("upper case") << QStringLiteral("FF8000") << QColor(255, 128, 0);
    QTest::newRow("lower case") << QStringLiteral("ff8000") << QColor(255, 128, 0);
    QTest::newRow("white") << QStringLiteral("FFFFFF") << QColor(255, 255, 255);
    QTest::newRow("red, green, blue order") << QStringLiteral("010203") << QColor(1, 2, 3);
    // The text is cut into pairs from the left: FF, FF and a lone F, which counts as 15 and not as
    // F0 or FF.
    QTest::newRow("short last pair") << QStringLiteral("FFFFF") << QColor(255, 255, 15);
}

void TestStyleSettingsStore::hexTextToColor()
{
    QFETCH(QString, text);
    QFETCH(QColor, color);
    QCOMPARE(HexTextToColor(text), color);
}

void TestStyleSettingsStore::invalidHexTextThrows_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << QString();
    // Four digits leave the third pair empty, which is an error, while a single digit there is
    // accepted.
    QTest::newRow("missing last pair") << QStringLiteral("FFFF");
    QTest::newRow("not hexadecimal") << QStringLiteral("GG0000");
    // QString::toInt would read a blank or plus sign before F as 15, so each character of a pair
    // has to be checked as a digit.
    QTest::newRow("blank in a pair") << QStringLiteral(" F0000");
    QTest::newRow("sign in a pair") << QStringLiteral("+F0000");
}

void TestStyleSettingsStore::invalidHexTextThrows()
{
    QFETCH(QString, text);
    const std::optional<QString> error = ThrownText([&text] { HexTextToColor(text); });
    QVERIFY(error);
    // Matches the fixed part of the message, "is not a valid colour", so rewording it means
    // changing this line too.
    QVERIFY2(error->contains(QStringLiteral("不是有效的颜色")), qPrintable(*error));
}

QTEST_GUILESS_MAIN(TestStyleSettingsStore)
#include "StyleSettingsStoreTest.moc"
