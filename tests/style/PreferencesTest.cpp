/*
 * Writes preferences to a settings file, by the program's own functions or as raw text, and checks
 * what is read back and which problems are reported. The file lies in a temporary config folder
 * and is removed before each test and each table row. Two rules run through the tables: a value
 * that cannot be used gives way to its default, and it is then named in the problems as name=text.
 * Missing or blank values take the default without a report.
 */
#include "style/Preferences.h"
#include "style/StyleSettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

Q_DECLARE_METATYPE(Preferences)

namespace {

// These six names match the six fields set in WithSwitches. A switch added to one must be added to
// the other, or the comparison of whole Preferences fails.
const QStringList SwitchNames{PreferenceNames::SrtStandard, PreferenceNames::PreviewShown,
                              PreferenceNames::SnapToSpeech, PreferenceNames::AudioStripShown,
                              PreferenceNames::MarkSounds, PreferenceNames::FitToWords};

Preferences WithSwitches(bool on)
{
    Preferences preferences;
    preferences.srtStandard = preferences.previewShown = preferences.snapToSpeech = preferences.audioStripShown = on;
    preferences.markSounds = preferences.fitToWords = on;
    return preferences;
}

// Returns nothing when the file cannot be opened, for instance before the first write, so a check
// that some text is absent passes then as well.
QByteArray StoredBytes()
{
    QFile file(StyleStore::StorePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The preferences in the real settings file of a temporary config folder.
class PreferencesTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before every test function and every row. The variable is set before
    // StorePath is asked for, so the removal hits the temporary file and not the user's own
    // settings.
    void init()
    {
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
        QFile::remove(StyleStore::StorePath());
    }

    void missingValuesTakeTheirDefaultsSilently()
    {
        QCOMPARE(ReadPreferences(), Preferences());
        QCOMPARE(PreferenceProblems(), QString());
    }

    // Switches are written as 1 and 0, which older builds read.
    void writtenValuesComeBackAndSurviveStartUp()
    {
        Preferences chosen{true, false, true, 450, 250, 0.75, false};
        chosen.markSounds = true;
        chosen.fitToWords = false;
        WritePreferences(chosen);
        // The style defaults go into the same file after the preferences and must leave them as
        // they are.
        WriteStyleDefaults();
        QCOMPARE(ReadPreferences(), chosen);
        QCOMPARE(PreferenceProblems(), QString());
        const QByteArray stored = StoredBytes();
        // The line break before each name and after each value pins the whole line: "=1" cannot be
        // the start of a longer value, nor the name the tail of a longer one.
        QVERIFY2(stored.contains("\nsrtStandard=1\n") && stored.contains("\npreviewShown=0\n")
                     && stored.contains("\nmarkSounds=1\n") && stored.contains("\nfitToWords=0\n"), stored.constData());
    }

    // Spelling left as it came stays unwritten, so that the first English dictionary installed is taken.
    void spellingIsWrittenOnlyWhenChosen()
    {
        WritePreferences(Preferences());
        QVERIFY(!StoredBytes().contains("spellLanguage"));
        Preferences off;
        // An assigned null string means off and is stored as "none", while the unset default
        // writes no line at all. Storing off as an empty value would read back as not chosen.
        off.spellLanguage = QString();
        WritePreferences(off);
        QVERIFY(StoredBytes().contains("\nspellLanguage=none\n"));
        QCOMPARE(ReadPreferences(), off);
    }

    void switchesReadAsPeopleWriteThem_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<bool>("on");

        QTest::newRow("true") << "true" << true << true;
        QTest::newRow("TRUE") << "TRUE" << true << true;
        QTest::newRow("True with blanks") << " True\t" << true << true;
        QTest::newRow("false") << "false" << true << false;
        QTest::newRow("False") << "False" << true << false;
        QTest::newRow("yes") << "yes" << true << true;
        QTest::newRow("YES") << "YES" << true << true;
        QTest::newRow("no") << "no" << true << false;
        QTest::newRow("1") << "1" << true << true;
        QTest::newRow("0 with blanks") << " 0 " << true << false;
        QTest::newRow("on") << "on" << false << false;
        QTest::newRow("2") << "2" << false << false;
        // The whole text has to match, so a word that merely begins with "true" is refused. In the
        // unreadable rows the last column is not used.
        QTest::newRow("truest") << "truest" << false << false;
    }

    // An unreadable switch keeps its default and is named in the problems.
    void switchesReadAsPeopleWriteThem()
    {
        QFETCH(QString, text);
        QFETCH(bool, readable);
        QFETCH(bool, on);
        // All six switches get the same text, so one row tests them together.
        for (const QString& name : SwitchNames)
            WriteStoreValue(name, text);

        // For "on" or "2" the expected result is the default of each switch, which need not be
        // off.
        QCOMPARE(ReadPreferences(), readable ? WithSwitches(on) : Preferences());
        const QString problems = PreferenceProblems();
        QCOMPARE(problems.isEmpty(), readable);
        for (const QString& name : SwitchNames)
            QVERIFY2(readable || problems.contains(name + u'=' + text), qPrintable(problems));
    }

    void numbersInRangeOrTheirDefault_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Preferences>("expected");
        QTest::addColumn<bool>("reported");
        // Starts from the defaults and changes one field, so a row also proves that the other
        // preferences were left alone.
        const auto with = [](auto change) { Preferences p; change(p); return p; };
        const QString speed = PreferenceNames::PlaybackSpeed;
        const QString window = PreferenceNames::SnapWindowMs;
        const QString offset = PreferenceNames::ReactionOffsetMs;

        // nan compares false with every number, so a check written as "below the least or above
        // the greatest" would let it through.
        QTest::newRow("speed nan") << speed << "nan" << Preferences() << true;
        QTest::newRow("speed inf") << speed << "inf" << Preferences() << true;
        QTest::newRow("speed -inf") << speed << "-inf" << Preferences() << true;
        // 1e999 is too large for a double and has to be refused, not cut down to the fastest
        // speed.
        QTest::newRow("speed overflowing") << speed << "1e999" << Preferences() << true;
        QTest::newRow("speed too fast") << speed << "8" << Preferences() << true;
        QTest::newRow("speed too slow") << speed << "0.49" << Preferences() << true;
        // The decimal sign is a point whatever the language of the system.
        QTest::newRow("speed with a comma") << speed << "0,5" << Preferences() << true;
        // The least speed itself is allowed: 0.5 is taken, 0.49 above is not.
        QTest::newRow("slowest speed") << speed << "0.5" << with([](Preferences& p) { p.playbackSpeed = 0.5; }) << false;
        QTest::newRow("fastest speed, blanks") << speed << " 2 " << with([](Preferences& p) { p.playbackSpeed = 2.0; }) << false;
        QTest::newRow("window not a number") << window << "wide" << Preferences() << true;
        // A fraction is refused as a whole; 600.5 becomes neither 600 nor 601.
        QTest::newRow("window with a fraction") << window << "600.5" << Preferences() << true;
        QTest::newRow("window too narrow") << window << "49" << Preferences() << true;
        QTest::newRow("window too large") << window << "3001" << Preferences() << true;
        // 3000 is still in range and 3001 is not. An outlying value falls back to the default and
        // is not moved to the nearest limit.
        QTest::newRow("widest window") << window << "3000" << with([](Preferences& p) { p.snapWindowMs = 3000; }) << false;
        // Blanks alone count as no value, so the default is taken and nothing is reported.
        QTest::newRow("blank window") << window << "  " << Preferences() << false;
        QTest::newRow("negative offset") << offset << "-1" << Preferences() << true;
        QTest::newRow("offset too large") << offset << "2001" << Preferences() << true;
        QTest::newRow("offset, blanks") << offset << " 250 " << with([](Preferences& p) { p.reactionOffsetMs = 250; }) << false;
        const QString keys = PreferenceNames::GlobalKeys;
        QTest::newRow("keys through the portal") << keys << "portal" << with([](Preferences& p) { p.globalKeys = "portal"; }) << false;
        QTest::newRow("keys in the window") << keys << "window" << with([](Preferences& p) { p.globalKeys = "window"; }) << false;
        // A word outside the known ones is reported, as with an unreadable number.
        QTest::newRow("keys some other way") << keys << "wayland" << Preferences() << true;
        const QString spelling = PreferenceNames::SpellLanguage;
        QTest::newRow("spelling off") << spelling << "none" << with([](Preferences& p) { p.spellLanguage = QString(); }) << false;
        // Blanks around the name are dropped before it is kept.
        QTest::newRow("a dictionary") << spelling << " de_DE " << with([](Preferences& p) { p.spellLanguage = "de_DE"; }) << false;
        // An empty value leaves the language unchosen; turning spelling off takes the word "none".
        QTest::newRow("no dictionary chosen") << spelling << "" << Preferences() << false;
    }

    void numbersInRangeOrTheirDefault()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(Preferences, expected);
        QFETCH(bool, reported);
        WriteStoreValue(name, text);

        QCOMPARE(ReadPreferences(), expected);
        const QString problems = PreferenceProblems();
        QCOMPARE(!problems.isEmpty(), reported);
        // The problem quotes the text as written, so someone can find it in the file.
        QVERIFY2(!reported || problems.contains(name + u'=' + text), qPrintable(problems));
    }

    // Said once, with the file it is in.
    void problemsNameTheFileAndEachValue()
    {
        WriteStoreValue(PreferenceNames::SnapToSpeech, QStringLiteral("maybe"));
        WriteStoreValue(PreferenceNames::PlaybackSpeed, QStringLiteral("nan"));

        // The problems are asked for without reading the preferences first, so the call must look
        // at the stored values itself.
        const QString problems = PreferenceProblems();
        // Two bad values share one mention of the path, and each name appears once.
        QCOMPARE(problems.count(QDir::toNativeSeparators(StyleStore::StorePath())), 1);
        QCOMPARE(problems.count(PreferenceNames::SnapToSpeech), 1);
        QCOMPARE(problems.count(PreferenceNames::PlaybackSpeed), 1);
        // A nan that slipped through would spread into whatever is computed from the speed.
        QVERIFY(std::isfinite(ReadPreferences().playbackSpeed));
    }

    void nonTextValuesTakeTheirDefaults()
    {
        QVERIFY(QDir().mkpath(QFileInfo(StyleStore::StorePath()).path()));
        QFile file(StyleStore::StorePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Written by hand because QSettings reads an unquoted comma as a list of strings and @Rect
        // as a rectangle. Neither is plain text, and both must be reported, not quietly converted.
        file.write("[General]\nsnapToSpeech=a, b\nsnapWindowMs=@Rect(1 2 3 4)\n");
        // Closing writes out the buffered bytes before the settings are read.
        file.close();

        QCOMPARE(ReadPreferences(), Preferences());
        const QString problems = PreferenceProblems();
        QVERIFY2(problems.contains(PreferenceNames::SnapToSpeech), qPrintable(problems));
        QVERIFY2(problems.contains(PreferenceNames::SnapWindowMs), qPrintable(problems));
    }

private:
    // Lives as long as the test object, so the tests share one folder, which is deleted at the
    // end.
    QTemporaryDir config_;
};


QTEST_MAIN(PreferencesTest)
#include "PreferencesTest.moc"
