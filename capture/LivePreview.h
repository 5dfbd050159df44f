#pragma once

#include "delivery/CueIndex.h"
#include "document/Cue.h"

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
    // `cues` gives the document's cues as last indexed.
    LivePreview(std::function<const CueIndex&()> cues, std::function<MediaPlayer*()> player);

    bool shown() const { return shown_; }
    void setShown(bool shown);
    void cuesChanged();
    void setTypedCue(const std::optional<Cue>& cue);
    // Each report of the player's position.
    void playheadAt(qint64 milliseconds);

private:
    struct Window {
        qint64 fromMs = 0;
        qint64 toMs = -1;
    };

    void refreshLater();
    void refresh();

    std::function<const CueIndex&()> cues_;
    std::function<MediaPlayer*()> player_;
    Window window_;
    QString script_;              // the cues of the window
    bool scriptStale_ = true;
    bool refreshPosted_ = false;
    bool shown_ = true;
    std::optional<Cue> typedCue_;
};
