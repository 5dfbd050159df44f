/*
 * Stores rule set preferences and reads them back, checking both the values and the problems
 * reported. Before each test and each row, init points the configuration at a temporary folder and
 * removes the store. The table test then writes one raw value and reads all preferences, while the
 * other writes a full set through WritePreferences and expects the same set back.
 */
#include "style/Preferences.h"
#include "style/StyleSettingsStore.h"

#include <QFile>
#include <QTemporaryDir>
#include "CueFixtures.h"

#include <QTest>

// The chosen rule set and the custom values in the real settings file of a
// temporary config folder.
class RuleSetPreferenceTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void storedValueRead_data();
    void storedValueRead();
    void customValuesComeBack();

private:
    QTemporaryDir config_;
};

void RuleSetPreferenceTest::init()
{
    // The variable is set before the store's path is asked for, so that the file removed is the
    // one in the temporary folder. That folder lasts for the whole run, so a value left by one row
    // would otherwise reach the next.
    qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
    QFile::remove(StyleStore::StorePath());
}

void RuleSetPreferenceTest::storedValueRead_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("ruleSet");
    QTest::addColumn<RuleSet>("chosen");
    QTest::addColumn<bool>("reported");

    const RuleSet none;
    QTest::newRow("missing: none") << PreferenceNames::RuleSetChoice << "" << "none" << none << false;
    QTest::newRow("en-adult") << PreferenceNames::RuleSetChoice << "en-adult" << "en-adult" << EnglishAdultRules() << false;
    QTest::newRow("zh-children, blanks") << PreferenceNames::RuleSetChoice << " zh-children " << "zh-children"
                                         << ChineseChildrenRules() << false;
    QTest::newRow("unknown name") << PreferenceNames::RuleSetChoice << "fr-adult" << "none" << none << true;
    // No custom value is stored here, so "custom" gives the defaults, which are the English adult
    // ones.
    QTest::newRow("custom takes the stored values") << PreferenceNames::RuleSetChoice << "custom" << "custom"
                                                    << EnglishAdultRules() << false;
    // This row and the two after it store one bad custom value and no choice, so the set stays
    // "none" while the bad value is reported.
    QTest::newRow("custom speed out of range") << PreferenceNames::RuleCharsPerSecond << "0" << "none" << none << true;
    QTest::newRow("custom line length not a number") << PreferenceNames::RuleCharsPerLine << "wide" << "none" << none
                                                     << true;
    QTest::newRow("custom gap negative") << PreferenceNames::RuleMinGapFrames << "-1" << "none" << none << true;
}

void RuleSetPreferenceTest::storedValueRead()
{
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QString, ruleSet);
    QFETCH(RuleSet, chosen);
    QFETCH(bool, reported);
    WriteStoreValue(name, text);
    const Preferences read = ReadPreferences();
    QCOMPARE(read.ruleSet, ruleSet);
    QCOMPARE(ChosenRuleSet(read) == chosen, true);
    // Holds for all the rows: the custom values are either not stored or refused, and a refused
    // one leaves the default in place.
    QCOMPARE(read.customRules == EnglishAdultRules(), true);
    const QString problems = PreferenceProblems();
    QCOMPARE(!problems.isEmpty(), reported);
    // The report has to quote the entry as stored, for example the name followed by "=wide".
    QVERIFY2(!reported || problems.contains(name + u'=' + text), qPrintable(problems));
}

void RuleSetPreferenceTest::customValuesComeBack()
{
    Preferences chosen;
    chosen.ruleSet = RuleSetNames::Custom;
    // The values are given by position and differ from the defaults, such as 12.5 against 20 and
    // 30 against 42, so one lost on the way would show. 12.5 also shows that a fraction survives.
    chosen.customRules = RuleSet{12.5, 30, 3, 1000, 6000, 3, 10};
    WritePreferences(chosen);
    QCOMPARE(ReadPreferences() == chosen, true);
    QCOMPARE(ChosenRuleSet(ReadPreferences()) == chosen.customRules, true);
    QCOMPARE(PreferenceProblems(), QString());
}

QTEST_GUILESS_MAIN(RuleSetPreferenceTest)
#include "RuleSetPreferenceTest.moc"
