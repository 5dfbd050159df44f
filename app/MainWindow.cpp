#include "MainWindow.h"
#include "ui_MainWindow.h"

#include "ErrorReport.h"
#include "StyleDialog.h"
#include "GlobalHotkeys.h"
#include "MediaPlayer.h"
#include "StylePrefixes.h"
#include "StyleSettingsStore.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTimer>

namespace {

QPlainTextEdit& SetUpUi(Ui::MainWindow& ui, QWidget* form)
{
    ui.setupUi(form);
    return *ui.documentView;
}

QFont DesignFont(const QStringList& families, int pixelSize, bool bold = false)
{
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

bool isSoftLineBreak(const QKeyEvent& key)
{
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
        && key.modifiers().testFlag(Qt::ShiftModifier);
}

const QStringList SansSerif{QStringLiteral("MS Sans Serif"), QStringLiteral("Sans Serif")};

} // namespace

MainWindow::MainWindow(PlayerFactory makePlayer, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint)
    , ui(std::make_unique<Ui::MainWindow>())
    , document_(SetUpUi(*ui, this))
{
    ui->documentView->hide();
    applyDesignFonts();
    connectControls();
    createParts(makePlayer);
    // The start-up dialog object holds the style until the dialog is first opened.
    styleDialog_ = new StyleDialog(document_, this);
}

MainWindow::~MainWindow() = default;

void MainWindow::createParts(const PlayerFactory& makePlayer)
{
    hotkeys_ = std::make_unique<GlobalHotkeys>(this);
    connect(hotkeys_.get(), &GlobalHotkeys::pressed, this, &MainWindow::handleHotkey);
    hotkeyNotice_ = hotkeys_->fallbackNotice();

    player_ = makePlayer(ui->videoPanel);
    player_->setDisplayRect(ui->videoPanel->contentsRect());

    positionTimer_ = new QTimer(this);
    positionTimer_->setTimerType(Qt::PreciseTimer);
    positionTimer_->setInterval(1);
    connect(positionTimer_, &QTimer::timeout, this, [this] { RunReported(this, [this] { tick(); }); });
    positionTimer_->start();

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void MainWindow::applyDesignFonts()
{
    setFont(DesignFont(SansSerif, 11));
    const QFont controls = DesignFont(SansSerif, 16);
    for (QWidget* widget : ui->contentFrame->findChildren<QWidget*>())
        widget->setFont(controls);
    ui->editButton->setFont(controls);
    ui->continueButton->setFont(controls);
    ui->titleLabel->setFont([] {
        QFont font = DesignFont({QStringLiteral("Monotype Corsiva"), QStringLiteral("URW Chancery L"), QStringLiteral("Serif")}, 24, true);
        font.setItalic(true);
        return font;
    }());
    // The stand-in fonts run wider than the design's; let the title fit.
    ui->titleLabel->adjustSize();
    ui->positionCaption->setFont(DesignFont(SansSerif, 15));
    ui->positionLabel->setFont(DesignFont(SansSerif, 16, true));
    ui->styleButton->setFont(font());
    ui->statusLabel->setFont(font());
    // Smaller than the design: the stand-in CJK glyphs run wider, and the help must fit.
    ui->helpText->setFont(DesignFont(SansSerif, 11));
    ui->documentView->setFont(DesignFont({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Micro Hei")}, 16));
    ui->taglineLabel->setFont(DesignFont({QStringLiteral("MS Serif"), QStringLiteral("Serif")}, 11));
}

void MainWindow::connectControls()
{
    const auto reported = [this](void (MainWindow::*handler)()) {
        return [this, handler] { RunReported(this, [this, handler] { (this->*handler)(); }); };
    };
    connect(ui->openButton, &QPushButton::clicked, this, [this] { openVideo(); });
    connect(ui->styleButton, &QPushButton::clicked, this, reported(&MainWindow::openStyleDialog));
    connect(ui->startTimeButton, &QPushButton::clicked, this, reported(&MainWindow::markStart));
    connect(ui->endTimeButton, &QPushButton::clicked, this, reported(&MainWindow::markEnd));
    connect(ui->editButton, &QPushButton::clicked, this, reported(&MainWindow::enterEditMode));
    connect(ui->continueButton, &QPushButton::clicked, this, reported(&MainWindow::continueCapture));
    connect(ui->documentView, &QPlainTextEdit::textChanged, this, reported(&MainWindow::documentChanged));
    ui->lineEntry->installEventFilter(this);
    ui->documentView->installEventFilter(this);
    ui->documentView->viewport()->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if (watched == ui->lineEntry && type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        RunReported(this, [this, key] { commitCue(key); });
    } else if (watched == ui->documentView && (type == QEvent::KeyPress || type == QEvent::KeyRelease)) {
        // Key down reviews before the memo acts, key up after it has.
        reviewCaretCue();
        if (type == QEvent::KeyPress && isSoftLineBreak(*static_cast<QKeyEvent*>(event))) {
            // The memo would put a line separator character into the file;
            // a subtitle line break is CR LF.
            ui->documentView->textCursor().insertBlock();
            return true;
        }
    } else if (watched == ui->documentView->viewport() && type == QEvent::MouseButtonRelease) {
        reviewCaretCue();
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    firstShow();
}

void MainWindow::firstShow()
{
    State.CueCounter = 0;
    State.Loading = false;
    State.ResumePending = false;
    RunReported(this, [this] {
        WriteStyleDefaults();
        styleDialog_->LoadDialogState();
        styleDialog_->Style.StylePrefix1 = DefaultPrefix1;
        styleDialog_->Style.StylePrefix2 = DefaultPrefix2;
    });
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    release();
    QWidget::closeEvent(event);
}

void MainWindow::release()
{
    // No tick may reach the capture loop once the player is gone.
    positionTimer_->stop();
    player_.reset();
    hotkeys_.reset();
}

void MainWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutVideo();
}

void MainWindow::layoutVideo()
{
    ui->contentFrame->resize(size());
    if (player_)
        player_->setDisplayRect(ui->videoPanel->contentsRect());
}

void MainWindow::handleHotkey(Hotkey key)
{
    switch (key) {
    case Hotkey::F9:
        if (ui->startTimeButton->isEnabled()) {
            RunReported(this, [this] {
                markStart();
                ui->startTimeButton->setFocus();
            });
        }
        break;
    case Hotkey::F10:
        if (ui->endTimeButton->isEnabled())
            RunReported(this, [this] { markEnd(); });
        break;
    case Hotkey::F7:
        RunReported(this, [this] { enterEditMode(); });
        break;
    case Hotkey::F8:
        RunReported(this, [this] { continueCapture(); });
        break;
    }
}

void MainWindow::openStyleDialog()
{
    auto* dialog = new StyleDialog(document_, this);
    // Nothing uses the dialog it replaces again.
    delete styleDialog_;
    styleDialog_ = dialog;
    dialog->exec();
}

void MainWindow::setLabelText(QLabel* label, const QString& text)
{
    if (label->text() == text)
        return;
    label->setText(text);
    label->adjustSize();
}

void MainWindow::setMarkButtonsEnabled(bool enabled)
{
    ui->startTimeButton->setEnabled(enabled);
    ui->endTimeButton->setEnabled(enabled);
}
