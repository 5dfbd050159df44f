#include "app/AudioStrip.h"
#include "app/LineFigures.h"
#include "app/MainWindow.h"
#include "app/ProblemList.h"
#include "ui_MainWindow.h"

#include "capture/CaptureSession.h"
#include "style/StyleSettingsStore.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <algorithm>

namespace {

// The first-run window keeps its proportions: a video column that takes the
// room, and a column of controls at their own width.
constexpr int OuterMargin = 32;
constexpr int ColumnGap = 32;
constexpr QMargins FrameMargins(OuterMargin, 6, OuterMargin - 5, 8);
constexpr int ControlsColumnWidth = 282;
constexpr int MarkColumnWidth = 136;
constexpr QSize SmallestVideo(320, 180);

QHBoxLayout* Row(std::initializer_list<QWidget*> widgets, int spacing)
{
    auto* row = new QHBoxLayout;
    row->setSpacing(spacing);
    for (QWidget* widget : widgets)
        row->addWidget(widget);
    return row;
}

// Two buttons or fields side by side, each at least as wide as the design's and
// as wide as its text needs.
QHBoxLayout* Pair(QWidget* left, QWidget* right)
{
    for (QWidget* widget : {left, right})
        widget->setMinimumWidth(MarkColumnWidth);
    return Row({left, right}, 8);
}

} // namespace

void MainWindow::arrangeControls()
{
    auto* window = new QVBoxLayout(this);
    window->setContentsMargins(0, 0, 0, 0);
    window->addWidget(ui->contentFrame);

    auto* columns = new QGridLayout(ui->contentFrame);
    columns->setContentsMargins(FrameMargins);
    columns->setHorizontalSpacing(ColumnGap);
    columns->setVerticalSpacing(6);
    columns->addLayout(videoColumn(), 0, 0);
    // At the width its contents need, however wide the window.
    auto* controls = new QWidget(ui->contentFrame);
    controls->setObjectName(QStringLiteral("controlsColumn"));
    controls->setLayout(controlsColumn());
    controls->layout()->setContentsMargins(0, 0, 0, 0);
    controls->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    columns->addWidget(controls, 0, 1);
    columns->setColumnStretch(0, 1);
    // Across both columns and two lines high: a status shows whole.
    ui->statusLabel->setWordWrap(true);
    ui->statusLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    ui->statusLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    columns->addWidget(ui->statusLabel, 1, 0, 1, 2);
    columns->addWidget(ui->taglineLabel, 2, 0, 1, 2);
}

// Wide enough for the current style's tags and a few words of text on one line,
// so that a cue's prefix does not wrap every line.
void MainWindow::fitDocumentView()
{
    DocumentView* view = ui->documentView;
    const SubtitleStyle& style = session_->style();
    const QString sample = style.StylePrefix1 + style.StylePrefix2 + QStringLiteral("一二三四五六七八九十");
    const int text = view->fontMetrics().horizontalAdvance(sample);
    const int chrome = 2 * (view->frameWidth() + view->documentMargin())
        + view->verticalScrollBar()->sizeHint().width() + 4;
    const int widest = screen() ? screen()->availableGeometry().width() / 2 : 640;
    view->setMinimumWidth(std::clamp(text + chrome, ControlsColumnWidth, std::max(ControlsColumnWidth, widest)));
}

QBoxLayout* MainWindow::videoColumn()
{
    auto* column = new QVBoxLayout;
    column->setSpacing(6);
    auto* title = Row({ui->titleLabel}, 0);
    title->insertSpacing(0, 50);
    title->addStretch();
    column->addLayout(title);
    column->addSpacing(20);
    auto* buttons = Row({ui->openButton, ui->styleButton}, 13);
    for (QPushButton* button : {ui->openButton, ui->styleButton})
        button->setMinimumSize(99, 38);
    buttons->addStretch();
    column->addLayout(buttons);
    ui->videoPanel->setMinimumSize(SmallestVideo);
    ui->videoPanel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    column->addWidget(ui->videoPanel, 1);
    audioStrip_ = new AudioStrip(*session_, ui->contentFrame);
    audioStrip_->setFixedHeight(AudioStrip::StripHeight);
    column->addWidget(audioStrip_);
    return column;
}

QBoxLayout* MainWindow::controlsColumn()
{
    auto* column = new QVBoxLayout;
    column->setSpacing(8);
    // As wide as any position, so that the layout stays put while it plays.
    ui->positionLabel->setMinimumWidth(ui->positionLabel->fontMetrics().horizontalAdvance(QStringLiteral("00:00:00:000")) + 4);
    auto* position = Row({ui->positionCaption, ui->positionLabel}, 8);
    position->addStretch();
    column->addLayout(position);
    column->addLayout(Pair(ui->startTimeField, ui->endTimeField));
    column->addLayout(Pair(ui->startTimeButton, ui->endTimeButton));
    column->addSpacing(13);
    column->addWidget(ui->lineEntry);
    lineFigures_ = new LineFigures(ui->contentFrame);
    lineFigures_->setObjectName(QStringLiteral("lineFigures"));
    lineFigures_->hide();
    column->addWidget(lineFigures_);
    column->addSpacing(4);
    auto* help = new QVBoxLayout(ui->helpPanel);
    help->setContentsMargins(5, 3, 5, 3);
    help->addWidget(ui->helpText);
    // The problems open under the document, each at a height the user may drag.
    auto* panels = new QSplitter(Qt::Vertical, ui->contentFrame);
    panels->setObjectName(QStringLiteral("documentPanels"));
    panels->setChildrenCollapsible(false);
    for (QWidget* panel : {static_cast<QWidget*>(ui->helpPanel), static_cast<QWidget*>(ui->documentView)}) {
        panel->setMinimumWidth(ControlsColumnWidth);
        panel->setMinimumHeight(120);
        panels->addWidget(panel);
    }
    problemList_ = new ProblemList(session_->cueIndexer(), panels);
    problemList_->setObjectName(QStringLiteral("problemList"));
    problemList_->setMinimumHeight(100);
    problemList_->hide();
    panels->addWidget(problemList_);
    panels->setStretchFactor(1, 3);
    panels->setStretchFactor(2, 2);
    column->addWidget(panels, 1);
    column->addLayout(Pair(ui->editButton, ui->continueButton));
    for (QPushButton* button : {ui->startTimeButton, ui->endTimeButton, ui->editButton, ui->continueButton})
        button->setMinimumHeight(38);
    return column;
}

namespace {

const QString WindowPlaceName = QStringLiteral("windowPlace");
constexpr QSize FirstRunSize(728, 518);  // with a second status line
// Room for the strip and a gap above and below it.
constexpr int AudioStripRow = AudioStrip::StripHeight + 8;
// Room the window manager's title bar and borders take around the window.
constexpr QSize WindowFrame(16, 48);

QByteArray KeptWindowPlace()
{
    try {
        return QByteArray::fromBase64(ReadStyleValue(WindowPlaceName).toLatin1());
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace

// Where the window was last closed, or today's size in the middle of the
// screen; either way all of it on the screen.
void MainWindow::placeWindow()
{
    const QByteArray kept = KeptWindowPlace();
    if (!kept.isEmpty() && restoreGeometry(kept))
        return;
    resize(FirstRunSize + QSize(0, session_->preferences().audioStripShown ? AudioStripRow : 0));
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    resize(size().boundedTo(available.size() - WindowFrame));
    move(available.center() - rect().center());
}

void MainWindow::keepWindowPlace()
{
    try {
        WriteStoreValue(WindowPlaceName, QString::fromLatin1(saveGeometry().toBase64()));
    } catch (const std::exception&) {
        // The settings store says why when the style or the preferences are saved.
    }
}

void MainWindow::setVideoFullScreen(bool fullScreen)
{
    if (fullScreen == videoFullScreen_)
        return;
    videoFullScreen_ = fullScreen;
    const auto others = ui->contentFrame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    auto* frame = static_cast<QGridLayout*>(ui->contentFrame->layout());
    if (fullScreen) {
        maximisedBeforeFullScreen_ = isMaximized();
        for (QWidget* widget : others) {
            if (widget != ui->videoPanel)
                widget->hide();
        }
        frame->setContentsMargins(0, 0, 0, 0);
        ui->contentFrame->setFrameShape(QFrame::NoFrame);
        showFullScreen();
        return;
    }
    for (QWidget* widget : others)
        widget->show();
    frame->setContentsMargins(FrameMargins);
    ui->contentFrame->setFrameShape(QFrame::Panel);
    // What shows by the state and the preferences shows again as they say.
    showState();
    showPreferences();
    maximisedBeforeFullScreen_ ? showMaximized() : showNormal();
}
