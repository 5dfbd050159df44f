#pragma once

#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class AudioStrip;
class CaptureSession;
class GlobalHotkeys;
class MediaPlayer;
class QLabel;
enum class CaptureFocus;
enum class Hotkey;
namespace Ui { class MainWindow; }

// Makes the player inside the video panel; tests pass a scripted one.
using PlayerFactory = std::function<std::unique_ptr<MediaPlayer>(QWidget* panel)>;

// The main window: shows the capture session and hands it the user's keys
// and clicks; the session holds everything else.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(PlayerFactory makePlayer, QWidget* parent = nullptr);
    ~MainWindow() override;

    CaptureSession& session() { return *session_; }

    void openVideo();
    void openVideoFile(const QString& path);
    void commitCue(int key);
    void reviewCaretCue();
    void handleHotkey(Hotkey key);
    void openStyleDialog();
    void openSettingsDialog();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showDocumentInView();
    void applyDesignFonts();
    void connectControls();
    void connectSession();
    void addAudioStrip();
    void addWindowActions();
    void showPreferences();
    void stepSpeed(double step);
    void reported(const std::function<void()>& handler);
    void showState();
    void showStatus(const QString& status);
    void moveFocus(CaptureFocus target);
    void setLabelText(QLabel* label, const QString& text);
    QString caretDisplayLine() const;

    std::unique_ptr<Ui::MainWindow> ui;
    std::unique_ptr<GlobalHotkeys> hotkeys_;
    std::unique_ptr<CaptureSession> session_;
    AudioStrip* audioStrip_ = nullptr;
    // What lies below the video moves down by the strip's row while it shows.
    std::vector<QWidget*> belowVideo_;
    int stripShift_ = 0;
    QString hotkeyNotice_;
    bool shown_ = false;
};
