#include "AppFixture.h"
#include "app/AudioStrip.h"
#include "capture/CueIndexer.h"
#include "document/SubtitleLock.h"
#include "document/Timecode.h"
#include "platform/GlobalHotkeys.h"
#include "support/MessageBoxCatcher.h"
#include "support/ReadOnlyAnswer.h"
#include "support/TestClip.h"
#include "support/TestFiles.h"

#include <QAccessible>
#include <QAction>
#include <QImage>
#include <QMessageBox>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QtTest>

namespace {

constexpr int Deadline = 30000;

int brightness(QRgb pixel)
{
    return qRed(pixel) + qGreen(pixel) + qBlue(pixel);
}

// A clip whose tone stands for speech from 2 s to 3.5 s, its sound read, and
// a cue from 1 s to `cueEnd` committed; false when that did not come about.
bool OpenToneWithACue(AppFixture& app, double cueEnd)
{
    const QString clip = makeToneClip(app.videos.path(), QStringLiteral("talk.wav"), 10.0, 2.0, 3.5);
    if (clip.isEmpty())
        return false;
    app.form->openVideoFile(clip);
    CaptureSession& session = app.session();
    if (!QTest::qWaitFor([&] { return session.envelope().isFinished(); }, Deadline))
        return false;
    session.markStart();
    app.player->seconds = 1.0;
    session.markStart();
    app.player->seconds = cueEnd;
    session.markEnd();
    return session.commit(QStringLiteral("Hello"));
}

// A cue from 1 s to 2 s committed, then a line marked from 4 s to 6 s, looping.
bool CommitACueThenMarkALine(CaptureSession& session, ScriptedPlayer& player)
{
    session.markStart();
    player.seconds = 1.0;
    session.markStart();
    player.seconds = 2.0;
    session.markEnd();
    if (!session.commit(QStringLiteral("Hello")))
        return false;
    player.seconds = 4.0;
    session.markStart();
    player.seconds = 6.0;
    session.markEnd();
    return session.state().marksLocked;
}

// Runs the window's action on `key`, as pressing it does.
void PressWindowKey(AppFixture& app, const QKeySequence& key)
{
    const auto actions = app.form->actions();
    const auto action = std::find_if(actions.begin(), actions.end(), [&](const QAction* a) { return a->shortcut() == key; });
    QVERIFY2(action != actions.end(), qPrintable(key.toString()));
    (*action)->trigger();
}

const QKeySequence NextEdgeKey(Qt::ALT | Qt::Key_PageDown);
const QKeySequence PreviousEdgeKey(Qt::ALT | Qt::Key_PageUp);
const QKeySequence SelectCueKey(Qt::ALT | Qt::Key_Down);
const QKeySequence EdgeLaterKey(Qt::CTRL | Qt::ALT | Qt::Key_Right);
const QKeySequence EdgeLaterExactlyKey(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_Right);

// Cues from 1 s to 2 s and from 4 s to 6 s in an existing file, opened for editing.
void EditTwoCues(AppFixture& app)
{
    WriteBytes(app.videoPath(QStringLiteral("talk.srt")),
               "1\r\n00:00:01:000 --> 00:00:02:000\r\nOne\r\n\r\n2\r\n00:00:04:000 --> 00:00:06:000\r\nTwo\r\n");
    MessageBoxCatcher yes(QMessageBox::Yes);
    app.open(QStringLiteral("talk.mp4"));
}

QString StatusOf(const AppFixture& app)
{
    return app.control<QLabel>("statusLabel")->text();
}

} // namespace

// The strip in the window over a scripted player: what it draws of the
// session, and the room it takes under the video.
class AudioStripTest : public QObject {
    Q_OBJECT

private slots:
    void drawsSpeechCuesMarksAndTheLoop();
    void takesARowUnderTheVideoWhileShown();
    void paintsANoteWithoutSoundAndWithoutAPlayer();
    void dragsEdgesAndMarksAndZooms();
    void shiftLetsAnEdgeGoWhereTheMouseDoes_data();
    void shiftLetsAnEdgeGoWhereTheMouseDoes();
    void aReadOnlyFileRefusesEveryWayIn_data();
    void aReadOnlyFileRefusesEveryWayIn();
    void aCueKeepsItsOwnProblemsWhenACueGoesInAbove();
    void keysMoveThePlayheadToTheNextOrPreviousEdge_data();
    void keysMoveThePlayheadToTheNextOrPreviousEdge();
    void selectingACueInEditModePutsTheCaretOnIt_data();
    void selectingACueInEditModePutsTheCaretOnIt();
    void selectingWhileCapturingTakesTheLoopingMarks();
    void keysMoveTheSelectedEdgeAsADragDoes_data();
    void keysMoveTheSelectedEdgeAsADragDoes();
    void aSelectionStaysWithTheFileItWasMadeIn();
    void aScreenReaderReadsThePositionAndTheCueUnderThePlayhead();
};

void AudioStripTest::drawsSpeechCuesMarksAndTheLoop()
{
    AppFixture app;
    // A cue from 1 s to 2 s in the document, then a line marked from 4 s to 6 s.
    QVERIFY(OpenToneWithACue(app, 2.0));
    CaptureSession& session = app.session();
    app.player->seconds = 4.0;
    session.markStart();
    app.player->seconds = 6.0;
    session.markEnd();
    app.player->seconds = 3.0;
    app.player->report();

    auto* strip = app.control<AudioStrip>("audioStrip");
    QVERIFY(strip);
    QVERIFY(strip->isVisible());
    QImage image;
    const auto at = [&](double seconds, int y) { return image.pixel(static_cast<int>(strip->xAt(seconds, 3.0)), y); };
    // The cue's span along the top, amber, once the cues are read.
    QTRY_VERIFY_WITH_TIMEOUT((image = strip->grab().toImage(), qRed(at(1.5, 4)) > qBlue(at(1.5, 4)) + 60), Deadline);
    const QRgb background = at(7.0, 12);
    QCOMPARE(background, qRgb(24, 24, 28));
    QCOMPARE(at(7.0, 4), background);
    // The tone as detected speech, shaded green, with its envelope below.
    QVERIFY(qGreen(at(2.5, 12)) > qGreen(background) + 15);
    QVERIFY(brightness(at(2.5, image.height() - 2)) > brightness(background) + 150);
    QCOMPARE(at(1.5, image.height() - 2), background);
    // The looping segment lighter, its start mark green and its end mark red.
    QVERIFY(brightness(at(5.0, 12)) > brightness(background) + 20);
    QVERIFY(qGreen(at(4.0, 30)) > 200 && qRed(at(4.0, 30)) < 120);
    QVERIFY(qRed(at(6.0, 30)) > 200 && qGreen(at(6.0, 30)) < 120);
}

void AudioStripTest::takesARowUnderTheVideoWhileShown()
{
    AppFixture app;
    auto* strip = app.control<AudioStrip>("audioStrip");
    const QWidget* video = app.control("videoPanel");
    QCOMPARE(strip->geometry().left(), video->geometry().left());
    QCOMPARE(strip->width(), video->width());
    QVERIFY(strip->geometry().top() > video->geometry().bottom());
    const QSize window = app.form->size();
    const int videoHeight = video->height();

    // Hidden, its room goes to the video; the window keeps its size.
    Preferences preferences = app.session().preferences();
    preferences.audioStripShown = false;
    app.session().setPreferences(preferences);
    QVERIFY(!strip->isVisible());
    QTRY_VERIFY(video->height() >= videoHeight + AudioStrip::StripHeight);
    QCOMPARE(app.form->size(), window);

    // Kept hidden from one start to the next.
    const MainWindow restarted([](QWidget*) { return std::make_unique<ScriptedPlayer>(); });
    QVERIFY(!restarted.findChild<AudioStrip*>()->isVisibleTo(&restarted));

    // The window's context menu brings it back.
    const auto actions = app.form->findChild<QWidget*>(QStringLiteral("contentFrame"))->actions();
    const auto show = std::find_if(actions.begin(), actions.end(),
                                   [](const QAction* action) { return action->text() == QStringLiteral("显示或隐藏音频条"); });
    QVERIFY(show != actions.end());
    (*show)->trigger();
    QVERIFY(strip->isVisible());
    QTRY_COMPARE(video->height(), videoHeight);
}

void AudioStripTest::paintsANoteWithoutSoundAndWithoutAPlayer()
{
    AppFixture app;
    app.open(QStringLiteral("empty.mp4"));
    QTRY_VERIFY_WITH_TIMEOUT(app.session().envelope().note().startsWith(QStringLiteral("无法解码音频：")), Deadline);
    auto* strip = app.control<AudioStrip>("audioStrip");
    const QImage withNote = strip->grab().toImage();
    QVERIFY(!withNote.isNull());
    app.session().releasePlayer();
    QVERIFY(!strip->grab().toImage().isNull());
}

namespace {

void SendMouse(QWidget* widget, QEvent::Type type, double x, Qt::KeyboardModifiers modifiers = Qt::ShiftModifier)
{
    const QPointF at(x, widget->height() / 2.0);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, held, modifiers);
    QApplication::sendEvent(widget, &event);
}

void Drag(QWidget* widget, double fromX, double toX)
{
    SendMouse(widget, QEvent::MouseButtonPress, fromX);
    SendMouse(widget, QEvent::MouseMove, (fromX + toX) / 2);
    SendMouse(widget, QEvent::MouseMove, toX);
    SendMouse(widget, QEvent::MouseButtonRelease, toX);
}

} // namespace

// Shift holds the magnet off, so each edge lands where the mouse lets it go.
void AudioStripTest::dragsEdgesAndMarksAndZooms()
{
    AppFixture app;
    app.open(QStringLiteral("talk.mp4"));
    CaptureSession& session = app.session();
    QVERIFY(CommitACueThenMarkALine(session, *app.player));
    app.player->seconds = 3.0;
    app.player->report();
    auto* strip = app.control<AudioStrip>("audioStrip");
    QTRY_COMPARE(session.cueIndexer().index().cues.size(), std::size_t(1));
    const double secondsPerPixel = strip->spanSeconds() / strip->width();

    Drag(strip, strip->xAt(2.0, 3.0), strip->xAt(2.5, 3.0));
    const QString file = QString::fromUtf8(ReadBytes(app.videoPath(QStringLiteral("talk.srt"))));
    const auto end = TimecodeMilliseconds(QStringView(file).sliced(file.indexOf(QStringLiteral("--> ")) + 4, 12));
    QVERIFY2(end && std::abs(*end / 1000.0 - 2.5) <= secondsPerPixel, qPrintable(file));

    Drag(strip, strip->xAt(4.0, 3.0), strip->xAt(3.6, 3.0));
    QVERIFY(std::abs(*session.state().startMs / 1000.0 - 3.6) <= secondsPerPixel);
    QCOMPARE(session.state().endText, QStringLiteral("00:00:06:000"));

    // Ctrl+wheel zooms within its bounds; the wheel alone scrolls.
    const double span = strip->spanSeconds();
    const auto wheel = [strip](int notches, Qt::KeyboardModifiers modifiers) {
        const QPointF at(strip->width() / 2.0, strip->height() / 2.0);
        QWheelEvent event(at, strip->mapToGlobal(at), QPoint(), QPoint(0, notches * 120), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(strip, &event);
    };
    wheel(1, Qt::ControlModifier);
    QVERIFY(strip->spanSeconds() < span);
    wheel(-40, Qt::ControlModifier);
    QCOMPARE(strip->spanSeconds(), AudioStrip::WidestSpanSeconds);
    const double before = strip->xAt(3.0, 3.0);
    wheel(-1, Qt::NoModifier);
    QVERIFY(strip->xAt(3.0, 3.0) < before);
}

void AudioStripTest::shiftLetsAnEdgeGoWhereTheMouseDoes_data()
{
    QTest::addColumn<bool>("shiftAtThePress");
    QTest::newRow("Shift held from the press") << true;
    QTest::newRow("Shift pressed while the mouse rests") << false;
}

// A cue's end dragged to just past where the speech ends, which would draw it,
// while playback moves on: the view holds still under the mouse and Shift,
// whenever it is pressed, places the end where the mouse is let go.
void AudioStripTest::shiftLetsAnEdgeGoWhereTheMouseDoes()
{
    QFETCH(bool, shiftAtThePress);
    AppFixture app;
    QVERIFY(OpenToneWithACue(app, 2.5));
    CaptureSession& session = app.session();
    app.player->seconds = 3.0;
    app.player->report();
    auto* strip = app.control<AudioStrip>("audioStrip");
    QTRY_COMPARE(session.cueIndexer().index().cues.size(), std::size_t(1));
    const double secondsPerPixel = strip->spanSeconds() / strip->width();
    const double target = 3.5 + 4 * secondsPerPixel;
    const double fromX = strip->xAt(2.5, 3.0);
    const double toX = strip->xAt(target, 3.0);

    const Qt::KeyboardModifiers held = shiftAtThePress ? Qt::ShiftModifier : Qt::NoModifier;
    SendMouse(strip, QEvent::MouseButtonPress, fromX, held);
    app.player->seconds = 3.4;
    app.player->report();
    QCoreApplication::processEvents();
    SendMouse(strip, QEvent::MouseMove, (fromX + toX) / 2, held);
    SendMouse(strip, QEvent::MouseMove, toX, held);
    app.player->seconds = 3.8;
    app.player->report();
    QCoreApplication::processEvents();
    SendMouse(strip, QEvent::MouseButtonRelease, toX, Qt::ShiftModifier);

    const QString end = session.document().lastCueTimes().end;
    QVERIFY2(std::abs(TimecodeMilliseconds(end).value_or(0) / 1000.0 - target) <= secondsPerPixel, qPrintable(end));
}

void AudioStripTest::aReadOnlyFileRefusesEveryWayIn_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("a drag on the strip") << QString();
    QTest::newRow("a nudge from the menu") << QStringLiteral("结束时间推后一帧");
    QTest::newRow("the timing fix") << QStringLiteral("修正时间");
}

// Another program holds the file, so it opens read-only: every way of
// changing a time meets the same rule before anything is changed.
void AudioStripTest::aReadOnlyFileRefusesEveryWayIn()
{
    QFETCH(QString, way);
    AppFixture app;
    const QString srt = app.videoPath(QStringLiteral("talk.srt"));
    const QByteArray bytes("1\r\n00:00:01:000 --> 00:00:01:100\r\nHello\r\n\r\n");
    WriteBytes(srt, bytes);
    SubtitleLock otherProgram;
    QCOMPARE(otherProgram.take(srt), SubtitleLock::Outcome::Taken);
    ReadOnlyAnswer readOnly;
    app.open(QStringLiteral("talk.mp4"));
    QVERIFY(app.session().state().readOnly);
    app.player->seconds = 1.0;
    app.player->report();
    QTRY_COMPARE(app.session().cueIndexer().index().cues.size(), std::size_t(1));

    if (way.isEmpty()) {
        auto* strip = app.control<AudioStrip>("audioStrip");
        Drag(strip, strip->xAt(1.1, 1.0), strip->xAt(1.5, 1.0));
    } else {
        app.form->handleHotkey(Hotkey::EditMode);
        const auto actions = app.form->findChild<QWidget*>(QStringLiteral("contentFrame"))->actions();
        const auto action = std::find_if(actions.begin(), actions.end(), [&](const QAction* a) { return a->text() == way; });
        QVERIFY(action != actions.end());
        app.documentView()->setCaret(4);
        (*action)->trigger();
    }
    QVERIFY2(app.control<QLabel>("statusLabel")->text().contains(QStringLiteral("只读")),
             qPrintable(app.control<QLabel>("statusLabel")->text()));
    QCOMPARE(app.session().document().text().toUtf8(), bytes);
    QCOMPARE(ReadBytes(srt), bytes);
}

// A cue inserted above the others: from the first moment the strip shows it,
// each cue shows its own problems, not those of the cue that had its place
// in the list.
void AudioStripTest::aCueKeepsItsOwnProblemsWhenACueGoesInAbove()
{
    AppFixture app;
    WriteBytes(app.videoPath(QStringLiteral("talk.srt")),
               "1\r\n00:00:01:000 --> 00:00:03:000\r\nFine\r\n\r\n2\r\n00:00:05:000 --> 00:00:05:300\r\nShort\r\n");
    {
        MessageBoxCatcher yes(QMessageBox::Yes);
        app.open(QStringLiteral("talk.mp4"));
    }
    Preferences preferences = app.session().preferences();
    preferences.ruleSet = RuleSetNames::EnglishAdult;
    app.session().setPreferences(preferences);
    const CueIndexer& indexer = app.session().cueIndexer();
    QTRY_VERIFY(indexer.index().cues.size() == 2 && !indexer.index().problems.empty());
    app.player->seconds = 3.0;
    app.player->report();
    auto* strip = app.control<AudioStrip>("audioStrip");
    const auto tipAt = [strip](double seconds) {
        const QPointF at(strip->xAt(seconds, 3.0), strip->height() / 2.0);
        QMouseEvent move(QEvent::MouseMove, at, strip->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(strip, &move);
        return strip->toolTip();
    };
    QVERIFY(tipAt(2.0).isEmpty());
    QVERIFY(!tipAt(5.1).isEmpty());

    QStringList tipsFirstShown;
    connect(&indexer, &CueIndexer::indexed, this, [&] {
        if (indexer.index().cues.size() == 3 && tipsFirstShown.isEmpty())
            tipsFirstShown << tipAt(2.0) << tipAt(5.1);
    });
    app.documentView()->setCaret(0);
    app.documentView()->insertText(QStringLiteral("00:00:00:000 --> 00:00:00:900\nNew\n\n"));
    QTRY_COMPARE(tipsFirstShown.size(), 2);
    QVERIFY2(tipsFirstShown[0].isEmpty(), qPrintable(tipsFirstShown[0]));
    QVERIFY(!tipsFirstShown[1].isEmpty());
}

void AudioStripTest::keysMoveThePlayheadToTheNextOrPreviousEdge_data()
{
    QTest::addColumn<double>("from");
    QTest::addColumn<bool>("forward");
    QTest::addColumn<double>("to");  // negative: no edge there, the playhead stays
    QTest::newRow("before the first cue, on") << 0.5 << true << 1.0;
    QTest::newRow("before the first cue, back") << 0.5 << false << -1.0;
    QTest::newRow("between cues, on") << 3.0 << true << 4.0;
    QTest::newRow("between cues, back") << 3.0 << false << 2.0;
    QTest::newRow("on an edge, on") << 4.0 << true << 6.0;
    QTest::newRow("on an edge, back") << 4.0 << false << 2.0;
    QTest::newRow("after the last cue, on") << 7.0 << true << -1.0;
    QTest::newRow("after the last cue, back") << 7.0 << false << 6.0;
}

void AudioStripTest::keysMoveThePlayheadToTheNextOrPreviousEdge()
{
    QFETCH(double, from);
    QFETCH(bool, forward);
    QFETCH(double, to);
    AppFixture app;
    EditTwoCues(app);
    QTRY_COMPARE(app.session().cueIndexer().index().cues.size(), std::size_t(2));
    app.player->seconds = from;
    app.player->report();

    PressWindowKey(app, forward ? NextEdgeKey : PreviousEdgeKey);
    if (to < 0) {
        QCOMPARE(app.player->seconds, from);
        QVERIFY2(StatusOf(app).contains(QStringLiteral("没有字幕的开始或结束")), qPrintable(StatusOf(app)));
    } else {
        QCOMPARE(app.player->seconds, to);
    }
}

void AudioStripTest::selectingACueInEditModePutsTheCaretOnIt_data()
{
    QTest::addColumn<double>("playhead");
    QTest::newRow("the cue under the playhead") << 4.5;
    QTest::newRow("the next cue after the playhead") << 3.0;
}

// As going to it does: the caret on its time line and the cue looping.
void AudioStripTest::selectingACueInEditModePutsTheCaretOnIt()
{
    QFETCH(double, playhead);
    AppFixture app;
    EditTwoCues(app);
    QVERIFY(app.session().state().documentShown);
    QTRY_COMPARE(app.session().cueIndexer().index().cues.size(), std::size_t(2));
    app.player->seconds = playhead;
    app.player->report();

    PressWindowKey(app, SelectCueKey);
    const qsizetype timeLine = app.session().cueIndexer().index().cues[1].timeLine.begin;
    QCOMPARE(app.documentView()->caretPosition(), timeLine);
    QCOMPARE(app.session().state().startMs, std::optional<qint64>(4000));
    QCOMPARE(app.session().state().endMs, std::optional<qint64>(6000));
    QCOMPARE(app.player->seconds, 4.0);

    // Its start is the selected edge: the keys move it, one change in the file.
    PressWindowKey(app, EdgeLaterExactlyKey);
    auto* strip = app.control<AudioStrip>("audioStrip");
    const qint64 moved = NearestMilliseconds(4.0 + 12 * strip->spanSeconds() / strip->width());
    const QString file = QString::fromUtf8(ReadBytes(app.videoPath(QStringLiteral("talk.srt"))));
    QVERIFY2(file.contains(TimecodeOfMilliseconds(moved, TimeLineForm::Colon) + QStringLiteral(" --> 00:00:06:000")),
             qPrintable(file));
}

// While a line loops its marks are what the strip selects, before any cue under the playhead.
void AudioStripTest::selectingWhileCapturingTakesTheLoopingMarks()
{
    AppFixture app;
    app.open(QStringLiteral("talk.mp4"));
    CaptureSession& session = app.session();
    PressWindowKey(app, EdgeLaterKey);
    QVERIFY2(StatusOf(app).contains(QStringLiteral("请先在音频条上选中")), qPrintable(StatusOf(app)));
    QVERIFY(CommitACueThenMarkALine(session, *app.player));
    QTRY_COMPARE(session.cueIndexer().index().cues.size(), std::size_t(1));
    app.player->seconds = 1.5;
    app.player->report();

    PressWindowKey(app, SelectCueKey);
    PressWindowKey(app, EdgeLaterExactlyKey);
    auto* strip = app.control<AudioStrip>("audioStrip");
    const double step = 12 * strip->spanSeconds() / strip->width();
    QCOMPARE(session.state().startMs, std::optional(NearestMilliseconds(4.0 + step)));
    QCOMPARE(session.state().endMs, std::optional<qint64>(6000));
    // Selected again, the end mark.
    PressWindowKey(app, SelectCueKey);
    PressWindowKey(app, EdgeLaterExactlyKey);
    QCOMPARE(session.state().startMs, std::optional(NearestMilliseconds(4.0 + step)));
    QCOMPARE(session.state().endMs, std::optional(NearestMilliseconds(6.0 + step)));
    QCOMPARE(session.document().lastCueTimes().start, QStringLiteral("00:00:01:000"));
}

void AudioStripTest::keysMoveTheSelectedEdgeAsADragDoes_data()
{
    QTest::addColumn<bool>("exactly");
    QTest::newRow("drawn to where the speech ends") << false;
    QTest::newRow("Shift: exactly a step") << true;
}

// A cue's end a little before the tone stops: a step later lands near the
// speech's end, which draws it there unless Shift is held.
void AudioStripTest::keysMoveTheSelectedEdgeAsADragDoes()
{
    QFETCH(bool, exactly);
    AppFixture app;
    auto* strip = app.control<AudioStrip>("audioStrip");
    const double secondsPerPixel = strip->spanSeconds() / strip->width();
    const double cueEnd = double(NearestMilliseconds(3.5 - 17 * secondsPerPixel)) / 1000.0;
    QVERIFY(OpenToneWithACue(app, cueEnd));
    CaptureSession& session = app.session();
    QTRY_COMPARE(session.cueIndexer().index().cues.size(), std::size_t(1));
    app.player->seconds = cueEnd - 0.2;
    app.player->report();

    PressWindowKey(app, NextEdgeKey);
    QCOMPARE(app.player->seconds, cueEnd);
    PressWindowKey(app, exactly ? EdgeLaterExactlyKey : EdgeLaterKey);
    const double end = TimecodeMilliseconds(session.document().lastCueTimes().end).value_or(0) / 1000.0;
    const double stepped = cueEnd + 12 * secondsPerPixel;
    if (exactly)
        QVERIFY2(std::abs(end - stepped) <= 0.001, qPrintable(QString::number(end)));
    else
        QVERIFY2(std::abs(end - 3.5) <= 2 * secondsPerPixel && std::abs(end - stepped) > 2 * secondsPerPixel,
                 qPrintable(QString::number(end)));
}

// Another video opened, its cue at the same place in its file: the keys do not move it.
void AudioStripTest::aSelectionStaysWithTheFileItWasMadeIn()
{
    AppFixture app;
    EditTwoCues(app);
    QTRY_COMPARE(app.session().cueIndexer().index().cues.size(), std::size_t(2));
    app.player->seconds = 1.5;
    app.player->report();
    PressWindowKey(app, SelectCueKey);
    const QByteArray other("1\r\n00:00:01:000 --> 00:00:02:000\r\nOther\r\n");
    WriteBytes(app.videoPath(QStringLiteral("other.srt")), other);
    {
        MessageBoxCatcher yes(QMessageBox::Yes);
        app.open(QStringLiteral("other.mp4"));
    }
    QTRY_COMPARE(app.session().cueIndexer().index().cues.size(), std::size_t(1));

    PressWindowKey(app, EdgeLaterExactlyKey);
    QVERIFY2(StatusOf(app).contains(QStringLiteral("请先在音频条上选中")), qPrintable(StatusOf(app)));
    QCOMPARE(ReadBytes(app.videoPath(QStringLiteral("other.srt"))), other);
}

// A slider over the video's time, its value read as a person says a time, with the cue under the playhead.
void AudioStripTest::aScreenReaderReadsThePositionAndTheCueUnderThePlayhead()
{
    AppFixture app;
    EditTwoCues(app);
    QTRY_COMPARE(app.session().cueIndexer().index().cues.size(), std::size_t(2));
    QAccessibleInterface* strip = QAccessible::queryAccessibleInterface(app.control<AudioStrip>("audioStrip"));
    QVERIFY(strip && strip->valueInterface());
    QCOMPARE(strip->role(), QAccessible::Slider);
    QCOMPARE(strip->text(QAccessible::Name), QStringLiteral("音频条"));

    app.player->seconds = 4.5;
    app.player->report();
    QCOMPARE(strip->text(QAccessible::Value), QStringLiteral("4.500 秒，第 2 条字幕：Two"));
    app.player->seconds = 83.25;
    app.player->report();
    QCOMPARE(strip->valueInterface()->currentValue().toDouble(), 83.25);
    QCOMPARE(strip->text(QAccessible::Value), QStringLiteral("1 分 23.250 秒，没有字幕"));
}

QTEST_MAIN(AudioStripTest)
#include "AudioStripTest.moc"
