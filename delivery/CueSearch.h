#pragma once

#include "delivery/CueIndex.h"

#include <QRegularExpression>
#include <QString>
#include <QStringView>
#include <optional>
#include <vector>

// Where a search looks and how it matches. By default only what a viewer
// reads: each text line of a cue without the style's tags around it.
struct SearchOptions {
    bool regularExpression = false;
    bool matchCase = false;
    bool wholeWords = false;   // no letter, digit or '_' just before or after a match
    bool timeLines = false;    // number and time lines too
    bool styleTags = false;    // the tags a style writes in front of a line and closing it too
};

// What the user typed to look for, made ready to match cue text.
class CuePattern {
public:
    CuePattern(const QString& typed, const SearchOptions& options);

    const QString& typed() const { return typed_; }

    // Why it cannot be looked for (nothing typed, a broken regular
    // expression); empty when it can.
    const QString& error() const { return error_; }
    const SearchOptions& options() const { return options_; }

    // The first match in `line` that starts at or after `from`; a match of
    // no characters is none.
    QRegularExpressionMatch firstIn(QStringView line, qsizetype from) const;
    // What `match` becomes: in a regular expression \0 to \9 stand for what
    // its groups caught and \\ for a backslash; plain text is taken as typed.
    QString replacementOf(const QRegularExpressionMatch& match, const QString& replacement) const;

private:
    QString typed_;
    SearchOptions options_;
    QRegularExpression expression_;
    QString error_;
};

// A match in the document text, and the cue it lies in.
struct CueMatch {
    qsizetype cue = 0;
    qsizetype timeLineBegin = 0;  // of that cue
    TextSpan span;
};

// The parts of `cue`, read from `text`, that a search looks in, in order.
std::vector<TextSpan> SearchedSpans(QStringView text, const Cue& cue, const SearchOptions& options);

enum class SearchDirection { Forward, Backward };

struct FoundMatch {
    CueMatch match;
    bool wrapped = false;  // found only by going on from the other end
};

// Forward, the first match that starts at or after `from`; backward, the
// last that ends at or before it; either way going round the ends once.
// `text` is the one `index` was read from.
std::optional<FoundMatch> FindMatch(const CueIndex& index, QStringView text, const CuePattern& pattern,
                                    qsizetype from, SearchDirection direction);

// What `span` becomes when it is a match: the one found from its start.
std::optional<QString> ReplacementAt(const CueIndex& index, QStringView text, const CuePattern& pattern,
                                     TextSpan span, const QString& replacement);

// Every match replaced: what the text from the first match to the end of
// the last becomes, so that one edit makes it.
struct Replacement {
    TextSpan span;
    QString text;
    int count = 0;
};
std::optional<Replacement> ReplaceAll(const CueIndex& index, QStringView text, const CuePattern& pattern,
                                      const QString& replacement);
