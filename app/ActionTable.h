#pragma once

#include "capture/CaptureActions.h"

#include <QKeySequence>
#include <QString>
#include <functional>
#include <vector>

// Where an action's key is heard.
enum class KeyReach {
    Global,       // whatever program has the focus (as the keys way allows)
    Application,  // in any of Cuemint's windows
    Window,       // wherever the focus is in the main window
    Fixed,        // one field's own key, named but not chosen
};

// One thing the user can ask of Cuemint, by key, button, menu or the strip.
struct ActionEntry {
    QString name;               // its key's name in the settings file
    QString text;               // as menus and the keys page show it
    QKeySequence defaultKey;    // none where empty
    KeyReach reach = KeyReach::Window;
    bool inMenu = false;        // offered in the window's context menu
    bool waitsForPlayer = false;  // asked before the player exists, it runs once the player is there
    std::function<ActionCheck()> check;
    std::function<void()> run;
};

// Every action's one entry: each way in runs an action through run(), which
// asks its check once, says why when it is refused, and runs it.
class ActionTable {
public:
    struct Hooks {
        std::function<void(std::function<void()>)> whenPlayerReady;
        std::function<void(const std::function<void()>&)> reported;  // a failure said, not thrown on
        std::function<void(const QString&)> refused;
    };

    explicit ActionTable(Hooks hooks);

    void add(ActionEntry entry);
    const std::vector<ActionEntry>& entries() const { return entries_; }
    const ActionEntry& entry(const QString& name) const;
    ActionCheck check(const QString& name) const;
    // `work` runs in the place of the entry's own where the way in carries
    // more than the action's name: a drag's time, a key's moment.
    void run(const QString& name, std::function<void()> work = {});

private:
    void runNow(const QString& name, const std::function<void()>& work);

    Hooks hooks_;
    std::vector<ActionEntry> entries_;
};

// The names actions are known by, in the settings file and between parts.
namespace ActionNames {
inline const QString MarkStart = QStringLiteral("markStart");
inline const QString MarkEnd = QStringLiteral("markEnd");
inline const QString EditMode = QStringLiteral("editMode");
inline const QString Continue = QStringLiteral("continue");
inline const QString Commit = QStringLiteral("commit");
inline const QString SecondLine = QStringLiteral("secondLine");
inline const QString PlayPause = QStringLiteral("playPause");
inline const QString SkipBack = QStringLiteral("skipBack");
inline const QString RedoMarks = QStringLiteral("redoMarks");
inline const QString FullScreen = QStringLiteral("fullScreen");
inline const QString StartEarlier = QStringLiteral("startEarlier");
inline const QString StartLater = QStringLiteral("startLater");
inline const QString EndEarlier = QStringLiteral("endEarlier");
inline const QString EndLater = QStringLiteral("endLater");
inline const QString MoveEdge = QStringLiteral("moveEdge");
inline const QString SlowDown = QStringLiteral("slowDown");
inline const QString SpeedUp = QStringLiteral("speedUp");
inline const QString NormalSpeed = QStringLiteral("normalSpeed");
inline const QString StripZoomIn = QStringLiteral("stripZoomIn");
inline const QString StripZoomOut = QStringLiteral("stripZoomOut");
inline const QString StripShown = QStringLiteral("stripShown");
inline const QString Preview = QStringLiteral("preview");
inline const QString OpenVideo = QStringLiteral("openVideo");
inline const QString Style = QStringLiteral("style");
inline const QString Settings = QStringLiteral("settings");
inline const QString Problems = QStringLiteral("problemList");
inline const QString FixTiming = QStringLiteral("fixTiming");
inline const QString ExportVtt = QStringLiteral("exportVtt");
inline const QString ExportAss = QStringLiteral("exportAss");

inline const QString Find = QStringLiteral("find");
inline const QString Replace = QStringLiteral("replace");
inline const QString FindNext = QStringLiteral("findNext");
inline const QString FindPrevious = QStringLiteral("findPrevious");
inline const QString ReplaceFound = QStringLiteral("replaceFound");
inline const QString ReplaceAll = QStringLiteral("replaceAll");
inline const QString GoTo = QStringLiteral("goTo");

inline const QString StripNextEdge = QStringLiteral("stripNextEdge");
inline const QString StripPreviousEdge = QStringLiteral("stripPreviousEdge");
inline const QString StripSelectCue = QStringLiteral("stripSelectCue");
inline const QString StripEdgeEarlier = QStringLiteral("stripEdgeEarlier");
inline const QString StripEdgeLater = QStringLiteral("stripEdgeLater");
inline const QString StripEdgeEarlierExactly = QStringLiteral("stripEdgeEarlierExactly");
inline const QString StripEdgeLaterExactly = QStringLiteral("stripEdgeLaterExactly");
}
