/*
 * Holds a text as one string and keeps its line starts, marks and undo history in step with it.
 * New edits come in through replace(), which clamps them, notes what undo needs and calls apply();
 * undo and redo reach apply() through replay() and so record nothing new. A group gathers its
 * edits into one step and holds changed() back until its outermost end. Stored line starts may lag
 * behind by a pending shift, which lineStart() adds.
 */
#include "document/DocumentText.h"

#include <algorithm>
#include <optional>

namespace {

bool HoldsSeparator(QStringView text)
{
    return text.contains(DocumentText::Separator);
}

std::vector<DocumentText::Mark> Shifted(std::vector<DocumentText::Mark> marks, qsizetype by)
{
    for (DocumentText::Mark& mark : marks)
        mark.position += by;
    return marks;
}

std::vector<DocumentText::Mark> Joined(std::vector<DocumentText::Mark> first, const std::vector<DocumentText::Mark>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

} // namespace

DocumentText::DocumentText(QObject* parent)
    : QObject(parent)
{
}

QString DocumentText::withLineBreaks(QStringView text)
{
    QString shown = text.toString();
    shown.replace(Separator, u'\n');
    return shown;
}

qsizetype DocumentText::lineStart(qsizetype line) const
{
    return starts_[std::size_t(line)] + (line > pendingLine_ ? pendingShift_ : 0);
}

qsizetype DocumentText::lineEnd(qsizetype line) const
{
    return line + 1 < lineCount() ? lineStart(line + 1) - 1 : size();
}

QStringView DocumentText::line(qsizetype line) const
{
    const qsizetype start = lineStart(line);
    return QStringView(text_).sliced(start, lineEnd(line) - start);
}

qsizetype DocumentText::lineAt(qsizetype position, qsizetype notBefore) const
{
    // Galloping from the hint: positions asked for in order cost a few steps each.
    qsizetype low = std::clamp<qsizetype>(notBefore, 0, lineCount() - 1);
    if (lineStart(low) > position)
        low = 0;
    qsizetype step = 1;
    qsizetype high = low;
    while (high + 1 < lineCount() && lineStart(high + 1) <= position) {
        low = high + 1;
        high = std::min(lineCount() - 1, low + step);
        step *= 2;
    }
    while (low < high) {
        // Rounded up: with high one above low, rounding down would give low again and the loop
        // might never end.
        const qsizetype middle = low + (high - low + 1) / 2;
        if (lineStart(middle) <= position)
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

void DocumentText::flushPendingShift() const
{
    if (pendingShift_ != 0)
        for (auto start = starts_.begin() + pendingLine_ + 1; start != starts_.end(); ++start)
            *start += pendingShift_;
    pendingShift_ = 0;
}

void DocumentText::updateLineStarts(qsizetype position, QStringView removed, QStringView inserted)
{
    const qsizetype line = lineAt(position);
    const qsizetype shift = inserted.size() - removed.size();
    if (!HoldsSeparator(removed) && !HoldsSeparator(inserted)) {
        // Only one line's shift can be pending, so one held for another line is written into
        // starts_ first.
        if (pendingShift_ != 0 && pendingLine_ != line)
            flushPendingShift();
        pendingLine_ = line;
        pendingShift_ += shift;
        return;
    }
    // The stored starts must be true before they are moved, and adding or removing entries would
    // change which lines pendingLine_ divides.
    flushPendingShift();
    const auto first = starts_.begin() + line + 1;
    // Each separator removed takes the line start after it along, and these directly follow the
    // edited line. With "ab|cd|ef" and starts {0, 3, 6}, putting "x" for the 3 characters at 1
    // drops 3 and moves 6 by -2, leaving {0, 4}.
    const auto gone = first + removed.count(Separator);
    for (auto start = gone; start != starts_.end(); ++start)
        *start += shift;
    std::vector<qsizetype> added;
    for (qsizetype at = inserted.indexOf(Separator); at >= 0; at = inserted.indexOf(Separator, at + 1))
        added.push_back(position + at + 1);
    starts_.insert(starts_.erase(first, gone), added.begin(), added.end());
}

void DocumentText::updateMarks(qsizetype position, qsizetype removed, qsizetype added,
                               const std::vector<Mark>& insertedMarks)
{
    const auto before = [](const Mark& mark, qsizetype at) { return mark.position < at; };
    // Marks from position up to, but not including, position + removed are dropped. If nothing is
    // removed, a mark right at position moves behind the inserted text. The searches need marks_
    // ascending, so insertedMarks must be ascending and lie within the inserted text.
    const auto from = std::lower_bound(marks_.begin(), marks_.end(), position, before);
    const auto to = std::lower_bound(from, marks_.end(), position + removed, before);
    for (auto mark = to; mark != marks_.end(); ++mark)
        mark->position += added - removed;
    const auto at = marks_.erase(from, to);
    const auto inserted = Shifted(insertedMarks, position);
    marks_.insert(at, inserted.begin(), inserted.end());
}

// What undoing the change needs; only made while there is a history to keep,
// so loading a file copies nothing it replaces.
DocumentText::Edit DocumentText::editOf(qsizetype position, qsizetype removed, const QString& inserted,
                                        const std::vector<Mark>& insertedMarks) const
{
    Edit edit{position, text_.sliced(position, removed), inserted, {}, insertedMarks};
    const auto before = [](const Mark& mark, qsizetype at) { return mark.position < at; };
    const auto from = std::lower_bound(marks_.begin(), marks_.end(), position, before);
    // Kept relative to the edit, as insertedMarks are, so that replay() can hand either list to
    // apply().
    for (auto mark = from; mark != marks_.end() && mark->position < position + removed; ++mark)
        edit.removedMarks.push_back({mark->position - position, mark->kind});
    return edit;
}

void DocumentText::apply(qsizetype position, qsizetype removed, const QString& inserted,
                         const std::vector<Mark>& insertedMarks)
{
    emit aboutToEdit(position, removed);
    // The removed characters are passed as a view into text_, so this must run before text_
    // changes.
    updateLineStarts(position, QStringView(text_).sliced(position, removed), inserted);
    updateMarks(position, removed, inserted.size(), insertedMarks);
    // Shared rather than copied: a long file opened into the empty document
    // is not copied again.
    if (text_.isEmpty())
        text_ = inserted;
    else
        text_.replace(position, removed, inserted);
    emit edited(position, removed, inserted.size());
}

void DocumentText::replace(qsizetype position, qsizetype removed, const QString& inserted, EditKind kind,
                           const std::vector<Mark>& insertedMarks, bool removedSelected)
{
    position = std::clamp<qsizetype>(position, 0, size());
    removed = std::clamp<qsizetype>(removed, 0, size() - position);
    if (removed == 0 && inserted.isEmpty())
        return;
    const bool couldUndo = canUndo();
    const bool couldRedo = canRedo();
    std::optional<Edit> edit;
    if (undoEnabled_)
        edit = editOf(position, removed, inserted, insertedMarks);
    apply(position, removed, inserted, insertedMarks);
    // Inside a group neither the history nor changed() is announced; endGroup() does both.
    // groupChanged_ is kept apart from the edits because none are gathered while undo is off.
    if (groupDepth_ > 0) {
        groupChanged_ = true;
        if (edit)
            group_.edits.push_back(std::move(*edit));
        return;
    }
    if (edit)
        record(std::move(*edit), kind, removedSelected && removed > 0);
    announceHistory(couldUndo, couldRedo);
    emit changed();
}

bool DocumentText::joinsLastStep(const Edit& edit, EditKind kind) const
{
    if (kind == EditKind::Other || undoSteps_.empty() || undoSteps_.back().kind != kind
        || undoSteps_.back().edits.size() != 1)
        return false;
    const Edit& last = undoSteps_.back().edits.front();
    // Typing joins only right after the last inserted character, and a typed line break starts a
    // new step. Characters typed after the break can join its step, since only the new edit is
    // searched for a separator.
    if (kind == EditKind::Typing)
        return edit.removed.isEmpty() && edit.position == last.position + last.inserted.size()
               && !HoldsSeparator(edit.inserted);
    // Deleting backwards ends where the last deletion began: "c" gone from 2, then "b" from 1, as
    // 1 + 1 = 2. Deleting forwards stays at the same position.
    return edit.inserted.isEmpty() && last.inserted.isEmpty()
           && (edit.position + edit.removed.size() == last.position || edit.position == last.position);
}

void DocumentText::record(Edit edit, EditKind kind, bool removedSelected)
{
    redoSteps_.clear();
    if (!joinsLastStep(edit, kind)) {
        undoSteps_.push_back({{std::move(edit)}, kind, removedSelected});
        keepUndoWithinMemory();
        return;
    }
    Edit& last = undoSteps_.back().edits.front();
    if (kind == EditKind::Typing) {
        last.insertedMarks = Joined(last.insertedMarks, Shifted(edit.insertedMarks, last.inserted.size()));
        last.inserted += edit.inserted;
    } else if (edit.position == last.position) {
        last.removedMarks = Joined(last.removedMarks, Shifted(edit.removedMarks, last.removed.size()));
        last.removed += edit.removed;
    } else {
        last.removedMarks = Joined(edit.removedMarks, Shifted(last.removedMarks, edit.removed.size()));
        last.removed = edit.removed + last.removed;
        last.position = edit.position;
    }
}

void DocumentText::beginGroup()
{
    ++groupDepth_;
}

void DocumentText::endGroup()
{
    // An end without a begin is ignored, and an inner end only lowers the depth.
    if (groupDepth_ == 0 || --groupDepth_ > 0)
        return;
    const bool couldUndo = canUndo();
    const bool couldRedo = canRedo();
    if (!group_.edits.empty()) {
        redoSteps_.clear();
        undoSteps_.push_back(std::exchange(group_, Step{}));
        keepUndoWithinMemory();
    }
    announceHistory(couldUndo, couldRedo);
    if (std::exchange(groupChanged_, false))
        emit changed();
}

qsizetype DocumentText::Step::bytes() const
{
    qsizetype total = 0;
    for (const Edit& edit : edits)
        total += (edit.removed.size() + edit.inserted.size()) * qsizetype(sizeof(QChar))
                 + qsizetype((edit.removedMarks.size() + edit.insertedMarks.size()) * sizeof(Mark));
    return total;
}

// Hours of work on a large file would otherwise keep every text ever replaced.
void DocumentText::keepUndoWithinMemory()
{
    qsizetype total = 0;
    for (const Step& step : undoSteps_)
        total += step.bytes();
    // Oldest first, since a step's positions hold only once the later steps are undone.
    while (undoSteps_.size() > 1 && total > undoMemory_) {
        total -= undoSteps_.front().bytes();
        undoSteps_.pop_front();
    }
}

void DocumentText::setUndoMemory(qsizetype bytes)
{
    undoMemory_ = bytes;
    keepUndoWithinMemory();
}

void DocumentText::undo()
{
    replay(undoSteps_, redoSteps_, true);
}

void DocumentText::redo()
{
    replay(redoSteps_, undoSteps_, false);
}

// The step's edits are made again, or taken back last first; what they
// bring back goes to the other history as it was.
void DocumentText::replay(std::deque<Step>& from, std::deque<Step>& to, bool backwards)
{
    if (from.empty() || groupDepth_ > 0)
        return;
    const bool couldUndo = canUndo();
    const bool couldRedo = canRedo();
    Step step = std::move(from.back());
    from.pop_back();
    qsizetype caret = 0;
    const auto redoOne = [&](const Edit& e) {
        apply(e.position, e.removed.size(), e.inserted, e.insertedMarks);
        caret = e.position + e.inserted.size();
    };
    const auto undoOne = [&](const Edit& e) {
        apply(e.position, e.inserted.size(), e.removed, e.removedMarks);
        caret = e.position + e.removed.size();
    };
    // An edit's position counts in the text left by the edits before it, so they are taken back
    // from the last to the first. The caret follows the edit applied last.
    if (backwards)
        std::for_each(step.edits.rbegin(), step.edits.rend(), undoOne);
    else
        std::for_each(step.edits.begin(), step.edits.end(), redoOne);
    // Undoing a replacement of the selected "abc" at 4 puts the caret at 7 and the anchor at 4,
    // which selects "abc" again; otherwise the two are equal.
    const qsizetype anchor = backwards && step.removedSelected ? step.edits.front().position : caret;
    // As Other, a replayed step is closed to joinsLastStep(), so typing after an undo or redo
    // begins a step of its own.
    step.kind = EditKind::Other;
    to.push_back(std::move(step));
    announceHistory(couldUndo, couldRedo);
    emit changed();
    emit restored(caret, anchor);
}

void DocumentText::setUndoEnabled(bool enabled)
{
    const bool couldUndo = canUndo();
    const bool couldRedo = canRedo();
    undoEnabled_ = enabled;
    if (!enabled) {
        undoSteps_.clear();
        redoSteps_.clear();
        // Otherwise endGroup() would put what an open group had gathered into the emptied history.
        group_.edits.clear();
    }
    announceHistory(couldUndo, couldRedo);
}

void DocumentText::clear()
{
    const bool couldUndo = canUndo();
    const bool couldRedo = canRedo();
    const qsizetype removed = size();
    if (removed > 0)
        emit aboutToEdit(0, removed);
    text_.clear();
    // The index is reset by hand, as apply() is not used: one line at 0, and no shift left over to
    // be added to the next text's line starts.
    starts_.assign(1, 0);
    pendingLine_ = 0;
    pendingShift_ = 0;
    marks_.clear();
    undoSteps_.clear();
    redoSteps_.clear();
    group_.edits.clear();
    if (removed > 0)
        emit edited(0, removed, 0);
    announceHistory(couldUndo, couldRedo);
}

void DocumentText::announceHistory(bool couldUndo, bool couldRedo)
{
    // Only a flip is signalled, so callers take both values before they touch the history.
    if (couldUndo != canUndo())
        emit undoAvailable(canUndo());
    if (couldRedo != canRedo())
        emit redoAvailable(canRedo());
}
