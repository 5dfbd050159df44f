/*
 * Writes the document to its subtitle file, at once for small documents and through a background
 * write for large ones. Both ways compare the file with the stamp of what was last read or written
 * here, and a mismatch goes to settleOtherWriter() before anything is overwritten. The state is
 * set to Failed before each attempt and leaves it only once a write starts or succeeds, so an
 * exception on the way cannot leave Saved behind.
 */
#include "capture/DocumentSaver.h"

#include "document/SubtitleFile.h"

#include <QCoreApplication>
#include <QDir>
#include <stdexcept>

DocumentSaver::DocumentSaver(SubtitleDocument& document, CaptureState& capture, const CapturePrompts& prompts,
                             std::function<void(const Committing&)> reloadTheirs)
    : document_(document)
    , capture_(capture)
    , prompts_(prompts)
    , reloadTheirs_(std::move(reloadTheirs))
{
}

// Failed until the write is through, however it fails.
void DocumentSaver::save()
{
    refuseUnwritable();
    // A reload of the other writer's file is queued; writing now would destroy what it is about to
    // read.
    if (reloadPending_) {
        state_ = SaveState::Failed;
        return;
    }
    if (document_.rawText().size() >= BackgroundSaveFrom) {
        saveInBackground();
        return;
    }
    // A document that shrank below the limit may still have a background write under way, which
    // must not land after this newer one.
    finishSaving();
    state_ = SaveState::Failed;
    // False does not always mean unsaved: moveToOtherFile() writes the document itself, sets Saved
    // and still returns false.
    if (!diskStamp_.matches(capture_.subtitlePath) && !settleOtherWriter())
        return;
    writeDocument();
}

// The texts keep the session's translation context, where they were first.
void DocumentSaver::refuseUnwritable()
{
    if (capture_.subtitlePathProtected) {
        state_ = SaveState::Failed;
        throw std::runtime_error(
            QCoreApplication::translate("CaptureSession",
                "%1 未保存：原有文件无法移为备份或不能用作字幕文件，因此它保持原样。"
                "您的修改仍在文档中。")
                .arg(capture_.subtitlePath).toStdString());
    }
    if (capture_.readOnly) {
        state_ = SaveState::Failed;
        throw std::runtime_error(
            QCoreApplication::translate("CaptureSession", "%1 是只读打开的，未保存：另一个程序正在编辑它。")
                .arg(capture_.subtitlePath).toStdString());
    }
}

// One write at a time: a change made while one is under way is written
// after it, with whatever else changed meanwhile.
void DocumentSaver::saveInBackground(bool overwrite)
{
    if (backgroundWrite_.busy()) {
        saveWanted_ = true;
        return;
    }
    saveWanted_ = false;
    state_ = SaveState::Failed;
    // Taken before the bytes are asked for, since encoding them may switch the document to UTF-8.
    const TextEncoding before = document_.encoding();
    auto bytes = document_.bytesLater();
    warnIfEncodingLeft(before);
    backgroundWrite_.start(capture_.subtitlePath, std::move(bytes),
                           overwrite ? std::nullopt : std::optional<DiskStamp>(diskStamp_));
    state_ = SaveState::Saving;
}

void DocumentSaver::backgroundWriteDone(const BackgroundWrite::Outcome& outcome)
{
    using Kind = BackgroundWrite::Outcome::Kind;
    switch (outcome.kind) {
    case Kind::Written:
        diskStamp_ = outcome.stamp;
        state_ = SaveState::Saved;
        // The bytes just written predate the waiting change, so Saved turns to Saving again at
        // once.
        if (saveWanted_)
            saveInBackground();
        return;
    case Kind::OtherWriter:
        saveWanted_ = false;
        state_ = SaveState::Failed;
        prompts_.runReported([this] {
            // True only for Overwrite, hence the second write goes without a stamp to compare.
            if (settleOtherWriter())
                saveInBackground(true);
        });
        return;
    case Kind::Failed:
        saveWanted_ = false;
        state_ = SaveState::Failed;
        prompts_.runReported([&outcome] { throw std::runtime_error(outcome.error.toStdString()); });
        return;
    }
}

void DocumentSaver::finishSaving()
{
    // A loop, because handling one write's end can start the next when saveWanted_ is set.
    while (backgroundWrite_.busy())
        backgroundWrite_.finish();
}

void DocumentSaver::writeDocument()
{
    const QByteArray bytes = documentBytes();
    WriteSubtitleFile(capture_.subtitlePath, bytes);
    // Without the new stamp, the next save would take this write for another program's.
    diskStamp_ = DiskStamp::Of(capture_.subtitlePath, bytes);
    state_ = SaveState::Saved;
}

void DocumentSaver::saveCopyAs(const QString& path)
{
    // The stamp and state stay untouched, as they describe the subtitle file and not the copy.
    finishSaving();
    WriteSubtitleFile(path, documentBytes());
}

QByteArray DocumentSaver::documentBytes()
{
    const TextEncoding before = document_.encoding();
    QByteArray bytes = document_.bytes();
    warnIfEncodingLeft(before);
    return bytes;
}

// Said once: from then on the document's encoding is UTF-8.
void DocumentSaver::warnIfEncodingLeft(const TextEncoding& before)
{
    if (document_.encoding() != before)
        prompts_.warn(QCoreApplication::translate("CaptureSession", "输入的文字无法用 %1 编码保存，%2 从现在起以 UTF-8 保存。")
                          .arg(EncodingDisplayName(before), QDir::toNativeSeparators(capture_.subtitlePath)));
}

void DocumentSaver::startAfresh()
{
    state_ = SaveState::Saved;
    diskStamp_ = DiskStamp::Absent();
    reloadPending_ = false;
}

void DocumentSaver::fileRead(const QByteArray& bytes)
{
    diskStamp_ = DiskStamp::Of(capture_.subtitlePath, bytes);
    state_ = SaveState::Saved;
}
