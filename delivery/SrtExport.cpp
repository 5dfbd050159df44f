/*
 * Joins one block per cue into SRT text, numbered by list position, not by the cue's own number; a
 * cue with only blank lines keeps its block.
 */
#include "delivery/SrtExport.h"

#include "document/SrtWriter.h"

QString SrtText(const std::vector<Cue>& cues)
{
    QString text;
    for (qsizetype i = 0; i < qsizetype(cues.size()); ++i) {
        QStringList lines;
        for (const QString& line : cues[i].lines())
            if (!line.trimmed().isEmpty())
                lines << line;
        text += CueBlockText(i + 1, cues[i].startMs, cues[i].endMs, lines.join(QStringLiteral("\r\n")),
                             TimeLineForm::Comma);
    }
    return text;
}
