#include "capture/CueIndexer.h"
#include "document/SubtitleDocument.h"

#include <QSignalSpy>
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

void Type(DocumentText& document, int line, int column, QString text, int removed = 0)
{
    document.replace(document.lineStart(line) + column, removed, text.replace(u'\n', DocumentText::Separator));
}

// The raw text as the indexer reads it: a '\n' for each U+2029.
QString Lines(const SubtitleDocument& document)
{
    QString lines = document.rawText();
    return lines.replace(QChar::ParagraphSeparator, u'\n');
}

// A document whose every change reaches an indexer, with the rules it checks by.
struct IndexedDocument {
    SubtitleDocument document;
    RuleSet rules = EnglishAdultRules();
    double fps = 25.0;
    CueIndexer indexer{[this] { return document.linesLater(); }, [this] { return rules; }, [this] { return fps; }};

    IndexedDocument()
    {
        document.setRawChangeListener([this](int position, int removed, int added) {
            indexer.textChanged(position, removed, added);
        });
    }
    // What an index made afresh from the text holds.
    CueIndex afresh() const { return IndexText(Lines(document), rules, fps); }
    bool indexIsAfresh() const
    {
        const CueIndex fresh = afresh();
        return indexer.index().cues == fresh.cues && indexer.index().problems == fresh.problems;
    }
};

}  // namespace

Q_DECLARE_METATYPE(Edit)

class CueIndexerTest : public QObject {
    Q_OBJECT
private slots:
    void indexFollowsEdits_data();
    void indexFollowsEdits();
    void newRulesAreCheckedAgain();
    void upToDateWaitsForTheTextAsItIsNow();
};

void CueIndexerTest::indexFollowsEdits_data()
{
    QTest::addColumn<Edit>("edit");
    QTest::newRow("a cue's text typed into") << Edit([](DocumentText& d) { Type(d, 6, 2, "x"); });
    QTest::newRow("a time line broken") << Edit([](DocumentText& d) { Type(d, 5, 3, "", 1); });
    QTest::newRow("a time line mended") << Edit([](DocumentText& d) {
        Type(d, 5, 3, "", 1);
        Type(d, 5, 3, "1");
    });
    QTest::newRow("a blank line removed, joining two cues") << Edit([](DocumentText& d) { Type(d, 7, 0, "t"); });
    QTest::newRow("lines pasted in") << Edit([](DocumentText& d) {
        Type(d, 3, 0, "\n9\n00:09:00:000 --> 00:09:01:000\nnew\n");
    });
    QTest::newRow("a cue made to overlap the next") << Edit([](DocumentText& d) { Type(d, 21, 23, "3", 1); });
    QTest::newRow("a fast cue put in above") << Edit([](DocumentText& d) {
        Type(d, 0, 0, "0\n00:00:00:000 --> 00:00:00:100\n" + QString(60, u'x') + "\n\n");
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

// Whatever the edits, once indexed the cues, the places they were read at
// and their problems are those of an index made afresh from the text: a
// cue inserted above moves every problem with its own cue.
void CueIndexerTest::indexFollowsEdits()
{
    QFETCH(Edit, edit);
    IndexedDocument indexed;
    indexed.document.load(Cues(100));
    QTRY_COMPARE(indexed.indexer.index().cues.size(), size_t(100));
    QVERIFY(!indexed.indexer.index().problems.empty());
    const CueIndex before = indexed.afresh();
    edit(indexed.document.documentText());
    QVERIFY(indexed.afresh().cues != before.cues);
    QTRY_VERIFY_WITH_TIMEOUT(indexed.indexIsAfresh(), 5000);
    // Once more after a change while nothing else is pending.
    Type(indexed.document.documentText(), 1, 0, "", 2);
    QTRY_VERIFY_WITH_TIMEOUT(indexed.indexIsAfresh(), 5000);
}

// New rules, or a frame rate known once the video has loaded, are checked
// again; asking with nothing new reads nothing.
void CueIndexerTest::newRulesAreCheckedAgain()
{
    IndexedDocument indexed;
    indexed.document.load("1\r\n00:00:01:000 --> 00:00:02:000\r\nA\r\n\r\n"
                          "2\r\n00:00:02:060 --> 00:00:03:000\r\nB\r\n\r\n" + Cues(40));
    QTRY_VERIFY(indexed.indexIsAfresh());
    QSignalSpy announced(&indexed.indexer, &CueIndexer::indexed);
    indexed.indexer.recheck();
    QCoreApplication::processEvents();
    QCOMPARE(announced.count(), 0);

    const auto problemsBefore = indexed.indexer.index().problems;
    indexed.fps = 50.0;  // the 60 ms gap: under two frames at 25 a second, three at 50
    indexed.indexer.recheck();
    QTRY_COMPARE(announced.count(), 1);
    QVERIFY(indexed.indexIsAfresh());
    QVERIFY(indexed.indexer.index().problems != problemsBefore);

    indexed.rules = ChineseChildrenRules();
    indexed.indexer.recheck();
    QTRY_COMPARE(announced.count(), 2);
    QVERIFY(indexed.indexIsAfresh());
}

// The commands that work on every cue take the index of the text as it is,
// not the last one announced.
void CueIndexerTest::upToDateWaitsForTheTextAsItIsNow()
{
    IndexedDocument indexed;
    indexed.document.load(Cues(2000));
    Type(indexed.document.documentText(), 0, 0, "0\n00:00:00:000 --> 00:00:00:100\nfirst\n\n");
    const std::shared_ptr<const CueIndex> now = indexed.indexer.upToDate();
    QCOMPARE(now->cues.size(), size_t(2001));
    QCOMPARE(now->cues.front().text, QStringLiteral("first"));
    QCOMPARE(indexed.indexer.latest(), now);
    QVERIFY(indexed.indexIsAfresh());
    Type(indexed.document.documentText(), 2, 0, "again ");
    QCOMPARE(indexed.indexer.upToDate()->cues.front().text, QStringLiteral("again first"));
}

QTEST_MAIN(CueIndexerTest)
#include "CueIndexerTest.moc"
