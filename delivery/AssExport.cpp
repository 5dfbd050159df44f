/*
 * Builds the script by appending one dialogue event per cue, with milliseconds turned into seconds
 * and lines joined by CR LF.
 */
#include "delivery/AssExport.h"

#include "document/AssScript.h"

QString AssText(const std::vector<TimedCue>& cues)
{
    QString script = AssScript(QString());
    for (const TimedCue& cue : cues)
        script += AssDialogue(SrtCue{cue.startMs / 1000.0, cue.endMs / 1000.0, cue.lines.join(QStringLiteral("\r\n"))},
                              AssReader::File);
    return script;
}
