#include "delivery/CueFile.h"

#include "document/PosixFile.h"
#include "document/SubtitleContent.h"
#include "document/SubtitleFileCheck.h"
#include "document/TextEncoding.h"

#include <QCoreApplication>

#include <cerrno>

namespace {

bool IsBlank(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 32; });
}

}  // namespace

CueFileReading ReadCueFile(const QString& path)
{
    const OpenedSubtitleFile file = OpenSubtitleFile(path);
    if (!file.fd)
        return {{}, file.refusal};
    const auto bytes = ReadUpTo(file.fd.get(), MaxSubtitleFileSize);
    if (!bytes)
        return {{}, ErrorText(errno)};
    if (const auto why = WhyNotSubtitleText(bytes->first(std::min<qsizetype>(bytes->size(), SubtitleSniffSize))))
        return {{}, *why};
    const QString text = DecodeSubtitleBytes(*bytes).text;
    const SrtReading reading = ReadSrt(text);
    if (reading.cues.empty() && !IsBlank(text))
        return {{}, QCoreApplication::translate("Delivery", "文件中没有字幕条目")};
    return {TimedCues(text, reading), {}};
}
