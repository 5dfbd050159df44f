#pragma once

#include <QString>
#include <optional>

// Everything a capture session knows: marks, loop, resumption, counter,
// paths, and the texts the window shows of them.
struct CaptureState {
    // Where the marks stand, in milliseconds, when they do: 0 is a time like any other.
    std::optional<qint64> startMs;
    std::optional<qint64> endMs;
    // The marks moved to an edge the sound showed, rather than staying at their keys.
    bool startHeard = false;
    bool endHeard = false;
    bool endBeforeKey = false;    // the end was placed (snapped) before the key's moment
    QString wrapTimecode;         // where playback last ran past this line's end mark; empty before
    qint64 wrapMs = 0;
    qint64 resumeMs = 0;          // where continuing after edit mode starts
    bool resumePending = false;   // a loaded file's resume waits for playback to start
    int cueCounter = 0;
    QString savedStartText;
    bool loading = false;         // a file is being loaded: its changes are not saved
    QString subtitlePath;
    QString videoBaseName;
    QString videoDir;
    QString lastPositionString;
    // Set when an existing file at subtitlePath could be neither moved nor
    // copied to its backup: saving there would destroy it.
    bool subtitlePathProtected = false;
    // Another program holds the subtitle file: it is shown, never written.
    bool readOnly = false;

    QString startText;            // the start time field
    QString endText;              // the end time field
    QString positionText;         // the position display
    bool marksLocked = false;     // a line is marked (or edit mode): F9/F10 rest, Enter commits
    bool documentShown = false;   // edit mode: the whole document is shown for editing
};
