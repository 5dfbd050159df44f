#pragma once

#include "CaptureState.h"
#include "SubtitleDocument.h"

#include <QWidget>
#include <functional>
#include <memory>

class GlobalHotkeys;
class MediaPlayer;
class QLabel;
class QTimer;
class StyleDialog;
enum class Hotkey;
namespace Ui { class MainWindow; }

// Makes the player inside the video panel; tests pass a scripted one.
using PlayerFactory = std::function<std::unique_ptr<MediaPlayer>(QWidget* panel)>;

// The main window: capture loop, committing, existing files, edit mode.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(PlayerFactory makePlayer, QWidget* parent = nullptr);
    ~MainWindow() override;

    CaptureState State;

    MediaPlayer* player() const { return player_.get(); }
    StyleDialog* styleDialog() const { return styleDialog_; }
    SubtitleDocument& document() { return document_; }

    // Capture loop
    void openVideo();
    void openVideoFile(const QString& path);
    void resetCapture();
    void markStart();
    void markEnd();
    void lockMarks();
    void tick();
    QString currentTimecode();

    // The document and its file
    void documentChanged();
    void saveDocument();
    void loadDocument();

    // Committing, existing files, edit mode
    void commitCue(int key);
    void offerExistingFile();
    void enterEditMode();
    void reviewCaretCue();
    void continueCapture();

    void handleHotkey(Hotkey key);
    void openStyleDialog();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createParts(const PlayerFactory& makePlayer);
    void firstShow();
    void release();
    void layoutVideo();
    void connectControls();
    void applyDesignFonts();
    void setLabelText(QLabel* label, const QString& text);
    void setMarkButtonsEnabled(bool enabled);
    void paceTimer();
    QString caretDisplayLine() const;
    QString cueTextLine(const QString& typed) const;

    std::unique_ptr<Ui::MainWindow> ui;
    SubtitleDocument document_;
    std::unique_ptr<MediaPlayer> player_;
    std::unique_ptr<GlobalHotkeys> hotkeys_;
    QTimer* positionTimer_ = nullptr;
    StyleDialog* styleDialog_ = nullptr;
    QString hotkeyNotice_;
    QString shownStatus_;
    bool shown_ = false;
};
