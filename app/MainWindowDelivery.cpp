/*
 * Ties the line figures and the problem list to the window and registers their commands in the
 * action table. The figures are worked out again when the typed line, the view or the preferences
 * change. The list follows the document's caret, and a cue chosen in it comes back as a caret
 * jump. problemList_ and lineFigures_ must exist before connectDelivery runs.
 */
#include "app/MainWindow.h"
#include "ui_MainWindow.h"

#include "app/ActionTable.h"
#include "app/DocumentProblems.h"
#include "app/LineEntry.h"
#include "document/SubtitleText.h"
#include "app/LineFigures.h"
#include "app/ProblemList.h"
#include "capture/CaptureActions.h"
#include "capture/CaptureSession.h"
#include "delivery/LineFigure.h"

#include <cmath>

void MainWindow::connectDelivery()
{
    new DocumentProblems(ui->documentView, session_->cueIndexer());
    connect(problemList_, &ProblemList::cueChosen, this, &MainWindow::jumpToCue);
    connect(ui->documentView, &DocumentView::caretMoved, this,
            [this] { problemList_->followCaret(ui->documentView->caretPosition()); });
    connect(ui->lineEntry, &LineEntry::lineChanged, this, &MainWindow::showLineFigure);
    connect(session_.get(), &CaptureSession::viewChanged, this, &MainWindow::showLineFigure);
    connect(session_.get(), &CaptureSession::preferencesChanged, this, &MainWindow::showLineFigure);
    // No signal has come yet, so the first state is set by hand.
    showLineFigure();
}

void MainWindow::addDeliveryActions()
{
    using namespace ActionNames;
    const auto add = [this](const QString& name, const QString& text, CaptureAction rule, std::function<void()> run) {
        actions_->add({name, text, QKeySequence(), KeyReach::Window, true, false, ruleOf(rule), std::move(run)});
    };
    add(Problems, tr("字幕问题列表…"), CaptureAction::Settings, [this] { openProblemList(); });
    add(FixTiming, tr("修正时间"), CaptureAction::FixTiming, [this] { session_->fixTiming(); });
    add(ExportVtt, tr("导出为 WebVTT（.vtt）"), CaptureAction::Export, [this] { session_->exportCues(ExportFormat::Vtt); });
    add(ExportAss, tr("导出为 ASS（.ass）"), CaptureAction::Export, [this] { session_->exportCues(ExportFormat::Ass); });
}

// Only while a marked line loops, and only under rules that limit it: one
// line's figures, a few microseconds a keystroke.
void MainWindow::showLineFigure()
{
    const CaptureState& state = session_->state();
    const RuleSet rules = ChosenRuleSet(session_->preferences());
    // Both times must be set, since they are dereferenced below; a start of 0 counts as set. With
    // start 1000 and end 3500, segmentMs is 2500.
    const bool looping = state.marksLocked && !state.documentShown && state.startMs && state.endMs;
    const bool shown = looping && (rules.maxCharsPerSecond || rules.maxCharsPerLine);
    if (shown) {
        const qint64 segmentMs = *state.endMs - *state.startMs;
        lineFigures_->showFigure(FigureOfLine(TypedCueLines(ui->lineEntry->text()), segmentMs, rules), rules);
    }
    // isVisibleTo asks whether the figures would show with the window, so the test holds before
    // the window itself is shown.
    if (lineFigures_->isVisibleTo(this) != shown)
        lineFigures_->setVisible(shown);
}

void MainWindow::openProblemList()
{
    problemList_->show();
    // Places the list by the caret now, without waiting for the next caretMoved.
    problemList_->followCaret(ui->documentView->caretPosition());
    problemList_->setFocus();
}

// In edit mode, the caret onto the cue's time line: it loops.
void MainWindow::jumpToCue(qsizetype cue)
{
    if (!session_->state().documentShown)
        actions_->run(ActionNames::EditMode);
    // Read after the switch to edit mode, which may not have taken effect: the state is tested
    // again below. With three cues, 0 to 2 pass.
    const std::vector<Cue>& cues = session_->cueIndexer().index().cues;
    if (!session_->state().documentShown || cue < 0 || cue >= qsizetype(cues.size()))
        return;
    const DocumentText& text = session_->document().documentText();
    ui->documentView->setCaret(text.lineStart(text.lineAt(cues[size_t(cue)].timeLine.begin)));
    ui->documentView->centerCaret();
    ui->documentView->setFocus();
    // This call names no cue, so the caret must be placed first.
    reviewCaretCue();
}
