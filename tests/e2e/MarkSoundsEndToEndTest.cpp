#include "Desktop.h"
#include "E2eApp.h"
#include "style/Preferences.h"

// The mark sounds on, in the real program with real keys, on a machine that
// may have no sound card: the marks and the typing go on as without them.
class MarkSoundsEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void marksGoOnWithTheSoundsOn_data();
    void marksGoOnWithTheSoundsOn();
};

void MarkSoundsEndToEndTest::initTestCase()
{
    if (qgetenv("DISPLAY").isEmpty())
        QFAIL("needs the X server the test runner starts");
}

void MarkSoundsEndToEndTest::marksGoOnWithTheSoundsOn_data()
{
    QTest::addColumn<QString>("snapToSpeech");
    QTest::newRow("ticks") << QStringLiteral("0");
    QTest::newRow("ticks and missed snaps") << QStringLiteral("1");
}

void MarkSoundsEndToEndTest::marksGoOnWithTheSoundsOn()
{
    QFETCH(QString, snapToSpeech);
    E2eApp app({{PreferenceNames::MarkSounds, QStringLiteral("1")}, {PreferenceNames::SnapToSpeech, snapToSpeech}});
    QVERIFY(app.session().preferences().markSounds);
    QVERIFY(app.startCapturing());

    QPair<QString, QString> first;
    QPair<QString, QString> second;
    app.captureLine(QStringLiteral("first line"), first);
    // The next start comes by itself; F9 marks it again.
    Desktop::Key(QStringLiteral("F9"));
    app.captureLine(QStringLiteral("second line"), second);

    const QString saved = QString::fromUtf8(ReadBytes(app.videos.filePath(QStringLiteral("talk.srt"))));
    for (const auto& [times, text] : {std::pair{first, QStringLiteral("first line")}, std::pair{second, QStringLiteral("second line")}}) {
        QVERIFY2(saved.contains(QStringLiteral("%1 --> %2").arg(times.first, times.second)), qPrintable(saved));
        QVERIFY2(saved.contains(text), qPrintable(saved));
    }
}

QTEST_MAIN(MarkSoundsEndToEndTest)
#include "MarkSoundsEndToEndTest.moc"
