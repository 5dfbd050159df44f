#pragma once

#include "capture/CapturePrompts.h"
#include "capture/CaptureState.h"
#include "document/BackgroundWrite.h"
#include "document/DiskStamp.h"
#include "document/SubtitleDocument.h"
#include "document/SubtitleLock.h"

#include <QObject>
#include <QScopeGuard>
#include <functional>
#include <optional>

// How the subtitle file stands to the document.
enum class SaveState {
    Saved,    // the file holds the document
    Saving,   // a write is under way on a thread of its own
    Failed,   // the file lacks some of the work
};

// The document saved to its subtitle file after every change, the file
// guarded against other writers: a lock while it is open here, and a
// question before writing over a file someone else changed.
class DocumentSaver : public QObject {
    Q_OBJECT
public:
    // A cue being committed, to add again to a file reloaded from disk.
    using Committing = std::optional<std::function<void()>>;
    // `reloadTheirs` reads the file on disk into the document (telling
    // fileRead()) and adds `committing` to it again.
    DocumentSaver(SubtitleDocument& document, CaptureState& capture, const CapturePrompts& prompts,
                  std::function<void(const Committing& committing)> reloadTheirs);

    // Saving lasts until the write is through, told from the event loop or
    // by finishSaving().
    SaveState state() const { return state_; }
    // From this many characters on, a document is saved on a thread of its
    // own: encoding and writing it would hold up the next keystroke.
    static constexpr qsizetype BackgroundSaveFrom = 1 << 20;

    // Throws when the file may not be written or the write fails.
    void save();
    // Waits until the file holds the document or its save has failed.
    void finishSaving();
    // The document written whole to another file; the subtitle file stays
    // where it is. Throws when that write fails too.
    void saveCopyAs(const QString& path);

    // Another subtitle file: nothing of it known on disk, nothing failed.
    void startAfresh();
    // The document was just read from the file, which holds `bytes`.
    void fileRead(const QByteArray& bytes);
    // Locks the subtitle file of a video about to open; false when the user
    // would rather not open it, with nothing changed.
    bool claimFile(const QString& subtitlePath);
    // Until the guard goes, `cue` is what a reload of their file adds again.
    [[nodiscard]] auto whileCommitting(std::function<void()> cue)
    {
        committingCue_ = std::move(cue);
        return qScopeGuard([this] { committingCue_.reset(); });
    }

signals:
    void statusShown(const QString& status);

private:
    void refuseUnwritable();
    void writeDocument();
    QByteArray documentBytes();
    void warnIfEncodingLeft(const TextEncoding& before);
    void saveInBackground(bool overwrite = false);
    void backgroundWriteDone(const BackgroundWrite::Outcome& outcome);
    // The file changed on disk: true when the save may write over it.
    bool settleOtherWriter();
    void reloadTheirs(const Committing& committing);
    bool moveToOtherFile();
    void showNotSavedForOtherWriter();

    SubtitleDocument& document_;
    CaptureState& capture_;
    const CapturePrompts& prompts_;
    std::function<void(const Committing&)> reloadTheirs_;
    SaveState state_ = SaveState::Saved;
    SubtitleLock lock_;
    DiskStamp diskStamp_;
    Committing committingCue_;
    bool reloadPending_ = false;
    // A change came while the last one was being written.
    bool saveWanted_ = false;
    // Last, so that it waits for its write before anything it reports to goes.
    BackgroundWrite backgroundWrite_{[this](const BackgroundWrite::Outcome& outcome) { backgroundWriteDone(outcome); }};
};
