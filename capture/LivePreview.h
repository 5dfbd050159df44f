#pragma once

#include "document/CueBlocks.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class MediaPlayer;

// The cues drawn over the video: the document as an ASS script, plus the
// line being typed as the cue it will become. However many changes come in
// one turn of the event loop, the script is made and handed to the player
// once, after them; a typed character alone reuses the cached script.
//
// The player gets the cues of a window around the playhead only, moved on
// as the playhead nears its end: the renderer reads a whole script on every
// change, and a long document would make each keystroke wait on it.
class LivePreview : public QObject {
public:
    // `cues` gives the document's cues as last read.
    LivePreview(std::function<const std::vector<SrtCue>&()> cues, std::function<MediaPlayer*()> player);

    bool shown() const { return shown_; }
    void setShown(bool shown);
    void cuesChanged();
    void setTypedCue(const std::optional<SrtCue>& cue);
    // Each report of the player's position.
    void playheadAt(double seconds);

private:
    struct Window {
        double from = 0;
        double to = -1;
    };

    void refreshLater();
    void refresh();

    std::function<const std::vector<SrtCue>&()> cues_;
    std::function<MediaPlayer*()> player_;
    Window window_;
    QString script_;              // the cues of the window
    bool scriptStale_ = true;
    bool refreshPosted_ = false;
    bool shown_ = true;
    std::optional<SrtCue> typedCue_;
};
