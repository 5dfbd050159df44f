#include "app/MainWindow.h"
#include "ui_MainWindow.h"

#include "app/ActionTable.h"
#include "app/AudioStrip.h"
#include "app/ChosenKeys.h"
#include "app/SettingsDialog.h"
#include "app/CloseQuestion.h"
#include "app/LineEntry.h"
#include "app/ExportQuestion.h"
#include "app/OtherWriterQuestions.h"
#include "capture/CaptureActions.h"
#include "capture/CaptureSession.h"
#include "document/FileKind.h"
#include "document/FilePath.h"
#include "document/SubtitleBackup.h"
#include "document/SubtitleFile.h"
#include "platform/ErrorReport.h"
#include "platform/GlobalHotkeys.h"
#include "player/MarkSoundOutput.h"
#include "player/MediaPlayer.h"
#include "player/MpvPlayer.h"
#include "style/StyleDialog.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QMimeData>
#include <QWindow>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPlainTextDocumentLayout>
#include <QScreen>
#include <QShortcut>
#include <QTextLayout>

#include <algorithm>

namespace {

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Moves neither caret nor text. Held for a Shift-drag on the strip, it must
// not send playback back to the cue's start, moving the strip under the mouse.
bool isModifierAlone(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta
        || key == Qt::Key_AltGr;
}

bool isSoftLineBreak(const QKeyEvent& key)
{
    // Other modifiers held along with Shift do not matter, as only the Shift flag is tested.
    return isEnter(key.key()) && key.modifiers().testFlag(Qt::ShiftModifier);
}

// The text and tip a key's button has of its own, and that tip with the key
// the desktop gave in its place, kept apart from why the button is greyed.
constexpr const char* OwnText = "ownText";
// The tip a key's button has of its own, and that tip with the key the
// desktop gave in its place, kept apart from why the button is greyed.
constexpr const char* OwnTip = "ownTip";
constexpr const char* KeyTip = "keyTip";

bool AskToEditExistingFile(QWidget* parent, const QString& subtitlePath)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("Cuemint"),
                    QCoreApplication::translate("MainWindow", "SRT字幕文件已存在，是否打开编辑？"),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setInformativeText(QCoreApplication::translate("MainWindow", "选“否”则原文件改名为 %1 保留，并开始一个新的字幕文件。")
                               .arg(ShownPath(NextBackupPath(subtitlePath))));
    box.setDefaultButton(QMessageBox::Yes);
    // Escape counts as No, the answer that sets the old file aside under the name shown.
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

// A dropped file's name as its own bytes: QUrl would read them as UTF-8.
QString LocalPathOf(const QUrl& url)
{
    // The fully encoded path still holds each byte as it came: a byte E9 travels as %E9 and is
    // turned back into that one byte before DecodedPath chooses how to read it.
    return DecodedPath(QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()));
}

} // namespace

MainWindow::MainWindow(PlayerFactory makePlayer, PlayerStart start, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                          | Qt::WindowCloseButtonHint)
    , ui(std::make_unique<Ui::MainWindow>())
{
    ui->setupUi(this);
    ui->documentView->hide();
    ui->videoPanel->installEventFilter(this);
    for (QPushButton* button : {ui->startTimeButton, ui->endTimeButton, ui->editButton, ui->continueButton})
    {
        button->setProperty(OwnText, button->text());
        button->setProperty(OwnTip, button->toolTip());
    }

    CapturePrompts prompts{
        [this](const QString& subtitlePath) { return AskToEditExistingFile(this, subtitlePath); },
        [this](const QString& text) { QMessageBox::warning(this, QStringLiteral("Cuemint"), text); },
        [this](const std::function<void()>& work) { RunReported(this, work); },
        [this](const QString& path, const QString& holder) { return AskAboutLockedFile(this, path, holder); },
        [this](const QString& path) { return AskAboutOtherWriter(this, path); },
        [this](const QString& path) { return AskWhereToSaveOurs(this, path); },
        [] { return QApplication::activeModalWidget() != nullptr; },
        [this](const QString& path) { return AskWhereToExport(this, path); },
    };
    session_ = std::make_unique<CaptureSession>(nullptr, std::move(prompts));
    if (start == PlayerStart::WithWindow)
        session_->attachPlayer(makePlayer(ui->videoPanel));
    else
        makePlayerLater_ = std::move(makePlayer);
    if (MediaPlayer* player = session_->player())
        player->setDisplayRect(ui->videoPanel->contentsRect());
    addActions();
    setAcceptDrops(true);
    showDocumentInView();
    applyDesignFonts();
    arrangeControls();
    connectControls();
    connectSession();
    connectPreview();
    connectAudioStrip();
    connectDelivery();
    connectSpelling();
    connectFind();
    connectMarkSounds();
    nameControls();
    makeKeyActions();
    startHotkeys();
    showState();
    // The hotkey notice shows from the start, before the player first reports.
    showStatus(session_->player() ? session_->player()->status() : QString());
    placeWindow();
}

// The view goes first: it must not outlive the document it shows.
MainWindow::~MainWindow()
{
    ui->documentView->setText(nullptr);
}

void MainWindow::startPlayer()
{
    try {
        session_->attachPlayer(std::exchange(makePlayerLater_, nullptr)(ui->videoPanel));
    } catch (const std::exception& failure) {
        // Without a player there is nothing to subtitle: say why and stop.
        QMessageBox::critical(this, QStringLiteral("Cuemint"), QString::fromUtf8(failure.what()));
        QCoreApplication::exit(1);
        return;
    }
    // Widgets made inside a window already shown stay hidden until told.
    for (QWidget* child : ui->videoPanel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->show();
    session_->player()->setDisplayRect(ui->videoPanel->contentsRect());
    connectPlayerMenu();
    orderTabs();
    for (const auto& action : std::exchange(waitingForPlayer_, {}))
        action();
}

// Runs the action at once when there is a player, otherwise keeps it for startPlayer. If the
// player cannot be made, the kept actions are not run.
void MainWindow::whenPlayerReady(std::function<void()> action)
{
    if (session_->player())
        action();
    else
        waitingForPlayer_.push_back(std::move(action));
}

void MainWindow::showDocumentInView()
{
    ui->documentView->setText(&session_->document().documentText());
}

void MainWindow::reported(const std::function<void()>& handler)
{
    RunReported(this, handler);
}

void MainWindow::connectControls()
{
    using namespace ActionNames;
    const std::pair<QPushButton*, QString> buttons[] = {
        {ui->openButton, OpenVideo}, {ui->styleButton, Style}, {ui->startTimeButton, MarkStart},
        {ui->endTimeButton, MarkEnd}, {ui->editButton, EditMode}, {ui->continueButton, Continue}};
    for (const auto& [button, name] : buttons)
        connect(button, &QPushButton::clicked, this, [this, name] { actions_->run(name); });
    // A button with the focus would take Space as a click.
    for (QAbstractButton* button : ui->contentFrame->findChildren<QAbstractButton*>())
        button->installEventFilter(this);
    ui->lineEntry->installEventFilter(this);
    ui->documentView->installEventFilter(this);
    ui->documentView->viewport()->installEventFilter(this);
}

void MainWindow::connectSession()
{
    connect(session_.get(), &CaptureSession::viewChanged, this, &MainWindow::showState);
    connect(session_.get(), &CaptureSession::positionShown, this,
            [this](const QString& text) { setLabelText(ui->positionLabel, text); });
    connect(session_.get(), &CaptureSession::statusShown, this, &MainWindow::showStatus);
    const auto sayNulsDropped = [this] { showStatus(tr("放入的文字含有空字符（NUL），已去掉：Cuemint 不写入空字符。")); };
    connect(ui->documentView, &DocumentView::nulsDropped, this, sayNulsDropped);
    connect(ui->lineEntry, &LineEntry::nulsDropped, this, sayNulsDropped);
    connect(session_.get(), &CaptureSession::focusWanted, this, &MainWindow::moveFocus);
    connect(session_.get(), &CaptureSession::lineCommitted, ui->lineEntry, &LineEntry::clear);
}

void MainWindow::connectPreview()
{
    connect(ui->lineEntry, &LineEntry::lineChanged, this,
            [this](const QString& text) { reported([this, &text] { session_->setTypedLine(text); }); });
    connectPlayerMenu();
}

// Once the player exists: its menu entry follows the preview's state.
void MainWindow::connectPlayerMenu()
{
    auto* player = ui->videoPanel->findChild<MpvPlayer*>();
    // Called from the constructor and again from startPlayer. A set previewAction_ means the entry
    // is already connected; a second connection would run each trigger twice.
    if (!player || previewAction_)
        return;
    previewAction_ = player->previewAction();
    previewAction_->setChecked(session_->previewShown());
    connect(previewAction_, &QAction::triggered, this, &MainWindow::setPreviewShown);
}

void MainWindow::setPreviewShown(bool shown)
{
    actions_->run(ActionNames::Preview, [this, shown] { session_->setPreviewShown(shown); });
    if (previewAction_)
        previewAction_->setChecked(session_->previewShown());
}

void MainWindow::togglePreview()
{
    setPreviewShown(!session_->previewShown());
}

void MainWindow::connectAudioStrip()
{
    connect(audioStrip_, &AudioStrip::settingsWanted, this, &MainWindow::openSettingsDialog);
    connect(audioStrip_, &AudioStrip::hideWanted, this, [this] { actions_->run(ActionNames::StripShown); });
    connect(audioStrip_, &AudioStrip::markDragged, this, [this](CueEdge edge, qint64 milliseconds) {
        actions_->run(ActionNames::MoveEdge, [this, edge, milliseconds] { session_->moveMark(edge, milliseconds); });
    });
    connect(audioStrip_, &AudioStrip::cueEdgeDragged, this, [this](qsizetype timeLine, CueEdge edge, qint64 milliseconds) {
        actions_->run(ActionNames::MoveEdge, [=, this] { session_->moveCueEdge(timeLine, edge, milliseconds); });
    });
    // A cue selected on the strip in edit mode: the caret on its time line and the cue looping, as after going to it.
    connect(audioStrip_, &AudioStrip::cueSelected, this, [this](qsizetype timeLine) {
        showFound(FindOutcome{TextSpan::of(timeLine, timeLine), timeLine, QString()});
    });
    connect(session_.get(), &CaptureSession::preferencesChanged, this, &MainWindow::showPreferences);
    showPreferences();
}

void MainWindow::openSettingsDialog()
{
    actions_->run(ActionNames::Settings);
}

void MainWindow::chooseSettings()
{
    QStringList keys;
    for (Hotkey key : {Hotkey::MarkStart, Hotkey::MarkEnd, Hotkey::EditMode, Hotkey::Continue})
        keys << hotkeys_->triggerOf(key);
    KeyChoices choices{actions_->entries(),
                       [this](const ActionEntry& action, const QKeySequence& key) { return whyKeyIsTaken(action, key); }};
    SettingsDialog dialog(session_->preferences(), keys.join(QStringLiteral(", ")), this, std::move(choices));
    if (dialog.exec() != QDialog::Accepted)
        return;
    const Preferences chosen = dialog.preferences();
    const Preferences before = session_->preferences();
    session_->setPreferences(chosen);
    session_->setPlaybackSpeed(chosen.playbackSpeed);
    if (chosen.keys != before.keys)
        applyChosenKeys();
    if (chosen.globalKeys != before.globalKeys || chosen.keys != before.keys) {
        startHotkeys();
        showStatus(shownStatus_);
    }
}

// What keeps a key from reaching Cuemint: the desktop gave the action
// another, or another program grabbed it for the whole screen.
QString MainWindow::whyKeyIsTaken(const ActionEntry& action, const QKeySequence& key) const
{
    if (const auto hotkey = HotkeyOfAction(action.name); hotkey && key == hotkeys_->keyOf(*hotkey)) {
        if (const QString other = hotkeys_->otherTriggerOf(*hotkey); !other.isEmpty())
            return tr("桌面分配的按键：%1").arg(other);
        if (!hotkeys_->isRegistered(*hotkey))
            return tr("已被另一个程序占用：只在本窗口内有效");
        return {};
    }
    return hotkeys_->takenElsewhere(key) ? tr("已被另一个程序占用") : QString();
}

// The keys come the way the `globalKeys` setting asks; the keys of an
// earlier way are let go first.
void MainWindow::startHotkeys()
{
    const Preferences& preferences = session_->preferences();
    HotkeyKeys keys;
    for (Hotkey key : {Hotkey::MarkStart, Hotkey::MarkEnd, Hotkey::EditMode, Hotkey::Continue})
        keys[std::size_t(key)] = ChosenKey(actions_->entry(ActionOfHotkey(key)), preferences);
    const auto way = KeyWay(std::max<qsizetype>(0, GlobalKeysChoices().indexOf(preferences.globalKeys)));
    hotkeys_.reset();
    hotkeys_ = std::make_unique<GlobalHotkeys>(this, way, keys);
    connect(hotkeys_.get(), &GlobalHotkeys::pressed, this, &MainWindow::handleHotkey);
    connect(hotkeys_.get(), &GlobalHotkeys::released, this, [this](Hotkey key, qint64 lagMs) {
        if (key == Hotkey::MarkStart && session_->awaitsStartKeyRelease())
            actions_->run(ActionNames::MarkEnd, [this, lagMs] { session_->startKeyReleased(lagMs); });
    });
    windowKeysTaken_ = windowKeysTakenNotice();
    hotkeyNotice_ = keysNotice();
    connect(hotkeys_.get(), &GlobalHotkeys::wayChanged, this, [this](const QString& status) {
        hotkeyNotice_ = keysNotice();
        showKeyTips();
        showStatus(status);
    });
    showKeyTips();
}

// A window manager may hold one of the window's keys for the whole screen
// (Openbox takes Shift+Alt+Left): said from the start, not found by a key that does nothing.
QString MainWindow::windowKeysTakenNotice() const
{
    QStringList taken;
    for (auto it = keyActions_.cbegin(); it != keyActions_.cend(); ++it) {
        const QKeySequence key = it.value()->shortcut();
        if (!key.isEmpty() && hotkeys_->takenElsewhere(key))
            taken << key.toString(QKeySequence::NativeText);
    }
    return taken.isEmpty() ? QString()
                           : tr("%1 已被另一个程序占用，在 Cuemint 中不起作用").arg(taken.join(tr("、")));
}

QString MainWindow::keysNotice() const
{
    QStringList notices{hotkeys_->fallbackNotice(), windowKeysTaken_};
    notices.removeAll(QString());
    return notices.join(tr("；"));
}

// A button names its key as chosen; a key the desktop gave in place of the
// one asked for is named under the button's own tip.
void MainWindow::showKeyTips()
{
    const std::pair<QPushButton*, Hotkey> buttons[] = {{ui->startTimeButton, Hotkey::MarkStart}, {ui->endTimeButton, Hotkey::MarkEnd},
                                                       {ui->editButton, Hotkey::EditMode}, {ui->continueButton, Hotkey::Continue}};
    for (const auto& [button, key] : buttons) {
        const ActionEntry& entry = actions_->entry(ActionOfHotkey(key));
        const auto keyName = [&](const QKeySequence& keys) {
            return keys.isEmpty() ? tr("无") : keys.toString(QKeySequence::NativeText);
        };
        const QString chosenKeyName = keyName(ChosenKey(entry, session_->preferences()));
        const QString ownKey = u'[' + keyName(entry.defaultKey) + u']';
        const QString chosenKey = u'[' + chosenKeyName + u']';
        button->setText(button->property(OwnText).toString().replace(ownKey, chosenKey));
        button->setAccessibleName(buttonName(button, chosenKeyName));
        QString tip = button->property(OwnTip).toString().replace(ownKey, chosenKey);
        if (const QString other = hotkeys_->otherTriggerOf(key); !other.isEmpty())
            tip += u'\n' + tr("桌面分配的按键：%1").arg(other);
        button->setProperty(KeyTip, tip);
        button->setToolTip(tip);
    }
    showState();
}

// Hidden, the strip's room goes to the video.
void MainWindow::showPreferences()
{
    audioStrip_->setVisible(session_->preferences().audioStripShown);
}

void MainWindow::showState()
{
    const CaptureState& state = session_->state();
    for (auto [field, text] : {std::pair{ui->startTimeField, &state.startText}, std::pair{ui->endTimeField, &state.endText}}) {
        if (field->text() != *text)
            field->setText(*text);
    }
    nameTimeFields();
    for (auto [button, action] : {std::pair{ui->startTimeButton, &ActionNames::MarkStart},
                                  std::pair{ui->endTimeButton, &ActionNames::MarkEnd}}) {
        const ActionCheck check = actions_->check(*action);
        button->setEnabled(!check.greyed);
        // A greyed button says why under its own tip.
        const QString tip = button->property(KeyTip).toString();
        button->setToolTip(check.greyed ? tip + u'\n' + check.reason : tip);
    }
    setWindowTitle(state.subtitlePath.isEmpty()
                       ? QStringLiteral("Cuemint")
                       : QStringLiteral("%1 — Cuemint").arg(QFileInfo(state.subtitlePath).fileName()));
    ui->helpPanel->setVisible(!state.documentShown);
    const bool documentAppears = state.documentShown && !ui->documentView->isVisible();
    if (documentAppears)
        fitDocumentView();
    ui->documentView->setVisible(state.documentShown);
    // Its new width is taken now, not once the event loop comes round: a
    // text on its way in is then laid out only where it is seen.
    if (documentAppears)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    ui->documentView->setReadOnly(state.readOnly);
    showStatus(shownStatus_);
    // The typed line shows over the video only while its segment loops.
    reported([this] { session_->setTypedLine(ui->lineEntry->text()); });
}

void MainWindow::showStatus(const QString& status)
{
    shownStatus_ = status;
    // Greyed mark keys in edit mode say how to go on.
    const QString editing = session_->state().documentShown ? tr("编辑中，修改自动保存：按 F8 继续添加字幕。") : QString();
    const QString gap(21, QLatin1Char(' '));
    // Joins status, edit hint and hotkey notice with 21 blanks between them; without a hint only
    // one gap is left.
    setLabelText(ui->statusLabel, (editing.isEmpty() ? status : status + gap + editing) + gap + hotkeyNotice_);
    // simplified() shrinks each gap to a single blank, so the tip reads as one sentence run.
    ui->statusLabel->setToolTip(ui->statusLabel->text().simplified());
}

void MainWindow::moveFocus(CaptureFocus target)
{
    switch (target) {
    case CaptureFocus::StartButton:
        ui->startTimeButton->setFocus();
        break;
    case CaptureFocus::LineEntry:
        ui->lineEntry->setFocus();
        break;
    case CaptureFocus::DocumentEnd: {
        // The state is shown first so that the document view is already on display when it takes
        // the focus. The caret then goes to text()->size(), just behind the last character.
        showState();
        ui->documentView->setFocus();
        ui->documentView->setCaret(ui->documentView->text()->size());
        break;
    }
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if (type == QEvent::KeyPress && watched->isWidgetType()
        && runWindowKeyQtMissed(static_cast<QWidget*>(watched), *static_cast<QKeyEvent*>(event)))
        return true;
    if (watched == ui->videoPanel && type == QEvent::Resize) {
        if (MediaPlayer* player = session_->player())
            player->setDisplayRect(ui->videoPanel->contentsRect());
    }
    if (type == QEvent::KeyPress && qobject_cast<QAbstractButton*>(watched)
        && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        actions_->run(ActionNames::PlayPause);
        return true;
    }
    if (watched == ui->videoPanel && type == QEvent::MouseButtonDblClick)
        actions_->run(ActionNames::FullScreen);
    if (watched == windowHandle() && type == QEvent::Expose && windowHandle()->isExposed()) {
        // The window paints while this event is handled; the player's
        // start-up follows once it is on screen.
        windowHandle()->removeEventFilter(this);
        QMetaObject::invokeMethod(this, &MainWindow::startPlayer, Qt::QueuedConnection);
    }
    if (watched == ui->lineEntry && type == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Shift+Enter starts the cue's next text line; Enter and Ctrl+Enter only commit.
        if (isSoftLineBreak(*key)) {
            ui->lineEntry->insert(QStringLiteral("\n"));
            return true;
        }
        commitCue(key->key());
        if (isEnter(key->key()))
            return true;
    } else if (watched == ui->documentView && (type == QEvent::KeyPress || type == QEvent::KeyRelease)) {
        // Key down reviews before the view acts, key up after it has.
        if (!isModifierAlone(static_cast<QKeyEvent*>(event)->key()))
            reviewCaretCue();
        if (type == QEvent::KeyPress && isSoftLineBreak(*static_cast<QKeyEvent*>(event))) {
            // Shift+Enter breaks the line as Enter does: a subtitle file has
            // no line separator character.
            if (!ui->documentView->isReadOnly())
                ui->documentView->insertText(QStringLiteral("\n"));
            return true;
        }
    } else if (watched == ui->documentView->viewport() && type == QEvent::MouseButtonRelease) {
        reviewCaretCue();
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::commitCue(int key)
{
    if (isEnter(key))
        actions_->run(ActionNames::Commit, [this, typed = ui->lineEntry->text()] { session_->commit(typed); });
}

void MainWindow::reviewCaretCue()
{
    // The selection's start, as the caret when nothing is selected.
    reported([this] { session_->reviewCue(ui->documentView->selectionStart()); });
}

void MainWindow::openVideo()
{
    const QString path = QFileDialog::getOpenFileName(this);
    // An empty path means the dialog was cancelled, and the present video stays.
    if (!path.isEmpty())
        openVideoFromOutside(path);
}

void MainWindow::openVideoFile(const QString& path)
{
    whenPlayerReady([this, path] {
        // Work the last save could not keep would go with the document; one
        // still under way is waited for by the question.
        if (session_->saver().state() != SaveState::Saved
            && !MayCloseWindow(this, *session_, QString(), QCoreApplication::translate("CloseQuestion", "放弃并打开")))
            return;
        reported([this, &path] { session_->openVideo(path); });
    });
}

// Entry for paths that come from the user. A missing file or a folder is turned down with a
// message before the session hears of it; other kinds go on as an absolute path.
void MainWindow::openVideoFromOutside(const QString& path)
{
    const FileKind kind = KindOfFile(path);
    if (kind == FileKind::Missing || kind == FileKind::Folder) {
        const QString reason = kind == FileKind::Folder ? tr("%1 是一个文件夹，不是视频文件。") : tr("找不到视频文件 %1。");
        QMessageBox::warning(this, QStringLiteral("Cuemint"), reason.arg(ShownPath(path)));
        return;
    }
    openVideoFile(AbsolutePath(path));
}

void MainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    // Only the first item decides: of several files dragged together, the first has to be local,
    // and dropEvent opens just that one.
    if (!urls.isEmpty() && urls.first().isLocalFile())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event)
{
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.isEmpty() || !urls.first().isLocalFile())
        return;
    event->acceptProposedAction();
    // The drag's source waits for the drop to end; the video opens after it.
    QMetaObject::invokeMethod(this, [this, path = LocalPathOf(urls.first())] { openVideoFromOutside(path); },
                              Qt::QueuedConnection);
}

// Each opening starts from the stored style; whatever the dialog ends with,
// saved or not, is the style new cues get.
void MainWindow::openStyleDialog()
{
    actions_->run(ActionNames::Style);
}

void MainWindow::chooseStyle()
{
    // The dialog gets restyle as a callback it can use while open; the style it ends with is
    // handed over separately below.
    StyleDialog dialog([this](const SubtitleStyle& style, TimeLineForm form) { session_->restyle(style, form); },
                       this, session_->timeLineForm());
    dialog.exec();
    session_->setStyle(dialog.style());
}

void MainWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Show events come again when the window is hidden and shown, but start-up may run only once.
    if (std::exchange(shown_, true))
        return;
    reported([this] { session_->startUp(); });
    // The native window handle exists by the time the window is shown, so the filter that waits
    // for its first exposure is installed here and not in the constructor.
    if (makePlayerLater_)
        windowHandle()->installEventFilter(this);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The line still in the entry goes along, because it is not yet part of the document. Refusing
    // ignores the event and leaves player and hotkeys running.
    if (!MayCloseWindow(this, *session_, ui->lineEntry->text())) {
        event->ignore();
        return;
    }
    keepWindowPlace();
    session_->releasePlayer();
    // Destroying the hotkeys ends their signals, so no key can start an action once the player has
    // been released.
    hotkeys_.reset();
    QWidget::closeEvent(event);
}

void MainWindow::setLabelText(QLabel* label, const QString& text)
{
    // An unchanged text is not set again, which spares the label needless work when the same
    // position is reported repeatedly.
    if (label->text() == text)
        return;
    label->setText(text);
}
