#pragma once

#include "audio/SpeechRegions.h"
#include "capture/CaptureSession.h"
#include "delivery/CueSearch.h"

#include <QWidget>
#include <cmath>
#include <functional>
#include <optional>

class QMouseEvent;
class QPainter;
struct Preferences;

// The sound around the playhead under the video: the loudness envelope, the
// detected speech shaded, the document's cues as spans (overlaps marked),
// the start and end marks with the looping segment between them, and how
// far decoding has got or why there is no sound. It follows the playhead;
// the wheel scrolls it and Ctrl+wheel zooms. A cue's edge, or a mark of the
// line that loops, is dragged to a new time, drawn to a nearby speech
// boundary or shot change unless Shift is held. Shot changes show as dashed lines.
class AudioStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int StripHeight = 64;
    static constexpr double DefaultSpanSeconds = 10.0;
    static constexpr double NarrowestSpanSeconds = 2.0;
    static constexpr double WidestSpanSeconds = 60.0;

    AudioStrip(CaptureSession& session, QWidget* parent);

    // Where a time falls in the strip with the playhead at `playhead`.
    double xAt(double seconds, double playhead) const;
    // Seconds across the strip.
    double spanSeconds() const { return 2 * halfSpan_; }
    // Above 1 shows more time, below 1 less, within the span's bounds.
    void zoomBy(double factor);

    // What the mouse does on the strip, by key. Each gives why it did
    // nothing, or nothing when it did its work.
    // The playhead to the next or previous start or end of any cue, which is then selected.
    std::optional<QString> goToCueEdge(SearchDirection direction);
    // While a line loops its start mark, else the start of the cue under the
    // playhead or the next one (in edit mode the caret goes to it: cueSelected);
    // asked again, the other edge.
    std::optional<QString> selectCue();
    // The selected edge one step on, drawn to a nearby speech boundary or shot change unless `exactly`.
    std::optional<QString> moveSelectedEdge(SearchDirection direction, bool exactly);
    // The position as a person reads it and the cue under the playhead, its number and text.
    QString spokenValue() const;
    // For a screen reader: where the playhead is, how long the video is and a frame, in seconds.
    double playheadSeconds() const { return playhead(); }
    double videoSeconds() const;
    double frameSeconds() const;

signals:
    void settingsWanted();
    void hideWanted();
    // A mark of the looping line, or a cue's edge by where its time line lies, let go at `milliseconds`.
    void markDragged(CueEdge edge, qint64 milliseconds);
    void cueEdgeDragged(qsizetype timeLineBegin, CueEdge edge, qint64 milliseconds);
    void cueSelected(qsizetype timeLineBegin);

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // An edge the mouse can take: a cue's, by where its time line lies, or a mark's.
    struct Grip {
        enum class Kind { Cue, Mark } kind = Kind::Cue;
        CueEdge edge = CueEdge::Start;
        qsizetype timeLineBegin = -1;
        double seconds = 0.0;
    };

    double playhead() const;
    double viewCentre() const { return now_ + scroll_; }
    double secondsAt(double x) const;
    double secondsPerPixel() const;
    const SpeechRegions& speechAround(double centre);
    void envelopeUpdated(double fromSeconds, double toSeconds);
    QRectF span(double start, double end, double top, double height) const;
    bool inView(double start, double end) const;
    std::vector<qsizetype> cuesInView(const CueIndex& index) const;
    // The pixels are worked out in seconds; times come in milliseconds.
    static std::optional<double> SecondsIfAny(std::optional<qint64> milliseconds);
    void paintEnvelope(QPainter& painter) const;
    void paintCues(QPainter& painter) const;
    void paintShotChanges(QPainter& painter) const;
    void paintMark(QPainter& painter, std::optional<double> seconds, const QColor& color) const;
    void paintDrag(QPainter& painter) const;
    void paintNote(QPainter& painter) const;
    void paintSelection(QPainter& painter) const;
    void changePreferences(const std::function<void(Preferences&)>& change);

    std::optional<Grip> gripAt(double x);
    QString problemsAt(double x) const;
    double magnetised(double seconds, bool exactly) const;
    std::optional<qint64> edgeMilliseconds(const Grip& grip, const CueIndex& index) const;
    std::optional<qint64> selectedEdgeMilliseconds(const CueIndex& index) const;
    void select(Grip grip);
    qint64 playheadMilliseconds() const;
    QString spokenCue() const;
    // A screen reader hears the value again when the cue under the playhead changes, not on every frame.
    void tellCueUnderPlayhead();
    void dragTowards(const QMouseEvent& event);
    void dropDrag();

    CaptureSession& session_;
    double now_ = 0.0;  // the playhead the view is drawn around; held from a drag's press
    double halfSpan_ = DefaultSpanSeconds / 2;
    double scroll_ = 0.0;  // how far the view's centre lies after the playhead
    std::optional<Grip> drag_;
    double dragTo_ = 0.0;
    bool magnetOff_ = false;
    std::optional<Grip> selected_;  // taken by the keys
    QString selectedIn_;            // the subtitle file it was taken in
    QString cueTold_;
    // Speech is detected over a stretch wider than the view, again only when
    // the view leaves it or its envelope changes.
    SpeechRegions speech_;
    double speechFrom_ = 0.0;
    double speechTo_ = -1.0;
};
