#pragma once

#include <QString>

// The main window's fields for marks, loop, resumption, counter and paths.
struct CaptureState {
    double StartPos = 0.0;
    double EndPos = 0.0;
    QString WrapTimecode;
    double WrapPos = 0.0;
    double ResumePos = 0.0;
    bool ResumePending = false;
    int CueCounter = 0;
    QString SavedStartText;
    QString SavedEndText;
    bool Loading = false;
    QString SubtitlePath;
    QString VideoBaseName;
    QString VideoDir;
    QString LastPositionString;
    // Set when an existing file at SubtitlePath could be neither moved nor
    // copied to its backup: saving there would destroy it.
    bool SubtitlePathProtected = false;
};
