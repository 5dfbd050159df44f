/*
 * Runs one file write at a time on its own thread and tells the listener how it went. The thread
 * hands its outcome over through the future and posts a queued call, so the listener runs in
 * finish() and not on the writing thread.
 */
#include "document/BackgroundWrite.h"

#include "document/SubtitleFile.h"

#include <exception>

namespace {

using Outcome = BackgroundWrite::Outcome;

Outcome WriteUnlessChanged(const QString& path, std::function<QByteArray()> bytes,
                           const std::optional<DiskStamp>& expected)
{
    try {
        if (expected && !expected->matches(path))
            return {Outcome::Kind::OtherWriter, {}, {}};
        // The function goes with its copy of the text before the disk is waited for.
        const QByteArray data = std::exchange(bytes, nullptr)();
        WriteSubtitleFile(path, data);
        return {Outcome::Kind::Written, DiskStamp::Of(path, data), {}};
    } catch (const std::exception& failure) {
        return {Outcome::Kind::Failed, {}, QString::fromUtf8(failure.what())};
    } catch (...) {
        return {Outcome::Kind::Failed, {}, path};
    }
}

}  // namespace

BackgroundWrite::BackgroundWrite(std::function<void(const Outcome&)> listener)
    : listener_(std::move(listener))
{
}

BackgroundWrite::~BackgroundWrite()
{
    // The writing thread still posts to this object, so it must be done before the object goes.
    if (pending_.valid())
        pending_.wait();
}

void BackgroundWrite::start(const QString& path, std::function<QByteArray()> bytes, std::optional<DiskStamp> expected)
{
    // Tells the earlier outcome before its future is replaced, which would lose it.
    finish();
    const unsigned number = ++writeNumber_;
    pending_ = std::async(std::launch::async, [this, number, path, bytes = std::move(bytes), expected]() mutable {
        Outcome outcome = WriteUnlessChanged(path, std::move(bytes), expected);
        QMetaObject::invokeMethod(this, [this, number] {
            // A report still queued from an earlier write must not make finish() wait for the
            // newer one.
            if (number == writeNumber_)
                finish();
        }, Qt::QueuedConnection);
        return outcome;
    });
}

void BackgroundWrite::finish()
{
    if (!pending_.valid())
        return;
    // get() empties the future, so busy() is already false when the listener runs, and the
    // listener can start another write.
    const Outcome outcome = pending_.get();
    if (listener_)
        listener_(outcome);
}
