/*
 * Drives a DocumentText through edits, undo and redo and checks its text, line starts, marks and
 * signals. The random test keeps a plain model beside it, with one saved state for each undo step,
 * and compares the two after each change. The other tests use short fixed texts whose positions
 * can be counted by hand. Where the starting text must not be counted, spies and handlers are
 * attached after it has been put in.
 */
#include "document/DocumentText.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

namespace {

using Mark = DocumentText::Mark;
using Kind = DocumentText::EditKind;
const QChar Sep = DocumentText::Separator;

// A line starts at 0 and after each separator, so an empty text has one line and a final separator
// opens an empty last line. "ab", two separators and "c" give 0, 3 and 4.
std::vector<qsizetype> StartsOf(const QString& text)
{
    std::vector<qsizetype> starts{0};
    for (qsizetype at = 0; at < text.size(); ++at)
        if (text[at] == Sep)
            starts.push_back(at + 1);
    return starts;
}

// Asks for each start by line number, so a start left unshifted by an edit shows up even when the
// text itself is right.
std::vector<qsizetype> StartsIn(const DocumentText& text)
{
    std::vector<qsizetype> starts;
    for (qsizetype line = 0; line < text.lineCount(); ++line)
        starts.push_back(text.lineStart(line));
    return starts;
}

// What the text, its lines and its marks should be, kept the slow way.
struct Expected {
    QString text;
    // Kept sorted by position, as the comparison with marks() goes element by element.
    std::vector<Mark> marks;

    // Marks before the range stay, marks inside it go, and marks at or after its end move by the
    // change in length. With three characters at 1 replaced by two, a mark at 2 is dropped and one
    // at 4 moves to 3. When nothing is removed, a mark right at the position moves behind the
    // inserted text.
    void replace(qsizetype position, qsizetype removed, const QString& inserted, const std::vector<Mark>& added)
    {
        std::vector<Mark> kept;
        for (Mark mark : marks) {
            if (mark.position >= position + removed)
                mark.position += inserted.size() - removed;
            else if (mark.position >= position)
                continue;
            kept.push_back(mark);
        }
        // Added marks count from the start of the inserted text, so the edit's position turns them
        // into document positions.
        for (Mark mark : added)
            kept.push_back({mark.position + position, mark.kind});
        // The random test adds at most one mark per edit, on an inserted character, and old marks
        // have just moved out of that stretch. Positions therefore stay distinct, and the sort
        // need not keep equal ones in order.
        std::sort(kept.begin(), kept.end(), [](const Mark& a, const Mark& b) { return a.position < b.position; });
        marks = kept;
        text.replace(position, removed, inserted);
    }
};

// Gives zero to three characters, the separator being one of five in the alphabet. An empty piece
// turns the edit into a plain deletion.
QString RandomPiece(QRandomGenerator& random)
{
    static const QString alphabet = QStringLiteral("ab \u4e16") + Sep;
    QString piece;
    for (int i = int(random.bounded(4)); i > 0; --i)
        piece += alphabet[int(random.bounded(alphabet.size()))];
    return piece;
}

// The first mismatch ends this function, so the text is compared before the line starts and marks
// that depend on it.
void CompareWith(const DocumentText& text, const Expected& expected)
{
    QCOMPARE(text.text(), expected.text);
    QCOMPARE(StartsIn(text), StartsOf(expected.text));
    QCOMPARE(text.marks(), expected.marks);
}

} // namespace

class DocumentTextTest : public QObject {
    Q_OBJECT

private slots:
    void linesAndMarksFollowEveryEditUndoAndRedo();
    void lineAtFindsTheLineASeparatorEnds();
    void joinsTypingAndDeletingIntoOneStep_data();
    void joinsTypingAndDeletingIntoOneStep();
    void aGroupIsOneChangeAndOneStep();
    void aboutToEditComesWhileTheRemovedTextIsThere();
    void undoBringsBackMarksAndTellsWhereTheCaretGoes();
    void undoSelectsWhatReplacedASelection();
    void theOldestStepsGoPastTheMemoryLimit();
    void clearingIsNoChangeAndForgetsTheHistory();
};

// Edits in random places, some typed in a row, some undone and redone: the
// line index (with its deferred shifts) and the marks always agree with a
// text edited the slow way.
void DocumentTextTest::linesAndMarksFollowEveryEditUndoAndRedo()
{
    // A fixed seed gives the same edits in each run, so a failing round can be repeated.
    QRandomGenerator random(7);
    DocumentText text;
    // history[now] is the state after now undoable steps, starting with the empty document;
    // entries above now are what redo can reach.
    std::vector<Expected> history{{}};
    std::size_t now = 0;
    for (int round = 0; round < 3000; ++round) {
        const int choice = int(random.bounded(10));
        // When there is nothing to undo or redo, the round falls through to an edit.
        if (choice == 0 && text.canUndo()) {
            text.undo();
            --now;
        } else if (choice == 1 && text.canRedo()) {
            text.redo();
            ++now;
        } else {
            Expected next = history[now];
            const qsizetype position = random.bounded(int(next.text.size() + 1));
            // The position may be the very end of the text, so the count is cut to what is left
            // behind it.
            const qsizetype removed = std::min<qsizetype>(random.bounded(3), next.text.size() - position);
            const QString inserted = RandomPiece(random);
            std::vector<Mark> marks;
            if (!inserted.isEmpty() && random.bounded(3) == 0)
                marks.push_back({random.bounded(int(inserted.size())), std::uint8_t(random.bounded(3))});
            // An edit that changes nothing must not add a state, or history would run ahead of the
            // undo steps.
            if (removed == 0 && inserted.isEmpty())
                continue;
            // One saved state stands for one undo step, so the edits go in as Kind::Other and not
            // as typing, which can be joined.
            text.replace(position, removed, inserted, Kind::Other, marks);
            next.replace(position, removed, inserted, marks);
            // A new edit ends what could be redone. With five states and now at 2, the resize
            // keeps states 0 to 2 and the new one becomes state 3.
            history.resize(++now);
            history.push_back(next);
        }
        CompareWith(text, history[now]);
        // A line found from a hint at or before it is the line found from the start.
        const qsizetype position = random.bounded(int(text.size() + 1));
        const qsizetype line = text.lineAt(position);
        QCOMPARE(text.lineAt(position, random.bounded(int(line + 1))), line);
        const std::vector<qsizetype> starts = StartsIn(text);
        QCOMPARE(line, qsizetype(std::upper_bound(starts.begin(), starts.end(), position) - starts.begin() - 1));
    }
}

void DocumentTextTest::lineAtFindsTheLineASeparatorEnds()
{
    DocumentText text;
    text.replace(0, 0, QStringLiteral("ab") + Sep + Sep + QStringLiteral("c"));
    QCOMPARE(text.lineCount(), 3);
    QCOMPARE(text.lineAt(0), 0);
    QCOMPARE(text.lineAt(2), 0);
    QCOMPARE(text.lineAt(3), 1);
    QCOMPARE(text.lineAt(4), 2);
    QCOMPARE(text.lineAt(5), 2);
    QCOMPARE(text.line(1).toString(), QString());
    QCOMPARE(text.lineEnd(2), 5);
}

void DocumentTextTest::joinsTypingAndDeletingIntoOneStep_data()
{
    QTest::addColumn<QStringList>("script");
    QTest::addColumn<QString>("afterOneUndo");
    // "+n:s" types s at n, "-n:k" deletes k characters at n, "=n:s" is another edit.
    QTest::newRow("typed in a row") << QStringList{"+5:x", "+6:y", "+7:z"} << "hello world";
    QTest::newRow("typed elsewhere") << QStringList{"+5:x", "+0:y"} << "hellox world";
    // Each deletion ends where the one before it began; with the Delete key, in the next row, the
    // position stays the same.
    QTest::newRow("Backspace in a row") << QStringList{"-4:1", "-3:1", "-2:1"} << "hello world";
    QTest::newRow("Delete in a row") << QStringList{"-0:1", "-0:1"} << "hello world";
    QTest::newRow("typing then deleting") << QStringList{"+5:x", "-5:1"} << "hellox world";
    // The separator is sent as typing too, so it is the character and not the kind that starts a
    // new step.
    QTest::newRow("a line break ends the word") << QStringList{"+5:x", QStringLiteral("+6:") + Sep} << "hellox world";
    QTest::newRow("a paste stands alone") << QStringList{"+5:x", "=6:yz"} << "hellox world";
}

void DocumentTextTest::joinsTypingAndDeletingIntoOneStep()
{
    QFETCH(QStringList, script);
    QFETCH(QString, afterOneUndo);
    DocumentText text;
    // This is a step of its own: one undo of the script must leave "hello world" standing.
    text.replace(0, 0, QStringLiteral("hello world"));
    for (const QString& edit : script) {
        const qsizetype colon = edit.indexOf(u':');
        // In "+5:x" the colon is at 2, so one character is taken from 1, the "5".
        const qsizetype at = edit.mid(1, colon - 1).toLongLong();
        const QString rest = edit.mid(colon + 1);
        if (edit[0] == u'+')
            text.replace(at, 0, rest, Kind::Typing);
        else if (edit[0] == u'-')
            text.replace(at, rest.toLongLong(), {}, Kind::Deleting);
        else
            text.replace(at, 0, rest);
    }
    text.undo();
    QCOMPARE(text.text(), afterOneUndo);
}

// Groups nest: the inner end reports nothing, and the outer end sends one changed for both edits,
// while edited comes for each replace. One undo then takes both edits back.
void DocumentTextTest::aGroupIsOneChangeAndOneStep()
{
    DocumentText text;
    QSignalSpy changes(&text, &DocumentText::changed);
    QSignalSpy edits(&text, &DocumentText::edited);
    text.beginGroup();
    text.replace(0, 0, QStringLiteral("1") + Sep);
    text.beginGroup();
    text.replace(2, 0, QStringLiteral("00:00:01,000 --> 00:00:02,000") + Sep);
    text.endGroup();
    QCOMPARE(changes.count(), 0);
    text.endGroup();
    QCOMPARE(changes.count(), 1);
    QCOMPARE(edits.count(), 2);
    text.undo();
    QVERIFY(text.isEmpty());
    QCOMPARE(text.lineCount(), 1);
    QVERIFY(!text.canUndo());
}

void DocumentTextTest::aboutToEditComesWhileTheRemovedTextIsThere()
{
    DocumentText text;
    text.replace(0, 0, QStringLiteral("ab") + Sep + QStringLiteral("cd"));
    QStringList heard;
    // The handler cuts the removed range out of the current text, which works only while the edit
    // has not been made; the edited handler cuts out the added range afterwards.
    connect(&text, &DocumentText::aboutToEdit, this, [&](qsizetype position, qsizetype removed) {
        heard << QStringLiteral("about %1 ").arg(position) + text.text().sliced(position, removed);
    });
    connect(&text, &DocumentText::edited, this, [&](qsizetype position, qsizetype removed, qsizetype added) {
        heard << QStringLiteral("edited %1 %2 ").arg(position).arg(removed) + text.text().sliced(position, added);
    });
    // Removes "b", the separator and "c", leaving "aXd"; the undo then reports the reverse, one
    // character removed and three added.
    text.replace(1, 3, QStringLiteral("X"));
    text.undo();
    text.clear();
    QCOMPARE(heard, QStringList({QStringLiteral("about 1 b") + Sep + QStringLiteral("c"), QStringLiteral("edited 1 3 X"),
                                 QStringLiteral("about 1 X"), QStringLiteral("edited 1 1 b") + Sep + QStringLiteral("c"),
                                 QStringLiteral("about 0 ab") + Sep + QStringLiteral("cd"), QStringLiteral("edited 0 5 ")}));
}

void DocumentTextTest::undoBringsBackMarksAndTellsWhereTheCaretGoes()
{
    DocumentText text;
    text.replace(0, 0, QStringLiteral("ab") + Sep + QStringLiteral("cd"), Kind::Other, {{2, 1}});
    QSignalSpy restored(&text, &DocumentText::restored);
    text.replace(1, 3, QStringLiteral("XY"));
    // The mark at 2 lay inside the replaced range 1 to 4, so it went with the text.
    QVERIFY(text.marks().empty());
    text.undo();
    QCOMPARE(text.marks(), (std::vector<Mark>{{2, 1}}));
    // The caret goes behind the text put back: 1 + 3 is 4 after the undo, and 1 + 2 is 3 after the
    // redo.
    QCOMPARE(restored.last().at(0).toLongLong(), 4);
    text.redo();
    QCOMPARE(text.text(), QStringLiteral("aXYd"));
    QCOMPARE(restored.last().at(0).toLongLong(), 3);
}

// A selection typed over comes back selected; a deletion that was no
// selection comes back with the caret after it.
void DocumentTextTest::undoSelectsWhatReplacedASelection()
{
    DocumentText text;
    text.replace(0, 0, QStringLiteral("one two"));
    QSignalSpy restored(&text, &DocumentText::restored);
    text.replace(4, 3, QStringLiteral("X"), Kind::Typing, {}, true);
    // Joins the step of the "X", so a single undo brings back "two" with the caret at 7 and the
    // other end of the selection at 4.
    text.replace(5, 0, QStringLiteral("Y"), Kind::Typing);
    text.undo();
    QCOMPARE(text.text(), QStringLiteral("one two"));
    QCOMPARE(restored.last().at(0).toLongLong(), 7);
    QCOMPARE(restored.last().at(1).toLongLong(), 4);
    text.replace(2, 1, {}, Kind::Deleting);
    text.undo();
    QCOMPARE(restored.last().at(0).toLongLong(), 3);
    // Equal ends mean no selection; the caret stands behind the "e" restored at 2.
    QCOMPARE(restored.last().at(1).toLongLong(), 3);
}

void DocumentTextTest::theOldestStepsGoPastTheMemoryLimit()
{
    DocumentText text;
    text.setUndoMemory(1000);
    for (int i = 0; i < 10; ++i)
        text.replace(0, text.size(), QString(100, QChar(u'a' + i)));
    int steps = 0;
    while (text.canUndo()) {
        text.undo();
        ++steps;
    }
    // Each step holds 200 characters, 400 bytes: two fit, and the text goes back that far only.
    QCOMPARE(steps, 2);
    // The last text was of "j", so two undos lead over "i" to "h".
    QCOMPARE(text.text(), QString(100, QChar(u'h')));
    text.setUndoMemory(10);
    // This step alone is far over the limit of 10, yet the newest step is kept.
    text.replace(0, text.size(), QString(500, u'z'));
    QVERIFY(text.canUndo());
}

// Clearing sends edited, so listeners can follow the text, but not changed, and it cannot be
// undone. One empty line remains.
void DocumentTextTest::clearingIsNoChangeAndForgetsTheHistory()
{
    DocumentText text;
    text.replace(0, 0, QStringLiteral("a") + Sep + QStringLiteral("b"), Kind::Other, {{0, 1}});
    QSignalSpy changes(&text, &DocumentText::changed);
    QSignalSpy edits(&text, &DocumentText::edited);
    text.clear();
    QCOMPARE(changes.count(), 0);
    QCOMPARE(edits.count(), 1);
    QVERIFY(!text.canUndo());
    QCOMPARE(text.lineCount(), 1);
    QVERIFY(text.marks().empty());
}

// The class is declared in a source file, so its moc output has to be included after it.
QTEST_GUILESS_MAIN(DocumentTextTest)
#include "DocumentTextTest.moc"
