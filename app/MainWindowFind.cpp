/*
 * Finds, replaces and goes to cues in the document, by key, menu or two dialogs made on first use.
 * The session searches from the view's selection or caret, and the window shows the outcome in the
 * status line, the dialog and the document. The find dialog's buttons run the named actions rather
 * than the methods, so buttons and keys take one path. lastFound_ remembers the latest match, so
 * that opening the dialog does not mistake it for a newly selected word.
 */
#include "app/MainWindow.h"
#include "ui_MainWindow.h"

#include "app/ActionTable.h"
#include "app/FindDialog.h"
#include "app/GoToDialog.h"
#include "capture/CaptureSession.h"

#include <QScreen>

namespace {

// Longer selections are no word to look for.
constexpr qsizetype LongestSelectionToFind = 200;

// Below the window, at its left or right edge, where the screen has room,
// else over the video's corner: either way clear of the document.
void PlaceBelow(QDialog* dialog, QWidget* window, QWidget* video, Qt::AlignmentFlag edge)
{
    // Sized first, because both the right-hand alignment and the test for room use the dialog's
    // size.
    dialog->adjustSize();
    const QRect frame = window->frameGeometry();
    const QSize size = dialog->frameGeometry().size();
    // For the right edge, a window ending at x 1000 and a dialog 300 wide give x 700.
    const QPoint below(edge == Qt::AlignLeft ? frame.left() : frame.right() - size.width(), frame.bottom() + 8);
    const QScreen* screen = window->screen();
    // The whole dialog must fit: one that would hang partly off the screen goes over the video.
    if (screen && screen->availableGeometry().contains(QRect(below, size)))
        dialog->move(below);
    else
        dialog->move(video->mapToGlobal(QPoint(16, 16)));
}

} // namespace

// The keys work in the dialogs too, which are windows of their own.
void MainWindow::addFindActions()
{
    using namespace ActionNames;
    const auto add = [this](const QString& name, const QString& text, QKeySequence key, CaptureAction rule,
                            std::function<void()> run, bool inMenu = false) {
        // The three actions that open a dialog pass inMenu as true; the others leave it false.
        actions_->add({name, text, key, KeyReach::Application, inMenu, false, ruleOf(rule), std::move(run)});
    };
    add(Find, tr("查找…"), QKeySequence(Qt::CTRL | Qt::Key_F), CaptureAction::Find, [this] { openFindDialog(false); }, true);
    add(Replace, tr("替换…"), QKeySequence(Qt::CTRL | Qt::Key_H), CaptureAction::Find, [this] { openFindDialog(true); }, true);
    add(FindNext, tr("查找下一个"), QKeySequence(Qt::Key_F3), CaptureAction::Find,
        [this] { findInDocument(SearchDirection::Forward); });
    add(FindPrevious, tr("查找上一个"), QKeySequence(Qt::SHIFT | Qt::Key_F3), CaptureAction::Find,
        [this] { findInDocument(SearchDirection::Backward); });
    add(ReplaceFound, tr("替换找到的这一处"), QKeySequence(), CaptureAction::Replace, [this] { replaceFound(); });
    add(ActionNames::ReplaceAll, tr("全部替换"), QKeySequence(), CaptureAction::Replace, [this] { replaceAllInDocument(); });
    add(GoTo, tr("转到字幕…"), QKeySequence(Qt::CTRL | Qt::Key_G), CaptureAction::Find, [this] { openGoToDialog(); }, true);
}

// The dialogs are for the document: they go when edit mode ends.
void MainWindow::connectFind()
{
    connect(session_.get(), &CaptureSession::viewChanged, this, [this] {
        if (session_->state().documentShown)
            return;
        // Either dialog may not have been made yet, hence the null test. They are hidden rather
        // than deleted, so the same dialog is used next time.
        for (QDialog* dialog : {static_cast<QDialog*>(findDialog_), static_cast<QDialog*>(goToDialog_)})
            if (dialog)
                dialog->hide();
    });
}

FindDialog* MainWindow::findDialog()
{
    // Made once, with the window as its parent and so its owner. It is placed only here, so later
    // openings do not move it back.
    if (!findDialog_) {
        findDialog_ = new FindDialog(this);
        findDialog_->setObjectName(QStringLiteral("findDialog"));
        connect(findDialog_, &FindDialog::findAsked, this, [this](SearchDirection direction) {
            actions_->run(direction == SearchDirection::Forward ? ActionNames::FindNext : ActionNames::FindPrevious);
        });
        connect(findDialog_, &FindDialog::replaceAsked, this, [this] { actions_->run(ActionNames::ReplaceFound); });
        connect(findDialog_, &FindDialog::replaceAllAsked, this, [this] { actions_->run(ActionNames::ReplaceAll); });
        PlaceBelow(findDialog_, this, ui->videoPanel, Qt::AlignLeft);
    }
    return findDialog_;
}

void MainWindow::openFindDialog(bool replacing)
{
    // The last match found is still selected: what found it stays.
    const DocumentView* view = ui->documentView;
    // If the last match was 10 to 13 and the selection is still 10 to 13, an empty string goes to
    // the dialog instead of the selected text.
    const bool lastFound = lastFound_ && lastFound_->begin == view->selectionStart() && lastFound_->end == view->selectionEnd();
    const bool isShort = view->selectionEnd() - view->selectionStart() <= LongestSelectionToFind;
    const QString selected = !lastFound && isShort ? view->selectedText() : QString();
    // Text that spans lines is not offered either; the dialog then gets an empty string.
    findDialog()->showFor(replacing, selected.contains(u'\n') ? QString() : selected);
}

void MainWindow::findInDocument(SearchDirection direction)
{
    const DocumentView* view = ui->documentView;
    // Starts beyond the selection, so that a selected match is not found again: with 10 to 13
    // selected, forward starts at 13 and backward at 10.
    const qsizetype from = direction == SearchDirection::Forward ? view->selectionEnd() : view->selectionStart();
    FindOutcome outcome;
    // findDialog() makes the dialog if need be, so F3 works before it was ever opened.
    reported([&] { outcome = session_->findInCues(findDialog()->pattern(), from, direction); });
    showFound(outcome);
    findDialog()->showOutcome(outcome.said);
}

void MainWindow::replaceFound()
{
    const DocumentView* view = ui->documentView;
    const TextSpan selection = TextSpan::of(view->selectionStart(), view->selectionEnd());
    FindOutcome outcome;
    // The selection goes along as the place to replace. The outcome is shown as a find's is, so a
    // match it carries becomes the new selection.
    reported([&] { outcome = session_->replaceMatch(findDialog()->pattern(), selection, findDialog()->replacement()); });
    showFound(outcome);
    findDialog()->showOutcome(outcome.said);
}

void MainWindow::replaceAllInDocument()
{
    QString said;
    // What comes back is a message alone, so no match is selected and no cue reviewed.
    reported([&] { said = session_->replaceAll(findDialog()->pattern(), findDialog()->replacement()); });
    showStatus(said);
    findDialog()->showOutcome(said);
}

void MainWindow::openGoToDialog()
{
    if (!goToDialog_) {
        goToDialog_ = new GoToDialog(this);
        goToDialog_->setObjectName(QStringLiteral("goToDialog"));
        connect(goToDialog_, &GoToDialog::goAsked, this, [this](const QString& typed) {
            // Runs under the same action name as the key but with its own step, since the
            // registered one would open the dialog again. The typed text is captured by copy, so
            // it outlives the signal.
            actions_->run(ActionNames::GoTo, [this, typed] { goTo(typed); });
        });
        PlaceBelow(goToDialog_, this, ui->videoPanel, Qt::AlignRight);
    }
    goToDialog_->showAgain();
}

// Once there, the document has the keys again.
void MainWindow::goTo(const QString& typed)
{
    FindOutcome outcome;
    reported([&] { outcome = session_->goTo(typed, ui->documentView->caretPosition()); });
    showFound(outcome);
    goToDialog_->showOutcome(outcome.said);
    // When nothing is found, the dialog stays open with the message, ready for another try.
    if (!outcome.found)
        return;
    goToDialog_->hide();
    // The dialog is a window of its own, so this one must become active before the document's
    // focus brings it the keys.
    activateWindow();
    ui->documentView->setFocus();
}

// The caret on what was found, and its cue looping as after a click on its time line.
void MainWindow::showFound(const FindOutcome& outcome)
{
    showStatus(outcome.said);
    if (!outcome.found)
        return;
    // Every match shown passes here, which keeps lastFound_ equal to the selection set next.
    lastFound_ = outcome.found;
    ui->documentView->setSelection(outcome.found->begin, outcome.found->end);
    ui->documentView->centerCaret();
    // Reviews by the start of the cue's time line, not by the match, which may lie elsewhere in
    // the cue.
    reported([&] { session_->reviewCue(outcome.timeLineBegin); });
}
