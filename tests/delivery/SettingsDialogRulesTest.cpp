/*
 * Drives the settings dialog without showing it: picks a rule set in the combo box, then looks at
 * the custom line length box and at the preferences the dialog gives back.
 */
#include "app/SettingsDialog.h"

#include <QComboBox>
#include <QGroupBox>
#include <QSpinBox>
#include <QTest>

// The rule set chosen in the settings dialog, and the custom values only
// editable while "custom" is chosen.
class SettingsDialogRulesTest : public QObject {
    Q_OBJECT

private slots:
    void customValuesFollowTheChoice_data();
    void customValuesFollowTheChoice();
};

void SettingsDialogRulesTest::customValuesFollowTheChoice_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<bool>("customEnabled");

    // Rows come from the list of names, so a new rule set is tested without a change here.
    for (const QString& name : AllRuleSetNames())
        QTest::newRow(qPrintable(name)) << name << (name == RuleSetNames::Custom);
}

void SettingsDialogRulesTest::customValuesFollowTheChoice()
{
    QFETCH(QString, chosen);
    QFETCH(bool, customEnabled);
    Preferences given;
    given.customRules.maxCharsPerLine = 30;
    SettingsDialog dialog(given, QString(), nullptr);
    auto* ruleSet = dialog.findChild<QComboBox*>("ruleSet");
    auto* charsPerLine = dialog.findChild<QSpinBox*>("ruleCharsPerLine");
    // The widgets are found by object name; a renamed one gives null and stops the test here,
    // before it is used.
    QVERIFY(ruleSet && charsPerLine);
    QCOMPARE(ruleSet->currentData().toString(), RuleSetNames::None);
    // isEnabledTo looks at the widgets between the box and the dialog too, so a disabled group
    // around the box counts.
    QVERIFY(!charsPerLine->isEnabledTo(&dialog));

    // For "none" the index does not change and no signal is sent, so the state set up by the
    // constructor must already be right.
    ruleSet->setCurrentIndex(ruleSet->findData(chosen));
    QCOMPARE(charsPerLine->isEnabledTo(&dialog), customEnabled);
    QCOMPARE(charsPerLine->value(), 30);
    // A disabled box still takes a value from code, so the custom values must come back whichever
    // set is chosen.
    charsPerLine->setValue(25);
    const Preferences edited = dialog.preferences();
    QCOMPARE(edited.ruleSet, chosen);
    QCOMPARE(edited.customRules.maxCharsPerLine, std::optional(25));
    QCOMPARE(ChosenRuleSet(edited) == *RuleSetNamed(chosen, edited.customRules), true);
}

QTEST_MAIN(SettingsDialogRulesTest)
#include "SettingsDialogRulesTest.moc"
