#pragma once

#include "document/SrtReader.h"

#include <QMap>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ActionTable;
class AudioStrip;
class CaptureSession;
class FindDialog;
class GoToDialog;
class GlobalHotkeys;
class LineFigures;
class MarkSoundOutput;
class ProblemList;
class Spelling;
class MediaPlayer;
class QAction;
class QBoxLayout;
class QKeySequence;
class QLabel;
class QPushButton;
enum class CaptureAction;
struct ActionCheck;
struct ActionEntry;
enum class CaptureFocus;
enum class MarkEvent;
enum class Hotkey;
enum class SearchDirection;
struct FindOutcome;
namespace Ui { class MainWindow; }

// Makes the player inside the video panel; tests pass a scripted one.
using PlayerFactory = std::function<std::unique_ptr<MediaPlayer>(QWidget* panel)>;

// When the player is made: with the window, or just after the window is first
// on screen, so that the window does not wait for the player's start-up.
enum class PlayerStart { WithWindow, AfterShown };

// The main window: shows the capture session and hands it the user's keys
// and clicks; the session holds everything else.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(PlayerFactory makePlayer, PlayerStart start = PlayerStart::WithWindow,
                        QWidget* parent = nullptr);
    ~MainWindow() override;

    CaptureSession& session() { return *session_; }

    void openVideo();
    void openVideoFile(const QString& path);
    // A path given on the command line or dropped: a missing file or a folder
    // is said in a message box and changes nothing.
    void openVideoFromOutside(const QString& path);
    void commitCue(int key);
    void reviewCaretCue();
    // `lagMs`: how long ago the key went down, for a mark at that moment.
    void handleHotkey(Hotkey key, qint64 lagMs = 0);
    void openStyleDialog();
    // The cues drawn over the video, hidden or shown (Ctrl+P, the video's menu).
    void setPreviewShown(bool shown);
    void togglePreview();
    void openSettingsDialog();
    // Where the mark sounds go; without one, the real one is made when the sounds are on.
    void setMarkSoundOutput(std::unique_ptr<MarkSoundOutput> output);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A key of the window's own that came to `receiver` as typing, and that
    // `receiver` does not want: run, true.
    bool runWindowKeyQtMissed(QWidget* receiver, const QKeyEvent& key);
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void startPlayer();
    // Keys and clicks in the moment before the player is there are kept, in order.
    void whenPlayerReady(std::function<void()> action);
    void showDocumentInView();
    void applyDesignFonts();
    void connectControls();
    void connectSession();
    void startHotkeys();
    void showKeyTips();
    QString whyKeyIsTaken(const ActionEntry& action, const QKeySequence& key) const;
    QString windowKeysTakenNotice() const;
    QString keysNotice() const;
    void connectPreview();
    void connectPlayerMenu();
    void arrangeControls();
    QBoxLayout* videoColumn();
    QBoxLayout* controlsColumn();
    void fitDocumentView();
    // Only the video on the whole screen, or the window as it was.
    void setVideoFullScreen(bool fullScreen);
    void placeWindow();
    void keepWindowPlace();
    void connectAudioStrip();
    void addActions();
    std::function<ActionCheck()> ruleOf(CaptureAction action) const;
    void addCaptureActions();
    void addPlayerActions();
    void addTimingActions();
    void addWindowActions();
    void makeKeyActions();
    void applyChosenKeys();
    void markStartAt(qint64 lagMs);
    void showPreferences();
    void stepSpeed(double step);
    void chooseStyle();
    void chooseSettings();
    void reported(const std::function<void()>& handler);
    void showState();
    void showStatus(const QString& status);
    void moveFocus(CaptureFocus target);
    // Names a screen reader says, and the order Tab goes in.
    void nameControls();
    void orderTabs();
    void nameTimeFields();
    QString buttonName(const QPushButton* button, const QString& key) const;
    void setLabelText(QLabel* label, const QString& text);
    // The delivery rules: the figures of the typed line, the marked cues,
    // the problem list, the timing fix and the exports.
    void connectDelivery();
    void addDeliveryActions();
    void showLineFigure();
    void openProblemList();
    void jumpToCue(qsizetype cue);
    // Misspelt words underlined in the document and the entry.
    void connectSpelling();
    void useChosenDictionary();
    // Find and replace, and go to, in edit mode.
    void addFindActions();
    void addStripActions();
    void connectFind();
    FindDialog* findDialog();
    void openFindDialog(bool replacing);
    void findInDocument(SearchDirection direction);
    void replaceFound();
    void replaceAllInDocument();
    void openGoToDialog();
    void goTo(const QString& typed);
    void showFound(const FindOutcome& outcome);
    // A sound for each mark, when the preferences want one.
    void connectMarkSounds();
    void prepareMarkSounds();
    void playMarkSound(MarkEvent event);

    std::unique_ptr<Ui::MainWindow> ui;
    std::unique_ptr<GlobalHotkeys> hotkeys_;
    std::unique_ptr<CaptureSession> session_;
    std::unique_ptr<ActionTable> actions_;
    QMap<QString, QAction*> keyActions_;  // the window's own keys, by action
    PlayerFactory makePlayerLater_;
    std::vector<std::function<void()>> waitingForPlayer_;
    QAction* previewAction_ = nullptr;  // the video's menu entry, when the player has one
    AudioStrip* audioStrip_ = nullptr;
    LineFigures* lineFigures_ = nullptr;
    ProblemList* problemList_ = nullptr;
    Spelling* spelling_ = nullptr;
    FindDialog* findDialog_ = nullptr;
    GoToDialog* goToDialog_ = nullptr;
    std::unique_ptr<MarkSoundOutput> markSounds_;
    std::optional<TextSpan> lastFound_;
    QString hotkeyNotice_;
    QString windowKeysTaken_;
    QString shownStatus_;
    bool videoFullScreen_ = false;
    bool maximisedBeforeFullScreen_ = false;
    bool shown_ = false;
};
