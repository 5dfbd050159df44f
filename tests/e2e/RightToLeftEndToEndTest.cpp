#include "Desktop.h"
#include "E2eApp.h"

namespace {

constexpr int Deadline = 15000;

const QString ArabicLine = QStringLiteral("مرحبا بالعالم");

QByteArray OneCue(const QString& text)
{
    return QStringLiteral("1\r\n00:00:01:000 --> 00:00:02:000\r\n%1\r\n\r\n").arg(text).toUtf8();
}

// `keysym` bound on a spare keycode while this lives, so that a key types it:
// xdotool's own binding is undone before Qt reads the keyboard's map.
class SpareKey {
public:
    explicit SpareKey(const QString& keysym)
        : keycode_(Desktop::Run(QStringLiteral("bash"),
                                {QStringLiteral("-c"), QStringLiteral("xmodmap -pke | awk 'NF == 3 {print $2; exit}'")}))
    {
        if (!keycode_.isEmpty())
            Desktop::Run(QStringLiteral("xmodmap"), {QStringLiteral("-e"), QStringLiteral("keycode %1 = %2").arg(keycode_, keysym)});
    }
    ~SpareKey()
    {
        if (!keycode_.isEmpty())
            Desktop::Run(QStringLiteral("xmodmap"), {QStringLiteral("-e"), QStringLiteral("keycode %1 =").arg(keycode_)});
    }
    bool bound() const { return !keycode_.isEmpty(); }

private:
    QString keycode_;
};

} // namespace

// An Arabic cue edited with real keys in the real window.
class RightToLeftEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void rightGoesRightAndTypingLandsAtTheCaret();
};

void RightToLeftEndToEndTest::initTestCase()
{
    if (qgetenv("DISPLAY").isEmpty())
        QFAIL("needs the X server the test runner starts");
}

// End puts the caret at the line's left edge, where its reading ends; each
// Right goes one letter right on screen, back in the reading, and a letter
// typed there goes into the file where the caret stood.
void RightToLeftEndToEndTest::rightGoesRightAndTypingLandsAtTheCaret()
{
    E2eApp app;
    const QString srt = app.videos.filePath(QStringLiteral("talk.srt"));
    QVERIFY(app.reopenWithYes(OneCue(ArabicLine)));
    DocumentView* view = app.documentView();
    const qsizetype textLine = 2;
    const qsizetype start = view->text()->lineStart(textLine);
    const qsizetype end = view->text()->lineEnd(textLine);
    Desktop::Click(view->viewport(), view->caretRect(start + 2).center());
    QTRY_COMPARE_WITH_TIMEOUT(view->text()->lineAt(view->caretPosition()), textLine, Deadline);
    Desktop::Key(QStringLiteral("End"));
    QTRY_COMPARE_WITH_TIMEOUT(view->caretPosition(), end, Deadline);
    QVERIFY(view->caretRect(end).x() < view->caretRect(start).x());

    constexpr int Presses = 3;
    for (int press = 1; press <= Presses; ++press) {
        const int x = view->caretRect(view->caretPosition()).x();
        Desktop::Key(QStringLiteral("Right"));
        QTRY_COMPARE_WITH_TIMEOUT(view->caretPosition(), end - press, Deadline);
        QVERIFY(view->caretRect(view->caretPosition()).x() > x);
    }

    const SpareKey beh(QStringLiteral("Arabic_beh"));
    QVERIFY(beh.bound());
    Desktop::Key(QStringLiteral("Arabic_beh"));
    const QString typedInto = QString(ArabicLine).insert(ArabicLine.size() - Presses, QStringLiteral("ب"));
    QTRY_COMPARE_WITH_TIMEOUT(ReadBytes(srt), OneCue(typedInto), Deadline);
    QCOMPARE(view->caretPosition(), end - Presses + 1);
}

QTEST_MAIN(RightToLeftEndToEndTest)
#include "RightToLeftEndToEndTest.moc"
