// The exports as players read them: FFmpeg, the library most players read
// subtitles through, reads each file back and writes it as SRT, whose times
// and text are compared.

#include "delivery/AssExport.h"
#include "delivery/ExportFile.h"
#include "delivery/SrtExport.h"
#include "delivery/VttExport.h"

#include "CueFixtures.h"
#include "support/TestFiles.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Covers the exports in two ways: VttCueLine alone, line by line, and whole files written by
// WriteExportFile and then read by FFmpeg, which has to be installed and on the path.
class ExportTest : public QObject {
    Q_OBJECT

private slots:
    void vttCueText_data();
    void vttCueText();
    void readByFfmpeg_data();
    void readByFfmpeg();
    void writtenWholeOrNotAtAll();
};

namespace {

// The times are multiples of 10 ms, because ASS keeps only hundredths of a second and would not
// give back others. The second cue starts past the hour and holds what can upset a format: an
// upper-case tag, a bare < and an arrow.
const CueList Cues = {
    MakeCue(1000, 2500, {"{\\fn宋体\\fs18\\bord0\\shad3\\3c&HFFFFFF&}<b>Hello & <u>goodbye</u></b>"}, 1),
    MakeCue(3605120, 3607000, {"<font color=#FF8000>{\\pos(190,270)}你好</font>", "<I>second</I> line 1 < 2 -->"}, 2),
};

// FFmpeg's SRT of the file, without carriage returns.
QString FfmpegSrt(const QString& path)
{
    QProcess ffmpeg;
    // The last "-" sends the result to standard output, and "-v error" keeps all but errors off
    // the error channel.
    ffmpeg.start("ffmpeg", {"-nostdin", "-v", "error", "-i", path, "-f", "srt", "-"});
    // A failure comes back as text, so the comparison in the test shows FFmpeg's own message. The
    // exit code is only read once the process has ended; one that cannot be started also lands
    // here, with no message of its own.
    if (!ffmpeg.waitForFinished(30000) || ffmpeg.exitCode() != 0)
        return "ffmpeg failed: " + QString::fromUtf8(ffmpeg.readAllStandardError());
    return QString::fromUtf8(ffmpeg.readAllStandardOutput()).remove(u'\r');
}

}  // namespace

void ExportTest::vttCueText_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("vtt");

    QTest::newRow("bold, italic, underline kept") << "<b>a</b> <i>b</i> <u>c</u>" << "<b>a</b> <i>b</i> <u>c</u>";
    QTest::newRow("upper case tags written lower") << "<B>a</B>" << "<b>a</b>";
    QTest::newRow("font dropped") << "<font color=#FF0000>red</font>" << "red";
    QTest::newRow("override blocks dropped") << "{\\fn宋体\\fs18}{\\pos(1,2)}text" << "text";
    // WebVTT has no strike-through tag, so the text stays and the tag goes.
    QTest::newRow("strike-through dropped") << "<s>gone</s>" << "gone";
    QTest::newRow("entities escaped") << "a & b < c > d" << "a &amp; b &lt; c &gt; d";
    // WebVTT forbids "-->" inside cue text; escaping the > is what breaks it up.
    QTest::newRow("arrow cannot end the cue") << "a --> b" << "a --&gt; b";
    // Only a brace followed by a backslash and closed later is an override block; other braces are
    // text.
    QTest::newRow("plain braces kept") << "{x}" << "{x}";
    QTest::newRow("unclosed override kept as text") << "{\\fs18 text" << "{\\fs18 text";
}

void ExportTest::vttCueText()
{
    QFETCH(QString, line);
    QFETCH(QString, vtt);
    QCOMPARE(VttCueLine(line), vtt);
}

void ExportTest::readByFfmpeg_data()
{
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("read");

    const QString times1 = "1\n00:00:01,000 --> 00:00:02,500\n";
    const QString times2 = "2\n01:00:05,120 --> 01:00:07,000\n";
    // FFmpeg turns the escaped & and < back into characters, so the text matches what was typed.
    // Font and colour are missing because the VTT export drops them.
    QTest::newRow("vtt") << "vtt" << VttText(Cues)
                         << times1 + "<b>Hello & <u>goodbye</u></b>\n\n" + times2
                                + "你好\n<i>second</i> line 1 < 2 -->\n\n";
    // Face and size come back as nested font tags. Border, shadow and position have no form in the
    // SRT that FFmpeg writes, so they are not expected.
    QTest::newRow("ass keeps the style") << "ass" << AssText(Cues)
                                         << times1
                                                + "<font face=\"宋体\"><font size=\"18\"><b>Hello & "
                                                  "<u>goodbye</u></b></font></font>\n\n"
                                                + times2
                                                + "<font color=\"#ff8000\">你好</font>\n<i>second</i> line 1 < 2 -->\n\n";
    // FFmpeg's own SRT reader passes over {\...} blocks.
    QTest::newRow("srt in the comma form") << "srt" << SrtText(Cues)
                                           << times1 + "<b>Hello & <u>goodbye</u></b>\n\n" + times2
                                                  + "<font color=\"#ff8000\">你好</font>\n<i>second</i> line 1 < 2 -->\n\n";
}

void ExportTest::readByFfmpeg()
{
    QFETCH(QString, extension);
    QFETCH(QString, text);
    QFETCH(QString, read);
    QTemporaryDir dir;
    const QString path = dir.filePath("out." + extension);
    QCOMPARE(WriteExportFile(path, text), std::nullopt);
    // The bytes are compared before FFmpeg runs, so a fault in writing is not taken for one in the
    // format.
    QCOMPARE(ReadBytes(path), text.toUtf8());
    QCOMPARE(FfmpegSrt(path), read);
}

// An earlier export is replaced whole; what is no subtitle file at the name
// is never written over, and a failed write leaves nothing behind.
void ExportTest::writtenWholeOrNotAtAll()
{
    QTemporaryDir dir;
    const QString earlier = dir.filePath("earlier.vtt");
    WriteBytes(earlier, "WEBVTT\n\n00:00:00.000 --> 00:00:09.000\nold old old old old old old old old\n\n");
    QCOMPARE(WriteExportFile(earlier, VttText(Cues)), std::nullopt);
    QCOMPARE(ReadBytes(earlier), VttText(Cues).toUtf8());

    const QString video = dir.filePath("video.vtt");
    // The length is given because the data holds NULs, at which a plain C string would end. The
    // literal is split since the f after \x18 would be read as another hex digit.
    const QByteArray binary("\x00\x00\x00\x18" "ftypmp42\x00\x00\x00\x00", 16);
    WriteBytes(video, binary);
    // A value returned means the write was refused; the file must then still hold its old bytes.
    QVERIFY(WriteExportFile(video, VttText(Cues)).has_value());
    QCOMPARE(ReadBytes(video), binary);

    // Neither a missing folder nor a name that is itself a folder can be written to, and the
    // missing folder is not created for the export.
    QVERIFY(WriteExportFile(dir.filePath("missing/out.vtt"), VttText(Cues)).has_value());
    QVERIFY(WriteExportFile(dir.path(), VttText(Cues)).has_value());
    // Just earlier.vtt and video.vtt may remain. Hidden files are counted too, so a temporary file
    // with a leading dot would be noticed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

QTEST_GUILESS_MAIN(ExportTest)
#include "ExportTest.moc"
