#include "app/AudioStrip.h"

#include "app/ProblemTexts.h"
#include "shots/ShotRules.h"

#include <QMouseEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {

// How near an edge, in pixels, the mouse takes it, and a dragged edge is drawn to a speech boundary.
constexpr double GripPixels = 5.0;
constexpr double MagnetPixels = 8.0;
constexpr double ZoomStep = 1.25;
// A wheel notch scrolls this part of the span.
constexpr double ScrollStep = 0.1;

} // namespace

// The mark of the line that loops comes first, then the nearest cue edge.
std::optional<AudioStrip::Grip> AudioStrip::gripAt(double x)
{
    now_ = playhead();
    const auto near = [&](double seconds) { return std::abs(xAt(seconds, now_) - x) <= GripPixels; };
    const CaptureState& state = session_.state();
    if (state.marksLocked && !state.documentShown && state.startMs && state.endMs) {
        if (near(SecondsOf(*state.endMs)))
            return Grip{Grip::Kind::Mark, CueEdge::End, -1, SecondsOf(*state.endMs)};
        if (near(SecondsOf(*state.startMs)))
            return Grip{Grip::Kind::Mark, CueEdge::Start, -1, SecondsOf(*state.startMs)};
    }
    const CueIndex& index = session_.cueIndexer().index();
    std::optional<Grip> nearest;
    double nearestDistance = GripPixels;
    for (const qsizetype i : cuesInView(index)) {
        const Cue& cue = index.cues[i];
        for (const auto& [edge, ms] : {std::pair{CueEdge::Start, cue.startMs}, std::pair{CueEdge::End, cue.endMs}}) {
            const double distance = std::abs(xAt(SecondsOf(ms), now_) - x);
            if (distance <= nearestDistance) {
                nearestDistance = distance;
                nearest = Grip{Grip::Kind::Cue, edge, cue.timeLine.begin, SecondsOf(ms)};
            }
        }
    }
    return nearest;
}

// The nearest speech boundary or shot change within reach of the mouse, or the time itself.
double AudioStrip::magnetised(double seconds, bool exactly) const
{
    if (exactly)
        return seconds;
    const double reach = MagnetPixels * secondsPerPixel();
    std::vector<double> candidates = session_.shots().cuts(seconds - reach, seconds + reach);
    for (const SpeechRegion& region : speech_.regions()) {
        candidates.push_back(region.start);
        candidates.push_back(region.end);
    }
    return ShotRules::magnet(seconds, candidates, 1.0 / secondsPerPixel(), MagnetPixels).value_or(seconds);
}

// The rules broken by the cues under the mouse, one a line.
QString AudioStrip::problemsAt(double x) const
{
    const qint64 ms = NearestMilliseconds(secondsAt(x));
    const CueIndex& index = session_.cueIndexer().index();
    QStringList lines;
    for (const qsizetype i : index.cuesShowingWithin(ms, ms))
        for (const CueProblem& problem : index.problemsOf(i))
            lines << ProblemText(problem);
    return lines.join(u'\n');
}

void AudioStrip::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    drag_ = gripAt(event->position().x());
    magnetOff_ = event->modifiers().testFlag(Qt::ShiftModifier);
    if (drag_)
        dragTo_ = drag_->seconds;
}

void AudioStrip::mouseMoveEvent(QMouseEvent* event)
{
    if (!drag_) {
        setCursor(gripAt(event->position().x()) ? Qt::SizeHorCursor : Qt::ArrowCursor);
        setToolTip(problemsAt(event->position().x()));
        return;
    }
    dragTowards(*event);
    update();
}

// Shift once held, at the press or since, frees the edge for the rest of the drag.
void AudioStrip::dragTowards(const QMouseEvent& event)
{
    magnetOff_ = magnetOff_ || event.modifiers().testFlag(Qt::ShiftModifier);
    dragTo_ = std::max(0.0, magnetised(secondsAt(event.position().x()), magnetOff_));
}

// The edge lands where the mouse is let go, which may lie past the last move
// and comes with the modifiers as they are now.
void AudioStrip::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !drag_)
        return QWidget::mouseReleaseEvent(event);
    dragTowards(*event);
    const Grip grip = *drag_;
    const double to = dragTo_;
    dropDrag();
    if (to == grip.seconds)
        return;
    if (grip.kind == Grip::Kind::Mark)
        emit markDragged(grip.edge, NearestMilliseconds(to));
    else
        emit cueEdgeDragged(grip.timeLineBegin, grip.edge, NearestMilliseconds(to));
}

void AudioStrip::dropDrag()
{
    drag_.reset();
    update();
}

void AudioStrip::wheelEvent(QWheelEvent* event)
{
    // Qt reports 120 for one notch of a usual wheel; finer devices give fractions.
    const double notches = event->angleDelta().y() / 120.0;
    // One notch up multiplies the span by 1 / 1.25 = 0.8, so 10 s becomes 8 s.
    if (event->modifiers().testFlag(Qt::ControlModifier))
        zoomBy(std::pow(ZoomStep, -notches));
    else {
        // One notch up moves the view a tenth of its span earlier, 1 s at a span of 10 s.
        scroll_ -= notches * ScrollStep * spanSeconds();
        update();
    }
    event->accept();
}
