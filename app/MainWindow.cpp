#include "app/MainWindow.h"
#include "ui_MainWindow.h"

#include "app/CloseQuestion.h"
#include "capture/CaptureSession.h"
#include "platform/ErrorReport.h"
#include "platform/GlobalHotkeys.h"
#include "player/MediaPlayer.h"
#include "style/StyleDialog.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPlainTextDocumentLayout>
#include <QScreen>
#include <QTextBlock>
#include <QTextLayout>

namespace {

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool isSoftLineBreak(const QKeyEvent& key)
{
    return isEnter(key.key()) && key.modifiers().testFlag(Qt::ShiftModifier);
}

bool AskToEditExistingFile(QWidget* parent)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("Cuemint"),
                    QStringLiteral("SRT字幕文件已存在，是否打开编辑？"),
                    QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

} // namespace

MainWindow::MainWindow(PlayerFactory makePlayer, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint)
    , ui(std::make_unique<Ui::MainWindow>())
{
    ui->setupUi(this);
    ui->documentView->hide();
    hotkeys_ = std::make_unique<GlobalHotkeys>(this);
    connect(hotkeys_.get(), &GlobalHotkeys::pressed, this, &MainWindow::handleHotkey);
    hotkeyNotice_ = hotkeys_->fallbackNotice();

    CapturePrompts prompts{
        [this] { return AskToEditExistingFile(this); },
        [this](const QString& text) { QMessageBox::warning(this, QStringLiteral("Cuemint"), text); },
        [this](const std::function<void()>& work) { RunReported(this, work); },
    };
    session_ = std::make_unique<CaptureSession>(makePlayer(ui->videoPanel), std::move(prompts));
    session_->player()->setDisplayRect(ui->videoPanel->contentsRect());
    showDocumentInView();
    applyDesignFonts();
    connectControls();
    connectSession();
    showState();

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

// The view goes first: it must not outlive the document it shows.
MainWindow::~MainWindow()
{
    ui->documentView->setDocument(nullptr);
}

void MainWindow::showDocumentInView()
{
    QTextDocument& document = session_->document().textDocument();
    document.setDocumentLayout(new QPlainTextDocumentLayout(&document));
    ui->documentView->setDocument(&document);
}

void MainWindow::reported(const std::function<void()>& handler)
{
    RunReported(this, handler);
}

void MainWindow::connectControls()
{
    const auto onClick = [this](QPushButton* button, void (CaptureSession::*action)()) {
        connect(button, &QPushButton::clicked, this, [this, action] { reported([this, action] { (session_.get()->*action)(); }); });
    };
    connect(ui->openButton, &QPushButton::clicked, this, [this] { openVideo(); });
    connect(ui->styleButton, &QPushButton::clicked, this, [this] { reported([this] { openStyleDialog(); }); });
    onClick(ui->startTimeButton, &CaptureSession::markStart);
    onClick(ui->endTimeButton, &CaptureSession::markEnd);
    onClick(ui->editButton, &CaptureSession::enterEditMode);
    onClick(ui->continueButton, &CaptureSession::continueCapture);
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
    connect(session_.get(), &CaptureSession::focusWanted, this, &MainWindow::moveFocus);
    connect(session_.get(), &CaptureSession::lineCommitted, ui->lineEntry, &QLineEdit::clear);
}

void MainWindow::showState()
{
    const CaptureState& state = session_->state();
    for (auto [field, text] : {std::pair{ui->startTimeField, &state.startText}, std::pair{ui->endTimeField, &state.endText}}) {
        if (field->text() != *text)
            field->setText(*text);
    }
    ui->startTimeButton->setEnabled(!state.marksLocked);
    ui->endTimeButton->setEnabled(!state.marksLocked);
    ui->helpPanel->setVisible(!state.documentShown);
    ui->documentView->setVisible(state.documentShown);
}

void MainWindow::showStatus(const QString& status)
{
    setLabelText(ui->statusLabel, status + QString(21, QLatin1Char(' ')) + hotkeyNotice_);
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
        showState();
        ui->documentView->setFocus();
        QTextCursor cursor = ui->documentView->textCursor();
        cursor.movePosition(QTextCursor::End);
        ui->documentView->setTextCursor(cursor);
        break;
    }
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if (watched == ui->lineEntry && type == QEvent::KeyPress) {
        commitCue(static_cast<QKeyEvent*>(event)->key());
    } else if (watched == ui->documentView && (type == QEvent::KeyPress || type == QEvent::KeyRelease)) {
        // Key down reviews before the view acts, key up after it has.
        reviewCaretCue();
        if (type == QEvent::KeyPress && isSoftLineBreak(*static_cast<QKeyEvent*>(event))) {
            // The view would put a line separator character into the file;
            // a subtitle line break is CR LF.
            ui->documentView->textCursor().insertBlock();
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
        reported([this] { session_->commit(ui->lineEntry->text()); });
}

// The display line (a wrapped line counts as several) holding the start of
// the selection.
QString MainWindow::caretDisplayLine() const
{
    const QTextCursor cursor = ui->documentView->textCursor();
    const QTextBlock block = ui->documentView->document()->findBlock(cursor.selectionStart());
    const int inBlock = cursor.selectionStart() - block.position();
    const QTextLayout* layout = block.layout();
    if (!layout || layout->lineCount() == 0)
        return block.text();
    const QTextLine line = layout->lineForTextPosition(inBlock);
    if (!line.isValid())
        return block.text();
    return block.text().mid(line.textStart(), line.textLength());
}

void MainWindow::reviewCaretCue()
{
    reported([this] { session_->reviewCue(caretDisplayLine()); });
}

void MainWindow::openVideo()
{
    const QString path = QFileDialog::getOpenFileName(this);
    if (!path.isEmpty())
        openVideoFile(path);
}

void MainWindow::openVideoFile(const QString& path)
{
    reported([this, &path] { session_->openVideo(path); });
}

void MainWindow::handleHotkey(Hotkey key)
{
    const bool marking = !session_->state().marksLocked;
    switch (key) {
    case Hotkey::F9:
        if (marking) {
            reported([this] {
                session_->markStart();
                ui->startTimeButton->setFocus();
            });
        }
        break;
    case Hotkey::F10:
        if (marking)
            reported([this] { session_->markEnd(); });
        break;
    case Hotkey::F7:
        reported([this] { session_->enterEditMode(); });
        break;
    case Hotkey::F8:
        reported([this] { session_->continueCapture(); });
        break;
    }
}

// Each opening starts from the stored style; whatever the dialog ends with,
// saved or not, is the style new cues get.
void MainWindow::openStyleDialog()
{
    StyleDialog dialog([this](const SubtitleStyle& style) { session_->restyle(style); }, this);
    dialog.exec();
    session_->setStyle(dialog.style());
}

void MainWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (std::exchange(shown_, true))
        return;
    reported([this] { session_->startUp(); });
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (!MayCloseWindow(this, *session_, ui->lineEntry->text())) {
        event->ignore();
        return;
    }
    session_->releasePlayer();
    hotkeys_.reset();
    QWidget::closeEvent(event);
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ui->contentFrame->resize(size());
    if (MediaPlayer* player = session_->player())
        player->setDisplayRect(ui->videoPanel->contentsRect());
}

void MainWindow::setLabelText(QLabel* label, const QString& text)
{
    if (label->text() == text)
        return;
    label->setText(text);
    label->adjustSize();
}
