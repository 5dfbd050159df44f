#include "document/FileTextForm.h"

#include <array>

namespace {

constexpr std::array<char16_t, 3> SeparatorCharacters{u'\u2029', u'\uFDD0', u'\uFDD1'};

bool HoldsSeparator(QStringView text)
{
    for (const char16_t c : SeparatorCharacters)
        if (text.contains(QChar(c)))
            return true;
    return false;
}

// In place, back to front, so that a save allocates no second copy of a long
// text: fresh memory is what makes a save slow.
void BlockSeparatorsToLineBreaks(QString& text, QStringView lineBreak)
{
    const auto separators = text.count(QChar::ParagraphSeparator);
    if (separators == 0)
        return;
    const auto grow = separators * (lineBreak.size() - 1);
    auto from = text.size();
    auto to = from + grow;
    text.resize(to);
    QChar* data = text.data();
    while (from > 0) {
        const QChar c = data[--from];
        if (c == QChar::ParagraphSeparator) {
            for (auto i = lineBreak.size(); i > 0; --i)
                data[--to] = lineBreak[i - 1];
        } else {
            data[--to] = c;
        }
    }
}

QString LineBreaksToBlockSeparators(const QString& text)
{
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            result += QChar::ParagraphSeparator;
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            result += c;
        }
    }
    return result;
}

}  // namespace

FileTextForm FileTextForm::Of(QStringView fileText)
{
    qsizetype crLf = 0, lf = 0, cr = 0;
    for (qsizetype i = 0; i < fileText.size(); ++i) {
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
        form.lineBreak_ = QStringLiteral("\n");
    else if (cr > crLf && cr > lf)
        form.lineBreak_ = QStringLiteral("\r");
    return form;
}

QString FileTextForm::toDocument(const QString& fileText, QStringView documentText)
{
    if (!HoldsSeparator(fileText))
        return LineBreaksToBlockSeparators(fileText);
    chooseStandIns(fileText, documentText);
    QString held = fileText;
    for (std::size_t i = 0; i < SeparatorCharacters.size(); ++i)
        held.replace(QChar(SeparatorCharacters[i]), standIns_[i]);
    return LineBreaksToBlockSeparators(held);
}

void FileTextForm::toFile(QString& rawText) const
{
    BlockSeparatorsToLineBreaks(rawText, lineBreak_);
    if (standIns_[0].isEmpty())
        return;
    for (std::size_t i = 0; i < SeparatorCharacters.size(); ++i)
        rawText.replace(standIns_[i], QString(QChar(SeparatorCharacters[i])));
}

// From the top of plane 16 down: characters no one types, and which a text
// that happens to hold some of them only pushes further down.
void FileTextForm::chooseStandIns(QStringView fileText, QStringView documentText)
{
    if (!standIns_[0].isEmpty())
        return;
    char32_t candidate = 0x10FFFD;
    for (QString& standIn : standIns_) {
        for (;; --candidate) {
            const QString text = QString::fromUcs4(&candidate, 1);
            if (!fileText.contains(text) && !documentText.contains(text)) {
                standIn = text;
                --candidate;
                break;
            }
        }
    }
}
