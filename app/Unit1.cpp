/*
 * Builds the capture window, wires its controls and sees it through showing, resizing and closing.
 * Button clicks, global hotkeys, memo edits and the ticks of Timer1 end in the same few handlers,
 * mostly by way of RunReported(). The constructor sets up the widgets first, because the document
 * works on the memo, and then makes hotkeys, player and timer. The first show loads the style
 * state, and closing stops the timer before it releases player and hotkeys.
 */
#include "Unit1.h"
#include "ui_Unit1.h"

#include "ErrorReport.h"
#include "FontOptionUnit.h"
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

// Lets the initializer list build the widgets and hand the memo to document_ in one step; in the
// constructor's body setupUi() would come too late for that reference.
QPlainTextEdit& SetUpUi(Ui::TForm1& ui, QWidget* form)
{
    ui.setupUi(form);
    return *ui.TempMemo;
}

// Families are tried in the order given. Sizes are in pixels, so the text does not grow with the
// screen's DPI and still fits the fixed layout.
QFont DesignFont(const QStringList& families, int pixelSize, bool bold = false)
{
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// Takes the main and the keypad Enter key. testFlag() ignores other modifiers, so Ctrl+Shift+Enter
// counts too.
bool isSoftLineBreak(const QKeyEvent& key)
{
    return (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
        && key.modifiers().testFlag(Qt::ShiftModifier);
}

const QStringList SansSerif{QStringLiteral("MS Sans Serif"), QStringLiteral("Sans Serif")};

} // namespace

TForm1::TForm1(PlayerFactory makePlayer, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                          | Qt::WindowCloseButtonHint)
    , ui(std::make_unique<Ui::TForm1>())
    , document_(SetUpUi(*ui, this))
{
    ui->TempMemo->hide();
    applyDesignFonts();
    connectControls();
    FormCreate(makePlayer);
    // The start-up dialog object holds the style until the dialog is first opened.
    FontOptionForm = new TFontOptionForm(document_, this);
}

// Defined here because the unique_ptr members need the complete types, which the header only
// declares.
TForm1::~TForm1() = default;

void TForm1::FormCreate(const PlayerFactory& makePlayer)
{
    hotkeys_ = std::make_unique<GlobalHotkeys>(this);
    connect(hotkeys_.get(), &GlobalHotkeys::pressed, this, &TForm1::HandleHotkey);
    hotkeyNotice_ = hotkeys_->fallbackNotice();

    WP = makePlayer(ui->Panel2);
    // The player gets its first rectangle here; FormResize() repeats this whenever the window's
    // size changes.
    WP->setDisplayRect(ui->Panel2->contentsRect());

    Timer1 = new QTimer(this);
    Timer1->setTimerType(Qt::PreciseTimer);
    // One millisecond is asked for with a precise timer, as a coarse one may be off by several.
    // Ticks are delivered by the event loop, so none arrives while this function runs.
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, [this] { RunReported(this, [this] { Tick(); }); });
    Timer1->start();

    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TForm1::applyDesignFonts()
{
    // Comes first because BitBtn1 and Label2 take the form's font through font() further down.
    setFont(DesignFont(SansSerif, 11));
    const QFont controls = DesignFont(SansSerif, 16);
    // findChildren() goes through all levels of the panel. The loop runs before the fonts for
    // single labels, so that those replace the common one.
    for (QWidget* widget : ui->Panel1->findChildren<QWidget*>())
        widget->setFont(controls);
    ui->EditButton->setFont(controls);
    ui->ContinueButton->setFont(controls);
    ui->Label5->setFont([] {
        QFont font = DesignFont({QStringLiteral("Monotype Corsiva"), QStringLiteral("URW Chancery L"), QStringLiteral("Serif")}, 24, true);
        font.setItalic(true);
        return font;
    }());
    // The stand-in fonts run wider than the design's; let the title fit.
    ui->Label5->adjustSize();
    ui->Label4->setFont(DesignFont(SansSerif, 15));
    ui->Label1->setFont(DesignFont(SansSerif, 16, true));
    ui->BitBtn1->setFont(font());
    ui->Label2->setFont(font());
    // Smaller than the design: the stand-in CJK glyphs run wider, and the help must fit.
    ui->Memo1->setFont(DesignFont(SansSerif, 11));
    ui->TempMemo->setFont(DesignFont({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("WenQuanYi Micro Hei")}, 16));
    ui->Label3->setFont(DesignFont({QStringLiteral("MS Serif"), QStringLiteral("Serif")}, 11));
}

void TForm1::connectControls()
{
    // Wraps a member function as a slot that runs inside RunReported(). The returned lambda holds
    // the pointer by value, since `handler` is gone once this helper returns.
    const auto reported = [this](void (TForm1::*handler)()) {
        return [this, handler] { RunReported(this, [this, handler] { (this->*handler)(); }); };
    };
    connect(ui->OpenButton, &QPushButton::clicked, this, [this] { OpenVideo(); });
    connect(ui->BitBtn1, &QPushButton::clicked, this, reported(&TForm1::BitBtn1Click));
    connect(ui->StartTimeButton, &QPushButton::clicked, this, reported(&TForm1::MarkStart));
    connect(ui->EndTimeButton, &QPushButton::clicked, this, reported(&TForm1::MarkEnd));
    connect(ui->EditButton, &QPushButton::clicked, this, reported(&TForm1::EnterEditMode));
    connect(ui->ContinueButton, &QPushButton::clicked, this, reported(&TForm1::ContinueCapture));
    connect(ui->TempMemo, &QPlainTextEdit::textChanged, this, reported(&TForm1::TempMemoChange));
    ui->InputEdit->installEventFilter(this);
    ui->TempMemo->installEventFilter(this);
    // Mouse events of a text edit go to its viewport, not to the edit itself, so the viewport
    // needs a filter of its own.
    ui->TempMemo->viewport()->installEventFilter(this);
}

// Sees the events of the two text fields before they do. Except for the soft line break, it only
// looks on and lets the widget handle the event as usual.
bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if (watched == ui->InputEdit && type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        RunReported(this, [this, key] { CommitCue(key); });
    } else if (watched == ui->TempMemo && (type == QEvent::KeyPress || type == QEvent::KeyRelease)) {
        // Key down reviews before the memo acts, key up after it has.
        ReviewCaretCue();
        if (type == QEvent::KeyPress && isSoftLineBreak(*static_cast<QKeyEvent*>(event))) {
            // The memo would put a line separator character into the file;
            // a subtitle line break is CR LF.
            ui->TempMemo->textCursor().insertBlock();
            // True ends the handling here; otherwise the memo would add its own line separator as
            // well.
            return true;
        }
    } else if (watched == ui->TempMemo->viewport() && type == QEvent::MouseButtonRelease) {
        ReviewCaretCue();
    }
    return QWidget::eventFilter(watched, event);
}

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Qt sends a show event again when a hidden or minimized window returns; without this check
    // FormShow() would reset the cue counter in the middle of the work.
    if (shown_)
        return;
    shown_ = true;
    FormShow();
}

void TForm1::FormShow()
{
    State.CueCounter = 0;
    State.Loading = false;
    State.ResumePending = false;
    RunReported(this, [this] {
        WriteStyleDefaults();
        FontOptionForm->LoadDialogState();
        // Set after LoadDialogState(), so the default prefixes stand whatever it loaded.
        FontOptionForm->Style.StylePrefix1 = DefaultPrefix1;
        FontOptionForm->Style.StylePrefix2 = DefaultPrefix2;
    });
}

void TForm1::closeEvent(QCloseEvent* event)
{
    FormClose();
    QWidget::closeEvent(event);
}

// Leaves WP and hotkeys_ null, so code that can run after closing has to check them, as
// FormResize() does.
void TForm1::FormClose()
{
    // No tick may reach the capture loop once the player is gone.
    Timer1->stop();
    WP.reset();
    hotkeys_.reset();
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FormResize();
}

void TForm1::FormResize()
{
    ui->Panel1->resize(size());
    if (WP)
        WP->setDisplayRect(ui->Panel2->contentsRect());
}

// A global key does not pass through its button, so F9 and F10 check here whether the button is
// enabled. F7 and F8 call their handlers in any state.
void TForm1::HandleHotkey(Hotkey key)
{
    switch (key) {
    case Hotkey::F9:
        if (ui->StartTimeButton->isEnabled()) {
            RunReported(this, [this] {
                MarkStart();
                // Skipped if MarkStart() throws, so the focus moves only after a mark that went
                // through.
                ui->StartTimeButton->setFocus();
            });
        }
        break;
    case Hotkey::F10:
        if (ui->EndTimeButton->isEnabled())
            RunReported(this, [this] { MarkEnd(); });
        break;
    case Hotkey::F7:
        RunReported(this, [this] { EnterEditMode(); });
        break;
    case Hotkey::F8:
        RunReported(this, [this] { ContinueCapture(); });
        break;
    }
}

void TForm1::BitBtn1Click()
{
    // The new dialog is made before the old one is deleted: if its constructor throws,
    // FontOptionForm still points at a live object. It is kept after exec() returns, because its
    // Style is read through this pointer.
    auto* dialog = new TFontOptionForm(document_, this);
    // Nothing uses the dialog it replaces again.
    delete FontOptionForm;
    FontOptionForm = dialog;
    dialog->exec();
}

void TForm1::setLabelText(QLabel* label, const QString& text)
{
    // Skips the layout and repaint when nothing changed, which keeps frequent calls with the same
    // text cheap.
    if (label->text() == text)
        return;
    label->setText(text);
    label->adjustSize();
}

// HandleHotkey() reads the enabled state too, so this also switches F9 and F10 on and off.
void TForm1::setMarkButtonsEnabled(bool enabled)
{
    ui->StartTimeButton->setEnabled(enabled);
    ui->EndTimeButton->setEnabled(enabled);
}
