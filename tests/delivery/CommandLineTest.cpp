// The built cuemint program run as a process, as a script would run it:
// with no display at all, in a folder of fixtures made by the test.

#include "style/Preferences.h"
#include "style/StyleSettingsStore.h"

#include "support/TestFiles.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void run_data();
    void run();
};

namespace {

using Files = QMap<QString, QByteArray>;

const QByteArray Clean = "1\r\n00:00:01:000 --> 00:00:03:000\r\nHello there\r\n\r\n"
                         "2\r\n00:00:03,080 --> 00:00:05,000\r\n<i>Second</i> & line\r\n\r\n";
const QByteArray Broken = "1\r\n00:00:01:000 --> 00:00:01:500\r\nThis line is read far too fast by anyone\r\n\r\n"
                          "2\r\n00:00:01,400 --> 00:00:04,000\r\nOverlapping\r\n\r\n";
const QByteArray CloseGap = "1\r\n00:00:01,000 --> 00:00:03,000\r\nA\r\n\r\n"
                            "2\r\n00:00:03,082 --> 00:00:05,000\r\nB\r\n\r\n";

struct Outcome {
    int exitCode = -1;
    QString out;
    QString error;
};

Outcome RunCuemint(const QString& folder, const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    environment.insert("LC_ALL", "C.UTF-8");
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral(CUEMINT_BINARY), arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return {-1, {}, "did not finish: " + process.readAllStandardError()};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

}  // namespace

void CommandLineTest::initTestCase()
{
    QVERIFY(QFile::exists(QStringLiteral(CUEMINT_BINARY)));
}

void CommandLineTest::run_data()
{
    QTest::addColumn<Files>("files");
    QTest::addColumn<Files>("settings");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    QTest::addColumn<bool>("saysWhy");
    QTest::addColumn<Files>("written");  // what the folder holds afterwards, beyond the files given

    const Files clean{{"a.srt", Clean}};
    const Files broken{{"a.srt", Broken}};
    const Files none;
    QTest::newRow("check, clean") << clean << none << QStringList{"--check", "en-adult", "a.srt"} << 0 << "" << false
                                  << none;
    QTest::newRow("check, problems one a line")
        << broken << none << QStringList{"--check", "en-adult", "a.srt"} << 1
        << "a.srt:1: reading-speed: 80 characters/s (at most 20)\n"
           "a.srt:1: too-short: 500 ms (at least 834)\n"
           "a.srt:2: overlap: 100 ms\n"
        << false << none;
    QTest::newRow("check none, overlap still a problem")
        << broken << none << QStringList{"--check", "none", "a.srt"} << 1 << "a.srt:2: overlap: 100 ms\n" << false
        << none;
    QTest::newRow("check at 25 fps") << Files{{"a.srt", CloseGap}} << none << QStringList{"--check", "zh-adult", "a.srt"}
                                     << 0 << "" << false << none;
    QTest::newRow("check at 23.976 fps")
        << Files{{"a.srt", CloseGap}} << none << QStringList{"--check", "zh-adult", "a.srt", "--fps", "23.976"} << 1
        << "a.srt:2: gap-too-small: 82 ms (at least 84)\n" << false << none;
    QTest::newRow("check custom from the settings")
        << clean << Files{{PreferenceNames::RuleCharsPerLine, "5"}} << QStringList{"--check", "custom", "a.srt"} << 1
        << "a.srt:1: line-length: 11 characters (at most 5)\na.srt:2: line-length: 13 characters (at most 5)\n"
        << false << none;
    QTest::newRow("check a legacy encoding")
        << Files{{"a.srt", QByteArray("1\r\n00:00:01,000 --> 00:00:03,000\r\n")
                               + QByteArray("\xC4\xE3\xBA\xC3\xC4\xE3\xBA\xC3\xC4\xE3\xBA\xC3\xC4\xE3\xBA\xC3\xC4\xE3"
                                            "\xBA\xC3\xC4\xE3\xBA\xC3\xC4\xE3\xBA\xC3\xC4\xE3\xBA\xC3\xC4\xE3\xBA\xC3")
                               + "\r\n\r\n"}}
        << none << QStringList{"--check", "zh-adult", "a.srt"} << 1
        << "a.srt:1: line-length: 18 characters (at most 16)\n" << false << none;
    QTest::newRow("empty file, clean") << Files{{"a.srt", ""}} << none << QStringList{"--check", "en-adult", "a.srt"}
                                       << 0 << "" << false << none;
    QTest::newRow("unknown rule set") << clean << none << QStringList{"--check", "fr-adult", "a.srt"} << 2 << "" << true
                                      << none;
    QTest::newRow("missing file") << none << none << QStringList{"--check", "en-adult", "a.srt"} << 2 << "" << true
                                  << none;
    QTest::newRow("binary file") << Files{{"a.srt", QByteArray("\x00\x00\x00\x18" "ftypmp42\x00\x01", 14)}} << none
                                 << QStringList{"--check", "en-adult", "a.srt"} << 2 << "" << true << none;
    QTest::newRow("text without cues") << Files{{"a.srt", "just some notes\n"}} << none
                                       << QStringList{"--check", "en-adult", "a.srt"} << 2 << "" << true << none;
    QTest::newRow("a folder") << clean << none << QStringList{"--check", "en-adult", "."} << 2 << "" << true << none;
    QTest::newRow("no file named") << clean << none << QStringList{"--check", "en-adult"} << 2 << "" << true << none;
    QTest::newRow("unknown option") << clean << none << QStringList{"--check", "en-adult", "a.srt", "--fast"} << 2 << ""
                                    << true << none;
    QTest::newRow("bad frame rate") << clean << none << QStringList{"--check", "en-adult", "a.srt", "--fps", "0"} << 2
                                    << "" << true << none;

    const QByteArray vtt = "WEBVTT\n\n00:00:01.000 --> 00:00:03.000\nHello there\n\n"
                           "00:00:03.080 --> 00:00:05.000\n<i>Second</i> &amp; line\n\n";
    QTest::newRow("export vtt beside the input") << clean << none << QStringList{"--export", "vtt", "a.srt"} << 0 << ""
                                                 << false << Files{{"a.vtt", vtt}};
    QTest::newRow("export vtt to -o") << clean << none << QStringList{"--export", "vtt", "a.srt", "-o", "b.txt"} << 0
                                      << "" << false << Files{{"b.txt", vtt}};
    QTest::newRow("export srt in the comma form")
        << clean << none << QStringList{"--export", "srt", "a.srt", "-o", "b.srt"} << 0 << "" << false
        << Files{{"b.srt", "1\r\n00:00:01,000 --> 00:00:03,000\r\nHello there\r\n\r\n"
                           "2\r\n00:00:03,080 --> 00:00:05,000\r\n<i>Second</i> & line\r\n\r\n"}};
    QTest::newRow("export srt over its input refused") << clean << none << QStringList{"--export", "srt", "a.srt"} << 2
                                                       << "" << true << none;
    QTest::newRow("export unknown format") << clean << none << QStringList{"--export", "sub", "a.srt"} << 2 << ""
                                           << true << none;
    QTest::newRow("export of a missing file") << none << none << QStringList{"--export", "vtt", "a.srt"} << 2 << ""
                                              << true << none;
    QTest::newRow("export into a missing folder")
        << clean << none << QStringList{"--export", "ass", "a.srt", "-o", "no/such/b.ass"} << 2 << "" << true << none;
}

void CommandLineTest::run()
{
    QFETCH(Files, files);
    QFETCH(Files, settings);
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(bool, saysWhy);
    QFETCH(Files, written);
    QTemporaryDir folder;
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    for (auto setting = settings.begin(); setting != settings.end(); ++setting)
        WriteStoreValue(setting.key(), QString::fromUtf8(setting.value()));
    for (auto file = files.begin(); file != files.end(); ++file)
        WriteBytes(folder.filePath(file.key()), file.value());

    const Outcome outcome = RunCuemint(folder.path(), arguments);
    QCOMPARE(outcome.out, out);
    QCOMPARE(outcome.exitCode, exitCode);
    QCOMPARE(!outcome.error.isEmpty(), saysWhy);
    Files expected = files;
    expected.insert(written);
    QStringList names = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(names, QStringList(expected.keys()));
    for (auto file = expected.begin(); file != expected.end(); ++file)
        QCOMPARE(ReadBytes(folder.filePath(file.key())), file.value());
}

QTEST_GUILESS_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
