/*
 * Checks that a CueReader, told only of the position and size of each change, ends up with the
 * same cues as ReadCues over the whole text. The document passes its raw changes to the reader,
 * which fetches the lines through the function it was given and catches up later, so the test
 * waits for the cues and does not compare at once.
 */
#include "capture/CueReader.h"
#include "document/SubtitleDocument.h"

#include <QTest>
#include <functional>

namespace {

using Edit = std::function<void(DocumentText&)>;

QByteArray Cues(int count)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += QStringLiteral("%1\r\n00:00:%2:000 --> 00:00:%2:500\r\nLine %1\r\n\r\n")
                    .arg(i + 1)
                    .arg(i % 60, 2, 10, QLatin1Char('0'))
                    .toUtf8();
    return text;
}

// Line and column count from 0. The text is taken by value because replace changes it in place.
void Type(DocumentText& document, int line, int column, QString text, int removed = 0)
{
    document.replace(document.lineStart(line) + column, removed, text.replace(u'\n', DocumentText::Separator));
}

}  // namespace

Q_DECLARE_METATYPE(Edit)

class TestCueReader : public QObject {
    Q_OBJECT
private slots:
    void cuesFollowEdits_data();
    void cuesFollowEdits();
};

void TestCueReader::cuesFollowEdits_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::newRow("a cue's text typed into") << Edit([](DocumentText& d) { Type(d, 6, 2, "x"); });
    QTest::newRow("a time line broken") << Edit([](DocumentText& d) { Type(d, 5, 3, "", 1); });
    QTest::newRow("a time line mended") << Edit([](DocumentText& d) {
        Type(d, 5, 3, "", 1);
        // The minute digit comes back as 1, not 0, so the line is a time again but the cues still
        // differ from the loaded ones.
        Type(d, 5, 3, "1");
    });
    QTest::newRow("a blank line removed, joining two cues") << Edit([](DocumentText& d) { Type(d, 7, 0, "t"); });
    QTest::newRow("lines pasted in") << Edit([](DocumentText& d) {
        Type(d, 3, 0, "\n9\n00:09:00:000 --> 00:09:01:000\nnew\n");
    });
    QTest::newRow("edits far apart in one burst") << Edit([](DocumentText& d) {
        Type(d, 390, 0, "late ");
        Type(d, 2, 0, "early ");
        Type(d, 201, 3, "", 1);
    });
    QTest::newRow("undone") << Edit([](DocumentText& d) {
        Type(d, 201, 3, "", 1);
        Type(d, 10, 0, "a\nb");
        d.undo();
    });
    QTest::newRow("everything deleted") << Edit([](DocumentText& d) {
        d.replace(0, d.size(), {});
    });
}

// Whatever the edits, once read the cues are those a fresh reading of the
// file's text gives.
void TestCueReader::cuesFollowEdits()
{
    QFETCH(Edit, edit);
    SubtitleDocument document;
    CueReader reader([&document] { return document.linesLater(); });
    // Connected before load, so that the loaded text reaches the reader as a change too.
    document.setRawChangeListener([&reader](int position, int removed, int added) {
        reader.textChanged(position, removed, added);
    });
    document.load(Cues(100));
    QTRY_COMPARE(reader.cues().size(), size_t(100));
    edit(document.documentText());
    const std::vector<SrtCue> expected = ReadCues(document.text());
    // An edit that left the cues as they were would let the wait below pass on cues read before
    // it.
    QVERIFY(expected != ReadCues(QString::fromUtf8(Cues(100))));
    QTRY_VERIFY_WITH_TIMEOUT(reader.cues() == expected, 5000);
    // Once more after a change while nothing else is pending.
    Type(document.documentText(), 1, 0, "", 2);
    QTRY_VERIFY_WITH_TIMEOUT(reader.cues() == ReadCues(document.text()), 5000);
}

QTEST_MAIN(TestCueReader)
#include "CueReaderTest.moc"
