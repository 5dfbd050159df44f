/*
 * Declares the capture window, which owns the subtitle document, the player and the global hotkeys
 * and shares its capture state through a public member. The player comes from a factory passed to
 * the constructor, so the window depends only on the MediaPlayer interface.
 */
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
class TFontOptionForm;
// Declared without an underlying type, which means int; the full definition has to agree.
enum class Hotkey;
namespace Ui { class TForm1; }

// Makes the player inside the video panel; tests pass a scripted one.
using PlayerFactory = std::function<std::unique_ptr<MediaPlayer>(QWidget* panel)>;

// The main window: capture loop, committing, existing files, edit mode.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(PlayerFactory makePlayer, QWidget* parent = nullptr);
    ~TForm1() override;

    // FormShow() resets the counter and two flags at the first show, so values given to them
    // earlier are lost.
    CaptureState State;

    // Null once the window has been closed; the window keeps ownership.
    MediaPlayer* player() const { return WP.get(); }
    // BitBtn1Click() deletes and replaces this dialog, so ask again instead of keeping the
    // pointer.
    TFontOptionForm* fontOptionForm() const { return FontOptionForm; }
    SubtitleDocument& document() { return document_; }

    // Capture loop
    void OpenVideo();
    void OpenVideoFile(const QString& path);
    void ResetCapture();
    void MarkStart();
    void MarkEnd();
    void LockMarks();
    void Tick();
    QString CurrentTimecode();

    // The document and its file
    void TempMemoChange();
    void SaveDocument();
    void LoadDocument();

    // Committing, existing files, edit mode
    void CommitCue(int key);
    void OfferExistingFile();
    void EnterEditMode();
    void ReviewCaretCue();
    void ContinueCapture();

    void HandleHotkey(Hotkey key);
    void BitBtn1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate(const PlayerFactory& makePlayer);
    void FormShow();
    void FormClose();
    void FormResize();
    void connectControls();
    void applyDesignFonts();
    void setLabelText(QLabel* label, const QString& text);
    void setMarkButtonsEnabled(bool enabled);
    void paceTimer();
    QString caretDisplayLine() const;
    QString cueTextLine(const QString& typed) const;

    // Must stay above document_, whose initializer uses it to create the memo; members are
    // initialized in the order declared here.
    std::unique_ptr<Ui::TForm1> ui;
    SubtitleDocument document_;
    std::unique_ptr<MediaPlayer> WP;
    std::unique_ptr<GlobalHotkeys> hotkeys_;
    // A child of the window, which deletes it, as it does FontOptionForm.
    QTimer* Timer1 = nullptr;
    TFontOptionForm* FontOptionForm = nullptr;
    QString hotkeyNotice_;
    QString shownStatus_;
    bool shown_ = false;
};
