#include "capture/CaptureSession.h"

#include "document/SubtitleFile.h"
#include "player/MediaPlayer.h"
#include "style/StyleSettingsStore.h"
#include "style/UnreadableStore.h"

#include <QCoreApplication>
#include <stdexcept>

CaptureSession::CaptureSession(std::unique_ptr<MediaPlayer> player, CapturePrompts prompts)
    : player_(std::move(player))
    , prompts_(std::move(prompts))
{
    player_->setReportListener([this] { prompts_.runReported([this] { followPlayer(); }); });
    document_.setChangeListener([this] { prompts_.runReported([this] { documentChanged(); }); });
}

CaptureSession::~CaptureSession() = default;

void CaptureSession::startUp()
{
    state_.cueCounter = 0;
    state_.loading = false;
    state_.resumePending = false;
    if (const auto movedAside = MoveUnreadableStoreAside()) {
        prompts_.warn(*movedAside);
        preferences_ = ReadPreferences();
    }
    WriteStyleDefaults();
    style_.StylePrefix1 = DefaultPrefix1;
    style_.StylePrefix2 = DefaultPrefix2;
}

void CaptureSession::setPreferences(const Preferences& preferences)
{
    preferences_ = preferences;
    WritePreferences(preferences);
}

void CaptureSession::releasePlayer()
{
    player_.reset();
}

void CaptureSession::followPlayer()
{
    if (!player_)
        return;
    if (const QString status = player_->status(); status != shownStatus_) {
        shownStatus_ = status;
        emit statusShown(status);
    }
    currentTimecode();
    if (!state_.lastPositionString.isEmpty() && currentTimecode().size() == 12)
        showPosition(currentTimecode());

    if (state_.startPos > 0 && state_.endPos > 0 && state_.startPos < state_.endPos
        && player_->position().seconds > state_.endPos) {
        state_.wrapTimecode = currentTimecode();
        state_.wrapPos = player_->position().seconds;
        player_->seek(state_.startPos);
    }
}

void CaptureSession::documentChanged()
{
    if (batching_)
        changedInBatch_ = true;
    else if (!state_.loading)
        save();
}

// Failed until the write is through, however it fails.
void CaptureSession::save()
{
    lastSaveFailed_ = true;
    if (state_.subtitlePathProtected)
        throw std::runtime_error(
            QCoreApplication::translate("CaptureSession",
                "%1 was not saved: the existing file there could not be moved aside to "
                "its .bak, so it is kept as it was. Your changes stay in the document.")
                .arg(state_.subtitlePath).toStdString());
    WriteSubtitleFile(state_.subtitlePath, document_.bytes());
    lastSaveFailed_ = false;
}

void CaptureSession::saveCopyAs(const QString& path)
{
    WriteSubtitleFile(path, document_.bytes());
}

bool CaptureSession::playableVideoOpen()
{
    if (!state_.subtitlePath.isEmpty() && player_ && player_->playState() != PlayState::Ready)
        return true;
    emit statusShown(tr("请先打开一个能播放的视频：没有视频时不能标记时间或加入字幕行。"));
    return false;
}

// However the change ends, what it changed is saved once; then its own
// failure passes on. A failing save passes on instead: that is the one that
// puts work at risk.
void CaptureSession::changeThenSave(const std::function<void()>& change)
{
    batching_ = true;
    changedInBatch_ = false;
    std::exception_ptr failure;
    try {
        change();
    } catch (...) {
        failure = std::current_exception();
    }
    batching_ = false;
    if (changedInBatch_ && !state_.loading)
        save();
    if (failure)
        std::rethrow_exception(failure);
}
