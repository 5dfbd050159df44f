#include "capture/CaptureSession.h"

#include "document/SubtitleFile.h"
#include "player/MediaPlayer.h"
#include "style/StyleSettingsStore.h"
#include "style/UnreadableStore.h"

#include <QCoreApplication>
#include <QDir>
#include <algorithm>
#include <cmath>
#include <stdexcept>

CaptureSession::CaptureSession(std::unique_ptr<MediaPlayer> player, CapturePrompts prompts)
    : prompts_(std::move(prompts))
    , preview_([this]() -> const CueIndex& { return cueIndexer_.index(); }, [this] { return player_.get(); })
{
    connect(&cueIndexer_, &CueIndexer::indexed, this, [this] { preview_.cuesChanged(); });
    // The pictures are read after the sound: the strip and the marks need that first.
    connect(&envelope_, &EnvelopeLoader::finished, &shots_, &ShotLoader::start);
    connect(this, &CaptureSession::preferencesChanged, &cueIndexer_, &CueIndexer::recheck);
    preview_.setShown(preferences_.previewShown);
    if (player)
        attachPlayer(std::move(player));
    document_.setChangeListener([this] { prompts_.runReported([this] { documentChanged(); }); });
    document_.setRawChangeListener([this](int position, int removed, int added) {
        cueIndexer_.textChanged(position, removed, added);
    });
}

void CaptureSession::attachPlayer(std::unique_ptr<MediaPlayer> player)
{
    player_ = std::move(player);
    player_->setReportListener([this] { prompts_.runReported([this] { followPlayer(); }); });
    player_->setSpeed(preferences_.playbackSpeed);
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
    if (const QString problems = PreferenceProblems(); !problems.isEmpty())
        prompts_.warn(problems);
    WriteStyleDefaults();
    storedDefaultFlag_ = ReadDefaultFlag();
    style_.StylePrefix1 = DefaultPrefix1;
    style_.StylePrefix2 = DefaultPrefix2;
}

void CaptureSession::setPreferences(const Preferences& preferences)
{
    preferences_ = preferences;
    WritePreferences(preferences);
    emit preferencesChanged();
}

void CaptureSession::setPlaybackSpeed(double speed)
{
    Preferences preferences = preferences_;
    // In twentieths, so that steps up and down come back to the same speeds.
    preferences.playbackSpeed = std::round(std::clamp(speed, MinimumSpeed, MaximumSpeed) * 20.0) / 20.0;
    // A player made later takes the kept speed when it comes.
    if (player_)
        player_->setSpeed(preferences.playbackSpeed);
    setPreferences(preferences);
}

// The envelope is wanted where playback goes on from.
void CaptureSession::seekPlayer(double seconds)
{
    player_->seek(seconds);
    envelope_.focusOn(seconds);
    shots_.focusOn(seconds);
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

    preview_.playheadAt(player_->position().milliseconds());

    if (state_.startPos && state_.endPos && *state_.startPos < *state_.endPos
        && player_->position().seconds > *state_.endPos) {
        state_.wrapTimecode = currentTimecode();
        state_.wrapPos = player_->position().seconds;
        seekPlayer(*state_.startPos);
    }
    // The video's context menu changes the speed on the player itself.
    if (player_->speed() != preferences_.playbackSpeed) {
        Preferences preferences = preferences_;
        preferences.playbackSpeed = player_->speed();
        setPreferences(preferences);
    }
    emit playerReported();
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
                "%1 未保存：原有文件无法移为备份或不能用作字幕文件，因此它保持原样。"
                "您的修改仍在文档中。")
                .arg(state_.subtitlePath).toStdString());
    if (state_.readOnly)
        throw std::runtime_error(
            QCoreApplication::translate("CaptureSession", "%1 是只读打开的，未保存：另一个程序正在编辑它。")
                .arg(state_.subtitlePath).toStdString());
    if (reloadPending_)
        return;
    if (document_.rawText().size() >= BackgroundSaveFrom) {
        saveInBackground();
        return;
    }
    finishSaving();
    if (!diskStamp_.matches(state_.subtitlePath) && !settleOtherWriter())
        return;
    writeDocument();
}

// One write at a time: a change made while one is under way is written
// after it, with whatever else changed meanwhile.
void CaptureSession::saveInBackground(bool overwrite)
{
    if (backgroundWrite_.busy()) {
        saveWanted_ = true;
        return;
    }
    saveWanted_ = false;
    lastSaveFailed_ = true;
    const TextEncoding before = document_.encoding();
    auto bytes = document_.bytesLater();
    warnIfEncodingLeft(before);
    backgroundWrite_.start(state_.subtitlePath, std::move(bytes),
                           overwrite ? std::nullopt : std::optional<DiskStamp>(diskStamp_));
}

void CaptureSession::backgroundWriteDone(const BackgroundWrite::Outcome& outcome)
{
    using Kind = BackgroundWrite::Outcome::Kind;
    switch (outcome.kind) {
    case Kind::Written:
        diskStamp_ = outcome.stamp;
        lastSaveFailed_ = saveWanted_;
        if (saveWanted_)
            saveInBackground();
        return;
    case Kind::OtherWriter:
        saveWanted_ = false;
        prompts_.runReported([this] {
            if (settleOtherWriter())
                saveInBackground(true);
        });
        return;
    case Kind::Failed:
        saveWanted_ = false;
        prompts_.runReported([&outcome] { throw std::runtime_error(outcome.error.toStdString()); });
        return;
    }
}

void CaptureSession::finishSaving()
{
    while (backgroundWrite_.busy())
        backgroundWrite_.finish();
}

void CaptureSession::writeDocument()
{
    const TextEncoding before = document_.encoding();
    const QByteArray bytes = document_.bytes();
    warnIfEncodingLeft(before);
    WriteSubtitleFile(state_.subtitlePath, bytes);
    diskStamp_ = DiskStamp::Of(state_.subtitlePath, bytes);
    lastSaveFailed_ = false;
}

void CaptureSession::saveCopyAs(const QString& path)
{
    finishSaving();
    const TextEncoding before = document_.encoding();
    const QByteArray bytes = document_.bytes();
    warnIfEncodingLeft(before);
    WriteSubtitleFile(path, bytes);
}

// Said once: from then on the document's encoding is UTF-8.
void CaptureSession::warnIfEncodingLeft(const TextEncoding& before)
{
    if (document_.encoding() != before)
        prompts_.warn(tr("输入的文字无法用 %1 编码保存，%2 从现在起以 UTF-8 保存。")
                          .arg(EncodingDisplayName(before), QDir::toNativeSeparators(state_.subtitlePath)));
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
