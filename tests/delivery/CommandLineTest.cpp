// The built cuemint program run as a process, as a script would run it:
// with no display at all, in a folder of fixtures made by the test.

#include "style/Preferences.h"
#include "style/StyleSettingsStore.h"

#include "support/TestFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// QtTest calls a slot once for each row that its _data slot adds, so a new case is usually a new
// row. Apart from initTestCase, the tests fill a folder of their own, start the program there
// through RunCuemint, and judge it by its exit code, its output or the files it leaves.
class CommandLineTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void run_data();
    void run();
    void anAssExportIsWhole();
    void forceWritesAsASaveDoes();
    void namesThatAreNotUtf8_data();
    void namesThatAreNotUtf8();
    void messagesInEnglish_data();
    void messagesInEnglish();
};

namespace {

using Files = QMap<QString, QByteArray>;

// The two time lines differ on purpose, a colon and then a comma before the milliseconds, so an
// SRT export shows whether it settles on one form. The tag and the bare & show what a format keeps
// and what it escapes. The gap between the cues is 80 ms, two frames at 25 fps.
const QByteArray Clean = "1\r\n00:00:01:000 --> 00:00:03:000\r\nHello there\r\n\r\n"
                         "2\r\n00:00:03,080 --> 00:00:05,000\r\n<i>Second</i> & line\r\n\r\n";
// The first cue has 40 characters in 500 ms, which is 80 characters/s. It ends at 1.500, after the
// second starts at 1.400, so they overlap by 100 ms. Changing a text or a time here changes the
// messages expected in run_data.
const QByteArray Broken = "1\r\n00:00:01:000 --> 00:00:01:500\r\nThis line is read far too fast by anyone\r\n\r\n"
                          "2\r\n00:00:01,400 --> 00:00:04,000\r\nOverlapping\r\n\r\n";
// The gap of 82 ms lies between two frames at 25 fps (80 ms) and two at 23.976 fps (83.4 ms), so
// the frame rate alone decides whether it passes.
const QByteArray CloseGap = "1\r\n00:00:01,000 --> 00:00:03,000\r\nA\r\n\r\n"
                            "2\r\n00:00:03,082 --> 00:00:05,000\r\nB\r\n\r\n";

// The default -1 also stands for a run that did not end normally; no test expects it, so such a
// run fails any comparison of exit codes.
struct Outcome {
    int exitCode = -1;
    QString out;
    QString error;
};

// Runs the program in the given folder, so plain names such as a.srt are found there, and waits
// for it to end. When the first argument is -c, bash gets the arguments instead.
Outcome RunCuemint(const QString& folder, const QStringList& arguments, const QString& locale = "C.UTF-8")
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child starts from this process's environment, so whatever the developer's desktop sets
    // has to be taken out. LANGUAGE goes too, as it can outrank LC_ALL in the choice of message
    // language.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE"})
        environment.remove(QString::fromLatin1(name));
    environment.insert("LC_ALL", locale);
    // The bash commands start the program as "$CUEMINT".
    environment.insert("CUEMINT", QStringLiteral(CUEMINT_BINARY));
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(folder);
    // A shell command line, for file names that are not UTF-8 (printf makes their bytes).
    if (arguments.value(0) == "-c")
        process.start(QStringLiteral("bash"), arguments);
    else
        process.start(QStringLiteral(CUEMINT_BINARY), arguments);
    // False when the program could not start or is still running after 30 seconds; a crash shows
    // in the exit status instead. In each case the reason goes into the error text, where a failed
    // test can print it.
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return {-1, {}, "did not finish: " + process.readAllStandardError()};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

}  // namespace

void CommandLineTest::initTestCase()
{
    // A failure in initTestCase keeps the other tests from running, so a missing binary is
    // reported once, not in every row.
    QVERIFY(QFile::exists(QStringLiteral(CUEMINT_BINARY)));
}

void CommandLineTest::run_data()
{
    QTest::addColumn<Files>("files");
    QTest::addColumn<Files>("settings");
    QTest::addColumn<QStringList>("arguments");
    // 0: done, or nothing to report. 1: the check found problems, or the export was written
    // without something it could not hold. 2: the request was refused.
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");
    // Whether standard error holds anything. Problems found by a check go to standard output, so
    // those rows have exit code 1 and false here.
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
    // Turning the rule set off drops the speed and duration lines for the same file, while the
    // overlap stays.
    QTest::newRow("check none, overlap still a problem")
        << broken << none << QStringList{"--check", "none", "a.srt"} << 1 << "a.srt:2: overlap: 100 ms\n" << false
        << none;
    QTest::newRow("check at 25 fps") << Files{{"a.srt", CloseGap}} << none << QStringList{"--check", "zh-adult", "a.srt"}
                                     << 0 << "" << false << none;
    // Two frames at this rate are 83.4 ms, given as 84 in whole milliseconds, so a gap of 82 is
    // too small.
    QTest::newRow("check at 23.976 fps")
        << Files{{"a.srt", CloseGap}} << none << QStringList{"--check", "zh-adult", "a.srt", "--fps", "23.976"} << 1
        << "a.srt:2: gap-too-small: 82 ms (at least 84)\n" << false << none;
    // Tags do not count towards the length: the second cue is measured as "Second & line", 13
    // characters.
    QTest::newRow("check custom from the settings")
        << clean << Files{{PreferenceNames::RuleCharsPerLine, "5"}} << QStringList{"--check", "custom", "a.srt"} << 1
        << "a.srt:1: line-length: 11 characters (at most 5)\na.srt:2: line-length: 13 characters (at most 5)\n"
        << false << none;
    // The text is 36 bytes that must be read as 18 characters of two bytes each, two over the
    // limit of 16. Counted as single bytes, the message would differ.
    QTest::newRow("check a legacy encoding")
        << Files{{"a.srt", QByteArray("1\r\n00:00:01,000 --> 00:00:03,000\r\n")
                               + QByteArray("\xC4\xE3\xBA\xC3\xC4\xE3\xBA\xC3\xC4\xE3\xBA\xC3\xC4\xE3\xBA\xC3\xC4\xE3"
                                            "\xBA\xC3\xC4\xE3\xBA\xC3\xC4\xE3\xBA\xC3\xC4\xE3\xBA\xC3\xC4\xE3\xBA\xC3")
                               + "\r\n\r\n"}}
        << none << QStringList{"--check", "zh-adult", "a.srt"} << 1
        << "a.srt:1: line-length: 18 characters (at most 16)\n" << false << none;
    // A file of no bytes passes, unlike one with text but no cues, which is refused below.
    QTest::newRow("empty file, clean") << Files{{"a.srt", ""}} << none << QStringList{"--check", "en-adult", "a.srt"}
                                       << 0 << "" << false << none;
    QTest::newRow("unknown rule set") << clean << none << QStringList{"--check", "fr-adult", "a.srt"} << 2 << "" << true
                                      << none;
    QTest::newRow("missing file") << none << none << QStringList{"--check", "en-adult", "a.srt"} << 2 << "" << true
                                  << none;
    // The length 14 is given because the bytes include NULs, where a plain C string would end. The
    // literal is split after \x18 because the f that follows is a hex digit and would be taken
    // into the escape.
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

    // Cue numbers go, line ends become LF, the milliseconds follow a full stop and & is escaped,
    // while the <i> tag is kept as it is.
    const QByteArray vtt = "WEBVTT\n\n00:00:01.000 --> 00:00:03.000\nHello there\n\n"
                           "00:00:03.080 --> 00:00:05.000\n<i>Second</i> &amp; line\n\n";
    QTest::newRow("export vtt beside the input") << clean << none << QStringList{"--export", "vtt", "a.srt"} << 0 << ""
                                                 << false << Files{{"a.vtt", vtt}};
    // The format comes from --export and not from the output's name, so b.txt holds VTT.
    QTest::newRow("export vtt to -o") << clean << none << QStringList{"--export", "vtt", "a.srt", "-o", "b.txt"} << 0
                                      << "" << false << Files{{"b.txt", vtt}};
    QTest::newRow("export srt in the comma form")
        << clean << none << QStringList{"--export", "srt", "a.srt", "-o", "b.srt"} << 0 << "" << false
        << Files{{"b.srt", "1\r\n00:00:01,000 --> 00:00:03,000\r\nHello there\r\n\r\n"
                           "2\r\n00:00:03,080 --> 00:00:05,000\r\n<i>Second</i> & line\r\n\r\n"}};
    // With no -o the output name is the input's with the format's extension, here a.srt itself.
    // The row also proves that the input is left unchanged, since run compares its bytes.
    QTest::newRow("export srt over its input refused") << clean << none << QStringList{"--export", "srt", "a.srt"} << 2
                                                       << "" << true << none;
    QTest::newRow("export unknown format") << clean << none << QStringList{"--export", "sub", "a.srt"} << 2 << ""
                                           << true << none;
    QTest::newRow("export of a missing file") << none << none << QStringList{"--export", "vtt", "a.srt"} << 2 << ""
                                              << true << none;
    QTest::newRow("export into a missing folder")
        << clean << none << QStringList{"--export", "ass", "a.srt", "-o", "no/such/b.ass"} << 2 << "" << true << none;

    // The user's own files are not replaced unless asked.
    const Files mine{{"a.srt", Clean}, {"a.vtt", "mine"}, {"b.ass", "mine too"}};
    QTest::newRow("export over an existing file refused")
        << mine << none << QStringList{"--export", "vtt", "a.srt"} << 2 << "" << true << none;
    QTest::newRow("-o onto an existing file refused")
        << mine << none << QStringList{"--export", "ass", "a.srt", "-o", "b.ass"} << 2 << "" << true << none;
    // Only a.vtt is replaced; b.ass, which was not asked for, must still hold its old text.
    QTest::newRow("--force replaces it") << mine << none << QStringList{"--export", "vtt", "a.srt", "--force"} << 0
                                         << "" << false << Files{{"a.vtt", vtt}};

    // A stray NUL, as another editor's crash may leave, does not lock the user out.
    const Files strayNul{{"a.srt", Clean + QByteArray("\0", 1)}};
    QTest::newRow("check a file with a stray NUL") << strayNul << none << QStringList{"--check", "en-adult", "a.srt"}
                                                   << 0 << "" << false << none;
    // The file is still written, with A and B joined, but exit code 1 and a message tell the
    // caller that something was left out.
    QTest::newRow("export leaves a NUL out and says so")
        << Files{{"a.srt", "1\r\n00:00:01,000 --> 00:00:02,000\r\nA" + QByteArray("\0", 1) + "B\r\n\r\n"}} << none
        << QStringList{"--export", "vtt", "a.srt"} << 1 << "" << true
        << Files{{"a.vtt", "WEBVTT\n\n00:00:01.000 --> 00:00:02.000\nAB\n\n"}};
    // The first cue ends at 2 s, before its start at 3 s, and is left out; the second is still
    // exported.
    QTest::newRow("vtt cannot hold a cue that ends before it starts")
        << Files{{"a.srt", "1\r\n00:00:03,000 --> 00:00:02,000\r\nBackwards\r\n\r\n"
                           "2\r\n00:00:04,000 --> 00:00:05,000\r\nFine\r\n\r\n"}}
        << none << QStringList{"--export", "vtt", "a.srt"} << 1 << "" << true
        << Files{{"a.vtt", "WEBVTT\n\n00:00:04.000 --> 00:00:05.000\nFine\n\n"}};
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
    // Set before the settings are written, so that they go to the temporary folder and not to the
    // user's own. RunCuemint copies this environment, so the program looks in the same place.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    for (auto setting = settings.begin(); setting != settings.end(); ++setting)
        WriteStoreValue(setting.key(), QString::fromUtf8(setting.value()));
    for (auto file = files.begin(); file != files.end(); ++file)
        WriteBytes(folder.filePath(file.key()), file.value());

    const Outcome outcome = RunCuemint(folder.path(), arguments);
    QCOMPARE(outcome.out, out);
    QCOMPARE(outcome.exitCode, exitCode);
    QCOMPARE(!outcome.error.isEmpty(), saysWhy);
    // Start from the input files, so each must survive with its bytes intact. Inserting a name
    // that is already there replaces its contents, which is how the --force row states its result.
    Files expected = files;
    expected.insert(written);
    // Hidden files are listed too, so a temporary file left behind fails the test. Both lists are
    // sorted by name; the listing ignores case and the map does not, which makes no difference
    // while the fixtures use lower case.
    QStringList names = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(names, QStringList(expected.keys()));
    for (auto file = expected.begin(); file != expected.end(); ++file)
        QCOMPARE(ReadBytes(folder.filePath(file.key())), file.value());
}

// The preview's limits are for the player: a file gets every line and tag.
void CommandLineTest::anAssExportIsWhole()
{
    QTemporaryDir folder;
    // A huge font size, over 2000 characters in one line and 30 lines in one cue: each must reach
    // the file uncut.
    QStringList lines{"{\\fs100000}" + QString(2004, u'x')};
    for (int line = 2; line <= 30; ++line)
        lines << QStringLiteral("line %1").arg(line);
    // The times fall between centiseconds on either side of the half: 1.001 rounds down to 1.00
    // and 2.006 up to 2.01.
    WriteBytes(folder.filePath("a.srt"), ("1\r\n00:00:01,001 --> 00:00:02,006\r\n" + lines.join("\r\n") + "\r\n\r\n").toUtf8());
    const Outcome outcome = RunCuemint(folder.path(), {"--export", "ass", "a.srt"});
    QCOMPARE(outcome.exitCode, 0);
    const QString ass = QString::fromUtf8(ReadBytes(folder.filePath("a.ass")));
    // Times to the nearest centisecond.
    QVERIFY2(ass.contains("Dialogue: 0,0:00:01.00,0:00:02.01,Default,,0,0,0,," + lines.join("\\N") + "\n"), qPrintable(ass));
}

// --force replaces the output as a save replaces a subtitle file: a link
// stays a link, the mode stays, and a read-only file is left alone.
void CommandLineTest::forceWritesAsASaveDoes()
{
    QTemporaryDir folder;
    WriteBytes(folder.filePath("a.srt"), Clean);
    WriteBytes(folder.filePath("target.vtt"), "old");
    // Mode 0640, with nothing for others. A new file put in place with the more usual 0644 would
    // show in the comparison below.
    QVERIFY(QFile::setPermissions(folder.filePath("target.vtt"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    // The link holds the relative name target.vtt, which is resolved from the link's own folder.
    // The export is aimed at a.vtt, so the new text must arrive in target.vtt.
    QVERIFY(QFile::link("target.vtt", folder.filePath("a.vtt")));
    QCOMPARE(RunCuemint(folder.path(), {"--export", "vtt", "a.srt", "--force"}).exitCode, 0);
    QVERIFY(QFileInfo(folder.filePath("a.vtt")).isSymLink());
    QVERIFY(ReadBytes(folder.filePath("target.vtt")).startsWith("WEBVTT"));
    struct stat target {};
    QCOMPARE(::stat(QFile::encodeName(folder.filePath("target.vtt")).constData(), &target), 0);
    QCOMPARE(target.st_mode & 0777, mode_t(0640));

    WriteBytes(folder.filePath("b.ass"), "mine");
    // No write permission for anyone: --force overrides the refusal to replace a file, but not
    // this.
    QVERIFY(QFile::setPermissions(folder.filePath("b.ass"), QFileDevice::ReadOwner | QFileDevice::ReadUser));
    const Outcome refused = RunCuemint(folder.path(), {"--export", "ass", "a.srt", "-o", "b.ass", "--force"});
    QCOMPARE(refused.exitCode, 2);
    QVERIFY(!refused.error.isEmpty());
    QCOMPARE(ReadBytes(folder.filePath("b.ass")), QByteArray("mine"));
}

void CommandLineTest::namesThatAreNotUtf8_data()
{
    QTest::addColumn<QString>("command");   // bash, with the files made by printf
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArrayList>("names");  // the folder's files afterwards, as bytes

    // The bytes 0xFF and 0xFE never occur in valid UTF-8. In the commands printf writes them in
    // octal, as \377 and \376.
    const QByteArrayList input{"a\xff.srt"};
    // The raw string needs its sh delimiter because the command itself contains )", which would
    // end a plain one.
    QTest::newRow("check") << R"sh("$CUEMINT" --check en-adult "$(printf 'a\377.srt')")sh" << 0 << input;
    QTest::newRow("export beside") << R"sh("$CUEMINT" --export vtt "$(printf 'a\377.srt')")sh" << 0
                                   << QByteArrayList{"a\xff.srt", "a\xff.vtt"};
    QTest::newRow("export to -o") << R"sh("$CUEMINT" --export vtt "$(printf 'a\377.srt')" -o "$(printf 'b\376.vtt')")sh"
                                  << 0 << QByteArrayList{"a\xff.srt", "b\xfe.vtt"};
    // Both odd bytes turn into the same replacement character when decoded, so comparing decoded
    // names would take this output for the input and refuse it. The expected names are in byte
    // order, 0xFE before 0xFF.
    QTest::newRow("-o onto a name that differs in an odd byte")
        << R"sh("$CUEMINT" --export srt "$(printf 'a\377.srt')" -o "$(printf 'a\376.srt')")sh" << 0
        << QByteArrayList{"a\xfe.srt", "a\xff.srt"};
    QTest::newRow("-o onto the input refused")
        << R"sh("$CUEMINT" --export srt "$(printf 'a\377.srt')" -o "$(printf 'a\377.srt')")sh" << 2 << input;
}

// Names are bytes: each reaches its own file, never another whose name
// reads the same once its odd bytes are replaced.
void CommandLineTest::namesThatAreNotUtf8()
{
    QFETCH(QString, command);
    QFETCH(int, exitCode);
    QFETCH(QByteArrayList, names);
    QTemporaryDir folder;
    // The odd byte is added after the folder's path is encoded, and the file is made with POSIX
    // calls, because a QString could not carry that byte through to the file name.
    const QByteArray input = QFile::encodeName(folder.path()) + "/a\xff.srt";
    const int fd = ::open(input.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    QVERIFY(fd >= 0);
    QCOMPARE(::write(fd, Clean.constData(), size_t(Clean.size())), ssize_t(Clean.size()));
    ::close(fd);

    const Outcome outcome = RunCuemint(folder.path(), {"-c", command});
    // Checked this way rather than with QCOMPARE so that a failure prints what the program said.
    QVERIFY2(outcome.exitCode == exitCode, qPrintable(outcome.error));
    QByteArrayList found;
    // readdir gives names as raw bytes, where QDir would decode them and could hide a wrong one.
    // Names with a leading dot are skipped, which also drops the entries . and .. from the list.
    DIR* dir = ::opendir(QFile::encodeName(folder.path()).constData());
    while (const dirent* entry = ::readdir(dir))
        if (entry->d_name[0] != '.')
            found << QByteArray(entry->d_name);
    ::closedir(dir);
    // readdir promises no order, and the expected lists are sorted by byte.
    std::sort(found.begin(), found.end());
    QCOMPARE(found, names);
    QVERIFY2(!outcome.error.contains(QChar(0xDCFF)), qPrintable(outcome.error));
}

void CommandLineTest::messagesInEnglish_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Files>("files");

    const Files clean{{"a.srt", Clean}};
    QTest::newRow("usage") << QStringList{"--check"} << clean;
    QTest::newRow("missing file") << QStringList{"--check", "en-adult", "b.srt"} << clean;
    QTest::newRow("a folder") << QStringList{"--check", "en-adult", "."} << clean;
    QTest::newRow("binary file") << QStringList{"--check", "en-adult", "a.srt"}
                                 << Files{{"a.srt", QByteArray("\x00\x00\x00\x18" "ftypmp42\x00\x01", 14)}};
    QTest::newRow("no cues") << QStringList{"--check", "en-adult", "a.srt"} << Files{{"a.srt", "notes\n"}};
    QTest::newRow("unknown rule set") << QStringList{"--check", "fr", "a.srt"} << clean;
    QTest::newRow("bad frame rate") << QStringList{"--check", "none", "a.srt", "--fps", "x"} << clean;
    QTest::newRow("unknown format") << QStringList{"--export", "sub", "a.srt"} << clean;
    QTest::newRow("over the input") << QStringList{"--export", "srt", "a.srt"} << clean;
    // The existing output is empty, and that is enough for the export to be refused.
    QTest::newRow("existing output") << QStringList{"--export", "vtt", "a.srt"} << Files{{"a.srt", Clean}, {"a.vtt", ""}};
    QTest::newRow("missing folder") << QStringList{"--export", "vtt", "a.srt", "-o", "no/b.vtt"} << clean;
    // The only cue ends before it starts, so this row brings up the message about what VTT cannot
    // hold.
    QTest::newRow("not held") << QStringList{"--export", "vtt", "a.srt"}
                              << Files{{"a.srt", "1\r\n00:00:03,000 --> 00:00:02,000\r\nBackwards\r\n\r\n"}};
}

// Under an English locale every message is English.
void CommandLineTest::messagesInEnglish()
{
    QFETCH(QStringList, arguments);
    QFETCH(Files, files);
    QTemporaryDir folder;
    for (auto file = files.begin(); file != files.end(); ++file)
        WriteBytes(folder.filePath(file.key()), file.value());
    const Outcome outcome = RunCuemint(folder.path(), arguments, "en_US.UTF-8");
    // Without this, a run that said nothing would pass the search below.
    QVERIFY(!outcome.error.isEmpty());
    // The range from U+3000 to U+9FFF takes in CJK punctuation, kana and the main block of Chinese
    // characters, so one untranslated character within it is enough to fail.
    const bool chinese = std::any_of(outcome.error.begin(), outcome.error.end(),
                                     [](QChar c) { return c.unicode() >= 0x3000 && c.unicode() <= 0x9FFF; });
    QVERIFY2(!chinese, qPrintable(outcome.error));
}

// The test process gets a QCoreApplication only, so it needs no display either.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "CommandLineTest.moc"
