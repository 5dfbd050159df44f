#pragma once

#include "document/CueBlocks.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class MediaPlayer;

// The cues drawn over the video: the document as an ASS script, plus the
// line being typed as the cue it will become. However many changes come in
// one turn of the event loop, the script is rebuilt and handed to the player
// once, after them; a typed character alone reuses the cached script.
class LivePreview : public QObject {
public:
    LivePreview(std::function<QString()> documentText, std::function<MediaPlayer*()> player);

    bool shown() const { return shown_; }
    void setShown(bool shown);
    void documentChanged();
    void setTypedCue(const std::optional<SrtCue>& cue);

private:
    void refreshLater();
    void refresh();

    std::function<QString()> documentText_;
    std::function<MediaPlayer*()> player_;
    QString script_;
    bool scriptStale_ = true;
    bool refreshPosted_ = false;
    bool shown_ = true;
    std::optional<SrtCue> typedCue_;
};
