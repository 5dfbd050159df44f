#pragma once

#include <QString>
#include <optional>

// Pure readings and writings of subtitle text; no file, no widget.

// Leading and trailing characters of codes 0 to 32 removed.
QString TrimControl(const QString& text);

// "start --> end", each time trimmed.
QString TimeLine(const QString& start, const QString& end);

struct CueTimes {
    QString start;
    QString end;
    bool operator==(const CueTimes&) const = default;
};

// The start and end texts of a time line (fixed columns 1-12 and 18-29);
// nullopt when the line holds no "-->".
std::optional<CueTimes> ParseCueLine(const QString& line);

// The times around the last "-->" of the text; a text without one gives
// NoTimeText for both, so capture resumes at the beginning of the video.
CueTimes FindLastCueTimes(const QString& documentText);

// Every CR LF kept, every lone CR and lone LF made CR LF.
QString NormaliseLineBreaks(const QString& text);
