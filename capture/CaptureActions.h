#pragma once

#include <QString>

// What the user asks of a capture session by key, button or menu. Each one
// says through CaptureSession::check() whether it may run now, and why not.
enum class CaptureAction {
    MarkStart,
    MarkEnd,
    RedoMarks,
    PlayPause,
    SkipBack,
    Commit,
    EditMode,
    Continue,
    OpenVideo,
    Style,
    Speed,
    Preview,
    Strip,
    Settings,
    FullScreen,
    Retime,    // a cue's edge or a mark moved on the strip or by a nudge
    FixTiming, // every cue's timing fixed to the delivery rules
    Export,    // the cues written as WebVTT or ASS beside the subtitle file
    Find,      // find in the document, or go to a cue
    Replace,   // a found match or every match replaced
};

struct ActionCheck {
    bool allowed = true;
    // Refused for as long as the present state lasts: its controls show greyed.
    bool greyed = false;
    // Why it may not run; empty when there is nothing to tell (a question is open).
    QString reason;
};
