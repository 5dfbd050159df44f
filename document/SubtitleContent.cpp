#include "document/SubtitleContent.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

bool StartsWithUtf16Or32Mark(QByteArrayView bytes)
{
    // The UTF-32 LE mark begins with the UTF-16 LE one.
    return bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")
           || bytes.startsWith(QByteArrayView("\0\0\xFE\xFF", 4));
}

// Control characters that no text in a single- or multi-byte code page uses
// (NUL among them): the line breaks, tab, form feed and the old end-of-file
// mark are left out.
bool IsBinaryControl(char byte)
{
    const auto c = static_cast<unsigned char>(byte);
    return (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v' && c != 0x1A)
           || c == 0x7F;
}

}  // namespace

std::optional<QString> WhyTooLargeForSubtitles(qint64 size)
{
    if (size <= MaxSubtitleFileSize)
        return std::nullopt;
    return QCoreApplication::translate("SubtitleFile", "文件大于 100 MB，不是字幕文件");
}

// Text may hold a few stray NULs (pasted in, or left by another editor's
// crash) and stays the user's to open; in binary data control bytes are
// about one in ten, NULs among them.
std::optional<QString> WhyNotSubtitleText(QByteArrayView bytes)
{
    if (StartsWithUtf16Or32Mark(bytes))
        return std::nullopt;
    const auto controls = std::count_if(bytes.begin(), bytes.end(), IsBinaryControl);
    const int share = bytes.contains('\0') ? 20 : 10;
    if (controls * share <= bytes.size())
        return std::nullopt;
    return QCoreApplication::translate("SubtitleFile", "文件含有二进制数据，不是字幕文件");
}
