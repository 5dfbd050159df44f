#include "capture/CaptureSession.h"

#include "capture/MarkOrder.h"
#include "delivery/RuleSet.h"
#include "document/SubtitleText.h"
#include "document/Timecode.h"
#include "player/MediaPlayer.h"
#include "style/Restyle.h"
#include "style/StyleSettingsStore.h"

#include <QScopeGuard>
#include <memory>
#include <optional>

bool CaptureSession::commit(const QString& typed)
{
    if (typed.isEmpty())
        return false;
    const QString start = TrimControl(state_.startText);
    const QString end = TrimControl(state_.endText);
    if (!IsWellFormedTimecode(start) || !IsWellFormedTimecode(end) || !EndsAfterStart(start, end)) {
        emit statusShown(tr("时间行 %1 --> %2 不完整或结束不晚于开始，未加入：请重新标记。").arg(start, end));
        return false;
    }
    const auto shown = qScopeGuard([this] { emit viewChanged(); });
    ++state_.cueCounter;
    // The whole cue is saved once, before anything can fail on the player. A
    // cue that is in the document is committed even when its save fails, so
    // that Enter again cannot add it twice; the failure is reported after.
    bool appended = false;
    std::exception_ptr saveFailure;
    // The text line is made once, after the time line is in, and kept for
    // adding the cue again to a file reloaded from disk.
    auto textLine = std::make_shared<std::optional<QString>>();
    const auto appendCue = [this, number = state_.cueCounter, start = state_.startText, end = state_.endText,
                            typed, textLine, form = timeLineForm()] {
        document_.appendCue(number, start, end, [&] {
            if (!*textLine)
                *textLine = CueTextLine(style_, TypedCueLines(typed).join(DocumentText::Separator), storedDefaultFlag_);
            return **textLine;
        }, form);
    };
    const auto committing = saver_.whileCommitting(appendCue);
    try {
        changeThenSave([&] {
            appendCue();
            appended = true;
        });
    } catch (...) {
        if (!appended)
            throw;
        saveFailure = std::current_exception();
    }
    emit lineCommitted();
    if (fittingWanted())
        lineFitter_.fit({state_.cueCounter, TimecodeMilliseconds(start).value_or(0), TimecodeMilliseconds(end).value_or(0),
                         state_.startHeard, state_.endHeard, typed});
    moveOnAfterCommit();
    if (saveFailure)
        std::rethrow_exception(saveFailure);
    return true;
}

// The next line starts where playback last ran past the end mark; where it
// never did (F8 leaves the player paused, and F10 does not start it), where
// this line ended, and playback goes on from there. A rule set's minimum gap
// puts it that gap after this line's end instead, the placed end and not the key.
void CaptureSession::moveOnAfterCommit()
{
    const bool wrapped = !state_.wrapTimecode.isEmpty();
    std::optional<qint64> placed = startKeepingTheGap();
    if (!placed)
        placed = startAfterSnappedEnd();
    if (placed) {
        state_.startMs = *placed;
        state_.startText = TimecodeOfMilliseconds(*placed, TimeLineForm::Colon);
    } else {
        state_.startText = wrapped ? state_.wrapTimecode : state_.endText;
        state_.startMs = wrapped ? state_.wrapMs : state_.endMs.value_or(0);
    }
    state_.wrapTimecode.clear();
    state_.startHeard = false;
    state_.marksLocked = false;
    state_.endText = NoTimeText;
    seekPlayer(*state_.startMs);
    if (!wrapped)
        player_->play();
    state_.resumeMs = player_->position().milliseconds();
    state_.savedStartText = state_.startText;
    // A note on this line's marks no longer describes anything.
    shownStatus_ = player_->status();
    emit statusShown(shownStatus_);
}

// An end snapped before the key was already behind the player at F10, so
// the first pass "past" it came at the key: the next line starts a frame
// after the end instead, as a pass over it would have.
std::optional<qint64> CaptureSession::startAfterSnappedEnd() const
{
    if (!state_.endBeforeKey || state_.wrapTimecode.isEmpty() || !state_.endMs)
        return std::nullopt;
    const qint64 afterEnd = *state_.endMs + FramesAtLeastMs(1, frameRate());
    return state_.wrapMs > afterEnd ? std::optional(afterEnd) : std::nullopt;
}

std::optional<qint64> CaptureSession::startKeepingTheGap() const
{
    const std::optional<int> gapFrames = ChosenRuleSet(preferences_).minGapFrames;
    const std::optional<qint64> endMs = TimecodeMilliseconds(TrimControl(state_.endText));
    if (!gapFrames || !endMs)
        return std::nullopt;
    return *endMs + FramesAtLeastMs(*gapFrames, frameRate());
}

// The choice is stored first: a store that refuses leaves the document as it
// was. Only a changed choice rewrites: a file that mixes the forms stays so.
void CaptureSession::restyle(const SubtitleStyle& style, TimeLineForm form)
{
    const bool changed = form != timeLineForm();
    if (changed) {
        Preferences chosen = preferences_;
        chosen.srtStandard = form == TimeLineForm::Comma;
        setPreferences(chosen);
    }
    changeThenSave([&] {
        RestyleDocument(document_, style, [this] { return storedDefaultFlag_; });
        storedDefaultFlag_ = style.DefaultFlag;
        if (!changed)
            return;
        const QString text = document_.text();
        if (const QString rewritten = RewriteTimeLines(text, form); rewritten != text)
            document_.replaceText(rewritten);
    });
}

TimeLineForm CaptureSession::timeLineForm() const
{
    return preferences_.srtStandard ? TimeLineForm::Comma : TimeLineForm::Colon;
}
