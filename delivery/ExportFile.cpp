#include "delivery/ExportFile.h"

#include "document/ReplaceWrite.h"
#include "document/SubtitleFileCheck.h"

std::optional<QString> WriteExportFile(const QString& path, const QString& text)
{
    if (const auto why = ReasonNotSubtitleFile(path))
        return why;
    const ReplaceResult result = WriteAndReplace(path, text.toUtf8(), nullptr);
    if (result.outcome == ReplaceResult::Outcome::Replaced)
        return std::nullopt;
    return result.failure;
}
