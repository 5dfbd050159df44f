/*
 * Turns a path into subtitle text and then into cues, handing on the first refusal as a message.
 * ReadCueFile builds on ReadCueFileText and adds the check for cues, while a caller of
 * ReadCueFileText alone still has that check to make.
 */
#include "delivery/CueFile.h"

#include "document/PosixFile.h"
#include "document/SubtitleContent.h"
#include "document/SubtitleFileCheck.h"
#include "document/TextEncoding.h"

#include <QCoreApplication>

#include <algorithm>
#include <cerrno>

CueFileText ReadCueFileText(const QString& path)
{
    const OpenedSubtitleFile file = OpenSubtitleFile(path);
    if (!file.fd)
        return {{}, file.refusal};
    const auto bytes = ReadUpTo(file.fd.get(), MaxSubtitleFileSize);
    if (!bytes)
        return {{}, ErrorText(errno)};
    if (const auto why = WhyNotSubtitleText(bytes->first(std::min<qsizetype>(bytes->size(), SubtitleSniffSize))))
        return {{}, *why};
    return {DecodeSubtitleBytes(*bytes).text, {}};
}

std::optional<QString> WhyNoCues(QStringView text, qsizetype cueCount)
{
    if (cueCount > 0 || std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 32; }))
        return std::nullopt;
    return QCoreApplication::translate("Delivery", "文件中没有字幕条目");
}

CueFileReading ReadCueFile(const QString& path)
{
    const CueFileText file = ReadCueFileText(path);
    // Has to come before the cue check: a refused file comes with empty text, which WhyNoCues
    // would accept as blank.
    if (!file.failure.isEmpty())
        return {{}, file.failure};
    const SrtReading reading = ReadSrt(file.text);
    if (const auto why = WhyNoCues(file.text, qsizetype(reading.cues.size())))
        return {{}, *why};
    return {CuesOf(file.text, reading), {}};
}
