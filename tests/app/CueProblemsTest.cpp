/*
 * Checks that finding cue problems step by step after an edit gives the same result as checking
 * the whole text anew. A generated subtitle text goes through a CueReader into CueProblems, one
 * edit is announced to the reader, and the results are compared with a fresh run of the parser and
 * the rules. The reader and the checker fetch the text and the rules through lambdas that refer to
 * the test's variables, so a changed variable counts from the next reading or check on.
 */
#include "capture/CueProblems.h"
#include "delivery/RuleSet.h"
#include "document/SrtReader.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

QString Cue(int number, qint64 startMs, qint64 endMs, const QString& text)
{
    // Splits milliseconds into minutes, seconds and rest, with the hours fixed at 00: 61500 gives
    // 00:01:01:500.
    const auto time = [](qint64 ms) {
        return QStringLiteral("00:%1:%2:%3")
            .arg(ms / 60000, 2, 10, QChar(u'0'))
            .arg(ms / 1000 % 60, 2, 10, QChar(u'0'))
            .arg(ms % 1000, 3, 10, QChar(u'0'));
    };
    // The last three values go in by one arg() call, so a percent sign in the text is not taken
    // for a place to fill.
    return QStringLiteral("%1\u2029%2 --> %3\u2029%4\u2029\u2029").arg(number).arg(time(startMs), time(endMs), text);
}

// The text as a reading takes it, ready at once.
// The raw text as the cue reader takes it: a '\n' for each U+2029.
std::shared_future<QString> Ready(QString raw)
{
    std::promise<QString> promise;
    // One character replaces one, so positions in the reading match those in the raw text. The
    // value is set before the future is handed out, so nobody has to wait for it.
    promise.set_value(raw.replace(QChar::ParagraphSeparator, u'\n'));
    return promise.get_future().share();
}

// Cues 2 s long every 3 s; every fifth one too fast to read.
QString Document(int count)
{
    QString raw;
    // Cue 11, for instance, runs from 30 s to 32 s and cue 12 starts at 33 s. The fast cues hold
    // 60 characters in 2 s, which is 30 a second.
    for (int i = 0; i < count; ++i)
        raw += Cue(i + 1, i * 3000, i * 3000 + 2000, i % 5 == 0 ? QString(60, u'x') : QStringLiteral("fine"));
    return raw;
}

// What a check of the whole text from scratch finds.
std::vector<CueProblem> CheckedAfresh(const QString& raw, const RuleSet& rules)
{
    QString lines = raw;
    lines.replace(QChar::ParagraphSeparator, u'\n');
    return CheckCues(TimedCues(lines, ReadSrt(lines)), rules, UnknownFrameRate);
}

} // namespace

// A check going on from the last one finds what a check from scratch finds.
class CueProblemsTest : public QObject {
    Q_OBJECT

private slots:
    void goingOnFindsWhatAFreshCheckFinds_data();
    void goingOnFindsWhatAFreshCheckFinds();
};

void CueProblemsTest::goingOnFindsWhatAFreshCheckFinds_data()
{
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replacement");
    // 00:00:32:000 occurs once, as the end of cue 11. Moved to 34.5 s, it passes the start of cue
    // 12 at 33 s, so a problem arises between an edited cue and an untouched one.
    QTest::newRow("a cue made to overlap the next") << "00:00:32:000" << "00:00:34:500";
    QTest::newRow("a fast cue slowed down") << QString(60, u'x') << "slow";
    QTest::newRow("a cue removed") << Cue(7, 18000, 20000, "fine") << "";
    QTest::newRow("a cue put in early") << Cue(3, 6000, 8000, "fine")
                                        << Cue(3, 6000, 8000, "fine") + Cue(99, 100, 200, "x");
    QTest::newRow("text added to the last cue") << Cue(40, 117000, 119000, "fine")
                                                << Cue(40, 117000, 119000, "fine\u2029and a line of more than forty-two characters");
}

void CueProblemsTest::goingOnFindsWhatAFreshCheckFinds()
{
    QFETCH(QString, find);
    QFETCH(QString, replacement);
    QString raw = Document(40);
    RuleSet rules = EnglishAdultRules();
    CueReader reader([&raw] { return Ready(raw); });
    CueProblems problems(reader, [&rules] { return rules; }, [] { return UnknownFrameRate; });
    QSignalSpy checked(&problems, &CueProblems::changed);
    // The first reading covers the whole text and gives later checks something to go on from.
    reader.textChanged(0, -1, int(raw.size()));
    QVERIFY(checked.wait());
    QCOMPARE(problems.all(), CheckedAfresh(raw, rules));

    const qsizetype at = raw.indexOf(find);
    QVERIFY(at >= 0);
    raw.replace(at, find.size(), replacement);
    // The position and the removed length refer to the text before the edit, so they come from
    // `find`, not from the new text.
    reader.textChanged(int(at), int(find.size()), int(replacement.size()));
    QTRY_COMPARE(problems.all(), CheckedAfresh(raw, rules));
    // The problems are tied to cues by where their time lines begin, so these must have moved with
    // the edit just as the reader's have.
    QCOMPARE(problems.timeLineBegins(), reader.timeLineBegins());

    // No text changes here. The lambda now returns other rules, and recheck() has to judge every
    // cue again, not just edited ones.
    rules = ChineseChildrenRules();
    problems.recheck();
    QTRY_COMPARE(problems.all(), CheckedAfresh(raw, rules));
}

QTEST_MAIN(CueProblemsTest)
#include "CueProblemsTest.moc"
