/*
 * Builds the file's script by appending each cue's dialogue to the initial AssScript().
 */
#include "delivery/AssExport.h"

#include "document/AssScript.h"

QString AssText(const std::vector<Cue>& cues)
{
    QString script = AssScript(QString());
    for (const Cue& cue : cues)
        script += AssDialogue(cue, AssReader::File);
    return script;
}
