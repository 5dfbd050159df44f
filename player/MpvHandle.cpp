/*
 * Wraps libmpv's C interface: error codes become exceptions or empty results, and events cross
 * from mpv's threads to the owner's event loop. The constructor applies the options, starts mpv
 * and then installs the wakeup callback, which queues drainEvents(); that passes each waiting
 * event to onEvent_. Replies to the asynchronous calls return by the same path, so the owner's
 * thread must run an event loop.
 */
#include "player/MpvHandle.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <clocale>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

// `what` is already in the program's language; mpv's own reason follows it.
void throwOnError(int error, const QString& what)
{
    if (error < 0)
        throw std::runtime_error(QCoreApplication::translate("MpvHandle", "%1：%2").arg(what, QString::fromUtf8(mpv_error_string(error))).toStdString());
}

void throwIfRefused(int error, const char* name)
{
    if (error < 0)
        throwOnError(error, QCoreApplication::translate("MpvHandle", "视频播放器拒绝了 %1").arg(QString::fromUtf8(name)));
}

// mpv reads arguments up to a null pointer. Only the pointers are copied here, so the strings must
// outlive the call.
std::vector<const char*> NullTerminated(std::initializer_list<const char*> args)
{
    std::vector<const char*> command(args);
    command.push_back(nullptr);
    return command;
}

}

MpvHandle::MpvHandle(const Options& options, EventHandler onEvent)
    : onEvent_(std::move(onEvent))
{
    // libmpv refuses to start under any other numeric locale.
    std::setlocale(LC_NUMERIC, "C");
    mpv_ = mpv_create();
    if (!mpv_)
        throw std::runtime_error(QCoreApplication::translate("MpvHandle", "无法创建视频播放器（libmpv）").toStdString());
    // A constructor that throws gets no destructor call, so mpv has to be destroyed here.
    try {
        for (const auto& [name, value] : options)
            throwOnError(mpv_set_option_string(mpv_, name.constData(), value.constData()),
                         QCoreApplication::translate("MpvHandle", "视频播放器选项 %1=%2").arg(QString::fromUtf8(name), QString::fromUtf8(value)));
        throwOnError(mpv_initialize(mpv_), QCoreApplication::translate("MpvHandle", "无法启动视频播放器（libmpv）"));
    } catch (...) {
        mpv_terminate_destroy(mpv_);
        throw;
    }
    mpv_set_wakeup_callback(mpv_, [](void* self) {
        auto* handle = static_cast<MpvHandle*>(self);
        // Called on mpv's threads: one queued drain at a time is enough.
        if (!handle->drainPosted_.exchange(true))
            QMetaObject::invokeMethod(handle, &MpvHandle::drainEvents, Qt::QueuedConnection);
    }, this);
}

MpvHandle::~MpvHandle()
{
    // No wakeup may reach this object while mpv shuts down.
    mpv_set_wakeup_callback(mpv_, nullptr, nullptr);
    mpv_terminate_destroy(mpv_);
}

void MpvHandle::drainEvents()
{
    // Cleared before reading, so that an event arriving during the loop queues another drain.
    // Cleared afterwards, a wakeup between the last empty read and the reset would be lost and its
    // event left waiting.
    drainPosted_ = false;
    for (;;) {
        // Timeout 0 never blocks. The event stays valid only until the next call, so onEvent_ must
        // copy what it keeps.
        const mpv_event* event = mpv_wait_event(mpv_, 0);
        if (event->event_id == MPV_EVENT_NONE)
            return;
        // Run from the event loop: no failure may leave it.
        try {
            onEvent_(*event);
        } catch (const std::exception& failure) {
            qWarning("The video player's event could not be handled: %s", failure.what());
        }
    }
}

// Synchronous, so that the caller holds the entry's id before that file's events are drained, and
// can tell them from a previous file's.
MpvHandle::Loading MpvHandle::loadFile(const QByteArray& path)
{
    const char* args[] = {"loadfile", path.constData(), "replace", nullptr};
    mpv_node result;
    if (const int error = mpv_command_ret(mpv_, args, &result); error < 0)
        return {std::nullopt, QString::fromUtf8(mpv_error_string(error))};
    Loading loading;
    std::optional<std::int64_t>& entryId = loading.entryId;
    if (result.format == MPV_FORMAT_NODE_MAP) {
        const mpv_node_list* map = result.u.list;
        for (int i = 0; i < map->num; ++i) {
            if (std::string_view(map->keys[i]) == "playlist_entry_id" && map->values[i].format == MPV_FORMAT_INT64)
                entryId = map->values[i].u.int64;
        }
    }
    mpv_free_node_contents(&result);
    return loading;
}

void MpvHandle::command(std::initializer_list<const char*> args)
{
    throwIfRefused(mpv_command(mpv_, NullTerminated(args).data()), *args.begin());
}

// Only the queueing is checked here. The command's own result arrives as MPV_EVENT_COMMAND_REPLY,
// with replyId in reply_userdata.
void MpvHandle::commandAsync(std::initializer_list<const char*> args, std::uint64_t replyId)
{
    throwIfRefused(mpv_command_async(mpv_, replyId, NullTerminated(args).data()), *args.begin());
}

void MpvHandle::setFlagAsync(const char* name, bool value)
{
    // mpv's flag format is an int, and the value is copied during the call, so a local will do.
    int flag = value ? 1 : 0;
    throwIfRefused(mpv_set_property_async(mpv_, 0, name, MPV_FORMAT_FLAG, &flag), name);
}

void MpvHandle::setDoubleAsync(const char* name, double value)
{
    throwIfRefused(mpv_set_property_async(mpv_, 0, name, MPV_FORMAT_DOUBLE, &value), name);
}

void MpvHandle::setInt64(const char* name, std::int64_t value)
{
    throwIfRefused(mpv_set_property(mpv_, name, MPV_FORMAT_INT64, &value), name);
}

// The first report carries the current value; a property without one comes as MPV_FORMAT_NONE, so
// handlers must check the format.
void MpvHandle::observe(const char* name, mpv_format format)
{
    throwOnError(mpv_observe_property(mpv_, 0, name, format), QCoreApplication::translate("MpvHandle", "视频播放器无法报告 %1").arg(QString::fromUtf8(name)));
}

std::optional<double> MpvHandle::getDouble(const char* name) const
{
    double value = 0;
    if (mpv_get_property(mpv_, name, MPV_FORMAT_DOUBLE, &value) < 0)
        return std::nullopt;
    return value;
}

std::optional<QString> MpvHandle::getString(const char* name) const
{
    char* value = mpv_get_property_string(mpv_, name);
    if (!value)
        return std::nullopt;
    const QString text = QString::fromUtf8(value);
    // mpv allocated the string, so mpv_free must release it, and only after the copy.
    mpv_free(value);
    return text;
}
