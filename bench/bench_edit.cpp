// Edit mode on big documents: moving the caret onto a time line until the
// player has jumped, typing a character until the file on disk holds it, and
// opening a 200,000-cue (21 MB) file, typing in it and widening the window
// around it; moving a cue's edge by a frame and on the strip. The program's
// own work, over a scripted player.
#include "../tests/app/AppFixture.h"
#include "../tests/support/MessageBoxCatcher.h"
#include "app/AudioStrip.h"
#include "document/LargeBlocks.h"
#include "BenchTools.h"

#include "../tests/support/TestFiles.h"

#include <QApplication>
#include <QMouseEvent>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QSignalSpy>
#include <QStringEncoder>
#include <QTimer>
#include <QTest>
#include <algorithm>
#include <utility>
#include <cstdio>
#include <vector>

namespace {

void Report(const char* what, std::vector<double> ms, double limit)
{
    std::sort(ms.begin(), ms.end());
    std::printf("%-46s median %7.3f ms  p95 %7.3f ms  max %7.3f ms  (median limit %.0f ms: %s)\n", what,
                ms[ms.size() / 2], ms[ms.size() * 95 / 100], ms.back(), limit, ms[ms.size() / 2] < limit ? "met" : "NOT met");
}

// Opens talk.mp4 beside a subtitle file of `bytes`, answering Yes; returns the ms it took.
double OpenExisting(AppFixture& app, const QByteArray& bytes)
{
    QFile file(app.videoPath(QStringLiteral("talk.srt")));
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    file.close();
    MessageBoxCatcher yes(QMessageBox::Yes);
    QElapsedTimer timer;
    timer.start();
    app.open(QStringLiteral("talk.mp4"));
    return timer.nsecsElapsed() / 1e6;
}

void SendMouse(QWidget* widget, QEvent::Type type, double x)
{
    const QPointF at(x, widget->height() / 2.0);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, held, Qt::ShiftModifier);
    QApplication::sendEvent(widget, &event);
}

// A nudge of the cue under the caret (what Alt+Right does), and its end dragged on the strip: each
// until the file holds the new time (the save is part of the key and of the
// release), and the strip's repaint while the edge moves.
void MeasureRetiming(AppFixture& app, DocumentView* view, AudioStrip* strip, const QString& srt)
{
    view->setCaret(view->text()->lineStart(4 * 1000 + 1));
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Up);
    std::vector<double> nudges;
    for (int i = 0; i < 200; ++i) {
        QElapsedTimer timer;
        timer.start();
        app.session().nudge(CueEdge::Start, i % 2 ? -1 : 1, view->caretPosition());
        nudges.push_back(timer.nsecsElapsed() / 1e6);
        if (i == 0 && !ReadBytes(srt).contains("00:50:00:040 --> 00:50:01:500"))
            std::printf("the first nudge is not in the file\n");
    }
    if (!ReadBytes(srt).contains("00:50:00:000 --> 00:50:01:500"))
        std::printf("the nudges did not come back to where they began\n");

    // Each reading replaces the cues: they are asked for anew after waiting.
    const auto cueEnd = [&app] {
        const auto& cues = app.session().cueIndexer().index().cues;
        return cues.size() > 1000 ? cues[1000].endMs / 1000.0 : -1.0;
    };
    std::vector<double> drags, paints;
    for (int i = 0; i < 100; ++i) {
        if (!QTest::qWaitFor([&] { return std::abs(cueEnd() - (i % 2 ? 3001.7 : 3001.5)) < 0.01; }, 5000)) {
            std::printf("drag %d: the cues were not read again\n", i);
            break;
        }
        const double playhead = app.player->seconds;
        const double from = strip->xAt(cueEnd(), playhead);
        const double to = from + (i % 2 ? -1 : 1) * 0.2 / strip->spanSeconds() * strip->width();
        QElapsedTimer timer;
        timer.start();
        SendMouse(strip, QEvent::MouseButtonPress, from);
        for (int step = 1; step <= 5; ++step) {
            SendMouse(strip, QEvent::MouseMove, from + (to - from) * step / 5);
            QElapsedTimer paint;
            paint.start();
            strip->repaint();
            paints.push_back(paint.nsecsElapsed() / 1e6);
        }
        QElapsedTimer release;
        release.start();
        SendMouse(strip, QEvent::MouseButtonRelease, to);
        drags.push_back(release.nsecsElapsed() / 1e6);
    }
    Report("a nudge (Alt+arrow) until the file holds it", nudges, 5);
    Report("a drag's release until the file holds it", drags, 5);
    Report("the strip repainted while an edge moves", paints, 16);
}

// The longest the GUI thread went without turning its event loop while this
// lived: what a keystroke typed meanwhile would have waited.
class GuiStalls {
public:
    GuiStalls()
    {
        clock_.start();
        QObject::connect(&tick_, &QTimer::timeout, [this] {
            longestMs_ = std::max(longestMs_, clock_.nsecsElapsed() / 1e6 - lastMs_);
            lastMs_ = clock_.nsecsElapsed() / 1e6;
        });
        tick_.start(1);
    }
    double longestMs() const { return longestMs_; }

private:
    QTimer tick_;
    QElapsedTimer clock_;
    double lastMs_ = 0;
    double longestMs_ = 0;
};

// Keys typed into the middle of an open 200,000-cue document, each waited
// for on disk; `gui` gets each keystroke's own time.
double TypeIntoTheMiddle(DocumentView* view, const QString& srt, std::vector<double>& gui, std::vector<double>& onDisk)
{
    GuiStalls stalls;
    for (int i = 0; i < 40; ++i) {
        // Into the middle of the document, where a change moves the most after it.
        view->setCaret(view->text()->lineStart(400'000 + i * 4 + 2));
        const qint64 size = QFileInfo(srt).size();
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(view, Qt::Key_B);
        gui.push_back(timer.nsecsElapsed() / 1e6);
        if (!WaitFor([&] { return QFileInfo(srt).size() == size + 1; }))
            std::printf("keystroke %d not on disk\n", i);
        onDisk.push_back(timer.nsecsElapsed() / 1e6);
    }
    return stalls.longestMs();
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // As the program's start does.
    ReturnLargeBlocksWhenFreed();
    QApplication application(argc, argv);
    {
        AppFixture app;
        OpenExisting(app, TalkCues(2000));
        DocumentView* view = app.documentView();
        std::vector<double> caret, typing;
        for (int i = 0; i < 200; ++i) {
            // Onto the time line of cue i*10, from the number line above it.
            view->setCaret(view->text()->lineStart(i * 40 + 36));
            const double before = app.player->seconds;
            QElapsedTimer timer;
            timer.start();
            QTest::keyClick(view, Qt::Key_Down);
            caret.push_back(timer.nsecsElapsed() / 1e6);
            if (app.player->seconds == before)
                std::printf("caret move %d did not jump\n", i);
        }
        const QString srt = app.videoPath(QStringLiteral("talk.srt"));
        auto* strip = app.control<AudioStrip>("audioStrip");
        std::vector<double> stripPaints;
        for (int i = 0; i < 200; ++i) {
            const qint64 size = QFileInfo(srt).size();
            QElapsedTimer timer;
            timer.start();
            QTest::keyClick(view, Qt::Key_A);
            typing.push_back(timer.nsecsElapsed() / 1e6);
            if (QFileInfo(srt).size() != size + 1)
                std::printf("keystroke %d not on disk\n", i);
            // The strip paints after the key, once the event loop comes round.
            timer.restart();
            strip->repaint();
            stripPaints.push_back(timer.nsecsElapsed() / 1e6);
        }
        std::printf("2,000-cue document in edit mode\n");
        Report("caret onto a time line until the player jumped", caret, 5);
        Report("a typed character until the file holds it", typing, 5);
        Report("the audio strip repainted after it", stripPaints, 5);
        MeasureRetiming(app, view, strip, srt);

        // Back to capturing at the end of that document: Enter until the file holds the cue.
        app.session().continueCapture();
        LineEntry* entry = app.lineEntry();
        std::vector<double> commits;
        for (int i = 0; i < 200; ++i) {
            app.player->seconds = 7000.0 + i * 3;
            app.session().markStart();
            app.player->seconds += 2.0;
            app.session().markEnd();
            entry->setText(QStringLiteral("Line %1").arg(i));
            const qint64 size = QFileInfo(srt).size();
            QElapsedTimer timer;
            timer.start();
            QTest::keyClick(entry, Qt::Key_Return);
            commits.push_back(timer.nsecsElapsed() / 1e6);
            if (QFileInfo(srt).size() <= size)
                std::printf("cue %d not on disk\n", i);
        }
        std::printf("2,000-cue document, capturing\n");
        Report("Enter until the file holds the cue (one save)", commits, 2);
    }
    {
        AppFixture app;
        QByteArray big;
        const QByteArray block = TalkCues(2000);
        for (int i = 0; i < 100; ++i)
            big += block;
        const QString srt = app.videoPath(QStringLiteral("talk.srt"));
        // From Yes until a key typed at the end of the document is in the file.
        const double opening = OpenExisting(app, big);
        // The file's bytes made here are no memory of Cuemint's.
        const qint64 bigSize = std::exchange(big, {}).size();
        DocumentView* view = app.documentView();
        QSignalSpy cuesRead(&app.session().cueIndexer(), &CueIndexer::indexed);
        QElapsedTimer timer;
        timer.start();
        QTest::keyClick(view, Qt::Key_A);
        const bool held = WaitFor([&] { return QFileInfo(srt).size() == bigSize + 1; });
        const double firstKey = timer.nsecsElapsed() / 1e6;
        std::printf("200,000-cue file (%lld bytes): opening %.0f ms, then a typed key until the file holds it %.0f ms"
                    " (total %.0f ms, limit 1000 ms: %s)%s\n",
                    static_cast<long long>(bigSize), opening, firstKey, opening + firstKey,
                    opening + firstKey < 1000 ? "met" : "NOT met", held ? "" : ", NOT on disk");
        const double resident = ResidentMegabytes();
        std::printf("resident memory after opening it: %.0f MB (limit 300 MB: %s)\n", resident,
                    resident < 300 ? "met" : "NOT met");
        // The cue list read again after the key, nothing is left in flight.
        WaitFor([&] { return cuesRead.count() > 0; });
        std::printf("resident memory once the cues are read again: %.0f MB\n", ResidentMegabytes());

        timer.restart();
        view->setCaret(view->text()->lineStart(1));
        QTest::keyClick(view, Qt::Key_Down);
        QTest::keyClick(view, Qt::Key_Up);
        std::printf("moving the caret twice %.1f ms\n", timer.nsecsElapsed() / 1e6);

        std::vector<double> gui, onDisk;
        const double stalled = TypeIntoTheMiddle(view, srt, gui, onDisk);
        std::printf("200,000-cue document in edit mode\n");
        Report("a typed character: GUI-thread time", gui, 16);
        Report("a typed character until the file holds it", onDisk, 100);
        std::printf("the longest the GUI thread was busy meanwhile: %.0f ms\n", stalled);

        // The window made wider: the document view keeps its width, so
        // nothing is laid out again.
        const double before = ResidentMegabytes();
        const int width = app.form->width();
        timer.restart();
        app.form->resize(width + 40, app.form->height());
        WaitFor([&] { return app.form->width() != width; });
        QApplication::processEvents();
        std::printf("the window made wider: %.0f ms, resident memory %+.0f MB\n", timer.nsecsElapsed() / 1e6,
                    ResidentMegabytes() - before);
    }
    {
        // The same file in GB18030, whose saves encode it in that codec.
        AppFixture app;
        QByteArray big;
        const QByteArray block = TalkCues(2000);
        for (int i = 0; i < 100; ++i)
            big += block;
        big = QStringEncoder("GB18030").encode(QString::fromUtf8(big));
        const QString srt = app.videoPath(QStringLiteral("talk.srt"));
        const double opening = OpenExisting(app, std::exchange(big, {}));
        std::vector<double> gui, onDisk;
        const double stalled = TypeIntoTheMiddle(app.documentView(), srt, gui, onDisk);
        std::printf("200,000-cue GB18030 file: opening %.0f ms\n", opening);
        Report("a typed character: GUI-thread time", gui, 16);
        Report("a typed character until the file holds it", onDisk, 100);
        std::printf("the longest the GUI thread was busy meanwhile: %.0f ms\n", stalled);
    }
    return 0;
}
