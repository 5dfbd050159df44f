/*
 * Fills the window's action table and routes keys, menu clicks and timed marks through it. The add
 * methods store each action with a key, a reach, a rule closure and, for most, the work to run.
 * After that, makeKeyActions turns the entries that are neither Global nor Fixed into QActions,
 * and applyChosenKeys gives those their shortcuts. A shortcut, a menu click or a hotkey then goes
 * by action name to the table's run. The table must be filled before the QActions are made, since
 * they are built from its entries.
 */
#include "app/MainWindow.h"
#include "ui_MainWindow.h"

#include "app/ActionTable.h"
#include "app/AudioStrip.h"
#include "app/ChosenKeys.h"
#include "capture/CaptureSession.h"
#include "platform/GlobalHotkeys.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>

namespace {

constexpr double SpeedStep = 0.1;
// A factor, not an amount: zooming in passes 1 / 1.5 (about 0.67) to zoomBy and zooming out passes
// 1.5, so one step each way multiplies to 1.
constexpr double StripZoomStep = 1.5;

} // namespace

void MainWindow::handleHotkey(Hotkey key, qint64 lagMs)
{
    // Only the two marks depend on when the key went down, so they hand the table work that
    // carries lagMs; the work stored in their entries takes no lag. A key that went down 40 ms ago
    // ends in markStartAt(40), while the stored work calls markStartAt(0).
    switch (key) {
    case Hotkey::MarkStart:
        actions_->run(ActionNames::MarkStart, [this, lagMs] { markStartAt(lagMs); });
        break;
    case Hotkey::MarkEnd:
        actions_->run(ActionNames::MarkEnd, [this, lagMs] { session_->markEnd(lagMs); });
        break;
    default:
        actions_->run(ActionOfHotkey(key));
    }
}

void MainWindow::markStartAt(qint64 lagMs)
{
    session_->markStart(lagMs);
    ui->startTimeButton->setFocus();
}

// Every action once: its text, key, rule and work. The keys page, the
// context menu, the buttons and the keys are all made from this table.
void MainWindow::addActions()
{
    // Must come before the add calls below, which all write into this table. The hooks take, in
    // order, an action to hold until the player is ready, work to run through reported, and a
    // reason to show as status.
    actions_ = std::make_unique<ActionTable>(ActionTable::Hooks{
        [this](std::function<void()> action) { whenPlayerReady(std::move(action)); },
        [this](const std::function<void()>& work) { reported(work); },
        [this](const QString& reason) { showStatus(reason); },
    });
    addCaptureActions();
    addPlayerActions();
    addTimingActions();
    addWindowActions();
    addDeliveryActions();
    addFindActions();
    addStripActions();
}

std::function<ActionCheck()> MainWindow::ruleOf(CaptureAction action) const
{
    // The session is asked each time the rule is called, not when the table is built, so the
    // answer follows the session's current state.
    return [this, action] { return session_->check(action); };
}

void MainWindow::addCaptureActions()
{
    using namespace ActionNames;
    // Global entries get no QAction in makeKeyActions; their keys arrive through handleHotkey
    // instead.
    const auto add = [this](const QString& name, const QString& text, Qt::Key key, CaptureAction rule, std::function<void()> run) {
        actions_->add({name, text, QKeySequence(key), KeyReach::Global, false, true, ruleOf(rule), std::move(run)});
    };
    add(MarkStart, tr("标记这一句的开始"), Qt::Key_F9, CaptureAction::MarkStart, [this] { markStartAt(0); });
    add(MarkEnd, tr("标记这一句的结束"), Qt::Key_F10, CaptureAction::MarkEnd, [this] { session_->markEnd(); });
    add(EditMode, tr("编辑字幕文件"), Qt::Key_F7, CaptureAction::EditMode, [this] { session_->enterEditMode(); });
    add(Continue, tr("继续采集"), Qt::Key_F8, CaptureAction::Continue, [this] { session_->continueCapture(); });
    // Fixed, so no window shortcut is made for Return. The entry's text is read when the action
    // runs, not when it is added.
    actions_->add({Commit, tr("加入这一句（在输入框中）"), QKeySequence(Qt::Key_Return), KeyReach::Fixed, false, true,
                   ruleOf(CaptureAction::Commit), [this] { session_->commit(ui->lineEntry->text()); }});
    // Typing, which the entry does itself: listed so that the keys page names it and keeps it free.
    actions_->add({SecondLine, tr("开始这一句的第二行（在输入框中）"), QKeySequence(Qt::SHIFT | Qt::Key_Return),
                   KeyReach::Fixed, false, false, [] { return ActionCheck{}; }, {}});
}

// Typed into the line entry or the document, a space is text; elsewhere it plays and pauses.
void MainWindow::addPlayerActions()
{
    using namespace ActionNames;
    actions_->add({PlayPause, tr("播放或暂停"), QKeySequence(Qt::Key_Space), KeyReach::Window, true, true,
                   ruleOf(CaptureAction::PlayPause), [this] { session_->togglePlayback(); }});
    actions_->add({SkipBack, tr("后退 3 秒"), QKeySequence(Qt::Key_F6), KeyReach::Window, true, true,
                   ruleOf(CaptureAction::SkipBack), [this] { session_->skipBack(); }});
    actions_->add({FullScreen, tr("全屏视频"), QKeySequence(Qt::Key_F11), KeyReach::Window, true, false,
                   ruleOf(CaptureAction::FullScreen), [this] { setVideoFullScreen(!videoFullScreen_); }});
    // In full screen the key that takes the marks back leaves full screen instead.
    actions_->add({RedoMarks, tr("重新标记这一句（全屏时：退出全屏）"), QKeySequence(Qt::Key_Escape), KeyReach::Window,
                   true, true,
                   [this] { return videoFullScreen_ ? ActionCheck{} : session_->check(CaptureAction::RedoMarks); },
                   [this] {
                       // The rule above tests the same flag and the two must agree: in full screen
                       // it skips the session's check, so Escape can leave full screen whatever
                       // the session would say about redoing marks.
                       if (videoFullScreen_)
                           setVideoFullScreen(false);
                       else
                           session_->redoMarks();
                   }});
}

void MainWindow::addTimingActions()
{
    using namespace ActionNames;
    // The caret position is read at the moment of the key press, so the session gets the caret's
    // current place in the document. The sign of frames gives the direction: -1 is one frame
    // earlier, 1 is one frame later.
    const auto nudge = [this](const QString& name, const QString& text, QKeySequence key, CueEdge edge, int frames) {
        actions_->add({name, text, key, KeyReach::Window, true, false, ruleOf(CaptureAction::Retime),
                       [this, edge, frames] { session_->nudge(edge, frames, ui->documentView->caretPosition()); }});
    };
    nudge(StartEarlier, tr("开始时间提前一帧"), QKeySequence(Qt::ALT | Qt::Key_Left), CueEdge::Start, -1);
    nudge(StartLater, tr("开始时间推后一帧"), QKeySequence(Qt::ALT | Qt::Key_Right), CueEdge::Start, 1);
    nudge(EndEarlier, tr("结束时间提前一帧"), QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Left), CueEdge::End, -1);
    nudge(EndLater, tr("结束时间推后一帧"), QKeySequence(Qt::ALT | Qt::SHIFT | Qt::Key_Right), CueEdge::End, 1);
    // Dragged on the strip: the drag brings its own work.
    actions_->add({MoveEdge, tr("在音频条上拖动时间"), QKeySequence(), KeyReach::Fixed, false, false,
                   ruleOf(CaptureAction::Retime), {}});
}

void MainWindow::addWindowActions()
{
    using namespace ActionNames;
    // By default an entry works within the window and shows in the context menu; the last three
    // entries below pass false to stay out of that menu.
    const auto add = [this](const QString& name, const QString& text, QKeySequence key, CaptureAction rule,
                            std::function<void()> run, KeyReach reach = KeyReach::Window, bool inMenu = true) {
        actions_->add({name, text, key, reach, inMenu, false, ruleOf(rule), std::move(run)});
    };
    add(SlowDown, tr("减慢播放"), QKeySequence(Qt::CTRL | Qt::Key_BracketLeft), CaptureAction::Speed,
        [this] { stepSpeed(-SpeedStep); });
    add(SpeedUp, tr("加快播放"), QKeySequence(Qt::CTRL | Qt::Key_BracketRight), CaptureAction::Speed,
        [this] { stepSpeed(SpeedStep); });
    add(NormalSpeed, tr("正常速度"), QKeySequence(Qt::CTRL | Qt::Key_0), CaptureAction::Speed,
        [this] { session_->setPlaybackSpeed(1.0); });
    add(StripZoomIn, tr("音频条放大"), QKeySequence(Qt::CTRL | Qt::Key_Equal), CaptureAction::Strip,
        [this] { audioStrip_->zoomBy(1 / StripZoomStep); });
    add(StripZoomOut, tr("音频条缩小"), QKeySequence(Qt::CTRL | Qt::Key_Minus), CaptureAction::Strip,
        [this] { audioStrip_->zoomBy(StripZoomStep); });
    // An empty key sequence still yields a QAction, so the action is reachable from the menu and
    // applyChosenKeys can give it a key.
    add(StripShown, tr("显示或隐藏音频条"), QKeySequence(), CaptureAction::Strip, [this] {
        // Changes a copy and hands the whole set back, since editing the copy alone would not
        // reach the session.
        Preferences preferences = session_->preferences();
        preferences.audioStripShown = !preferences.audioStripShown;
        session_->setPreferences(preferences);
    });
    add(Settings, tr("设置…"), QKeySequence(), CaptureAction::Settings, [this] { chooseSettings(); });
    // Ctrl+P is free in the line entry and the document view, and apart from F7-F10.
    add(Preview, tr("显示或隐藏视频上的字幕"), QKeySequence(Qt::CTRL | Qt::Key_P), CaptureAction::Preview,
        [this] { togglePreview(); }, KeyReach::Application, false);
    add(OpenVideo, tr("打开视频…"), QKeySequence(), CaptureAction::OpenVideo, [this] { openVideo(); },
        KeyReach::Window, false);
    add(Style, tr("字体设置…"), QKeySequence(), CaptureAction::Style, [this] { chooseStyle(); }, KeyReach::Window, false);
}

// What the mouse does on the strip, by key: the strip says why when it did nothing.
void MainWindow::addStripActions()
{
    using namespace ActionNames;
    const auto add = [this](const QString& name, const QString& text, QKeySequence key, CaptureAction rule,
                            std::function<std::optional<QString>()> work) {
        // An empty optional means the strip did the work and nothing is shown. Any contained text,
        // even an empty one, is passed to showStatus.
        actions_->add({name, text, key, KeyReach::Window, false, false, ruleOf(rule), [this, work = std::move(work)] {
                           if (const std::optional<QString> why = work())
                               showStatus(*why);
                       }});
    };
    // Returns the work rather than doing it: direction and exactly are fixed now, while
    // audioStrip_ is read through the window when the key is pressed.
    const auto move = [this](SearchDirection direction, bool exactly) {
        return [this, direction, exactly] { return audioStrip_->moveSelectedEdge(direction, exactly); };
    };
    add(StripNextEdge, tr("播放头到下一个字幕边界"), QKeySequence(Qt::ALT | Qt::Key_PageDown), CaptureAction::SkipBack,
        [this] { return audioStrip_->goToCueEdge(SearchDirection::Forward); });
    add(StripPreviousEdge, tr("播放头到上一个字幕边界"), QKeySequence(Qt::ALT | Qt::Key_PageUp), CaptureAction::SkipBack,
        [this] { return audioStrip_->goToCueEdge(SearchDirection::Backward); });
    add(StripSelectCue, tr("在音频条上选中播放头处的字幕"), QKeySequence(Qt::ALT | Qt::Key_Down), CaptureAction::SkipBack,
        [this] { return audioStrip_->selectCue(); });
    // With false the edge aligns to speech; the Shift variants below pass true to move it without
    // aligning.
    add(StripEdgeEarlier, tr("选中的边界提前（对齐语音）"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Left),
        CaptureAction::Retime, move(SearchDirection::Backward, false));
    add(StripEdgeLater, tr("选中的边界推后（对齐语音）"), QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Right),
        CaptureAction::Retime, move(SearchDirection::Forward, false));
    add(StripEdgeEarlierExactly, tr("选中的边界提前（不对齐）"),
        QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_Left), CaptureAction::Retime,
        move(SearchDirection::Backward, true));
    add(StripEdgeLaterExactly, tr("选中的边界推后（不对齐）"),
        QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_Right), CaptureAction::Retime,
        move(SearchDirection::Forward, true));
}

// The window's own keys, also its context menu: they work wherever the focus is in the window.
void MainWindow::makeKeyActions()
{
    for (const ActionEntry& entry : actions_->entries()) {
        if (entry.reach == KeyReach::Global || entry.reach == KeyReach::Fixed)
            continue;
        // The frame owns the action as its parent; keyActions_ holds plain pointers and deletes
        // nothing.
        auto* action = new QAction(entry.text, ui->contentFrame);
        action->setShortcutContext(entry.reach == KeyReach::Application ? Qt::ApplicationShortcut : Qt::WindowShortcut);
        // Captures a copy of the name, so the connection does not depend on the loop's reference,
        // and each trigger goes back through the table.
        connect(action, &QAction::triggered, this, [this, name = entry.name] { actions_->run(name); });
        // An action's shortcut works only once the action is added to a widget. ActionsContextMenu
        // lists the frame's own actions, so those added to the window keep their key but stay out
        // of the menu.
        if (entry.inMenu)
            ui->contentFrame->addAction(action);
        else
            addAction(action);
        // Names must be unique: a second insert under the same name would replace the first
        // pointer, and applyChosenKeys would never reach the earlier action.
        keyActions_.insert(entry.name, action);
    }
    ui->contentFrame->setContextMenuPolicy(Qt::ActionsContextMenu);
    applyChosenKeys();
}

// Qt matches the window's keys only while it takes the window for the active
// one; the keys still reach the focused field when it does not (focus by the
// pointer, no window manager, a key grab's aftermath), where F6 in the entry was lost.
bool MainWindow::runWindowKeyQtMissed(QWidget* receiver, const QKeyEvent& key)
{
    // While the window is active Qt matches the shortcuts itself, so running the action here too
    // could run it twice.
    if (QApplication::activeWindow() == this)
        return false;
    // Asks the receiver first, the way Qt does before it matches a shortcut: a field that wants
    // the key as typing accepts this event. A space in a text field is thus left as text.
    QKeyEvent claim(QEvent::ShortcutOverride, key.key(), key.modifiers(), key.text(), key.isAutoRepeat());
    // Key events start out accepted, so without this every key would look claimed and no action
    // would ever run.
    claim.ignore();
    QCoreApplication::sendEvent(receiver, &claim);
    if (claim.isAccepted())
        return false;
    const QKeySequence pressed(key.keyCombination());
    // The whole combination must match, modifiers included: Left with Alt does not match Left with
    // Ctrl and Alt. Actions with no key are passed over, and the first match ends the search.
    for (QAction* action : std::as_const(keyActions_)) {
        if (action->shortcut() == pressed) {
            action->trigger();
            return true;
        }
    }
    return false;
}

// Can be called again on the same actions, as setShortcut replaces the earlier key. Each map key
// is a name taken from the table's entries, so the lookup by name finds its entry.
void MainWindow::applyChosenKeys()
{
    const Preferences preferences = session_->preferences();
    for (auto it = keyActions_.cbegin(); it != keyActions_.cend(); ++it)
        it.value()->setShortcut(ChosenKey(actions_->entry(it.key()), preferences));
}

void MainWindow::stepSpeed(double step)
{
    // Steps from the speed held in the preferences: at 1.0, a step of 0.1 asks for 1.1 and a step
    // of -0.1 for 0.9.
    session_->setPlaybackSpeed(session_->preferences().playbackSpeed + step);
}
