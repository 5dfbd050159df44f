/*
 * Finds and replaces typed text in the cues of a document. CuePattern compiles the text once;
 * ForEachSpan then cuts a cue into the stretches to look in, and the pattern runs on each stretch
 * alone, so a match cannot cross from one line to another. FindMatch, ReplacementAt and ReplaceAll
 * work on these same spans, and their results are offsets into the whole text. Index and text must
 * therefore belong together, and a pattern with an error is turned away before any search.
 */
#include "delivery/CueSearch.h"

#include "delivery/ReadingLength.h"

#include <QCoreApplication>
#include <limits>

namespace {

// A letter, digit or '_' may not touch a whole word's match.
const QString WordBefore = QStringLiteral("(?<![\\p{L}\\p{N}_])");
const QString WordAfter = QStringLiteral("(?![\\p{L}\\p{N}_])");

// The group around the pattern makes both word limits hold for all of it: without it, `cat|dog`
// would have the first limit on `cat` only and the second on `dog` only. Plain text is escaped, so
// that a typed `.` or `(` matches itself.
QRegularExpression ExpressionOf(const QString& typed, const SearchOptions& options)
{
    QString pattern = options.regularExpression ? typed : QRegularExpression::escape(typed);
    if (options.wholeWords)
        pattern = WordBefore + QStringLiteral("(?:") + pattern + u')' + WordAfter;
    QRegularExpression::PatternOptions flags = QRegularExpression::UseUnicodePropertiesOption;
    if (!options.matchCase)
        flags |= QRegularExpression::CaseInsensitiveOption;
    return QRegularExpression(pattern, flags);
}

// Where a line's text begins after the tags in front of it.
qsizetype TagsInFrontEnd(QStringView line)
{
    qsizetype at = 0;
    for (qsizetype end = MarkupEnd(line, at); end > at; end = MarkupEnd(line, at))
        at = end;
    return at;
}

// Where a line's text ends before the closing tags after it, none before `begin`.
qsizetype ClosingTagsBegin(QStringView line, qsizetype begin)
{
    qsizetype end = line.size();
    while (end > begin && line[end - 1] == u'>') {
        const qsizetype open = line.lastIndexOf(u'<', end - 1);
        // Only a closing tag that ends exactly at `end` is taken off. In `a</i>>` the last `>`
        // belongs to no tag, so the whole line stays searched. An opening tag at the end of a line
        // stays in as well.
        if (open < begin || open + 1 >= end || line[open + 1] != u'/' || MarkupEnd(line, open) != end)
            break;
        end = open;
    }
    return end;
}

// Visits the number line, the time line and then the text lines. Tags in the middle of a line are
// searched whatever the options say; styleTags only decides about those at its two ends.
template <typename Visit>
void ForEachSpan(QStringView text, const Cue& cue, const SearchOptions& options, Visit visit)
{
    if (options.timeLines) {
        if (cue.numberLine)
            visit(*cue.numberLine);
        visit(cue.timeLine);
    }
    for (const QStringView line : CueTextLines(text, cue)) {
        // The line must be a view into `text` itself, or this pointer difference means nothing.
        const qsizetype offset = line.data() - text.data();
        if (options.styleTags) {
            visit(TextSpan::of(offset, offset + line.size()));
            continue;
        }
        const qsizetype begin = TagsInFrontEnd(line);
        visit(TextSpan::of(offset + begin, offset + ClosingTagsBegin(line, begin)));
    }
}

// The match counts from the start of its span, so span.begin is added to get a place in the
// document.
CueMatch MatchIn(const CueIndex& index, qsizetype cue, TextSpan span, const QRegularExpressionMatch& match)
{
    return {cue, index.cues[size_t(cue)].timeLine.begin,
            TextSpan::of(span.begin + match.capturedStart(), span.begin + match.capturedEnd())};
}

// Every match of a cue left to right, none overlapping, each as `visit`
// gets it with the span it lies in; `visit` says whether to go on.
template <typename Visit>
void ForEachMatch(const CueIndex& index, QStringView text, const CuePattern& pattern, qsizetype cue, Visit visit)
{
    bool going = true;
    ForEachSpan(text, index.cues[size_t(cue)], pattern.options(), [&](TextSpan span) {
        const QStringView line = text.sliced(span.begin, span.size());
        for (qsizetype from = 0; going && from < line.size();) {
            const QRegularExpressionMatch match = pattern.firstIn(line, from);
            if (!match.hasMatch())
                break;
            going = visit(span, match);
            // firstIn() never gives an empty match, so this always moves forward and the loop
            // ends.
            from = match.capturedEnd();
        }
    });
}

// A match and what its groups caught.
struct Hit {
    CueMatch match;
    QRegularExpressionMatch found;
};

std::optional<Hit> FirstFrom(const CueIndex& index, QStringView text, const CuePattern& pattern, qsizetype cue,
                             qsizetype from)
{
    std::optional<Hit> hit;
    ForEachSpan(text, index.cues[size_t(cue)], pattern.options(), [&](TextSpan span) {
        // Spans after the first hit are passed over, and so are those that end at or before
        // `from`. A span that begins after `from` is searched from its own start, hence the 0
        // below.
        if (hit || span.end <= from)
            return;
        const QStringView line = text.sliced(span.begin, span.size());
        QRegularExpressionMatch found = pattern.firstIn(line, std::max<qsizetype>(from - span.begin, 0));
        // Braced initialisers are evaluated left to right, so MatchIn reads `found` before it is
        // moved from.
        if (found.hasMatch())
            hit = Hit{MatchIn(index, cue, span, found), std::move(found)};
    });
    return hit;
}

// Goes through the matches from the left and keeps the last that fits, so that it meets the same
// ones as ReplaceAll. Looking for `aa` in `aaa` gives 0 to 2, never 1 to 3.
std::optional<CueMatch> LastBefore(const CueIndex& index, QStringView text, const CuePattern& pattern, qsizetype cue,
                                   qsizetype before)
{
    std::optional<CueMatch> found;
    ForEachMatch(index, text, pattern, cue, [&](TextSpan span, const QRegularExpressionMatch& match) {
        const CueMatch at = MatchIn(index, cue, span, match);
        if (at.span.end > before)
            return false;
        found = at;
        return true;
    });
    return found;
}

std::optional<FoundMatch> FindForward(const CueIndex& index, QStringView text, const CuePattern& pattern,
                                      qsizetype from)
{
    const qsizetype count = qsizetype(index.cues.size());
    const qsizetype first = index.cueAt(from).value_or(0);
    for (qsizetype cue = first; cue < count; ++cue)
        if (const auto hit = FirstFrom(index, text, pattern, cue, from))
            return FoundMatch{hit->match, false};
    // Looks at the starting cue a second time, now whole, since a match in it may lie before
    // `from`.
    for (qsizetype cue = 0; cue <= first && cue < count; ++cue)
        if (const auto hit = FirstFrom(index, text, pattern, cue, 0))
            return FoundMatch{hit->match, true};
    return std::nullopt;
}

// A number line belongs to the cue it opens, which cueAt() gives only from
// its time line on: one cue more is looked at.
std::optional<FoundMatch> FindBackward(const CueIndex& index, QStringView text, const CuePattern& pattern,
                                       qsizetype from)
{
    const qsizetype count = qsizetype(index.cues.size());
    // Before the first time line this is -1 + 1 = 0: the first cue, whose number line may still
    // lie before `from`.
    const qsizetype last = std::min(count - 1, index.cueAt(from).value_or(-1) + 1);
    for (qsizetype cue = last; cue >= 0; --cue)
        if (const auto match = LastBefore(index, text, pattern, cue, from))
            return FoundMatch{*match, false};
    for (qsizetype cue = count - 1; cue >= last && cue >= 0; --cue)
        if (const auto match = LastBefore(index, text, pattern, cue, std::numeric_limits<qsizetype>::max()))
            return FoundMatch{*match, true};
    return std::nullopt;
}

} // namespace

CuePattern::CuePattern(const QString& typed, const SearchOptions& options)
    : typed_(typed), options_(options), expression_(ExpressionOf(typed, options))
{
    // An empty pattern is a valid expression, so it has to be refused here by itself.
    if (typed.isEmpty()) {
        error_ = QCoreApplication::translate("Delivery", "请输入要查找的文字。");
    } else if (!expression_.isValid()) {
        error_ = QCoreApplication::translate("Delivery", "正则表达式有误（第 %1 个字符处）：%2")
                     .arg(expression_.patternErrorOffset() + 1)
                     .arg(expression_.errorString());
    } else {
        expression_.optimize();
    }
}

QRegularExpressionMatch CuePattern::firstIn(QStringView line, qsizetype from) const
{
    QRegularExpressionMatch match = expression_.match(line, from);
    // Steps over empty matches one place at a time. `x*` in `abxx` matches nothing at 0 and at 1,
    // then `xx` at 2; in `ab` it is empty up to the end, and no match is returned.
    while (match.hasMatch() && match.capturedLength() == 0 && match.capturedStart() < line.size())
        match = expression_.match(line, match.capturedStart() + 1);
    if (match.hasMatch() && match.capturedLength() == 0)
        return {};
    return match;
}

QString CuePattern::replacementOf(const QRegularExpressionMatch& match, const QString& replacement) const
{
    if (!options_.regularExpression)
        return replacement;
    QString text;
    for (qsizetype i = 0; i < replacement.size(); ++i) {
        const QChar c = replacement[i];
        const QChar next = i + 1 < replacement.size() ? replacement[i + 1] : QChar();
        // isDigit() also accepts digits of other scripts, for which subtracting '0' would give no
        // group number. One digit is read: `\10` is group 1 followed by a 0. A group that caught
        // nothing adds nothing, and a backslash before any other character, or at the end, stays
        // as typed.
        if (c == u'\\' && next.isDigit() && next.unicode() < 0x80) {
            text += match.captured(next.unicode() - '0');
            ++i;
        } else if (c == u'\\' && next == u'\\') {
            text += c;
            ++i;
        } else {
            text += c;
        }
    }
    return text;
}

std::vector<TextSpan> SearchedSpans(QStringView text, const Cue& cue, const SearchOptions& options)
{
    std::vector<TextSpan> spans;
    ForEachSpan(text, cue, options, [&spans](TextSpan span) { spans.push_back(span); });
    return spans;
}

std::optional<FoundMatch> FindMatch(const CueIndex& index, QStringView text, const CuePattern& pattern,
                                    qsizetype from, SearchDirection direction)
{
    if (!pattern.error().isEmpty() || index.cues.empty())
        return std::nullopt;
    return direction == SearchDirection::Forward ? FindForward(index, text, pattern, from)
                                                 : FindBackward(index, text, pattern, from);
}

std::optional<QString> ReplacementAt(const CueIndex& index, QStringView text, const CuePattern& pattern,
                                     TextSpan span, const QString& replacement)
{
    if (!pattern.error().isEmpty() || index.cues.empty())
        return std::nullopt;
    // A number line lies before its cue's time line, where cueAt() gives the cue above.
    const qsizetype above = index.cueAt(span.begin).value_or(0);
    for (qsizetype cue = above; cue <= above + 1 && cue < qsizetype(index.cues.size()); ++cue) {
        const auto hit = FirstFrom(index, text, pattern, cue, span.begin);
        // The search runs again over the whole span, so word limits and groups see the same
        // surroundings as when the match was found. A selection that is only part of a match, or
        // longer than it, gets no replacement.
        if (hit && hit->match.span == span)
            return pattern.replacementOf(hit->found, replacement);
    }
    return std::nullopt;
}

std::optional<Replacement> ReplaceAll(const CueIndex& index, QStringView text, const CuePattern& pattern,
                                      const QString& replacement)
{
    if (!pattern.error().isEmpty())
        return std::nullopt;
    Replacement replaced;
    std::optional<qsizetype> first;
    qsizetype copied = 0;
    for (qsizetype cue = 0; cue < qsizetype(index.cues.size()); ++cue) {
        ForEachMatch(index, text, pattern, cue, [&](TextSpan span, const QRegularExpressionMatch& match) {
            const qsizetype begin = span.begin + match.capturedStart();
            // The first match sets `copied` to its own start, so nothing in front of it is taken
            // along.
            if (!first)
                first = copied = begin;
            // What lies between two matches, time lines and tags included, is copied unchanged.
            // Replacing `cat` by `dog` in `a cat, a cat` gives the span 2 to 12 and the text `dog,
            // a dog`.
            replaced.text += text.sliced(copied, begin - copied);
            replaced.text += pattern.replacementOf(match, replacement);
            copied = span.begin + match.capturedEnd();
            ++replaced.count;
            return true;
        });
    }
    if (!first)
        return std::nullopt;
    replaced.span = TextSpan::of(*first, copied);
    return replaced;
}
