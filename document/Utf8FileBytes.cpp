#include "document/Utf8FileBytes.h"

#include <QStringEncoder>

#include <algorithm>

namespace {

char* AppendLatin1(char* out, QStringView text)
{
    for (const QChar c : text)
        *out++ = char(c.unicode());
    return out;
}

}  // namespace

// A line break never splits a surrogate pair, so encoding line by line
// gives the bytes encoding the whole text at once gives.
void EncodeRawTextAsUtf8(QByteArray& bytes, QByteArrayView bom, QStringView rawText, LineBreak usualBreak,
                         const std::vector<OddLineBreak>& oddBreaks, QChar lineSeparator)
{
    // Three bytes at most for each UTF-16 unit; a line break takes two for the separator's one.
    bytes.resize(bom.size() + rawText.size() * 3);
    char* out = std::copy(bom.begin(), bom.end(), bytes.data());
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    auto odd = oddBreaks.begin();
    qsizetype separator = 0;
    qsizetype lineStart = 0;
    for (;;) {
        const qsizetype lineEnd = rawText.indexOf(lineSeparator, lineStart);
        const QStringView line = rawText.sliced(lineStart, (lineEnd < 0 ? rawText.size() : lineEnd) - lineStart);
        out = encoder.appendToBuffer(out, line);
        if (lineEnd < 0)
            break;
        while (odd != oddBreaks.end() && odd->separator < separator)
            ++odd;
        const bool isOdd = odd != oddBreaks.end() && odd->separator == separator;
        out = AppendLatin1(out, LineBreakText(isOdd ? odd->lineBreak : usualBreak));
        ++separator;
        lineStart = lineEnd + 1;
    }
    bytes.truncate(out - bytes.constData());
}
