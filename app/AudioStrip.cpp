/*
 * Draws the strip and turns times into pixels and back. Each paint first settles the view, now_
 * plus scroll_ with halfSpan_ to either side, and then lays the layers over one another from the
 * background up to the playhead and note. Signals from the session only ask for a repaint or drop
 * the detected speech, so the work is done when painting comes. Detected speech is kept between
 * paints and found again when the view leaves its stretch. Changes to preferences go back through
 * the session.
 */
#include "app/AudioStrip.h"
#include "app/AudioStripAccessible.h"

#include "audio/SpeechDetector.h"
#include "document/Timecode.h"
#include "capture/CaptureSession.h"
#include "platform/ErrorReport.h"
#include "player/MediaPlayer.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// Levels from this up to full scale fill the strip's height.
constexpr float QuietestShownDb = -60.0f;
// Speech is detected this far beyond what is shown, so that the noise floor
// has settled by the view's left edge.
constexpr double SpeechMarginSeconds = 10.0;

const QColor Background(24, 24, 28);
const QColor EnvelopeColor(120, 190, 255);
const QColor SpeechShade(80, 200, 120, 60);
const QColor CueSpanColor(230, 170, 60, 170);
const QColor OverlapColor(240, 60, 60, 220);
const QColor RuleBrokenColor(240, 110, 150, 200);
const QColor DragColor(255, 230, 90);
const QColor SelectionColor(255, 255, 160);
const QColor ShotChangeColor(210, 130, 255);
// The low alpha lets the speech shade, painted before it, show through.
const QColor LoopShade(255, 255, 255, 28);
const QColor StartMarkColor(90, 220, 90);
const QColor EndMarkColor(240, 80, 80);
const QColor PlayheadColor(Qt::white);
const QColor TextColor(210, 210, 210);
// The top rows are kept for cues: envelope bars and shot change lines stop below them.
constexpr int CueBandHeight = 8;

} // namespace

AudioStrip::AudioStrip(CaptureSession& session, QWidget* parent)
    : QWidget(parent)
    , session_(session)
{
    setObjectName(QStringLiteral("audioStrip"));
    // Qt no longer clears the background, so paintEvent has to fill the whole rectangle itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves arrive only while a button is down, and hovering could not set the
    // cursor or the tooltip.
    setMouseTracking(true);
    AudioStripAccessible::install();
    const auto repaint = [this] { update(); };
    const auto repaintAndTell = [this] {
        update();
        tellCueUnderPlayhead();
    };
    connect(&session_, &CaptureSession::playerReported, this, repaintAndTell);
    connect(&session_, &CaptureSession::viewChanged, this, repaint);
    connect(&session_, &CaptureSession::preferencesChanged, this, repaint);
    connect(&session_.envelope(), &EnvelopeLoader::regionUpdated, this, &AudioStrip::envelopeUpdated);
    connect(&session_.envelope(), &EnvelopeLoader::progressChanged, this, repaint);
    // A negative speechTo_ marks the kept speech as stale, and the next paint detects it again.
    connect(&session_.envelope(), &EnvelopeLoader::noteChanged, this, [this] {
        speechTo_ = -1.0;
        update();
    });
    connect(&session_.cueIndexer(), &CueIndexer::indexed, this, repaintAndTell);
    connect(&session_.shots(), &ShotLoader::regionUpdated, this, repaint);
}

std::optional<double> AudioStrip::SecondsIfAny(std::optional<qint64> milliseconds)
{
    return milliseconds ? std::optional(SecondsOf(*milliseconds)) : std::nullopt;
}

double AudioStrip::xAt(double seconds, double playhead) const
{
    // With a width of 1000, a half span of 5 s, no scroll and the playhead at 20 s, the time 22 s
    // falls at (22 - 20 + 5) / 10 * 1000 = 700.
    return (seconds - playhead - scroll_ + halfSpan_) / (2 * halfSpan_) * width();
}

double AudioStrip::secondsAt(double x) const
{
    // Undoes xAt() for a playhead at now_: in the same view, pixel 700 gives 20 - 5 + 700 * 0.01 =
    // 22 s.
    return viewCentre() - halfSpan_ + x * secondsPerPixel();
}

double AudioStrip::secondsPerPixel() const
{
    // A width of zero counts as one pixel, which avoids a division by zero.
    return 2 * halfSpan_ / std::max(width(), 1);
}

void AudioStrip::zoomBy(double factor)
{
    // The bounds are for the whole span, so they are halved here: the half span stays between 1
    // and 30 s.
    halfSpan_ = std::clamp(halfSpan_ * factor, NarrowestSpanSeconds / 2, WidestSpanSeconds / 2);
    update();
}

double AudioStrip::playhead() const
{
    const MediaPlayer* player = session_.player();
    // With no player the view is built around time zero.
    return player ? player->position().seconds : 0.0;
}

const SpeechRegions& AudioStrip::speechAround(double centre)
{
    // The left edge is cut off at zero as speechFrom_ is; otherwise a view reaching before the
    // start would be detected again on every paint. With the centre at 2 s and a half span of 5 s,
    // the stretch is 0 to 17 s, and it serves until the view's right edge passes 17 s.
    if (std::max(0.0, centre - halfSpan_) < speechFrom_ || centre + halfSpan_ > speechTo_) {
        speechFrom_ = std::max(0.0, centre - halfSpan_ - SpeechMarginSeconds);
        speechTo_ = centre + halfSpan_ + SpeechMarginSeconds;
        speech_ = SpeechDetector().detect(session_.envelope().snapshot(speechFrom_, speechTo_));
    }
    return speech_;
}

void AudioStrip::envelopeUpdated(double fromSeconds, double toSeconds)
{
    // Only new levels inside the detected stretch make the speech stale. That stretch is wider
    // than the view, so this can happen without a repaint.
    if (fromSeconds < speechTo_ && toSeconds > speechFrom_)
        speechTo_ = -1.0;
    const double centre = playhead() + scroll_;
    if (fromSeconds < centre + halfSpan_ && toSeconds > centre - halfSpan_)
        update();
}

QRectF AudioStrip::span(double start, double end, double top, double height) const
{
    // Ends are cut one pixel outside the strip, and the width is at least one pixel so that a very
    // short span still shows. A span wholly off either side leaves its one pixel outside the
    // strip, so the loop shade needs no inView() test.
    const double left = std::max(xAt(start, now_), -1.0);
    const double right = std::min(xAt(end, now_), width() + 1.0);
    return QRectF(left, top, std::max(right - left, 1.0), height);
}

bool AudioStrip::inView(double start, double end) const
{
    // An instant is asked about by passing it as both start and end; one exactly on the view's
    // edge counts as outside.
    return end > viewCentre() - halfSpan_ && start < viewCentre() + halfSpan_;
}

std::vector<qsizetype> AudioStrip::cuesInView(const CueIndex& index) const
{
    // Rounded outwards to whole milliseconds, so that a cue just touching the view's edge is not
    // lost.
    return index.cuesShowingWithin(qint64(std::floor((viewCentre() - halfSpan_) * 1000)),
                                   qint64(std::ceil((viewCentre() + halfSpan_) * 1000)));
}

void AudioStrip::paintEvent(QPaintEvent*)
{
    // A drag holds the view still, so that the edge stays under the mouse.
    if (!drag_)
        now_ = playhead();
    // A scrolled view comes back to the playhead once playback leaves it.
    const MediaPlayer* player = session_.player();
    // Beyond half a span of scroll the playhead is outside the view. While paused the view stays
    // where it was scrolled to.
    if (std::abs(scroll_) > halfSpan_ && !drag_ && player && player->playState() == PlayState::Playing)
        scroll_ = 0.0;
    QPainter painter(this);
    painter.fillRect(rect(), Background);
    // now_ and scroll_ must be settled before this point, since everything drawn from here on is
    // placed by them.
    for (const SpeechRegion& region : speechAround(viewCentre()).regions()) {
        if (inView(region.start, region.end))
            painter.fillRect(span(region.start, region.end, 0, height()), SpeechShade);
    }
    const CaptureState& state = session_.state();
    // The loop is shaded only when both marks are set and the end lies after the start; a single
    // mark still gets its line below.
    if (state.startMs && state.endMs && *state.endMs > *state.startMs)
        painter.fillRect(span(SecondsOf(*state.startMs), SecondsOf(*state.endMs), 0, height()), LoopShade);
    paintEnvelope(painter);
    paintShotChanges(painter);
    paintCues(painter);
    paintMark(painter, SecondsIfAny(state.startMs), StartMarkColor);
    paintMark(painter, SecondsIfAny(state.endMs), EndMarkColor);
    paintSelection(painter);
    paintDrag(painter);
    // The position is read afresh but placed by now_, so during a drag the line moves on across a
    // view that stands still.
    if (const double played = playhead(); inView(played, played)) {
        painter.setPen(PlayheadColor);
        const double x = xAt(played, now_);
        painter.drawLine(QPointF(x, 0), QPointF(x, height()));
    }
    paintNote(painter);
}

// Each cue a span along the top; where it runs into the next cue, that part
// is marked. Cues and problems come from one index, so a cue is pink for
// its own problems whatever changed above it.
void AudioStrip::paintCues(QPainter& painter) const
{
    const CueIndex& index = session_.cueIndexer().index();
    const std::vector<Cue>& cues = index.cues;
    for (const qsizetype i : cuesInView(index)) {
        const Cue& cue = cues[i];
        const bool breaksARule = !index.problemsOf(i).empty();
        painter.fillRect(span(SecondsOf(cue.startMs), SecondsOf(cue.endMs), 1, CueBandHeight - 2),
                         breaksARule ? RuleBrokenColor : CueSpanColor);
        // Compared with the next cue in the index only, and the last cue has none. A cue from 1000
        // to 3000 ms whose next starts at 2500 is marked from 2500 to 3000; the max() keeps the
        // mark from beginning before the cue's own span.
        if (i + 1 < qsizetype(cues.size()) && cues[i + 1].startMs < cue.endMs)
            painter.fillRect(span(SecondsOf(std::max(cues[i + 1].startMs, cue.startMs)), SecondsOf(cue.endMs), 0, CueBandHeight),
                             OverlapColor);
    }
}

void AudioStrip::paintShotChanges(QPainter& painter) const
{
    painter.setPen(QPen(ShotChangeColor, 1, Qt::DashLine));
    for (const double cut : session_.shots().cuts(viewCentre() - halfSpan_, viewCentre() + halfSpan_)) {
        const double x = xAt(cut, now_);
        painter.drawLine(QPointF(x, CueBandHeight), QPointF(x, height()));
    }
}

void AudioStrip::paintDrag(QPainter& painter) const
{
    if (!drag_)
        return;
    const double x = xAt(dragTo_, now_);
    painter.setPen(QPen(DragColor, 2));
    painter.drawLine(QPointF(x, 0), QPointF(x, height()));
    const QString time = TimecodeOfMilliseconds(NearestMilliseconds(std::max(dragTo_, 0.0)), TimeLineForm::Colon);
    // Past the middle the time is written to the left of the line, so that it stays inside the
    // strip: in a width of 1000, a line at 700 has its label end at 696, and one at 300 has it
    // begin at 304.
    const Qt::Alignment side = x > width() / 2.0 ? Qt::AlignRight : Qt::AlignLeft;
    const QRectF label = side == Qt::AlignRight ? QRectF(0, CueBandHeight, x - 4, height())
                                                : QRectF(x + 4, CueBandHeight, width() - x, height());
    painter.drawText(label, side | Qt::AlignTop, time);
}

void AudioStrip::paintSelection(QPainter& painter) const
{
    // Looked up in the index at every paint, so the marker follows the cue when its time changes
    // and goes when the edge no longer exists.
    const auto ms = selectedEdgeMilliseconds(session_.cueIndexer().index());
    if (!ms || !inView(SecondsOf(*ms), SecondsOf(*ms)))
        return;
    const double x = xAt(SecondsOf(*ms), now_);
    painter.setPen(QPen(SelectionColor, 1, Qt::DotLine));
    painter.drawLine(QPointF(x, 0), QPointF(x, height()));
    painter.setBrush(SelectionColor);
    painter.drawPolygon(QPolygonF({QPointF(x - 4, 0), QPointF(x + 4, 0), QPointF(x, 6)}));
}

// One bar per column of pixels, as high as the loudest bin under it.
void AudioStrip::paintEnvelope(QPainter& painter) const
{
    const double from = viewCentre() - halfSpan_;
    const AudioEnvelope envelope = session_.envelope().snapshot(std::max(from, 0.0), viewCentre() + halfSpan_);
    const double secondsPerPixel = this->secondsPerPixel();
    std::vector<QLineF> bars;
    bars.reserve(static_cast<std::size_t>(width()));
    for (int x = 0; x < width(); ++x) {
        const double seconds = from + x * secondsPerPixel;
        const int first = AudioEnvelope::binAt(seconds);
        // When zoomed in, one bin can cover several pixels; each column still reads at least one,
        // or gaps would appear between the bars.
        const int last = std::max(first + 1, AudioEnvelope::binAt(seconds + secondsPerPixel));
        float loudest = AudioEnvelope::SilenceDb;
        for (int bin = first; bin < last; ++bin)
            loudest = std::max(loudest, envelope.level(bin));
        // A level of -15 dB gives (-15 + 60) / 60 = 0.75, which in a strip 64 high is a bar of
        // 0.75 * 56 = 42 pixels. At -60 dB or below the fraction is 0 and no bar is added.
        const double fraction = std::clamp((loudest - QuietestShownDb) / -QuietestShownDb, 0.0f, 1.0f);
        if (fraction > 0)
            bars.emplace_back(x + 0.5, height(), x + 0.5, height() - fraction * (height() - CueBandHeight));
    }
    painter.setPen(EnvelopeColor);
    painter.drawLines(bars.data(), static_cast<int>(bars.size()));
}

void AudioStrip::paintMark(QPainter& painter, std::optional<double> seconds, const QColor& color) const
{
    if (!seconds || !inView(*seconds, *seconds))
        return;
    const double x = xAt(*seconds, now_);
    painter.setPen(QPen(color, 2));
    painter.drawLine(QPointF(x, 0), QPointF(x, height()));
}

// Why there is no sound, or how much of it is known yet.
void AudioStrip::paintNote(QPainter& painter) const
{
    painter.setPen(TextColor);
    // A note from the loader takes the place of the progress, which shows only while a video is
    // set and decoding is unfinished.
    const EnvelopeLoader& loader = session_.envelope();
    if (!loader.note().isEmpty())
        painter.drawText(rect(), Qt::AlignCenter, loader.note());
    else if (!loader.isFinished() && !session_.state().videoDir.isEmpty())
        painter.drawText(rect().adjusted(4, 2, -4, -2), Qt::AlignRight | Qt::AlignBottom,
                         tr("音频解码中 %1%").arg(static_cast<int>(loader.progress() * 100)));
}

void AudioStrip::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    QAction* snapping = menu.addAction(tr("对齐到语音"));
    snapping->setCheckable(true);
    // Set before toggled is connected, so that showing the present state does not write the
    // preferences.
    snapping->setChecked(session_.preferences().snapToSpeech);
    connect(snapping, &QAction::toggled, this,
            [this](bool on) { changePreferences([on](Preferences& preferences) { preferences.snapToSpeech = on; }); });
    connect(menu.addAction(tr("隐藏音频条")), &QAction::triggered, this, &AudioStrip::hideWanted);
    menu.addSeparator();
    connect(menu.addAction(tr("设置…")), &QAction::triggered, this, &AudioStrip::settingsWanted);
    // exec() returns once the menu has closed, so the menu can live on the stack.
    menu.exec(event->globalPos());
}

void AudioStrip::changePreferences(const std::function<void(Preferences&)>& change)
{
    RunReported(this, [this, &change] {
        // The change is made to a full copy that is then handed back whole, so the other
        // preferences keep their values.
        Preferences preferences = session_.preferences();
        change(preferences);
        session_.setPreferences(preferences);
    });
}
