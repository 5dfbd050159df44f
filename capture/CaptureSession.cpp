#include "capture/CaptureSession.h"

#include "player/MediaPlayer.h"
#include "style/StyleSettingsStore.h"
#include "style/UnreadableStore.h"

#include <algorithm>
#include <cmath>
#include <exception>

CaptureSession::CaptureSession(std::unique_ptr<MediaPlayer> player, CapturePrompts prompts)
    : prompts_(std::move(prompts))
    , preview_([this]() -> const CueIndex& { return cueIndexer_.index(); }, [this] { return player_.get(); })
{
    connect(&cueIndexer_, &CueIndexer::indexed, this, [this] { preview_.cuesChanged(); });
    // The pictures are read after the sound: the strip and the marks need that first.
    connect(&envelope_, &EnvelopeLoader::finished, &shots_, &ShotLoader::start);
    connect(this, &CaptureSession::preferencesChanged, &cueIndexer_, &CueIndexer::recheck);
    connect(&saver_, &DocumentSaver::statusShown, this, &CaptureSession::statusShown);
    connect(&markLoop_, &MarkLoop::statusShown, this, &CaptureSession::statusShown);
    connect(&markLoop_, &MarkLoop::viewChanged, this, &CaptureSession::viewChanged);
    connect(&markLoop_, &MarkLoop::marked, this, &CaptureSession::marked);
    connect(&lineFitter_, &LineFitter::fitted, this, &CaptureSession::applyFit);
    connect(&markLoop_, &MarkLoop::lineMarked, this, [this] { emit focusWanted(CaptureFocus::LineEntry); });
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
    // Done before the store is used below; the preferences held until now are replaced by a fresh
    // read.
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
void CaptureSession::seekPlayer(qint64 milliseconds)
{
    player_->seekMilliseconds(milliseconds);
    envelope_.focusOn(SecondsOf(milliseconds));
    shots_.focusOn(SecondsOf(milliseconds));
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

    markLoop_.wrapAtEnd();
    // The video's frame rate is known only once it has loaded; the rules count frames.
    if (const double fps = frameRate(); fps != reportedFrameRate_) {
        reportedFrameRate_ = fps;
        cueIndexer_.recheck();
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
        saver_.save();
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
        saver_.save();
    if (failure)
        std::rethrow_exception(failure);
}
