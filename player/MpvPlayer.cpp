#include "player/MpvPlayer.h"

#include "document/FilePath.h"
#include "player/MpvHandle.h"
#include "player/PlayerControls.h"
#include "player/PositionText.h"

#include <QAction>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>
#include <utility>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// After the last change of the preview: long enough that typing never waits
// on the trim, short enough that memory comes back while the user listens.
constexpr int HeapTrimDelayMs = 1000;

constexpr int Volume = 50;
// The reply to adding the preview's track; seeks count up from 1, other commands reply 0.
constexpr std::uint64_t SubtitleAddedReply = UINT64_MAX;

enum class Media { None, Opening, Loaded, Failed };

MpvHandle::Options playerOptions(const MpvHandle::Options& extraOptions)
{
    MpvHandle::Options options = {
        // Keys and the mouse belong to the application (F7-F10, typing).
        {"input-default-bindings", "no"},
        {"input-vo-keyboard", "no"},
        {"input-cursor", "no"},
        {"cursor-autohide", "no"},
        {"osc", "no"},
        {"idle", "yes"},
        {"volume", QByteArray::number(Volume)},
        {"keepaspect", "yes"},
        // At its end the media stays open, and pausing stays ours alone.
        {"keep-open", "yes"},
        {"keep-open-pause", "no"},
        {"hr-seek", "yes"},
        // Files beside the video are not mpv's to open: a FIFO named like the
        // video's subtitles would hang the loading, and the subtitles shown
        // are Cuemint's own.
        {"sub-auto", "no"},
        {"audio-file-auto", "no"},
        {"cover-art-auto", "no"},
    };
    // Without a usable GPU mpv would fall back to SDL, which opens a window
    // of its own instead of drawing into ours; these all draw into ours.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        options.append(qMakePair(QByteArray("vo"), QByteArray("gpu,xv,x11")));
    return options + extraOptions;
}

}

struct MpvPlayer::Private {
    std::unique_ptr<MpvHandle> mpv;
    QWidget* video = nullptr;
    PlayerControls* controls = nullptr;
    bool windowGiven = false;
    ReportListener reportListener;

    Media media = Media::None;
    QString fileName;
    QString failure;              // mpv's reason when the media failed
    QString refusal;              // mpv's reason for the last request it refused, until one goes through
    std::int64_t entryId = -1;    // the playlist entry last opened
    std::int64_t startedId = -1;  // the entry mpv started last
    bool paused = false;
    bool stopped = false;
    bool endReached = false;
    double speed = 1.0;
    double timePos = 0.0;
    double duration = 0.0;

    QAction* previewAction = nullptr;
    // The preview is one track of the media open now (opening another file
    // drops it). `subtitleUrl` is the script wanted, as mpv reads it;
    // `shownUrl` the one last added, whose track is `subtitleTrack`. One
    // addition is under way at a time, so every track added is known by its
    // id and removed by it: mpv adds a track on a thread of its own, and a
    // removal queued behind it may run first.
    std::optional<QByteArray> subtitleUrl;
    std::optional<QByteArray> shownUrl;
    std::optional<std::int64_t> subtitleTrack;
    bool addingSubtitles = false;
    std::int64_t addingForEntry = -1;
    // Each track's renderer is built and freed on mpv's threads, whose heaps
    // glibc keeps; once the preview rests they are handed back.
    QTimer heapTrim;

    std::optional<double> pendingSeek;  // asked before the media had loaded
    // Reported as the position until mpv has finished the seek, so that a
    // reading right after a jump sees where it jumped to.
    std::optional<double> seekTarget;
    std::uint64_t seekId = 0;
    bool seekAccepted = false;

    void open(const QString& path);
    void setPaused(bool value);
    void setPosition(double seconds);
    void seek(double seconds);
    PositionReading readPosition() const;
    PlayState playState() const;
    QString status() const;
    QString stateText() const;
    bool replied(int error);
    void setMedia(Media value);
    void syncSubtitleTrack();
    void subtitleTrackAdded(int error);
    void removeSubtitleTrack(std::optional<std::int64_t>& track);
    void forgetSubtitleTrack();
    void refreshControls();
    void refreshTimePos();
    void handleEvent(const mpv_event& event);
    bool changesWhatIsReported(const mpv_event& event);
    void fileLoaded();
    void fileEnded(const mpv_event_end_file& end);
    void propertyChanged(const mpv_event_property& property);
};

MpvPlayer::MpvPlayer(QWidget* parent, const QList<QPair<QByteArray, QByteArray>>& extraOptions)
    : QWidget(parent)
    , d(std::make_unique<Private>())
{
    d->heapTrim.setSingleShot(true);
    d->heapTrim.setInterval(HeapTrimDelayMs);
#if defined(__GLIBC__)
    connect(&d->heapTrim, &QTimer::timeout, this, [] { malloc_trim(0); });
#endif
    d->video = new QWidget(this);
    d->video->setAttribute(Qt::WA_NativeWindow);
    d->video->setAttribute(Qt::WA_DontCreateNativeAncestors);
    d->video->setStyleSheet(QStringLiteral("background: black"));
    d->video->setContextMenuPolicy(Qt::ActionsContextMenu);
    const auto addCommand = [this](const QString& text, void (MpvPlayer::*command)()) {
        auto* action = new QAction(text, d->video);
        connect(action, &QAction::triggered, this, command);
        d->video->addAction(action);
    };
    addCommand(tr("播放"), &MpvPlayer::play);
    addCommand(tr("暂停"), &MpvPlayer::pause);
    addCommand(tr("停止"), &MpvPlayer::stop);
    d->previewAction = new QAction(tr("显示字幕预览"), d->video);
    d->previewAction->setCheckable(true);
    d->previewAction->setChecked(true);
    d->video->addAction(d->previewAction);
    addSpeedMenu();

    d->controls = new PlayerControls(Volume, this);
    connectControls();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(d->video, 1);
    layout->addWidget(d->controls);

    d->mpv = std::make_unique<MpvHandle>(playerOptions(extraOptions),
                                         [this](const mpv_event& event) { d->handleEvent(event); });
    d->mpv->observe("eof-reached", MPV_FORMAT_FLAG);
    d->mpv->observe("pause", MPV_FORMAT_FLAG);
    d->mpv->observe("duration", MPV_FORMAT_DOUBLE);
    // Shown as mpv reports it: the speed it really plays at.
    d->mpv->observe("speed", MPV_FORMAT_DOUBLE);
    // Readings come from here: asking mpv each time would take its lock and
    // wake its core thousands of times a second.
    d->mpv->observe("time-pos", MPV_FORMAT_DOUBLE);
}

MpvPlayer::~MpvPlayer() = default;

void MpvPlayer::open(const QString& path)
{
    d->open(path);
}

void MpvPlayer::play()
{
    d->stopped = false;
    d->setPaused(false);
}

void MpvPlayer::pause()
{
    d->stopped = false;
    d->setPaused(true);
}

void MpvPlayer::stop()
{
    d->setPaused(true);
    d->stopped = true;
    d->setPosition(0.0);
}

PositionReading MpvPlayer::position() const
{
    return d->readPosition();
}

// A seek under way still answers with its target.
PositionReading MpvPlayer::positionNow() const
{
    if (d->media != Media::Loaded || d->seekTarget)
        return d->readPosition();
    const double seconds = qMax(0.0, d->mpv->getDouble("time-pos").value_or(d->timePos));
    return {PositionText(seconds), seconds};
}

void MpvPlayer::setSpeed(double speed)
{
    d->speed = speed;
    // mpv keeps the pitch while it changes the speed (audio-pitch-correction).
    d->mpv->setDoubleAsync("speed", speed);
}

double MpvPlayer::speed() const
{
    return d->speed;
}

double MpvPlayer::frameRate() const
{
    return d->mpv->getDouble("container-fps").value_or(0.0);
}

double MpvPlayer::duration() const
{
    return d->duration;
}

// Asked of the player's own controls, a change is reported like any other.
void MpvPlayer::connectControls()
{
    const auto reported = [this](const std::function<void()>& request) {
        request();
        if (d->reportListener)
            d->reportListener();
    };
    connect(d->controls, &PlayerControls::playPauseClicked, this, [this, reported] {
        reported([this] { playState() == PlayState::Playing ? pause() : play(); });
    });
    connect(d->controls, &PlayerControls::positionChosen, this,
            [this, reported](double seconds) { reported([this, seconds] { seek(seconds); }); });
    connect(d->controls, &PlayerControls::volumeChosen, this,
            [this](int volume) { d->mpv->setDoubleAsync("volume", volume); });
}

// Chosen here, the speed is reported like any other change of the player.
void MpvPlayer::addSpeedMenu()
{
    auto* separator = new QAction(d->video);
    separator->setSeparator(true);
    d->video->addAction(separator);
    for (const double speed : {0.5, 0.75, 1.0, 1.25, 1.5, 2.0}) {
        auto* action = new QAction(tr("速度 %1×").arg(speed), d->video);
        connect(action, &QAction::triggered, this, [this, speed] {
            setSpeed(speed);
            if (d->reportListener)
                d->reportListener();
        });
        d->video->addAction(action);
    }
}

void MpvPlayer::seek(double seconds)
{
    d->setPosition(seconds);
}

PlayState MpvPlayer::playState() const
{
    return d->playState();
}

QString MpvPlayer::status() const
{
    return d->status();
}

void MpvPlayer::setDisplayRect(const QRect& rect)
{
    setGeometry(rect);
}

void MpvPlayer::setReportListener(ReportListener listener)
{
    d->reportListener = std::move(listener);
}

void MpvPlayer::showSubtitles(const QString& assScript)
{
    d->subtitleUrl = "memory://" + assScript.toUtf8();
    d->syncSubtitleTrack();
}

void MpvPlayer::hideSubtitles()
{
    d->subtitleUrl.reset();
    d->syncSubtitleTrack();
}

QString MpvPlayer::subtitleText() const
{
    return d->mpv->getString("sub-text").value_or(QString());
}

int MpvPlayer::subtitleTrackCount() const
{
    const int tracks = d->mpv->getString("track-list/count").value_or(QString()).toInt();
    int subtitles = 0;
    for (int i = 0; i < tracks; ++i) {
        const QByteArray type = "track-list/" + QByteArray::number(i) + "/type";
        subtitles += d->mpv->getString(type.constData()) == QLatin1String("sub");
    }
    return subtitles;
}

QAction* MpvPlayer::previewAction() const
{
    return d->previewAction;
}

// Asynchronous, so that typing never waits on mpv. Scripts handed over while
// one is being added wait, and only the last of them is added after it.
void MpvPlayer::Private::syncSubtitleTrack()
{
    if (media != Media::Loaded || addingSubtitles)
        return;
    if (!subtitleUrl) {
        shownUrl.reset();
        removeSubtitleTrack(subtitleTrack);
        return;
    }
    if (shownUrl == subtitleUrl)
        return;
    mpv->commandAsync({"sub-add", subtitleUrl->constData(), "select", "Cuemint"}, SubtitleAddedReply);
    addingSubtitles = true;
    addingForEntry = entryId;
    shownUrl = subtitleUrl;
}

// The new track is selected before the old one goes, so that no frame goes
// without the preview. A script mpv refused is not added again until it changes.
void MpvPlayer::Private::subtitleTrackAdded(int error)
{
    addingSubtitles = false;
    if (error < 0)
        qWarning("mpv refused the subtitle preview: %s", mpv_error_string(error));
    std::optional<std::int64_t> previous = std::exchange(subtitleTrack, std::nullopt);
    if (error >= 0 && media == Media::Loaded && addingForEntry == entryId) {
        bool isNumber = false;
        const std::int64_t selected = mpv->getString("sid").value_or(QString()).toLongLong(&isNumber);
        if (isNumber)
            subtitleTrack = selected;
    }
    if (previous != subtitleTrack)
        removeSubtitleTrack(previous);
    syncSubtitleTrack();
}

void MpvPlayer::Private::removeSubtitleTrack(std::optional<std::int64_t>& track)
{
    if (!track)
        return;
    const QByteArray id = QByteArray::number(*std::exchange(track, std::nullopt));
    mpv->commandAsync({"sub-remove", id.constData()}, 0);
    heapTrim.start();
}

// The media's tracks went with it.
void MpvPlayer::Private::forgetSubtitleTrack()
{
    subtitleTrack.reset();
    shownUrl.reset();
}

void MpvPlayer::Private::open(const QString& path)
{
    // The window is handed over late: until now the widget may still move
    // to another parent, which would give it a new native window.
    if (!windowGiven) {
        mpv->setInt64("wid", static_cast<std::int64_t>(video->winId()));
        windowGiven = true;
    }
    setMedia(Media::Opening);
    forgetSubtitleTrack();
    fileName = QFileInfo(path).fileName();
    failure.clear();
    pendingSeek.reset();
    seekTarget.reset();
    stopped = false;
    setPaused(false);
    const auto loaded = mpv->loadFile(EncodedPath(path));
    entryId = loaded.entryId.value_or(-1);
    if (!loaded.entryId) {
        failure = loaded.error;
        setMedia(Media::Failed);
    }
}

void MpvPlayer::Private::setPaused(bool value)
{
    if (paused == value)
        return;
    paused = value;
    mpv->setFlagAsync("pause", value);
}

void MpvPlayer::Private::setPosition(double seconds)
{
    if (media == Media::Opening)
        pendingSeek = seconds;
    else if (media == Media::Loaded)
        seek(seconds);
}

void MpvPlayer::Private::seek(double seconds)
{
    seekTarget = seconds;
    seekAccepted = false;
    const QByteArray target = QByteArray::number(seconds, 'f', 6);
    mpv->commandAsync({"seek", target.constData(), "absolute+exact"}, ++seekId);
}

PositionReading MpvPlayer::Private::readPosition() const
{
    if (media != Media::Loaded)
        return {};
    const double seconds = qMax(0.0, seekTarget.value_or(timePos));
    return {PositionText(seconds), seconds};
}

PlayState MpvPlayer::Private::playState() const
{
    switch (media) {
    case Media::None:
    case Media::Failed:
        return PlayState::Ready;
    case Media::Opening:
        return PlayState::Transitioning;
    case Media::Loaded:
        break;
    }
    // A seek away from the end is as good as done: mpv plays on from there.
    if (endReached && !seekTarget)
        return PlayState::MediaEnded;
    if (paused)
        return stopped ? PlayState::Stopped : PlayState::Paused;
    return PlayState::Playing;
}

// A refusal shows in the status until mpv takes a request again.
bool MpvPlayer::Private::replied(int error)
{
    const QString before = refusal;
    if (error < 0) {
        qWarning("mpv refused a request: %s", mpv_error_string(error));
        refusal = QString::fromUtf8(mpv_error_string(error));
    } else {
        refusal.clear();
    }
    return refusal != before;
}

QString MpvPlayer::Private::status() const
{
    const QString state = stateText();
    if (refusal.isEmpty())
        return state;
    return QCoreApplication::translate("MpvPlayer", "%1（视频播放器拒绝了一个请求：%2）").arg(state, refusal);
}

QString MpvPlayer::Private::stateText() const
{
    switch (playState()) {
    case PlayState::Transitioning:
        return QCoreApplication::translate("MpvPlayer", "正在打开…");
    case PlayState::MediaEnded:
        return QCoreApplication::translate("MpvPlayer", "播放结束");
    case PlayState::Stopped:
        return QCoreApplication::translate("MpvPlayer", "已停止");
    case PlayState::Paused:
        return QCoreApplication::translate("MpvPlayer", "已暂停");
    case PlayState::Playing:
        return QCoreApplication::translate("MpvPlayer", "正在播放");
    case PlayState::Ready:
        break;
    }
    if (media != Media::Failed)
        return QCoreApplication::translate("MpvPlayer", "就绪");
    if (failure.isEmpty())
        return QCoreApplication::translate("MpvPlayer", "无法播放文件：%1").arg(fileName);
    return QCoreApplication::translate("MpvPlayer", "无法播放文件：%1（%2）").arg(fileName, failure);
}

void MpvPlayer::Private::setMedia(Media value)
{
    media = value;
    if (media == Media::Loaded)
        refreshControls();
    else
        controls->showNoMedia();
}

void MpvPlayer::Private::refreshControls()
{
    if (media == Media::Loaded)
        controls->showState(readPosition().seconds, duration, playState() == PlayState::Playing);
}

void MpvPlayer::Private::handleEvent(const mpv_event& event)
{
    if (!changesWhatIsReported(event))
        return;
    refreshControls();
    if (reportListener)
        reportListener();
}

// Handles the event; true when the position, state or status may have changed.
bool MpvPlayer::Private::changesWhatIsReported(const mpv_event& event)
{
    switch (event.event_id) {
    case MPV_EVENT_START_FILE:
        startedId = static_cast<const mpv_event_start_file*>(event.data)->playlist_entry_id;
        return false;
    case MPV_EVENT_FILE_LOADED:
        if (media != Media::Opening || startedId != entryId)
            return false;
        fileLoaded();
        return true;
    case MPV_EVENT_END_FILE:
        fileEnded(*static_cast<const mpv_event_end_file*>(event.data));
        return true;
    case MPV_EVENT_COMMAND_REPLY:
        if (event.reply_userdata == SubtitleAddedReply) {
            subtitleTrackAdded(event.error);
            return false;
        }
        // Other commands reply with 0, which is also seekId before any seek.
        if (seekTarget && event.reply_userdata == seekId) {
            seekAccepted = true;
            if (event.error < 0)
                seekTarget.reset();
            return event.error < 0;
        }
        return replied(event.error);
    case MPV_EVENT_SET_PROPERTY_REPLY:
        return replied(event.error);
    case MPV_EVENT_PLAYBACK_RESTART:
        if (!seekAccepted)
            return false;
        refreshTimePos();
        seekTarget.reset();
        seekAccepted = false;
        return true;
    case MPV_EVENT_PROPERTY_CHANGE:
        propertyChanged(*static_cast<const mpv_event_property*>(event.data));
        return true;
    default:
        return false;
    }
}

void MpvPlayer::Private::refreshTimePos()
{
    // Once the seek is done no earlier time may show through.
    timePos = mpv->getDouble("time-pos").value_or(0.0);
}

void MpvPlayer::Private::propertyChanged(const mpv_event_property& property)
{
    const auto flag = [&] { return property.format == MPV_FORMAT_FLAG && *static_cast<const int*>(property.data); };
    if (qstrcmp(property.name, "eof-reached") == 0)
        endReached = flag();
    else if (qstrcmp(property.name, "duration") == 0)
        duration = property.format == MPV_FORMAT_DOUBLE ? *static_cast<const double*>(property.data) : 0.0;
    else if (qstrcmp(property.name, "speed") == 0 && property.format == MPV_FORMAT_DOUBLE)
        controls->showSpeed(*static_cast<const double*>(property.data));
    else if (qstrcmp(property.name, "time-pos") == 0)
        timePos = property.format == MPV_FORMAT_DOUBLE ? *static_cast<const double*>(property.data) : 0.0;
}

void MpvPlayer::Private::fileLoaded()
{
    // Earlier notices may still carry the previous file's end.
    endReached = false;
    refreshTimePos();
    setMedia(Media::Loaded);
    forgetSubtitleTrack();
    syncSubtitleTrack();
    if (const auto target = std::exchange(pendingSeek, std::nullopt))
        seek(*target);
}

void MpvPlayer::Private::fileEnded(const mpv_event_end_file& end)
{
    if (end.playlist_entry_id != entryId)
        return;
    if (end.reason == MPV_END_FILE_REASON_ERROR && end.error < 0)
        failure = QString::fromUtf8(mpv_error_string(end.error));
    pendingSeek.reset();
    seekTarget.reset();
    forgetSubtitleTrack();
    setMedia(Media::Failed);
    // With keep-open the only ends left are errors and redirects, and a
    // folder or playlist would go on to play its entries unasked. Stopped at
    // once: queued, the stop could land on the next file opened.
    mpv->command({"stop"});
}
