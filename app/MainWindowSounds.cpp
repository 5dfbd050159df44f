/*
 * Plays a sound for each mark event the session reports, while the preference is on. One output is
 * made when first needed and then kept, by the queued call, a preference change or the mark
 * itself.
 */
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
    // Outside the switch, so that every path returns a sound.
    return MarkSound::NotSnapped;
}

} // namespace

// Takes ownership. An output set before prepareMarkSounds runs is kept, and no other is made.
void MainWindow::setMarkSoundOutput(std::unique_ptr<MarkSoundOutput> output)
{
    markSounds_ = std::move(output);
}

// The output is made once the sounds are on, outside the keys: starting
// libmpv takes a moment no mark should wait for.
void MainWindow::connectMarkSounds()
{
    connect(session_.get(), &CaptureSession::marked, this, &MainWindow::playMarkSound);
    connect(session_.get(), &CaptureSession::preferencesChanged, this, &MainWindow::prepareMarkSounds);
    QMetaObject::invokeMethod(this, &MainWindow::prepareMarkSounds, Qt::QueuedConnection);
}

void MainWindow::prepareMarkSounds()
{
    if (markSounds_ || !session_->preferences().markSounds)
        return;
    markSounds_ = std::make_unique<MpvMarkSounds>([this](const QString& reason) {
        showStatus(tr("标记的提示音无法播放（%1），打点照常进行。").arg(reason));
    });
}

void MainWindow::playMarkSound(MarkEvent event)
{
    if (!session_->preferences().markSounds)
        return;
    // Makes sure there is an output to dereference; if one exists, this returns at once.
    prepareMarkSounds();
    markSounds_->play(SoundOf(event));
}
