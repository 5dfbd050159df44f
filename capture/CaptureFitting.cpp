/*
 * Moves a committed cue's times to where its words were heard. commit() hands the line to the
 * fitter as a FitRequest, and applyFit() takes such a request with the heard edges. The document
 * may have changed in between, so the cue is looked up again by its number and old times, and left
 * alone if it is gone. fittedTimes() decides the new edges; followMovedEnd() then keeps the next
 * line's start behind a later end.
 */
#include "capture/CaptureSession.h"

#include "document/Timecode.h"

#include <QScopeGuard>
#include <algorithm>
#include <cmath>

namespace {

bool EnglishWanted(const Preferences& preferences)
{
    // No language chosen, or an empty one, counts as English.
    return !preferences.spellLanguage || preferences.spellLanguage->isEmpty()
           || preferences.spellLanguage->startsWith(QStringLiteral("en"));
}

} // namespace

bool CaptureSession::fittingWanted() const
{
    return preferences_.snapToSpeech && preferences_.fitToWords && EnglishWanted(preferences_)
           && LineFitter::installed();
}

std::optional<LineEdges> CaptureSession::fittedTimes(const FitRequest& request, const HeardEdges& heard,
                                                     qint64 notBeforeMs) const
{
    const double start = SecondsOf(request.startMs);
    const double end = SecondsOf(request.endMs);
    // Speech is looked for past the marked end too, by twice the fitter's reach.
    const auto speech = markLoop_.speechWithin(start, end + 2 * LineFitter::ReachSeconds).first;
    const FittedEdges fitted = FitEdgesToWords({start, end, request.startHeard, request.endHeard}, heard, speech);
    if (!fitted.start && !fitted.end)
        return std::nullopt;
    const qint64 frame = framesMilliseconds(1);
    // An edge that was not fitted keeps its requested time, and the start never goes before
    // notBeforeMs.
    LineEdges moved{SecondsOf(std::max(notBeforeMs, NearestMilliseconds(fitted.start.value_or(start)))),
                    fitted.end.value_or(end)};
    // Compared in whole milliseconds, as the times are written: with a frame of 40 ms, 1000 to
    // 1039 is refused and 1000 to 1040 is kept.
    if (NearestMilliseconds(moved.end) < NearestMilliseconds(moved.start) + frame)
        return std::nullopt;
    return moved;
}

// The next line's start, placed from this end and not marked yet, keeps its
// place after the end when the end moves later.
void CaptureSession::followMovedEnd(qint64 oldEndMs, qint64 newEndMs)
{
    if (state_.marksLocked || state_.documentShown || !state_.startMs || *state_.startMs < oldEndMs
        || newEndMs <= oldEndMs)
        return;
    const auto shown = qScopeGuard([this] { emit viewChanged(); });
    // Shifted by as much as the end: with the end going from 5000 to 5200, a start at 5080 becomes
    // 5280 and the gap stays 80.
    state_.startMs = *state_.startMs + (newEndMs - oldEndMs);
    state_.startText = TimecodeOfMilliseconds(*state_.startMs, TimeLineForm::Colon);
    state_.savedStartText = state_.startText;
}

void CaptureSession::applyFit(const FitRequest& request, const HeardEdges& heard)
{
    if (!fittingWanted() || state_.readOnly)
        return;
    const auto index = cuesNow();
    // Searched from the back, because commit() appends its cues.
    const auto cue = std::find_if(index->cues.rbegin(), index->cues.rend(), [&](const Cue& cue) {
        return cue.number == request.cueNumber && cue.startMs == request.startMs && cue.endMs == request.endMs;
    });
    if (cue == index->cues.rend())
        return;
    const auto before = std::next(cue);
    // In reverse order the next cue is the one before in the text. If it ends at 5200 and this one
    // starts at 5000, the limit is 5000, so an overlap already there does not push the start
    // later.
    const qint64 notBeforeMs = before == index->cues.rend() ? 0 : std::min(before->endMs, request.startMs);
    const auto times = fittedTimes(request, heard, notBeforeMs);
    if (!times)
        return;
    const qint64 startMs = NearestMilliseconds(times->start);
    const qint64 endMs = NearestMilliseconds(times->end);
    if (startMs == cue->startMs && endMs == cue->endMs)
        return;
    const QString raw = document_.rawText();
    const QString endText = TimecodeLike(QStringView(raw).sliced(cue->end.begin, cue->end.size()), endMs);
    const QString startText = TimecodeLike(QStringView(raw).sliced(cue->start.begin, cue->start.size()), startMs);
    changeThenSave([&] {
        DocumentText& text = document_.documentText();
        text.beginGroup();
        // Closes the group even when a replacement throws.
        const auto grouped = qScopeGuard([&] { text.endGroup(); });
        // The end first: the start's place in the text stays as it was read.
        text.replace(cue->end.begin, cue->end.size(), endText);
        text.replace(cue->start.begin, cue->start.size(), startText);
    });
    // Does nothing in edit mode, where the loop below is updated instead.
    followMovedEnd(request.endMs, endMs);
    // Edit mode looping this cue loops its new times, as after any retiming.
    if (state_.documentShown && state_.startMs == request.startMs && state_.endMs == request.endMs)
        loopRetimedCue(startMs, endMs);
    emit statusShown(tr("第 %1 句已按所说的词校准时间：%2 --> %3（编辑状态下 Ctrl+Z 可撤销）")
                         .arg(request.cueNumber)
                         .arg(TimecodeOfMilliseconds(startMs, TimeLineForm::Colon),
                              TimecodeOfMilliseconds(endMs, TimeLineForm::Colon)));
}
