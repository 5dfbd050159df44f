#include "app/SettingsDialog.h"
#include "capture/LineFitter.h"

#include <QCheckBox>
#include <QtTest>

// The switch for fitting lines to their typed words, in the settings dialog:
// it acts only while snapping is on, and says what to install without the model.
class FitToWordsSettingTest : public QObject {
    Q_OBJECT

private slots:
    void theSwitchFollowsSnappingAndIsKept()
    {
        Preferences preferences;
        QVERIFY(preferences.fitToWords);
        SettingsDialog dialog(preferences, QString(), nullptr);
        auto* fitting = dialog.findChild<QCheckBox*>(QStringLiteral("fitToWords"));
        auto* snapping = dialog.findChild<QCheckBox*>(QStringLiteral("snapToSpeech"));
        QVERIFY(fitting && snapping);
        QVERIFY(fitting->isChecked());
        QVERIFY(!fitting->isEnabled());
        QVERIFY(fitting->toolTip().contains(LineFitter::installed() ? QStringLiteral("Ctrl+Z") : QStringLiteral("pocketsphinx-en-us")));
        snapping->setChecked(true);
        QCOMPARE(fitting->isEnabled(), LineFitter::installed());
        fitting->setChecked(false);
        QVERIFY(!dialog.preferences().fitToWords);

        preferences.fitToWords = false;
        SettingsDialog again(preferences, QString(), nullptr);
        QVERIFY(!again.findChild<QCheckBox*>(QStringLiteral("fitToWords"))->isChecked());
    }
};

QTEST_MAIN(FitToWordsSettingTest)
#include "FitToWordsSettingTest.moc"
