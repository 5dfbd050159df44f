#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <atomic>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <mpv/client.h>
#include <optional>

// One libmpv instance. Its events are handed to `onEvent` on the thread that
// owns this object, drained whenever mpv signals that some are waiting.
class MpvHandle : public QObject {
public:
    using Options = QList<QPair<QByteArray, QByteArray>>;
    using EventHandler = std::function<void(const mpv_event&)>;

    MpvHandle(const Options& options, EventHandler onEvent);
    ~MpvHandle() override;

    struct Loading {
        std::optional<std::int64_t> entryId;  // nothing when mpv refused the file
        QString error;                        // mpv's reason then
    };
    Loading loadFile(const QByteArray& path);
    // These throw when mpv refuses the request at once; the replies of the
    // asynchronous ones come back as events. A synchronous request runs
    // before any asynchronous one still queued.
    void command(std::initializer_list<const char*> args);
    void commandAsync(std::initializer_list<const char*> args, std::uint64_t replyId);
    void setFlagAsync(const char* name, bool value);
    void setDoubleAsync(const char* name, double value);
    void setInt64(const char* name, std::int64_t value);
    void observe(const char* name, mpv_format format);
    std::optional<double> getDouble(const char* name) const;
    std::optional<QString> getString(const char* name) const;

private:
    void drainEvents();

    mpv_handle* mpv_ = nullptr;
    EventHandler onEvent_;
    std::atomic<bool> drainPosted_ = false;
};
