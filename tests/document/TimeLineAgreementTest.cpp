#include "document/Cue.h"
#include "document/SrtReader.h"
#include "document/SubtitleText.h"
#include "document/Timecode.h"

#include <QTest>

// Every reading of time lines in the document takes the same lines for time
// lines: the cue list of the preview and the audio strip, the resume, the
// form rewrite, the replay of the caret's cue and the nudges, and the reader
// under them.
class TimeLineAgreementTest : public QObject {
    Q_OBJECT

private slots:
    void readersAgree_data();
    void readersAgree();
};

namespace {

using LineSet = QList<int>;

struct Lines {
    std::vector<QStringView> views;
    const QString& text;

    explicit Lines(const QString& documentText) : views(SplitLines(documentText)), text(documentText) {}
    int count() const { return int(views.size()); }
    qsizetype offset(int line) const { return views[line].data() - text.data(); }
    // The text up to the end of the line, its break left out.
    QString through(int line) const { return line < 0 ? QString() : text.first(offset(line) + views[line].size()); }
    int lineAt(qsizetype position) const
    {
        int line = 0;
        while (line + 1 < count() && offset(line + 1) <= position)
            ++line;
        return line;
    }
};

LineSet ReaderLines(const QString& text)
{
    const Lines lines(text);
    LineSet found;
    for (const TextCue& cue : ReadSrt(text).cues)
        found << lines.lineAt(cue.timeLine.begin);
    return found;
}

// A line is a time line for the cue list when the list grows with it.
LineSet CueListLines(const QString& text)
{
    const Lines lines(text);
    LineSet found;
    for (int line = 0; line < lines.count(); ++line)
        if (ReadCues(lines.through(line)).size() > ReadCues(lines.through(line - 1)).size())
            found << line;
    return found;
}

// A line is a time line for the resume when the last cue's times change with it.
LineSet ResumeLines(const QString& text)
{
    const Lines lines(text);
    LineSet found;
    for (int line = 0; line < lines.count(); ++line)
        if (FindLastCueTimes(lines.through(line)) != FindLastCueTimes(lines.through(line - 1)))
            found << line;
    return found;
}

// A line is a time line for the rewrite when one of the two forms changes it.
LineSet RewrittenLines(const QString& text)
{
    const auto original = SplitLines(text);
    LineSet found;
    for (const auto form : {TimeLineForm::Colon, TimeLineForm::Comma}) {
        const QString rewritten = RewriteTimeLines(text, form);
        const auto lines = SplitLines(rewritten);
        for (int line = 0; line < int(lines.size()); ++line)
            if (lines[line] != original[line] && !found.contains(line))
                found << line;
    }
    std::sort(found.begin(), found.end());
    return found;
}

// A line is a time line for the replay and the nudges when the cue at each
// of its characters is the one it opens.
LineSet ReplayLines(const QString& text)
{
    const Lines lines(text);
    LineSet found;
    for (int line = 0; line < lines.count(); ++line) {
        bool opens = true;
        for (qsizetype at = lines.offset(line); at <= lines.offset(line) + lines.views[line].size(); ++at) {
            const auto cue = CueAt(text, at);
            opens = opens && cue && cue->timeLine.begin == lines.offset(line);
        }
        if (opens)
            found << line;
    }
    return found;
}

QString CueBlock(const QString& number, const QString& timeLine, const QString& text, const QString& lineBreak = "\r\n")
{
    return number + lineBreak + timeLine + lineBreak + text + lineBreak + lineBreak;
}

}  // namespace

void TimeLineAgreementTest::readersAgree_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<LineSet>("timeLines");

    const QString a = "00:00:01:000 --> 00:00:02:000";
    const QString b = "00:00:03:000 --> 00:00:04:000";
    QTest::newRow("blanks around the arrow") << CueBlock("1", "00:00:01:000  -->  00:00:02:000", "A") << LineSet{1};
    QTest::newRow("no blanks around the arrow") << CueBlock("1", "00:00:01:000-->00:00:02:000", "A") << LineSet{1};
    QTest::newRow("leading and trailing blanks") << CueBlock("1", " 00:00:01:000 --> 00:00:02:000 ", "A") << LineSet{1};
    QTest::newRow("tabs") << CueBlock("1", "\t00:00:01:000\t-->\t00:00:02:000\t", "A") << LineSet{1};
    QTest::newRow("position text after the end") << CueBlock("1", a + " X1:10 X2:20", "A") << LineSet{1};
    QTest::newRow("comma, colon, mixed and full stops")
        << CueBlock("1", "00:00:01,000 --> 00:00:02,000", "A") + CueBlock("2", b, "B")
               + CueBlock("3", "00:00:05,000 --> 00:00:06:000", "C") + CueBlock("4", "00:00:07.000 --> 00:00:08.000", "D")
        << LineSet{1, 5, 9, 13};
    QTest::newRow("LF") << CueBlock("1", a, "A", "\n") + CueBlock("2", b, "B", "\n") << LineSet{1, 5};
    QTest::newRow("lone CR") << CueBlock("1", a, "A", "\r") + CueBlock("2", b, "B", "\r") << LineSet{1, 5};
    QTest::newRow("mixed breaks") << "1\n" + a + "\rA\r\n\n2\r" + b + "\nB" << LineSet{1, 5};
    QTest::newRow("no final blank line") << CueBlock("1", a, "A") + "2\r\n" + b + "\r\nB" << LineSet{1, 5};
    QTest::newRow("no final line break after a time line") << CueBlock("1", a, "A") + "2\r\n" + b << LineSet{1, 5};
    QTest::newRow("wrong and missing numbers") << CueBlock("9", a, "A") + b + "\r\nB\r\n\r\n" + CueBlock("9", "00:00:05:000 --> 00:00:06:000", "C")
                                               << LineSet{1, 4, 8};
    QTest::newRow("hour over 99") << CueBlock("1", "100:00:01:000 --> 100:00:02:000", "A") << LineSet{};
    QTest::newRow("nothing after the arrow") << CueBlock("1", "00:00:01:000 --> ", "A") << LineSet{};
    QTest::newRow("short fields") << CueBlock("1", "1:2:3 --> x", "A") << LineSet{};
    QTest::newRow("short milliseconds") << CueBlock("1", "00:00:01:000 --> 00:00:02:5", "A") << LineSet{};
    QTest::newRow("end runs on") << CueBlock("1", "00:00:01:000 --> 00:00:02:0000", "A") << LineSet{};
    QTest::newRow("look-alike in a cue's text") << CueBlock("1", a, "A\r\n" + b) << LineSet{1};
    QTest::newRow("look-alike under a number in a cue's text") << CueBlock("1", a, "A\r\n7\r\n" + b) << LineSet{1};
    QTest::newRow("look-alike under a text after an empty line") << CueBlock("1", a, "A\r\n\r\nSee\r\n" + b) << LineSet{1};
    QTest::newRow("look-alike in a text line") << CueBlock("1", a, "say " + b) << LineSet{1};
    QTest::newRow("cue glued to the text above") << CueBlock("1", a, "A").chopped(2) + CueBlock("2", b, "B") << LineSet{1};
    QTest::newRow("a malformed cue between two") << CueBlock("1", a, "A") + CueBlock("2", "00:00:0x:000 --> 00:00:04:000", "B")
                                                        + CueBlock("3", "00:00:05:000 --> 00:00:06:000", "C")
                                                 << LineSet{1, 9};
}

void TimeLineAgreementTest::readersAgree()
{
    QFETCH(QString, text);
    QFETCH(LineSet, timeLines);
    QCOMPARE(ReaderLines(text), timeLines);
    QCOMPARE(CueListLines(text), timeLines);
    QCOMPARE(ResumeLines(text), timeLines);
    QCOMPARE(RewrittenLines(text), timeLines);
    QCOMPARE(ReplayLines(text), timeLines);
}

QTEST_APPLESS_MAIN(TimeLineAgreementTest)
#include "TimeLineAgreementTest.moc"
