#pragma once

#include "audio/SpeechRegions.h"

#include <QWidget>
#include <functional>
#include <optional>

class CaptureSession;
class QPainter;
struct Preferences;

// The sound around the playhead under the video: the loudness envelope, the
// detected speech shaded, the document's cues as spans, the start and end
// marks with the looping segment between them, and how far decoding has got
// or why there is no sound. It repaints when the session or the envelope
// reports; clicks leave the marks alone.
class AudioStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int StripHeight = 64;
    // Seconds shown on either side of the playhead.
    static constexpr double HalfSpanSeconds = 5.0;

    AudioStrip(CaptureSession& session, QWidget* parent);

    // Where a time falls in the strip with the playhead at `playhead`.
    double xAt(double seconds, double playhead) const;

signals:
    void settingsWanted();

protected:
    void paintEvent(QPaintEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    double playhead() const;
    const SpeechRegions& speechAround(double playhead);
    void envelopeUpdated(double fromSeconds, double toSeconds);
    QRectF span(double start, double end, double top, double height) const;
    bool inView(double start, double end) const;
    void paintEnvelope(QPainter& painter) const;
    void paintMark(QPainter& painter, std::optional<double> seconds, const QColor& color) const;
    void paintNote(QPainter& painter) const;
    void changePreferences(const std::function<void(Preferences&)>& change);

    CaptureSession& session_;
    double now_ = 0.0;  // the playhead while painting
    // Speech is detected over a stretch wider than the view, again only when
    // the view leaves it or its envelope changes.
    SpeechRegions speech_;
    double speechFrom_ = 0.0;
    double speechTo_ = -1.0;
};
