#pragma once

#include "document/DiskStamp.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <functional>
#include <future>
#include <optional>

// One write of the subtitle file at a time, on a thread of its own: for a
// document so large that encoding and writing it would hold up typing.
class BackgroundWrite : public QObject {
    Q_OBJECT
public:
    struct Outcome {
        enum class Kind { Written, OtherWriter, Failed } kind = Kind::Failed;
        DiskStamp stamp;   // Written: what the file now holds
        QString error;     // Failed: the reason, naming the file
    };

    explicit BackgroundWrite(std::function<void(const Outcome&)> listener);
    ~BackgroundWrite() override;   // waits for a write under way; its outcome goes untold

    bool busy() const { return pending_.valid(); }
    // `bytes` is called on the writing thread. With `expected`, a file that
    // is no longer what it says is left alone (OtherWriter).
    void start(const QString& path, std::function<QByteArray()> bytes, std::optional<DiskStamp> expected);
    // Waits for the write under way and tells its outcome now, not later
    // from the event loop.
    void finish();

private:
    std::function<void(const Outcome&)> listener_;
    std::future<Outcome> pending_;
    // Which write a report from the event loop is about: one told already by finish() is not told again.
    unsigned writeNumber_ = 0;
};
