#include "delivery/ExportFile.h"

#include "document/SubtitleFile.h"

#include <exception>

// Written as a subtitle file is: a link's target, the old file's owner and
// mode kept, a read-only file or anything that is no text left alone.
std::optional<QString> WriteExportFile(const QString& path, const QString& text)
{
    try {
        WriteSubtitleFile(path, text.toUtf8());
        return std::nullopt;
    } catch (const std::exception& failure) {
        return QString::fromUtf8(failure.what());
    }
}
