#pragma once

#include <QString>

// Moving an existing subtitle file aside before a new one takes its name.
// A backup is never deleted nor written over: each goes to the next free
// name, "talk.srt.bak", then "talk.srt.1.bak", "talk.srt.2.bak", …

enum class BackupOutcome {
    Moved,    // the file is now at backupPath
    Copied,   // the rename failed; a copy is at backupPath and the file stays
    Failed,   // neither worked, or it is no subtitle file: it must not be written over
    Nothing,  // no file at the path, nothing to keep
};

struct BackupResult {
    BackupOutcome outcome = BackupOutcome::Failed;
    QString backupPath;  // for Moved and Copied
    QString failure;     // for Failed: why, in the system's or our words
};

// Where BackUpSubtitleFile would put the file now; empty when no free name is
// found.
QString NextBackupPath(const QString& subtitlePath);

// A file that is no subtitle file (see WhyNotSubtitleFile) is left alone.
BackupResult BackUpSubtitleFile(const QString& path);
