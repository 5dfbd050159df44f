/*
 * Turns hotkeys, window shortcuts and context menu entries into calls on the session, the audio
 * strip and the window. Each piece of work goes to runAction() together with the CaptureAction it
 * counts as, so whether a key has an effect is decided in one place. A single QAction serves as
 * both shortcut and menu entry, and what depends on the current state is looked up when it
 * triggers, not when it is added.
 */
#include "app/MainWindow.h"
#include "ui_MainWindow.h"

#include "capture/CaptureActions.h"
#include "app/AudioStrip.h"
#include "capture/CaptureSession.h"
#include "platform/GlobalHotkeys.h"

#include <QAction>

namespace {

constexpr double SpeedStep = 0.1;
constexpr double StripZoomStep = 1.5;

} // namespace

void MainWindow::handleHotkey(Hotkey key, qint64 lagMs)
{
    switch (key) {
    case Hotkey::F9:
        // The focus moves inside the work, so it stays put when the mark is not allowed. lagMs is
        // captured by value because the work may run after this call has returned.
        runAction(CaptureAction::MarkStart, [this, lagMs] {
            session_->markStart(lagMs);
            ui->startTimeButton->setFocus();
        });
        break;
    case Hotkey::F10:
        runAction(CaptureAction::MarkEnd, [this, lagMs] { session_->markEnd(lagMs); });
        break;
    case Hotkey::F7:
        runAction(CaptureAction::EditMode, [this] { session_->enterEditMode(); });
        break;
    case Hotkey::F8:
        runAction(CaptureAction::Continue, [this] { session_->continueCapture(); });
        break;
    }
}

// The window's own keys, also its context menu: they work wherever the focus is in the window.
void MainWindow::addWindowActions()
{
    // The frame owns the entry, but only addAction() makes its shortcut work and lists it in the
    // menu, in the order of the calls below.
    const auto addEntry = [this](const QString& text, const QKeySequence& keys, const std::function<void()>& trigger) {
        auto* entry = new QAction(text, ui->contentFrame);
        entry->setShortcut(keys);
        entry->setShortcutContext(Qt::WindowShortcut);
        connect(entry, &QAction::triggered, this, trigger);
        ui->contentFrame->addAction(entry);
    };
    const auto add = [this, addEntry](const QString& text, const QKeySequence& keys, CaptureAction action,
                                      const std::function<void()>& work) {
        // Copies of the action and the work, since the entry triggers long after this function has
        // returned.
        addEntry(text, keys, [this, action, work] { runAction(action, work); });
    };
    // Typed into the line entry or the document, a space is text; elsewhere it plays and pauses.
    add(tr("播放或暂停"), QKeySequence(Qt::Key_Space), CaptureAction::PlayPause, [this] { session_->togglePlayback(); });
    add(tr("后退 3 秒"), QKeySequence(Qt::Key_F6), CaptureAction::SkipBack, [this] { session_->skipBack(); });
    add(tr("全屏视频"), QKeySequence(Qt::Key_F11), CaptureAction::FullScreen, [this] { setVideoFullScreen(!videoFullScreen_); });
    // Added without a fixed action, because Escape stands for a different one in full screen than
    // in the window; the flag is read at each press.
    addEntry(tr("重新标记这一句（全屏时：退出全屏）"), QKeySequence(Qt::Key_Escape), [this] {
        if (videoFullScreen_)
            runAction(CaptureAction::FullScreen, [this] { setVideoFullScreen(false); });
        else
            runAction(CaptureAction::RedoMarks, [this] { session_->redoMarks(); });
    });
    // Makes the work for the four retiming entries: -1 is a frame earlier, 1 a frame later. The
    // caret position is read at the press, so the nudge goes with where the caret is then.
    const auto nudge = [this](CueEdge edge, int frames) {
        return [this, edge, frames] { session_->nudge(edge, frames, ui->documentView->caretPosition()); };
    };
    add(tr("开始时间提前一帧"), QKeySequence(Qt::ALT | Qt::Key_Left), CaptureAction::Retime, nudge(CueEdge::Start, -1));
    add(tr("开始时间推后一帧"), QKeySequence(Qt::ALT | Qt::Key_Right), CaptureAction::Retime, nudge(CueEdge::Start, 1));
    add(tr("结束时间提前一帧"), QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Left), CaptureAction::Retime,
        nudge(CueEdge::End, -1));
    add(tr("结束时间推后一帧"), QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Right), CaptureAction::Retime,
        nudge(CueEdge::End, 1));
    add(tr("减慢播放"), QKeySequence(Qt::CTRL | Qt::Key_BracketLeft), CaptureAction::Speed, [this] { stepSpeed(-SpeedStep); });
    add(tr("加快播放"), QKeySequence(Qt::CTRL | Qt::Key_BracketRight), CaptureAction::Speed, [this] { stepSpeed(SpeedStep); });
    add(tr("正常速度"), QKeySequence(Qt::CTRL | Qt::Key_0), CaptureAction::Speed, [this] { session_->setPlaybackSpeed(1.0); });
    // A factor below 1 enlarges: 1 / 1.5 is about 0.67, the inverse of the 1.5 that the next entry
    // uses to shrink.
    add(tr("音频条放大"), QKeySequence(Qt::CTRL | Qt::Key_Equal), CaptureAction::Strip,
        [this] { audioStrip_->zoomBy(1 / StripZoomStep); });
    add(tr("音频条缩小"), QKeySequence(Qt::CTRL | Qt::Key_Minus), CaptureAction::Strip,
        [this] { audioStrip_->zoomBy(StripZoomStep); });
    // Changes one field in a copy of the current preferences and hands the whole set back, so the
    // others keep their values.
    add(tr("显示或隐藏音频条"), QKeySequence(), CaptureAction::Strip, [this] {
        Preferences preferences = session_->preferences();
        preferences.audioStripShown = !preferences.audioStripShown;
        session_->setPreferences(preferences);
    });
    add(tr("设置…"), QKeySequence(), CaptureAction::Settings, [this] { chooseSettings(); });
    addDeliveryActions([add](const QString& text, CaptureAction action, std::function<void()> work) {
        add(text, QKeySequence(), action, work);
    });
    // With this policy the frame's actions are its context menu; without it they would work as
    // shortcuts only.
    ui->contentFrame->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void MainWindow::stepSpeed(double step)
{
    // Counts from the speed in the preferences: at 1.0, one step down asks for 0.9.
    session_->setPlaybackSpeed(session_->preferences().playbackSpeed + step);
}
