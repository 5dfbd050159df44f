/*
 * Turns cues into the text of a subtitle file and notes in notHeld what had to be left out.
 * ExportCues() first takes out NULs, then for WebVTT the cues that do not end after they start,
 * and passes the rest to the format's writer. Removing NULs drops no cue, so the numbers in both
 * kinds of note count in the caller's list.
 */
#include "delivery/CueExport.h"

#include "delivery/AssExport.h"
#include "delivery/SrtExport.h"
#include "delivery/VttExport.h"

#include <QCoreApplication>

#include <algorithm>

namespace {

const QChar Nul(0);

QString NotHeld(qsizetype cue, const QString& why)
{
    // Notes count from 1, indexes from 0. The text goes in last, so a percent sign in it is not
    // taken for a placeholder.
    return QCoreApplication::translate("Delivery", "第 %1 条字幕：%2").arg(cue + 1).arg(why);
}

bool HasNul(const Cue& cue)
{
    return cue.text.contains(Nul);
}

// A NUL ends the text for most readers of a file, so none is written.
std::vector<Cue> WithoutNuls(const std::vector<Cue>& cues, QStringList& notHeld)
{
    std::vector<Cue> kept = cues;
    for (size_t i = 0; i < kept.size(); ++i) {
        if (!HasNul(kept[i]))
            continue;
        kept[i].text.remove(Nul);
        notHeld << NotHeld(qsizetype(i), QCoreApplication::translate("Delivery", "空字符（NUL）不能写入文件，已去掉"));
    }
    return kept;
}

// WebVTT has no cue that ends before or when it starts.
std::vector<Cue> VttCues(const std::vector<Cue>& cues, QStringList& notHeld)
{
    std::vector<Cue> kept;
    kept.reserve(cues.size());
    for (size_t i = 0; i < cues.size(); ++i) {
        // Equal times fail as well: a cue from 5000 to 5000 is dropped and noted.
        if (cues[i].endMs > cues[i].startMs)
            kept.push_back(cues[i]);
        else
            notHeld << NotHeld(qsizetype(i), QCoreApplication::translate("Delivery", "结束不晚于开始，WebVTT 无法容纳，未导出"));
    }
    return kept;
}

}  // namespace

QString ExportFormatName(ExportFormat format)
{
    switch (format) {
    case ExportFormat::Vtt:
        return QStringLiteral("vtt");
    case ExportFormat::Ass:
        return QStringLiteral("ass");
    case ExportFormat::Srt:
        break;
    }
    return QStringLiteral("srt");
}

std::optional<ExportFormat> ExportFormatNamed(const QString& name)
{
    // Comparing with ExportFormatName() keeps the names in one place. The match is exact, so "VTT"
    // finds nothing.
    for (const ExportFormat format : {ExportFormat::Vtt, ExportFormat::Ass, ExportFormat::Srt})
        if (name == ExportFormatName(format))
            return format;
    return std::nullopt;
}

CueExport ExportCues(ExportFormat format, const std::vector<Cue>& cues)
{
    CueExport exported;
    std::vector<Cue> withoutNuls;
    const bool anyNul = std::any_of(cues.begin(), cues.end(), HasNul);
    if (anyNul)
        withoutNuls = WithoutNuls(cues, exported.notHeld);
    // The list is copied only when a NUL was found; otherwise this refers to the caller's cues.
    const std::vector<Cue>& kept = anyNul ? withoutNuls : cues;
    exported.cues = qsizetype(kept.size());
    switch (format) {
    case ExportFormat::Vtt: {
        const std::vector<Cue> held = VttCues(kept, exported.notHeld);
        // Replaces the count set above, since VttCues() may have dropped some.
        exported.cues = qsizetype(held.size());
        exported.text = VttText(held);
        break;
    }
    case ExportFormat::Ass:
        exported.text = AssText(kept);
        break;
    case ExportFormat::Srt:
        exported.text = SrtText(kept);
        break;
    }
    return exported;
}
