#pragma once

#include <QString>
#include <functional>

// What to do with a subtitle file that another program holds open.
enum class LockedFileChoice { ReadOnly, DontOpen };
// What to do when the subtitle file changed on disk since it was read or written here.
enum class OtherWriterChoice {
    ReloadTheirs,   // their file replaces the document; a line being committed is added to it
    KeepBoth,       // ours goes to another file, theirs stays
    Overwrite,
    NotNow,         // nothing is written; the next save asks again
};

// What the session asks of whoever shows it.
struct CapturePrompts {
    // Whether to edit the subtitle file found beside a video (true) or move it aside.
    std::function<bool(const QString& subtitlePath)> editExistingFile;
    std::function<void(const QString&)> warn;
    // Runs work the session starts by itself (player reports, document
    // changes) and reports its failure the way the application reports errors.
    std::function<void(const std::function<void()>&)> runReported;
    // `holder` says who has the file open. Without an answer: DontOpen.
    std::function<LockedFileChoice(const QString& path, const QString& holder)> fileLocked;
    // Without an answer: NotNow.
    std::function<OtherWriterChoice(const QString& path)> otherWriter;
    // A path to save the document to instead of `path`; empty when cancelled.
    std::function<QString(const QString& path)> saveElsewhere;
    // Whether a question or dialog of the program's is open; without an answer: none is.
    std::function<bool()> questionOpen;
    // An export's file is already at `path`: `path` to replace it (it is
    // kept as a backup first), another path, or empty to export nothing.
    // Without an answer: nothing is exported.
    std::function<QString(const QString& path)> exportOver;
};
