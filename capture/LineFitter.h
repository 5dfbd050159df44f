#pragma once

#include "words/FittedEdges.h"

#include <QObject>
#include <QString>
#include <QThreadPool>

#include <memory>
#include <optional>

class WordAligner;

// A committed line to fit: the cue by its number and the times it was given.
struct FitRequest {
    int cueNumber = 0;
    qint64 startMs = 0;
    qint64 endMs = 0;
    bool startHeard = false;    // the marks snapped to the sound's edges
    bool endHeard = false;
    QString typed;
};

// Fits committed lines' typed words to the video's sound, one at a time on a
// thread of its own, so that typing never waits for it. The model loads once,
// on the first line (or ahead, on opening a video).
class LineFitter : public QObject {
    Q_OBJECT
public:
    // How far around its marks a line's words are looked for.
    static constexpr double ReachSeconds = 0.5;

    explicit LineFitter(QObject* parent = nullptr);
    ~LineFitter() override;

    // Whether the English model is installed, which fitting needs.
    static bool installed();
    // Lines fitted from now on are of this video; those still under way of
    // the last one are dropped. The model starts loading when `soon`.
    void open(const QString& videoPath, bool soon);
    void fit(const FitRequest& request);
    // No line of this video waits, is being fitted or has its report on the way.
    bool idle() const { return pending_ == 0; }

signals:
    // On the thread the fitter lives in, in media seconds; not for a line
    // whose words could not be heard at all. An edge whose word the
    // dictionary does not know stays absent.
    void fitted(const FitRequest& request, const HeardEdges& spoken);

private:
    std::optional<HeardEdges> heard(const QString& videoPath, const FitRequest& request);
    WordAligner* aligner();

    QString videoPath_;
    int generation_ = 0;
    int pending_ = 0;
    // Made, used and dropped on the pool's thread only.
    std::unique_ptr<WordAligner> aligner_;
    bool alignerTried_ = false;
    // Last, so that it waits for the line under way before the rest goes.
    QThreadPool pool_;
};
