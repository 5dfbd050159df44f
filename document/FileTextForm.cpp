#include "document/FileTextForm.h"

#include <array>
#include <optional>

namespace {

constexpr std::array<char16_t, 3> SeparatorCharacters{u'\u2029', u'\uFDD0', u'\uFDD1'};

bool HoldsSeparator(QStringView text)
{
    for (const char16_t c : SeparatorCharacters)
        if (text.contains(QChar(c)))
            return true;
    return false;
}

std::optional<std::size_t> SeparatorIndex(QChar c)
{
    for (std::size_t i = 0; i < SeparatorCharacters.size(); ++i)
        if (c == QChar(SeparatorCharacters[i]))
            return i;
    return std::nullopt;
}

// In place, back to front, so that a save allocates no second copy of a long
// text: fresh memory is what makes a save slow.
void BlockSeparatorsToLineBreaks(QString& text, QStringView usual, const std::vector<OddLineBreak>& odd)
{
    const auto separators = text.count(QChar::ParagraphSeparator);
    if (separators == 0)
        return;
    // The exact growth: "a", break, "b", break, "c" with CR LF as usual and LF for number 1 gives
    // 2 × 1, then 1 − 2, so 5 characters become 6.
    auto grow = separators * (usual.size() - 1);
    // Entries past the last separator are left out here just as the loop below skips them;
    // counted, they would leave the text the wrong length.
    for (const OddLineBreak& b : odd)
        if (b.separator < separators)
            grow += LineBreakText(b.lineBreak).size() - usual.size();
    auto from = text.size();
    auto to = from + grow;
    text.resize(to);
    QChar* data = text.data();
    auto separator = separators;
    auto nextOdd = odd.rbegin();
    // The gap between `to` and `from` is the growth still owed to the separators in front, so a
    // write never lands on a character not yet read.
    while (from > 0) {
        const QChar c = data[--from];
        if (c != QChar::ParagraphSeparator) {
            data[--to] = c;
            continue;
        }
        --separator;
        while (nextOdd != odd.rend() && nextOdd->separator > separator)
            ++nextOdd;
        const bool isOdd = nextOdd != odd.rend() && nextOdd->separator == separator;
        const QStringView lineBreak = isOdd ? LineBreakText(nextOdd->lineBreak) : usual;
        for (auto i = lineBreak.size(); i > 0; --i)
            data[--to] = lineBreak[i - 1];
    }
}

// Each line break, of any form, becomes `separator` where it lies; `seen`
// is told each one's number and form.
template <typename Seen>
void JoinLineBreaks(QString& text, QChar separator, Seen&& seen)
{
    QChar* data = text.data();
    const qsizetype size = text.size();
    qsizetype to = 0;
    qsizetype count = 0;
    for (qsizetype from = 0; from < size; ++from) {
        const char16_t c = data[from].unicode();
        if (c > u'\r' || (c != u'\r' && c != u'\n')) {
            data[to++] = c;
            continue;
        }
        LineBreak lineBreak = LineBreak::Lf;
        if (c == u'\r')
            lineBreak = from + 1 < size && data[from + 1] == u'\n' ? (++from, LineBreak::CrLf) : LineBreak::Cr;
        seen(count++, lineBreak);
        data[to++] = separator;
    }
    // Shrinking hands the pages of the room left back, without a copy.
    text.truncate(to);
    text.squeeze();
}

}  // namespace

QString FileLines(QString fileText)
{
    JoinLineBreaks(fileText, u'\n', [](qsizetype, LineBreak) {});
    return fileText;
}

FileTextForm FileTextForm::Of(QStringView fileText)
{
    qsizetype crLf = 0, lf = 0, cr = 0;
    for (qsizetype i = 0; i < fileText.size(); ++i) {
        // Nearly every character is past both breaks: one test for them.
        if (fileText[i].unicode() > u'\r')
            continue;
        if (fileText[i] == u'\n') {
            ++lf;
        } else if (fileText[i] == u'\r') {
            if (i + 1 < fileText.size() && fileText[i + 1] == u'\n') {
                ++crLf;
                ++i;
            } else {
                ++cr;
            }
        }
    }
    FileTextForm form;
    if (lf > crLf && lf >= cr)
        form.lineBreak_ = LineBreak::Lf;
    else if (cr > crLf && cr > lf)
        form.lineBreak_ = LineBreak::Cr;
    return form;
}

FileTextForm::Held FileTextForm::toDocument(QString fileText, QStringView documentText)
{
    if (HoldsSeparator(fileText))
        chooseStandIns(fileText, documentText);
    return hasStandIns() ? heldWithStandIns(fileText) : heldInPlace(std::move(fileText));
}

// Each line break gives one character or none, so the text is rewritten
// where it lies: a long file gets no second copy, and no character is
// appended one by one.
FileTextForm::Held FileTextForm::heldInPlace(QString text) const
{
    Held held;
    JoinLineBreaks(text, QChar::ParagraphSeparator, [&](qsizetype separator, LineBreak lineBreak) {
        if (lineBreak != lineBreak_)
            held.oddBreaks.push_back({separator, lineBreak});
    });
    held.text = std::move(text);
    return held;
}

FileTextForm::Held FileTextForm::heldWithStandIns(const QString& fileText) const
{
    Held held;
    held.text.reserve(fileText.size());
    qsizetype separator = 0;
    for (qsizetype i = 0; i < fileText.size(); ++i) {
        const QChar c = fileText[i];
        if (c == u'\r' || c == u'\n') {
            LineBreak lineBreak = LineBreak::Lf;
            if (c == u'\r')
                lineBreak = i + 1 < fileText.size() && fileText[i + 1] == u'\n' ? (++i, LineBreak::CrLf) : LineBreak::Cr;
            if (lineBreak != lineBreak_)
                held.oddBreaks.push_back({separator, lineBreak});
            ++separator;
            held.text += QChar::ParagraphSeparator;
        } else if (const auto index = SeparatorIndex(c)) {
            held.realStandIns.push_back(held.text.size());
            held.text += standIns_[*index];
        } else {
            held.text += c;
        }
    }
    return held;
}

bool FileTextForm::isStandIn(QChar high, QChar low) const
{
    for (const QString& standIn : standIns_)
        if (!standIn.isEmpty() && standIn[0] == high && standIn[1] == low)
            return true;
    return false;
}

void FileTextForm::toFile(QString& rawText, const std::vector<OddLineBreak>& oddBreaks,
                          const std::vector<qsizetype>& realStandIns) const
{
    if (hasStandIns())
        rawText = fileTextWithStandIns(rawText, oddBreaks, realStandIns);
    else
        BlockSeparatorsToLineBreaks(rawText, LineBreakText(lineBreak_), oddBreaks);
}

// One pass front to back: a separator character given back must not be
// taken for a block separator after.
QString FileTextForm::fileTextWithStandIns(const QString& rawText, const std::vector<OddLineBreak>& oddBreaks,
                                           const std::vector<qsizetype>& realStandIns) const
{
    QString file;
    file.reserve(rawText.size() + rawText.size() / 8);
    auto real = realStandIns.begin();
    auto odd = oddBreaks.begin();
    qsizetype separator = 0;
    for (qsizetype i = 0; i < rawText.size(); ++i) {
        const QChar c = rawText[i];
        if (c == QChar::ParagraphSeparator) {
            // Entries already passed are skipped, so both lists are walked once alongside the
            // text; this relies on their ascending order.
            while (odd != oddBreaks.end() && odd->separator < separator)
                ++odd;
            const bool isOdd = odd != oddBreaks.end() && odd->separator == separator;
            file += isOdd ? LineBreakText(odd->lineBreak) : LineBreakText(lineBreak_);
            ++separator;
            continue;
        }
        while (real != realStandIns.end() && *real < i)
            ++real;
        std::size_t index = 0;
        if (real != realStandIns.end() && *real == i && i + 1 < rawText.size())
            while (index < SeparatorCharacters.size()
                   && !(standIns_[index][0] == c && standIns_[index][1] == rawText[i + 1]))
                ++index;
        else
            index = SeparatorCharacters.size();
        if (index == SeparatorCharacters.size()) {
            file += c;
            continue;
        }
        file += QChar(SeparatorCharacters[index]);
        ++i;
    }
    return file;
}

// From the top of plane 16 down: characters no one types, and which a text
// that happens to hold some of them only pushes further down.
void FileTextForm::chooseStandIns(QStringView fileText, QStringView documentText)
{
    if (hasStandIns())
        return;
    char32_t candidate = 0x10FFFD;
    for (QString& standIn : standIns_) {
        for (;; --candidate) {
            // Each candidate lies above U+FFFF and so takes two UTF-16 units, which the
            // comparisons of [0] and [1] depend on.
            const QString text = QString::fromUcs4(&candidate, 1);
            if (!fileText.contains(text) && !documentText.contains(text)) {
                standIn = text;
                --candidate;
                break;
            }
        }
    }
}
