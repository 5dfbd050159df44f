// Replace all in edit mode, from the dialog's button until the file on disk
// holds every replacement, over 2,000 and 200,000 cues; and the searches
// around it: a find that meets no match (every cue looked through) and one
// Ctrl+Z of the whole replacement until the file holds it. The program's own
// work, in the real window over a scripted player.
#include "../tests/app/AppFixture.h"
#include "../tests/support/MessageBoxCatcher.h"
#include "app/FindDialog.h"
#include "BenchTools.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

void Report(const char* what, std::vector<double> ms, double limit)
{
    std::sort(ms.begin(), ms.end());
    std::printf("%-58s median %8.2f ms  max %8.2f ms  (limit %.0f ms: %s)\n", what, ms[ms.size() / 2], ms.back(), limit,
                ms.back() < limit ? "met" : "NOT met");
}

QAbstractButton* ButtonOf(QWidget* dialog, const QString& text)
{
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        if (button->text() == text)
            return button;
    return nullptr;
}

struct Bench {
    AppFixture app;
    QString srt;
    FindDialog* dialog = nullptr;

    // talk.srt holding `cues` cues, opened with Yes: edit mode; the replace dialog open.
    explicit Bench(int cues)
        : srt(app.videoPath(QStringLiteral("talk.srt")))
    {
        QByteArray text;
        const QByteArray block = TalkCues(std::min(cues, 2000));
        for (int i = 0; i < cues / 2000; ++i)
            text += block;
        WriteBytes(srt, text);
        MessageBoxCatcher yes(QMessageBox::Yes);
        app.open(QStringLiteral("talk.mp4"));
        for (QAction* action : app.form->findChild<QWidget*>(QStringLiteral("contentFrame"))->actions())
            if (action->text() == QStringLiteral("替换…"))
                action->trigger();
        dialog = app.form->findChild<FindDialog*>(QStringLiteral("findDialog"));
    }

    void ask(const QString& find, const QString& replacement, bool regularExpression = false)
    {
        dialog->findChild<QLineEdit*>(QStringLiteral("findField"))->setText(find);
        dialog->findChild<QLineEdit*>(QStringLiteral("replaceField"))->setText(replacement);
        dialog->findChild<QCheckBox*>(QStringLiteral("regularExpression"))->setChecked(regularExpression);
    }

    // The button clicked until the file has grown or shrunk by `change` bytes.
    double replaceAll(qint64 change)
    {
        const qint64 size = QFileInfo(srt).size();
        QElapsedTimer timer;
        timer.start();
        ButtonOf(dialog, QStringLiteral("全部替换[&A]"))->click();
        if (!WaitFor([&] { return QFileInfo(srt).size() == size + change; }))
            std::printf("a replacement is not on disk: %s\n",
                        qPrintable(dialog->findChild<QLabel*>(QStringLiteral("findOutcome"))->text()));
        return timer.nsecsElapsed() / 1e6;
    }

    // "talk" to "speech" in every cue and back again.
    void replaceBackAndForth(int cues, int rounds, std::vector<double>& ms, bool regularExpression)
    {
        for (int i = 0; i < rounds; ++i) {
            const bool there = i % 2 == 0;
            if (regularExpression)
                ask(there ? QStringLiteral("(t)a(lk)\\b") : QStringLiteral("sp(e)ech"),
                    there ? QStringLiteral("speech") : QStringLiteral("talk"), true);
            else
                ask(there ? QStringLiteral("talk") : QStringLiteral("speech"), there ? QStringLiteral("speech") : QStringLiteral("talk"));
            ms.push_back(replaceAll(there ? 2 * cues : -2 * cues));
        }
    }
};

void MeasureCues(int cues, double limit, int rounds)
{
    Bench bench(cues);
    std::printf("%d-cue document in edit mode\n", cues);
    std::vector<double> plain, regular;
    bench.replaceBackAndForth(cues, rounds, plain, false);
    bench.replaceBackAndForth(cues, rounds, regular, true);
    Report("replace all (plain text) until the file holds it", plain, limit);
    Report("replace all (regular expression) until the file holds it", regular, limit);

    // Nothing found: every cue's text is looked through.
    bench.ask(QStringLiteral("no such words"), QString());
    std::vector<double> misses;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        ButtonOf(bench.dialog, QStringLiteral("下一个[&N]"))->click();
        misses.push_back(timer.nsecsElapsed() / 1e6);
    }
    Report("find next that meets no match", misses, limit);

    bench.ask(QStringLiteral("talk"), QStringLiteral("speech"));
    bench.replaceAll(2 * cues);
    const qint64 size = QFileInfo(bench.srt).size();
    DocumentView* view = bench.app.documentView();
    view->setFocus();
    QElapsedTimer timer;
    timer.start();
    QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
    if (!WaitFor([&] { return QFileInfo(bench.srt).size() == size - 2 * cues; }))
        std::printf("the undo is not on disk\n");
    Report("one Ctrl+Z of it until the file holds it", {timer.nsecsElapsed() / 1e6}, limit);
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    MeasureCues(2000, 50, 20);
    MeasureCues(200'000, 1000, 4);
    return 0;
}
