/*
 * Reads SubRip text into cues that record where their parts lie in the text. A forward pass goes
 * line by line and opens a cue where a block starts with a time line, or with a number line and a
 * time line under it; what follows, up to the next such opening, is that cue's text. After an edit
 * the same pass starts shortly before the change and stops where an old cue opens at its shifted
 * place. A backward search from the text's end finds the last cue, and on a cut text the cue at a
 * position. Rereading needs the cues and unread spans in text order, as it finds its way by binary
 * search.
 */
#include "document/SrtReader.h"

#include "document/Cue.h"

#include "document/Timecode.h"

#include <algorithm>
#include <functional>
#include <limits>

namespace {

const QString Arrow = QStringLiteral("-->");
constexpr qsizetype TimecodeSize = 12;

bool IsBlank(QChar c)
{
    // Tabs and control characters are blank like the space; a no-break space (160) is not, so a
    // line holding just that is text.
    return c.unicode() <= 32;
}

// The document view's own line separator counts as a break, so the text as
// the view holds it reads as the file does.
bool IsBreak(QChar c)
{
    return c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator;
}

// An empty line has `begin` equal to `end`. `next` equals `end` only on a last line with no break
// after it, which callers use to tell that no line follows.
struct Line {
    qsizetype begin = 0;
    qsizetype end = 0;   // where its line break starts
    qsizetype next = 0;  // where the next line starts: after the break
    bool blank = true;
};

Line LineFrom(QStringView text, qsizetype begin)
{
    const QChar* data = text.data();
    const qsizetype size = text.size();
    Line line{begin, begin, begin, true};
    qsizetype i = begin;
    for (; i < size; ++i) {
        if (IsBreak(data[i]))
            break;
        const char16_t c = data[i].unicode();
        if (c > 32)
            line.blank = false;
    }
    line.end = i;
    line.next = i;
    // CR LF is passed as one break: in "a\r\nb" the first line ends at 1 and the next starts at 3.
    // Taken as two, it would put a blank line after every line and split the blocks.
    if (i < size)
        line.next = data[i] == u'\r' && i + 1 < size && data[i + 1] == u'\n' ? i + 2 : i + 1;
    return line;
}

QStringView LineText(QStringView text, const Line& line)
{
    return text.sliced(line.begin, line.end - line.begin);
}

// The start of the line that ends at lineEnd (where its break starts).
qsizetype LineStartBefore(QStringView text, qsizetype lineEnd)
{
    // A position inside a line does as well as its end, which the look-ups by position rely on.
    while (lineEnd > 0 && !IsBreak(text[lineEnd - 1]))
        --lineEnd;
    return lineEnd;
}

// The start of the line before the one starting at lineStart (> 0).
qsizetype PreviousLineStart(QStringView text, qsizetype lineStart)
{
    const bool crLf = text[lineStart - 1] == u'\n' && lineStart >= 2 && text[lineStart - 2] == u'\r';
    return LineStartBefore(text, lineStart - (crLf ? 2 : 1));
}

std::optional<qsizetype> LastLineStart(QStringView text)
{
    // A break at the very end closes the last line and starts no further one: "a\n" gives 0, not
    // 2. The forward pass counts lines the same way.
    if (text.isEmpty())
        return std::nullopt;
    if (!IsBreak(text.back()))
        return LineStartBefore(text, text.size());
    return PreviousLineStart(text, text.size());
}

qsizetype SkipBlanks(QStringView line, qsizetype from)
{
    while (from < line.size() && IsBlank(line[from]))
        ++from;
    return from;
}

// Digits, blanks around them allowed.
bool IsNumberLine(QStringView line)
{
    const qsizetype first = SkipBlanks(line, 0);
    qsizetype end = line.size();
    while (end > first && IsBlank(line[end - 1]))
        --end;
    return end > first && std::all_of(line.begin() + first, line.begin() + end,
                                      [](QChar c) { return c >= u'0' && c <= u'9'; });
}

TextSpan Shifted(TextSpan span, qsizetype by)
{
    return TextSpan::of(span.begin + by, span.end + by);
}

// Moves each span and leaves the times as they are. A span added to TextCue has to be moved here
// too, or it would point at the wrong text after an edit above it.
void Shift(TextCue& cue, qsizetype by)
{
    if (cue.numberLine)
        cue.numberLine = Shifted(*cue.numberLine, by);
    cue.timeLine = Shifted(cue.timeLine, by);
    cue.start = Shifted(cue.start, by);
    cue.end = Shifted(cue.end, by);
    cue.text = Shifted(cue.text, by);
}

TextCue MakeCue(std::optional<TextSpan> numberLine, const Line& timeLine, const TimeLineTimes& times)
{
    TextCue cue;
    cue.numberLine = numberLine;
    cue.timeLine = TextSpan::of(timeLine.begin, timeLine.end);
    // ReadTimeLine counts from the start of its line, so its spans are moved to their place in the
    // text.
    cue.start = Shifted(times.start, timeLine.begin);
    cue.end = Shifted(times.end, timeLine.begin);
    cue.startMs = times.startMs;
    cue.endMs = times.endMs;
    // Empty, just after the time line's break, until the caller finds a filled line further down
    // and moves the end there.
    cue.text = TextSpan::of(timeLine.next, timeLine.next);
    return cue;
}

// The cue whose block opens with the line starting at blockStart, if it is one.
std::optional<TextCue> CueOpeningAt(QStringView text, qsizetype blockStart)
{
    const Line first = LineFrom(text, blockStart);
    if (const auto times = ReadTimeLine(LineText(text, first)))
        return MakeCue(std::nullopt, first, *times);
    // A number line with no break after it is the last line, so no time line can be under it.
    if (!IsNumberLine(LineText(text, first)) || first.next == first.end)
        return std::nullopt;
    const Line second = LineFrom(text, first.next);
    if (const auto times = ReadTimeLine(LineText(text, second)))
        return MakeCue(TextSpan::of(first.begin, first.end), second, *times);
    return std::nullopt;
}

// Reads blocks from `from`, a line start after a blank line or the text's
// start, until the text ends or `stopAt` accepts the start of a cue; gives
// where it stopped. Each cue goes to `takeCue` once its text is known, each
// block read as no cue to `takeUnread`.
template <typename TakeCue, typename TakeUnread, typename StopAt>
qsizetype ReadFrom(QStringView text, qsizetype from, TakeCue takeCue, TakeUnread takeUnread, StopAt stopAt)
{
    qsizetype position = from;
    bool afterBlank = true;
    std::optional<TextCue> cue;
    std::optional<TextSpan> unread;
    const auto closeUnread = [&] {
        if (unread)
            takeUnread(*unread);
        unread.reset();
    };
    while (position < text.size()) {
        const Line line = LineFrom(text, position);
        position = line.next;
        if (line.blank) {
            closeUnread();
            afterBlank = true;
            continue;
        }
        if (afterBlank) {
            afterBlank = false;
            if (auto next = CueOpeningAt(text, line.begin)) {
                // The cue before is complete only now that another opens. It is handed over before
                // `stopAt` is asked, so a reading that stops here still includes it; the cue
                // opening here is then left to the caller.
                if (cue)
                    takeCue(*cue);
                cue.reset();
                if (stopAt(line.begin))
                    return line.begin;
                // Reading goes on below the time line, so that neither it nor the number line is
                // counted as text.
                position = next->text.begin;
                cue = next;
                continue;
            }
            // A block that opens no cue is noted as unread and, when a cue came before it, also
            // belongs to that cue's text: both ends move with the lines below.
            unread = TextSpan::of(line.begin, line.end);
        }
        if (unread)
            unread->end = line.end;
        // Only filled lines move the end, so blank lines between two text lines are within the
        // span and those after the last one are not.
        if (cue)
            cue->text.end = line.end;
    }
    closeUnread();
    if (cue)
        takeCue(*cue);
    return text.size();
}

template <typename StopAt>
qsizetype ReadFrom(QStringView text, qsizetype from, SrtReading& reading, StopAt stopAt)
{
    return ReadFrom(
        text, from, [&](const TextCue& cue) { reading.cues.push_back(cue); },
        [&](TextSpan span) { reading.unread.push_back(span); }, stopAt);
}

}  // namespace

std::optional<TimeLineTimes> ReadTimeLine(QStringView line)
{
    const qsizetype startBegin = SkipBlanks(line, 0);
    const qsizetype arrow = line.indexOf(Arrow, startBegin);
    if (arrow < 0)
        return std::nullopt;
    qsizetype startEnd = arrow;
    while (startEnd > startBegin && IsBlank(line[startEnd - 1]))
        --startEnd;
    const qsizetype endBegin = SkipBlanks(line, arrow + Arrow.size());
    const qsizetype endEnd = endBegin + TimecodeSize;
    // The end time must be followed by a blank or the line's end; anything may come after the
    // blank. In "00:00:01,000 --> 00:00:02,000" the arrow is at 13 and the end time runs from 17
    // to 29, the line's size; one more digit at 29 makes it no time line.
    if (endEnd < line.size() && !IsBlank(line[endEnd]))
        return std::nullopt;
    const auto start = TimecodeMilliseconds(line.sliced(startBegin, startEnd - startBegin));
    // The size is checked first because `sliced` must not reach past the line's end.
    const auto end = endEnd <= line.size() ? TimecodeMilliseconds(line.sliced(endBegin, TimecodeSize)) : std::nullopt;
    if (!start || !end)
        return std::nullopt;
    return TimeLineTimes{*start, *end, TextSpan::of(startBegin, startEnd), TextSpan::of(endBegin, endEnd)};
}

SrtReading ReadSrt(QStringView text)
{
    SrtReading reading;
    ReadFrom(text, 0, reading, [](qsizetype) { return false; });
    return reading;
}

std::vector<Cue> ReadCues(QStringView text, std::vector<TextSpan>* unread)
{
    std::vector<Cue> cues;
    // Each cue is made as the pass hands it over, so no list of TextCues is built beside the
    // result. Unread spans are dropped when the caller passes null.
    ReadFrom(
        text, 0, [&](const TextCue& cue) { cues.push_back(CueOf(text, cue)); },
        [unread](TextSpan span) {
            if (unread)
                unread->push_back(span);
        },
        [](qsizetype) { return false; });
    return cues;
}

void ForEachCue(QStringView text, const std::function<void(const TextCue&)>& visit)
{
    ReadFrom(text, 0, visit, [](TextSpan) {}, [](qsizetype) { return false; });
}

namespace {

// RereadAround over any list of cues that are TextCues: `made` turns each
// cue read again into one of the list.
template <typename Cues, typename Made>
RereadCues RereadIn(Cues& cues, std::vector<TextSpan>& unread, QStringView text, qsizetype position,
                    qsizetype removed, qsizetype added, Made made)
{
    // `text` already holds the change, while `cues` and `unread` still hold places from before it.
    // Past the change, an old place plus `shift` is the new one.
    const qsizetype shift = added - removed;
    // A cue whose time line ends before the change keeps its number and time
    // lines, so it opens a block still; only its text may have grown or shrunk.
    // The last such cue is read again with all after it.
    const auto stable = std::partition_point(cues.begin(), cues.end(),
                                             [&](const TextCue& cue) { return cue.timeLine.end < position; });
    // With time lines ending at 30, 80 and 130 and a change at 100, two cues are stable, `kept` is
    // 1 and reading starts at the second cue. The first one's text ends before that cue opens, so
    // it cannot have changed. With no stable cue, reading starts at 0.
    const qsizetype kept = stable == cues.begin() ? 0 : stable - cues.begin() - 1;
    const qsizetype from = stable == cues.begin() ? 0 : cues[kept].begin();

    // Past the change, a cue that opened at the same place before it opens the
    // same rest of the text: from there on the old reading holds, shifted.
    auto resumed = cues.end();
    SrtReading fresh;
    ReadFrom(text, from, fresh, [&](qsizetype cueBegin) {
        // A cue opening within the added text has no old counterpart.
        if (cueBegin < position + added)
            return false;
        const auto old = std::partition_point(cues.begin() + kept, cues.end(), [&](const TextCue& cue) {
            return cue.begin() < cueBegin - shift;
        });
        // The search gives the first old cue at or after the place, so an exact match is still to
        // be checked. With 3 characters removed and 8 added, a cue now opening at 205 needs an old
        // one at 200.
        if (old == cues.end() || old->begin() != cueBegin - shift)
            return false;
        resumed = old;
        return true;
    });
    // Taken before the cues are shifted, as it is compared with unread spans still at their old
    // places. The maximum means nothing was resumed, so all the spans from `from` on are replaced.
    const qsizetype oldResume =
        resumed == cues.end() ? std::numeric_limits<qsizetype>::max() : resumed->begin();
    // Done before the erase, after which `resumed` may no longer be used.
    std::for_each(resumed, cues.end(), [shift](TextCue& cue) { Shift(cue, shift); });
    const auto replaced = cues.erase(cues.begin() + kept, resumed);
    // Room for all the new cues is made at once, so the cues behind them move once rather than for
    // each new cue.
    const auto inserted = cues.insert(replaced, fresh.cues.size(), {});
    std::transform(fresh.cues.begin(), fresh.cues.end(), inserted, made);

    // The unread spans are treated like the cues: those before `from` stay, those up to the
    // resumed cue are replaced by the fresh ones, and the rest are shifted.
    const auto unreadFrom = std::partition_point(unread.begin(), unread.end(),
                                                 [&](const TextSpan& span) { return span.begin < from; });
    const auto unreadTo = std::partition_point(unreadFrom, unread.end(),
                                               [&](const TextSpan& span) { return span.begin < oldResume; });
    std::for_each(unreadTo, unread.end(), [shift](TextSpan& span) { span = Shifted(span, shift); });
    const auto unreadReplaced = unread.erase(unreadFrom, unreadTo);
    unread.insert(unreadReplaced, fresh.unread.begin(), fresh.unread.end());
    // The index of the first cue read again and how many cues now stand in that stretch; those
    // after it were only shifted.
    return {kept, qsizetype(fresh.cues.size())};
}

}  // namespace

RereadCues RereadAround(SrtReading& reading, QStringView text, qsizetype position, qsizetype removed,
                        qsizetype added)
{
    return RereadIn(reading.cues, reading.unread, text, position, removed, added,
                    [](const TextCue& cue) { return cue; });
}

RereadCues RereadAround(std::vector<Cue>& cues, std::vector<TextSpan>& unread, QStringView text, qsizetype position,
                        qsizetype removed, qsizetype added)
{
    return RereadIn(cues, unread, text, position, removed, added,
                    [text](const TextCue& cue) { return CueOf(text, cue); });
}

std::optional<TextCue> ReadLastCue(QStringView text)
{
    // The end of the lowest filled line. The cue's text runs to it even across blocks that open no
    // cue, as in the forward pass; when that line is the time line itself, the text stays empty.
    std::optional<qsizetype> lastTextEnd;
    const auto cueOpeningAt = [&](qsizetype blockStart) {
        auto cue = CueOpeningAt(text, blockStart);
        if (cue && lastTextEnd && *lastTextEnd > cue->timeLine.end)
            cue->text.end = *lastTextEnd;
        return cue;
    };
    std::optional<qsizetype> blockTop;
    for (auto lineStart = LastLineStart(text); lineStart;) {
        const Line line = LineFrom(text, *lineStart);
        if (!line.blank) {
            // Going up, each filled line replaces the one below as the block's top, until a blank
            // line shows that the top is reached and can be tried as an opening.
            blockTop = line.begin;
            lastTextEnd = lastTextEnd.value_or(line.end);
        } else if (blockTop) {
            if (auto cue = cueOpeningAt(*blockTop))
                return cue;
            blockTop.reset();
        }
        lineStart = *lineStart > 0 ? std::optional(PreviousLineStart(text, *lineStart)) : std::nullopt;
    }
    // A block at the text's start has no blank line above it, so it is tried here.
    return blockTop ? cueOpeningAt(*blockTop) : std::nullopt;
}

std::optional<TextCue> CueAt(QStringView text, qsizetype position)
{
    const Line line = LineFrom(text, LineStartBefore(text, std::clamp<qsizetype>(position, 0, text.size())));
    if (line.blank)
        return std::nullopt;
    // The line below too: on a number line, the time line under it opens the cue.
    const qsizetype through = line.next > line.end ? LineFrom(text, line.next).end : line.end;
    // Cutting the text there makes the cue sought the last one. Its text span therefore ends at
    // the cut at the latest, and may leave out lines further down.
    return ReadLastCue(text.first(through));
}

std::optional<TextSpan> TimeLinePlaceAt(QStringView text, qsizetype position)
{
    const Line line = LineFrom(text, LineStartBefore(text, std::clamp<qsizetype>(position, 0, text.size())));
    if (line.blank)
        return std::nullopt;
    // The line's own content is not tested: the answer is where a time line would count, whatever
    // is written there now.
    const TextSpan place = TextSpan::of(line.begin, line.end);
    if (line.begin == 0)
        return place;
    const Line above = LineFrom(text, PreviousLineStart(text, line.begin));
    if (above.blank)
        return place;
    // The test for 0 comes first, as PreviousLineStart needs a line with a break before it.
    const bool aboveOpensBlock = above.begin == 0 || LineFrom(text, PreviousLineStart(text, above.begin)).blank;
    if (aboveOpensBlock && IsNumberLine(LineText(text, above)))
        return place;
    return std::nullopt;
}

std::vector<QStringView> CueTextLines(QStringView text, const TextCue& cue)
{
    std::vector<QStringView> lines;
    CueTextLines(text, cue, lines);
    return lines;
}

// The views point into `text` and last no longer than its characters. Passing the same vector for
// many cues lets its storage be used again.
void CueTextLines(QStringView text, const TextCue& cue, std::vector<QStringView>& lines)
{
    lines.clear();
    if (cue.text.size() <= 0)
        return;
    qsizetype position = cue.text.begin;
    while (position <= cue.text.end) {
        const Line line = LineFrom(text, position);
        lines.push_back(LineText(text, line));
        // On the text's last line `next` stays at `end`, and without this the loop would never
        // finish. Blank lines inside the span come out as empty views: "A\n\nB" gives three lines.
        if (line.next == line.end)
            break;
        position = line.next;
    }
}
