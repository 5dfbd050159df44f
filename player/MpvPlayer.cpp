#include "MpvPlayer.h"

#include "MpvHandle.h"
#include "PlayerControls.h"
#include "PositionText.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTimer>
#include <QVBoxLayout>
#include <optional>
#include <utility>

namespace {

// Play states as the classic media player numbers them.
enum PlayState {
    PlayStateStopped = 1,
    PlayStatePaused = 2,
    PlayStateMediaEnded = 8,
    PlayStateTransitioning = 9,
    PlayStateReady = 10,
};

constexpr int Volume = 50;
constexpr int ControlsRefreshMs = 250;  // the bar needs no more than a few updates a second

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
    QTimer controlsRefresh;
    bool windowGiven = false;

    Media media = Media::None;
    QString fileName;
    std::int64_t entryId = -1;    // the playlist entry last opened
    std::int64_t startedId = -1;  // the entry mpv started last
    bool paused = false;
    bool stopped = false;
    bool endReached = false;
    double timePos = 0.0;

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
    int playState() const;
    QString status() const;
    void setMedia(Media value);
    void refreshControls();
    void refreshTimePos();
    void handleEvent(const mpv_event& event);
    void fileLoaded();
    void fileEnded(const mpv_event_end_file& end);
    void propertyChanged(const mpv_event_property& property);
};

MpvPlayer::MpvPlayer(QWidget* parent, const QList<QPair<QByteArray, QByteArray>>& extraOptions)
    : QWidget(parent)
    , d(std::make_unique<Private>())
{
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
    addCommand(QStringLiteral("播放"), &MpvPlayer::play);
    addCommand(QStringLiteral("暂停"), &MpvPlayer::pause);
    addCommand(QStringLiteral("停止"), &MpvPlayer::stop);

    d->controls = new PlayerControls(Volume, this);
    // Shown like the embedded control with its own enabled setting off.
    d->controls->setEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(d->video, 1);
    layout->addWidget(d->controls);

    d->controlsRefresh.setInterval(ControlsRefreshMs);
    connect(&d->controlsRefresh, &QTimer::timeout, this, [this] { d->refreshControls(); });

    d->mpv = std::make_unique<MpvHandle>(playerOptions(extraOptions),
                                         [this](const mpv_event& event) { d->handleEvent(event); });
    d->mpv->observe("eof-reached", MPV_FORMAT_FLAG);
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

double MpvPlayer::currentPosition() const
{
    return d->readPosition().seconds;
}

void MpvPlayer::setCurrentPosition(double seconds)
{
    d->setPosition(seconds);
}

QString MpvPlayer::currentPositionString() const
{
    return d->readPosition().text;
}

PositionReading MpvPlayer::readPosition() const
{
    return d->readPosition();
}

int MpvPlayer::playState() const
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

void MpvPlayer::Private::open(const QString& path)
{
    // The window is handed over late: until now the widget may still move
    // to another parent, which would give it a new native window.
    if (!windowGiven) {
        mpv->setInt64("wid", static_cast<std::int64_t>(video->winId()));
        windowGiven = true;
    }
    setMedia(Media::Opening);
    fileName = QFileInfo(path).fileName();
    pendingSeek.reset();
    seekTarget.reset();
    stopped = false;
    setPaused(false);
    const auto loadedId = mpv->loadFile(QFile::encodeName(path));
    entryId = loadedId.value_or(-1);
    if (!loadedId)
        setMedia(Media::Failed);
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

int MpvPlayer::Private::playState() const
{
    switch (media) {
    case Media::None:
    case Media::Failed:
        return PlayStateReady;
    case Media::Opening:
        return PlayStateTransitioning;
    case Media::Loaded:
        break;
    }
    // A seek away from the end is as good as done: mpv plays on from there.
    if (endReached && !seekTarget)
        return PlayStateMediaEnded;
    if (paused)
        return stopped ? PlayStateStopped : PlayStatePaused;
    return PlayStatePlaying;
}

QString MpvPlayer::Private::status() const
{
    switch (playState()) {
    case PlayStateTransitioning:
        return QStringLiteral("正在打开…");
    case PlayStateMediaEnded:
        return QStringLiteral("播放结束");
    case PlayStateStopped:
        return QStringLiteral("已停止");
    case PlayStatePaused:
        return QStringLiteral("已暂停");
    case PlayStatePlaying:
        return QStringLiteral("正在播放");
    default:
        return media == Media::Failed ? QStringLiteral("无法播放文件：%1").arg(fileName) : QStringLiteral("就绪");
    }
}

void MpvPlayer::Private::setMedia(Media value)
{
    media = value;
    if (media == Media::Loaded) {
        controlsRefresh.start();
        refreshControls();
    } else {
        controlsRefresh.stop();
        controls->showNoMedia();
    }
}

void MpvPlayer::Private::refreshControls()
{
    const double duration = mpv->getDouble("duration").value_or(0.0);
    controls->showState(readPosition().seconds, duration, playState() == PlayStatePlaying);
}

void MpvPlayer::Private::handleEvent(const mpv_event& event)
{
    switch (event.event_id) {
    case MPV_EVENT_START_FILE:
        startedId = static_cast<const mpv_event_start_file*>(event.data)->playlist_entry_id;
        break;
    case MPV_EVENT_FILE_LOADED:
        if (media == Media::Opening && startedId == entryId)
            fileLoaded();
        break;
    case MPV_EVENT_END_FILE:
        fileEnded(*static_cast<const mpv_event_end_file*>(event.data));
        break;
    case MPV_EVENT_COMMAND_REPLY:
        // Other commands reply with 0, which is also seekId before any seek.
        if (seekTarget && event.reply_userdata == seekId) {
            seekAccepted = true;
            if (event.error < 0)
                seekTarget.reset();
        }
        break;
    case MPV_EVENT_PLAYBACK_RESTART:
        if (seekAccepted) {
            refreshTimePos();
            seekTarget.reset();
            seekAccepted = false;
        }
        break;
    case MPV_EVENT_PROPERTY_CHANGE:
        propertyChanged(*static_cast<const mpv_event_property*>(event.data));
        break;
    default:
        break;
    }
}

void MpvPlayer::Private::refreshTimePos()
{
    // Once the seek is done no earlier time may show through.
    timePos = mpv->getDouble("time-pos").value_or(0.0);
}

void MpvPlayer::Private::propertyChanged(const mpv_event_property& property)
{
    if (qstrcmp(property.name, "eof-reached") == 0)
        endReached = property.format == MPV_FORMAT_FLAG && *static_cast<const int*>(property.data);
    else if (qstrcmp(property.name, "time-pos") == 0)
        timePos = property.format == MPV_FORMAT_DOUBLE ? *static_cast<const double*>(property.data) : 0.0;
}

void MpvPlayer::Private::fileLoaded()
{
    // Earlier notices may still carry the previous file's end.
    endReached = false;
    refreshTimePos();
    setMedia(Media::Loaded);
    if (const auto target = std::exchange(pendingSeek, std::nullopt))
        seek(*target);
}

void MpvPlayer::Private::fileEnded(const mpv_event_end_file& end)
{
    if (end.playlist_entry_id != entryId)
        return;
    // With keep-open the only ends left are errors and redirects, and a
    // folder or playlist would go on to play its entries unasked.
    mpv->commandAsync({"stop"}, 0);
    pendingSeek.reset();
    seekTarget.reset();
    setMedia(Media::Failed);
}
