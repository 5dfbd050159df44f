#include "style/Preferences.h"
#include "style/StyleSettingsStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(Preferences)

// The preferences in the real settings file of a temporary config folder.
class PreferencesTest : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        qputenv("XDG_CONFIG_HOME", config_.path().toUtf8());
        QFile::remove(StyleStore::StorePath());
    }

    void missingValuesTakeTheirDefaults()
    {
        QCOMPARE(ReadPreferences(), Preferences());
    }

    void writtenValuesComeBackAndSurviveStartUp()
    {
        const Preferences chosen{true, false, true, 450, 250, 0.75, false};
        WritePreferences(chosen);
        WriteStyleDefaults();
        QCOMPARE(ReadPreferences(), chosen);
    }

    void storedTextsAreReadStrictly_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Preferences>("expected");
        const auto with = [](auto change) { Preferences p; change(p); return p; };
        QTest::newRow("comma form on") << PreferenceNames::SrtStandard << "1" << with([](Preferences& p) { p.srtStandard = true; });
        QTest::newRow("comma form, anything else") << PreferenceNames::SrtStandard << "yes" << Preferences();
        QTest::newRow("preview hidden") << PreferenceNames::PreviewShown << "0" << with([](Preferences& p) { p.previewShown = false; });
        QTest::newRow("preview, anything else") << PreferenceNames::PreviewShown << "off" << Preferences();
        QTest::newRow("window not a number") << PreferenceNames::SnapWindowMs << "wide" << Preferences();
        QTest::newRow("window too large") << PreferenceNames::SnapWindowMs << "99999" << with([](Preferences& p) { p.snapWindowMs = 3000; });
        QTest::newRow("negative offset") << PreferenceNames::ReactionOffsetMs << "-40" << with([](Preferences& p) { p.reactionOffsetMs = 0; });
        QTest::newRow("speed too fast") << PreferenceNames::PlaybackSpeed << "8" << with([](Preferences& p) { p.playbackSpeed = 2.0; });
        QTest::newRow("speed with a comma") << PreferenceNames::PlaybackSpeed << "0,5" << Preferences();
    }

    void storedTextsAreReadStrictly()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(Preferences, expected);
        WriteStoreValue(name, text);
        QCOMPARE(ReadPreferences(), expected);
    }

private:
    QTemporaryDir config_;
};


QTEST_MAIN(PreferencesTest)
#include "PreferencesTest.moc"
