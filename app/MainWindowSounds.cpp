#include "app/MainWindow.h"

#include "capture/CaptureSession.h"
#include "player/MpvMarkSounds.h"

namespace {

MarkSound SoundOf(MarkEvent event)
{
    switch (event) {
    case MarkEvent::StartMarked:
        return MarkSound::Start;
    case MarkEvent::EndMarked:
        return MarkSound::End;
    case MarkEvent::NotSnapped:
        break;
    }
    return MarkSound::NotSnapped;
}

} // namespace

void MainWindow::setMarkSoundOutput(std::unique_ptr<MarkSoundOutput> output)
{
    markSounds_ = std::move(output);
}

void MainWindow::connectMarkSounds()
{
    connect(session_.get(), &CaptureSession::marked, this, &MainWindow::playMarkSound);
}

// The output starts with the first sound wanted: most sessions never want one.
void MainWindow::playMarkSound(MarkEvent event)
{
    if (!session_->preferences().markSounds)
        return;
    if (!markSounds_)
        markSounds_ = std::make_unique<MpvMarkSounds>([this](const QString& reason) {
            showStatus(tr("标记的提示音无法播放（%1），打点照常进行。").arg(reason));
        });
    markSounds_->play(SoundOf(event));
}
