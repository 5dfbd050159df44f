// FFmpeg, the library most players read subtitles through, as the reader of
// what Cuemint writes: the standard time lines and the preview's ASS script.

#include "document/AssScript.h"
#include "document/SubtitleText.h"
#include "document/Timecode.h"

#include "support/TestFiles.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TestFfmpegReads : public QObject {
    Q_OBJECT

private slots:
    void standardFormRead_data();
    void standardFormRead();
    void colonFormKeepsItsBytes();
    void previewScriptRead();
};

namespace {

struct WrittenCue {
    QString startText;  // the player's position text and position, as captured
    double start;
    QString endText;
    double end;
    QString textLine;
};

const QList<WrittenCue> Cues = {
    {"00:01", 1.0, "00:02", 2.08, "{\\fn宋体\\fs18\\bord0\\shad3\\3c&HFFFFFF&}<b>Hello</b>"},
    {"00:03", 3.5, "01:02", 62.25, "你好"},
    {"01:00:05", 3605.12, "01:00:07", 3607.0, "<font color=#FF8000>{\\fnArial\\fs20\\pos(190,270)\\}two"},
};

// What FFmpeg gives back for Cues: times, and texts with its own tags.
const QStringList CueEvents = {
    "0:00:01.00,0:00:02.08,{\\b1}Hello{\\b0}",
    "0:00:03.50,0:01:02.25,你好",
    "1:00:05.12,1:00:07.00,{\\c&H80FF&}two",
};

// The cue blocks as a commit appends them, times in the given form.
QString Document(TimeLineForm form)
{
    QString text;
    for (qsizetype i = 0; i < Cues.size(); ++i) {
        const WrittenCue& cue = Cues[i];
        text += QString::number(i + 1) + "\r\n"
                + TimeLine(FormatTimecode(cue.startText, cue.start, form),
                           FormatTimecode(cue.endText, cue.end, form), form)
                + "\r\n" + cue.textLine + "\r\n\r\n";
    }
    return text;
}

// FFmpeg's reading of the file, as start, end and text of each Dialogue line.
QStringList FfmpegEvents(const QString& path)
{
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-nostdin", "-v", "error", "-i", path, "-f", "ass", "-"});
    if (!ffmpeg.waitForFinished(30000) || ffmpeg.exitCode() != 0)
        return {"ffmpeg failed: " + QString::fromUtf8(ffmpeg.readAllStandardError())};
    QStringList events;
    for (const QString& line : QString::fromUtf8(ffmpeg.readAllStandardOutput()).split('\n')) {
        if (!line.startsWith("Dialogue: "))
            continue;
        const QString fields = line.trimmed();
        events << fields.section(',', 1, 2) + ',' + fields.section(',', 9);
    }
    return events;
}

}  // namespace

void TestFfmpegReads::standardFormRead_data()
{
    QTest::addColumn<QString>("document");

    QTest::newRow("written in the comma form") << Document(TimeLineForm::Comma);
    QTest::newRow("colon form rewritten") << RewriteTimeLines(Document(TimeLineForm::Colon), TimeLineForm::Comma);
}

void TestFfmpegReads::standardFormRead()
{
    QFETCH(QString, document);
    QTemporaryDir dir;
    const QString path = dir.filePath("x.srt");
    WriteBytes(path, document.toUtf8());
    QCOMPARE(FfmpegEvents(path), CueEvents);
}

// The default form writes the bytes it always wrote.
void TestFfmpegReads::colonFormKeepsItsBytes()
{
    const QByteArray expected = "1\r\n00:00:01:000 --> 00:00:02:080\r\n"
                                "{\\fn\xE5\xAE\x8B\xE4\xBD\x93\\fs18\\bord0\\shad3\\3c&HFFFFFF&}<b>Hello</b>\r\n\r\n";
    QCOMPARE(Document(TimeLineForm::Colon).toUtf8().first(expected.size()), expected);
    QCOMPARE(TimeLine(FormatTimecode("00:01", 1.0), FormatTimecode("00:02", 2.08)),
             QString("00:00:01:000 --> 00:00:02:080"));
}

// The preview's script is valid ASS: FFmpeg reads every event back as written.
void TestFfmpegReads::previewScriptRead()
{
    const QString script = AssScriptWithCue(AssScript(Document(TimeLineForm::Comma)),
                                            Cue::timed(3608000, 3609500, "typed {x} C:\\new\r\nline"));
    QTemporaryDir dir;
    const QString path = dir.filePath("preview.ass");
    WriteBytes(path, script.toUtf8());
    QStringList written;
    for (const QString& line : script.split('\n'))
        if (line.startsWith("Dialogue: "))
            written << line.section(',', 1, 2) + ',' + line.section(',', 9);
    QCOMPARE(written.size(), Cues.size() + 1);
    QCOMPARE(FfmpegEvents(path), written);
}

QTEST_APPLESS_MAIN(TestFfmpegReads)
#include "FfmpegReadsTest.moc"
