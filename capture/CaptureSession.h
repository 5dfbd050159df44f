#pragma once

#include "audio/EnvelopeLoader.h"
#include "capture/CaptureActions.h"
#include "capture/CapturePrompts.h"
#include "capture/CaptureState.h"
#include "capture/CueIndexer.h"
#include "capture/DocumentSaver.h"
#include "capture/LineFitter.h"
#include "capture/LivePreview.h"
#include "capture/MarkLoop.h"
#include "delivery/CueExport.h"
#include "delivery/CueSearch.h"
#include "shots/ShotLoader.h"
#include "document/SubtitleDocument.h"
#include "document/SubtitleBackup.h"
#include "style/Preferences.h"
#include "style/StylePrefixes.h"

#include <QObject>
#include <functional>
#include <memory>

class MediaPlayer;

// Where the keyboard focus belongs after an action.
enum class CaptureFocus { StartButton, LineEntry, DocumentEnd };

// What came of a search or a go to: where the caret goes (and the cue
// whose time line begins at `timeLineBegin` loops), and what to say.
struct FindOutcome {
    std::optional<TextSpan> found;
    qsizetype timeLineBegin = 0;
    QString said;
};

// The capture workflow without widgets: marks and the segment loop (its
// MarkLoop), committing cues, an existing file on opening, edit mode and
// continuing, the document, its file and the current style. Actions throw on
// failure; what they did before the failure stays done.
class CaptureSession : public QObject {
    Q_OBJECT
public:
    // `player` may come later, through attachPlayer(); no action but
    // startUp() may run before it has.
    CaptureSession(std::unique_ptr<MediaPlayer> player, CapturePrompts prompts);
    ~CaptureSession() override;

    void attachPlayer(std::unique_ptr<MediaPlayer> player);
    MediaPlayer* player() const { return player_.get(); }
    SubtitleDocument& document() { return document_; }
    CaptureState& state() { return state_; }
    const CaptureState& state() const { return state_; }
    const SubtitleStyle& style() const { return style_; }
    void setStyle(const SubtitleStyle& style) { style_ = style; }
    const Preferences& preferences() const { return preferences_; }
    // Kept at once in the settings store; throws when the store refuses.
    void setPreferences(const Preferences& preferences);
    // Clamped to 0.5-2, told to the player and kept as a preference.
    void setPlaybackSpeed(double speed);
    // The opened video's loudness, decoding around the playhead first.
    const EnvelopeLoader& envelope() const { return envelope_; }
    // The opened video's shot changes, looked for once its sound is known.
    const ShotLoader& shots() const { return shots_; }
    // Fits committed lines to their spoken words, where the preferences ask for it.
    const LineFitter& lineFitter() const { return lineFitter_; }
    // The document's cues and the delivery rules they break, indexed once per change.
    const CueIndexer& cueIndexer() const { return cueIndexer_; }
    // The index of the text as it is now, for an action that works on what was just changed.
    std::shared_ptr<const CueIndex> cuesNow() { return cueIndexer_.upToDate(); }

    // Whether `action` may run now and, when not, why. The commands do not
    // ask it themselves: whoever runs them does, once.
    ActionCheck check(CaptureAction action) const;

    // Start-up: counter and flags cleared, the stored style back to default.
    void startUp();
    void openVideo(const QString& path);
    // `keyLagMs`: how long ago the key went down. While the video plays the
    // mark is taken where it was then, not where it is once Cuemint gets
    // round to the key.
    void markStart(qint64 keyLagMs = 0);
    void markEnd(qint64 keyLagMs = 0);
    // With hold-to-spot, a start waits for its key to be let go, which marks
    // the end; a tap (let go within MarkLoop::MinimumHoldMilliseconds) marks the start alone.
    bool awaitsStartKeyRelease() const { return markLoop_.awaitsStartKeyRelease(); }
    void startKeyReleased(qint64 keyLagMs = 0);
    // While a line loops: its marks free again (the typed text stays) and
    // playback going on from its start, for F9 and F10 to mark it anew.
    void redoMarks();
    void togglePlayback();
    // Playback goes back SkipBackMilliseconds (to 0 at most), as it was playing or paused.
    void skipBack();
    static constexpr qint64 SkipBackMilliseconds = 3000;
    // Appends the typed line as the next cue and saves once; false when no
    // line is marked or nothing was typed.
    bool commit(const QString& typed);
    void enterEditMode();
    // Replays the cue whose time line holds the caret, or plays or pauses by
    // where the player stands.
    void reviewCue(qsizetype caretPosition);
    void continueCapture();
    // The document rewritten into `style`, and every time line into `form`
    // when that changed, saved once (the style dialog's save); the form is
    // kept for new cues and in the settings store.
    void restyle(const SubtitleStyle& style, TimeLineForm form);
    TimeLineForm timeLineForm() const;
    // The line entry's text: while a marked segment loops it is shown over
    // the video as the cue it will become.
    void setTypedLine(const QString& typed);
    // The cues drawn over the video; kept in the settings store.
    bool previewShown() const { return preferences_.previewShown; }
    void setPreviewShown(bool shown);
    // On every report of the player: the displays, the resume and the loop.
    void followPlayer();
    void releasePlayer();

    QString currentTimecode();

    // The video's frames a second, 25 when the rate is unknown.
    double frameRate() const;
    // How far `frames` of the video move a time, to the millisecond.
    qint64 framesMilliseconds(int frames) const;
    // In edit mode the cue whose lines hold `caretPosition` in the document,
    // while a line loops its marks: `edge` moves by `frames` (earlier when
    // negative). A cue's move is one change and one save.
    void nudge(CueEdge edge, int frames, int caretPosition);
    // The cue whose time line begins at `timeLineBegin` in the document gets
    // `milliseconds` at `edge`: one change, one save.
    void moveCueEdge(qsizetype timeLineBegin, CueEdge edge, qint64 milliseconds);
    // While a line loops: its mark at `edge` to `milliseconds`.
    void moveMark(CueEdge edge, qint64 milliseconds);

    // Whether the file holds the work; closing waits for it and may save a copy elsewhere.
    DocumentSaver& saver() { return saver_; }
    const DocumentSaver& saver() const { return saver_; }

    // Every cue's timing fixed to the chosen rule set (or the usual figures),
    // in time order and numbered: one change and one save; what changed is
    // said in the status line.
    void fixTiming();
    // The document's cues written to exportPath(), or where the user says
    // when a file is there already, which is kept as a backup; throws with
    // the reason when that fails. What the format could not hold is said.
    void exportCues(ExportFormat format);
    // Beside the subtitle file, with the format's extension.
    QString exportPath(ExportFormat format) const;

    // In edit mode: the match of `pattern` found from `from` in the document.
    FindOutcome findInCues(const CuePattern& pattern, qsizetype from, SearchDirection direction);
    // `selection` replaced when it is a match (one change, one save), and
    // the next match found after it; from its start when it is none.
    FindOutcome replaceMatch(const CuePattern& pattern, TextSpan selection, QString replacement);
    // Every match replaced: one change, one save, one step of undo; what is
    // said tells how many.
    QString replaceAll(const CuePattern& pattern, QString replacement);
    // The cue numbered `typed` (the next so numbered after the caret's), or
    // the one showing at the time `typed` (or the next to start).
    FindOutcome goTo(const QString& typed, qsizetype caret);

signals:
    void viewChanged();                       // times, lock or edit mode changed
    void positionShown(const QString& text);
    void statusShown(const QString& status);
    void focusWanted(CaptureFocus target);
    void lineCommitted();                     // the typed line is in the document
    void playerReported();                    // the position or state may have moved
    void preferencesChanged();
    void marked(MarkEvent event);             // a mark key placed its mark

private:
    void resetCapture();
    void showDocumentForEditing();
    void seekPlayer(qint64 milliseconds);
    // What to do with the subtitle file of a video about to open, asked
    // before anything changes.
    struct ExistingFile {
        enum class Kind { None, Unusable, Edit, MoveAside } kind = Kind::None;
        QString unusable;   // why, for Unusable
    };
    ExistingFile askAboutExistingFile(const QString& subtitlePath);
    void takeExistingFile(const ExistingFile& existing);
    void moveExistingFileAside();
    void editExistingFile();
    // `beforeText` runs once the file is read, before its text goes in.
    void loadDocument(const std::function<void()>& beforeText = {});
    void reviewHalfTypedTimeLine(QStringView line);
    void showPosition(const QString& text);
    // False while no video that plays is open.
    bool playableVideoOpen() const;
    void moveOnAfterCommit();
    // Snapping, fitting to words, an English line and the model installed.
    bool fittingWanted() const;
    // The committed line's times moved to its words as they were heard: one
    // change, one save, one step of undo; nothing once the cue has changed.
    void applyFit(const FitRequest& request, const HeardEdges& heard);
    void followMovedEnd(qint64 oldEndMs, qint64 newEndMs);
    std::optional<LineEdges> fittedTimes(const FitRequest& request, const HeardEdges& heard, qint64 notBeforeMs) const;
    // Where the next line starts to keep the chosen rule set's minimum gap
    // after the committed end; nothing when the rules ask for no gap.
    std::optional<qint64> startKeepingTheGap() const;
    // Without a gap to keep: a frame after an end that snapped before the key.
    std::optional<qint64> startAfterSnappedEnd() const;
    void documentChanged();
    void changeThenSave(const std::function<void()>& change);
    void reloadTheirs(const DocumentSaver::Committing& committing);
    void retimeCue(qsizetype timeLineBegin, CueEdge edge, qint64 milliseconds);
    void loopRetimedCue(qint64 startMs, qint64 endMs);
    BackupResult keepOldFile(const QString& path);
    std::pair<qint64, qint64> retimed(qint64 startMs, qint64 endMs, CueEdge edge, qint64 milliseconds);

    std::unique_ptr<MediaPlayer> player_;
    CapturePrompts prompts_;
    SubtitleDocument document_;
    CaptureState state_;
    SubtitleStyle style_;
    // The stored default-style flag, read once at start and followed on each
    // save of the style: it decides the closing "</b>" of new cue lines.
    QString storedDefaultFlag_;
    Preferences preferences_ = ReadPreferences();
    EnvelopeLoader envelope_;
    ShotLoader shots_;
    QString shownStatus_;
    bool batching_ = false;
    bool changedInBatch_ = false;
    // The frame rate of the last player report, to recheck the cues when it changes.
    double reportedFrameRate_ = 0.0;
    CueIndexer cueIndexer_{[this] { return document_.linesLater(); }, [this] { return ChosenRuleSet(preferences_); },
                           [this] { return frameRate(); }};
    LivePreview preview_;
    LineFitter lineFitter_;
    MarkLoop markLoop_{{state_, preferences_, document_, envelope_, shots_, player_,
                        [this](qint64 milliseconds) { seekPlayer(milliseconds); },
                        [this] { return currentTimecode(); }, [this] { return frameRate(); }}};
    // Last, so that it waits for its write before anything it reports to goes.
    DocumentSaver saver_{document_, state_, prompts_, [this](const DocumentSaver::Committing& committing) {
        reloadTheirs(committing);
    }};
};
