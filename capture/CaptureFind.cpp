/*
 * Finds and replaces text in the document's cues and goes to a cue by number or time. Nothing here
 * moves the caret itself: a FindOutcome carries the span, where its time line begins and what to
 * tell the user. Spans are positions in the raw text and hold only until the next edit, so each
 * search takes an up-to-date index, also after a replacement. Edits go through changeThenSave().
 */
#include "capture/CaptureSession.h"

#include "document/SubtitleText.h"
#include "document/Timecode.h"

#include <algorithm>

namespace {

bool IsCueNumber(const QString& typed)
{
    // At most 18 digits, so that toLongLong() in goTo() cannot overflow; 19 nines would not fit a
    // qint64.
    return !typed.isEmpty() && typed.size() <= 18
        && std::all_of(typed.begin(), typed.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

FindOutcome CaptureSession::findInCues(const CuePattern& pattern, qsizetype from, SearchDirection direction)
{
    if (!pattern.error().isEmpty())
        return {std::nullopt, 0, pattern.error()};
    const std::shared_ptr<const CueIndex> index = cueIndexer_.upToDate();
    const auto found = FindMatch(*index, document_.rawText(), pattern, from, direction);
    if (!found)
        return {std::nullopt, 0, tr("找不到“%1”。").arg(pattern.typed())};
    // Cues are indexed from 0, so index 411 is reported as 412: its place in the file, not the
    // number written in the cue.
    const QString where = tr("在第 %1 条字幕中找到。").arg(found->match.cue + 1);
    QString said = where;
    if (found->wrapped)
        said = (direction == SearchDirection::Forward ? tr("已查到末尾，从开头继续：%1") : tr("已查到开头，从末尾继续：%1"))
                   .arg(where);
    return {found->match.span, found->match.timeLineBegin, said};
}

FindOutcome CaptureSession::replaceMatch(const CuePattern& pattern, TextSpan selection, QString replacement)
{
    DropNuls(replacement);
    const auto replaced = ReplacementAt(*cueIndexer_.upToDate(), document_.rawText(), pattern, selection, replacement);
    // A selection that cannot be replaced is no error: the call then only finds the next match
    // from where the selection begins.
    if (!replaced)
        return findInCues(pattern, selection.begin, SearchDirection::Forward);
    changeThenSave([&] { document_.documentText().replace(selection.begin, selection.size(), *replaced); });
    // The search goes on behind the inserted text: "a" at 10 replaced with "aa" continues from 12,
    // so the new text is not matched straight away.
    FindOutcome next = findInCues(pattern, selection.begin + replaced->size(), SearchDirection::Forward);
    next.said = tr("已替换 1 处；%1").arg(next.said);
    return next;
}

QString CaptureSession::replaceAll(const CuePattern& pattern, QString replacement)
{
    if (!pattern.error().isEmpty())
        return pattern.error();
    DropNuls(replacement);
    const auto replaced = ReplaceAll(*cueIndexer_.upToDate(), document_.rawText(), pattern, replacement);
    if (!replaced)
        return tr("找不到“%1”，没有替换。").arg(pattern.typed());
    // One edit: one change, one save, one step of undo; none where nothing would differ.
    if (QStringView(document_.rawText()).sliced(replaced->span.begin, replaced->span.size()) != replaced->text)
        changeThenSave([&] { document_.documentText().replace(replaced->span.begin, replaced->span.size(), replaced->text); });
    return tr("已全部替换：%1 处。").arg(replaced->count);
}

FindOutcome CaptureSession::goTo(const QString& typed, qsizetype caret)
{
    const QString asked = TrimControl(typed);
    const std::shared_ptr<const CueIndex> index = cueIndexer_.upToDate();
    const auto outcome = [&index](qsizetype cue, const QString& said) {
        const TextSpan timeLine = index->cues[size_t(cue)].timeLine;
        return FindOutcome{TextSpan::of(timeLine.begin, timeLine.begin), timeLine.begin, said};
    };
    if (IsCueNumber(asked)) {
        const qint64 number = asked.toLongLong();
        const auto cue = index->cueNumbered(number, index->cueAt(caret));
        if (!cue)
            return {std::nullopt, 0, tr("没有序号为 %1 的字幕。").arg(number)};
        // Asked again from the cue just found, a different answer means that the number is
        // repeated.
        const bool more = index->cueNumbered(number, cue) != cue;
        return outcome(*cue, more ? tr("序号为 %1 的字幕不止一条：再转到一次，到下一条。").arg(number)
                                  : tr("转到序号为 %1 的字幕。").arg(number));
    }
    if (const auto ms = TypedTimeMilliseconds(asked)) {
        const auto cue = index->cueShowingOrNext(*ms);
        if (!cue)
            return {std::nullopt, 0, tr("%1 及之后没有字幕。").arg(asked)};
        // For 41:10 (2470000 ms) a cue starting at 2469000 is showing, while one starting at
        // 2471000 is the next.
        const bool showing = index->cues[size_t(*cue)].startMs <= *ms;
        return outcome(*cue, showing ? tr("转到 %1 时显示的字幕。").arg(asked) : tr("%1 时没有字幕：转到下一条。").arg(asked));
    }
    return {std::nullopt, 0, tr("“%1”既不是字幕序号，也不是时间（可以输入 412、41:10 或 00:41:10）。").arg(asked)};
}
