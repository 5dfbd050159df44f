#pragma once

#include "document/Cue.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

enum class ExportFormat { Vtt, Ass, Srt };

// "vtt", "ass" or "srt": the format's name on the command line and its file extension.
QString ExportFormatName(ExportFormat format);
std::optional<ExportFormat> ExportFormatNamed(const QString& name);

// The cues in a format, whole: every line and the user's own tags. What
// the format cannot hold is left out and said, one text a cue, so that an
// export is never taken for whole when it is not.
struct CueExport {
    QString text;
    qsizetype cues = 0;  // written into the text
    QStringList notHeld;
};
CueExport ExportCues(ExportFormat format, const std::vector<Cue>& cues);
