#include "Desktop.h"
#include "E2eApp.h"
#include "document/SrtReader.h"
#include "style/StylePrefixes.h"

// Xlib's macros clash with Qt's names, so it comes last.
#include <X11/Xlib.h>

namespace {

constexpr int Deadline = 15000;

// Keys go to the window under the pointer, as with focus by the pointer:
// Qt then takes no window of its own for the active one.
void FocusFollowsThePointer(QWidget* under)
{
    const QPoint at = under->mapToGlobal(under->rect().center());
    Desktop::Run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                                             QString::number(at.y())});
    const std::unique_ptr<Display, int (*)(Display*)> display(XOpenDisplay(nullptr), XCloseDisplay);
    QVERIFY(display);
    XSetInputFocus(display.get(), PointerRoot, RevertToPointerRoot, CurrentTime);
    XSync(display.get(), False);
}

} // namespace

// The rhythm of capture with the real keyboard on the real window.
class RhythmEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void f6FromTheEntryGoesBack_data();
    void f6FromTheEntryGoesBack();
    void shiftEnterStartsTheSecondLine();
    void theRhythmKeepsTheRulesGap();
};

void RhythmEndToEndTest::initTestCase()
{
    if (qgetenv("DISPLAY").isEmpty())
        QFAIL("needs the X server the test runner starts");
}

void RhythmEndToEndTest::f6FromTheEntryGoesBack_data()
{
    QTest::addColumn<bool>("byThePointer");
    QTest::newRow("the window focused") << false;
    QTest::newRow("focus by the pointer") << true;
}

// After Enter the caret is in the entry: F6 there replays the last seconds.
void RhythmEndToEndTest::f6FromTheEntryGoesBack()
{
    QFETCH(bool, byThePointer);
    E2eApp app;
    QVERIFY(app.startCapturing());
    QPair<QString, QString> times;
    app.captureLine(QStringLiteral("Hello"), times);
    QCOMPARE(app.form->focusWidget(), app.lineEntry());
    if (byThePointer) {
        FocusFollowsThePointer(app.lineEntry());
        QTRY_VERIFY_WITH_TIMEOUT(!app.form->isActiveWindow(), Deadline);
    }
    QTRY_VERIFY_WITH_TIMEOUT(app.player().position().milliseconds() > 4000, Deadline);
    const qint64 before = app.player().position().milliseconds();
    Desktop::Key(QStringLiteral("F6"));
    QTRY_VERIFY2_WITH_TIMEOUT(app.player().position().milliseconds() < before - 2000, qPrintable(app.loopState()), Deadline);
    // The key did not type; typing still does.
    Desktop::Type(QStringLiteral("x"));
    QTRY_COMPARE_WITH_TIMEOUT(app.lineEntry()->text(), QStringLiteral("x"), Deadline);
}

void RhythmEndToEndTest::shiftEnterStartsTheSecondLine()
{
    E2eApp app;
    QVERIFY(app.startCapturing());
    QTRY_VERIFY_WITH_TIMEOUT(app.player().position().seconds > 1.0, Deadline);
    Desktop::Key(QStringLiteral("F10"));
    QTRY_VERIFY_WITH_TIMEOUT(app.session().state().marksLocked, Deadline);
    const QString start = app.edit("startTimeField")->text();
    const QString end = app.edit("endTimeField")->text();
    Desktop::Type(QStringLiteral("Hello"));
    Desktop::Key(QStringLiteral("shift+Return"));
    Desktop::Type(QStringLiteral("world"));
    QTRY_COMPARE_WITH_TIMEOUT(app.lineEntry()->text(), QStringLiteral("Hello\nworld"), Deadline);
    QVERIFY(app.session().document().isEmpty());
    Desktop::Key(QStringLiteral("Return"));
    const QString srt = app.videos.filePath(QStringLiteral("talk.srt"));
    const QByteArray expected = QStringLiteral("1\r\n%1 --> %2\r\n%3Hello\r\nworld</b>\r\n\r\n").arg(start, end, DefaultPair).toUtf8();
    QTRY_COMPARE_WITH_TIMEOUT(ReadBytes(srt), expected, Deadline);
}

// F10, type, Enter, F10, type, Enter under a rule set: the second cue starts
// the rule's two frames (of the clip's 25 a second) after the first ends.
void RhythmEndToEndTest::theRhythmKeepsTheRulesGap()
{
    E2eApp app({{QStringLiteral("ruleSet"), QStringLiteral("en-adult")}});
    QVERIFY(app.startCapturing());
    QPair<QString, QString> first;
    app.captureLine(QStringLiteral("One"), first);
    QPair<QString, QString> second;
    app.captureLine(QStringLiteral("Two"), second);
    const SrtReading reading = ReadSrt(QString::fromUtf8(ReadBytes(app.videos.filePath(QStringLiteral("talk.srt")))));
    QCOMPARE(reading.cues.size(), size_t(2));
    QCOMPARE(reading.cues[1].startMs, reading.cues[0].endMs + 80);
    // So the rules find no gap too small in what the rhythm made.
    const CueIndexer& indexer = app.session().cueIndexer();
    QTRY_COMPARE_WITH_TIMEOUT(indexer.index().cues.size(), size_t(2), Deadline);
    for (const CueProblem& problem : indexer.index().problemsOf(1))
        QVERIFY(problem.rule != Rule::GapTooSmall);
}

QTEST_MAIN(RhythmEndToEndTest)
#include "RhythmEndToEndTest.moc"
