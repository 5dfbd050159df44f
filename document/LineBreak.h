#pragma once

#include <QStringView>
#include <cstdint>

// A bare CR, a bare LF and CR LF are one line break each.
enum class LineBreak : std::uint8_t { CrLf, Lf, Cr };

QStringView LineBreakText(LineBreak lineBreak);

// A line break other than the file's usual one, by its place among the
// document's block separators (0: the one after the first line).
struct OddLineBreak {
    qsizetype separator;
    LineBreak lineBreak;

    friend bool operator==(const OddLineBreak&, const OddLineBreak&) = default;
};
