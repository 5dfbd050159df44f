#pragma once

#include "capture/CueReader.h"
#include "delivery/CueChecks.h"
#include "delivery/RuleSet.h"

#include <QFutureWatcher>
#include <QObject>
#include <functional>
#include <span>
#include <vector>

// The rules the document's cues break, checked off the GUI thread after each
// reading of the cue reader. Each check goes on from the last one: only the
// cues that differ from the last reading (and the one after them, whose gap
// may have changed) are checked again, unless the rules or the frame rate
// changed. Only problems of up-to-date cues are announced.
class CueProblems : public QObject {
    Q_OBJECT
public:
    CueProblems(const CueReader& reader, std::function<RuleSet()> rules, std::function<double()> fps,
                QObject* parent = nullptr);

    // Every problem, in cue order.
    const std::vector<CueProblem>& all() const { return problems_; }
    std::span<const CueProblem> problemsOf(qsizetype cueIndex) const;
    // The cues these problems are of: one reading, which may be a moment
    // older than the reader's newest. Shown together, they always agree.
    const std::vector<SrtCue>& cues() const { return shown_->cues; }
    // Where each checked cue has its time line in the document's raw text.
    const std::vector<qsizetype>& timeLineBegins() const { return shown_->timeLineBegins; }
    // The cue whose lines (from its time line on) hold `position` of the raw text.
    std::optional<qsizetype> cueAt(qsizetype position) const;

    // The rules or the frame rate may have changed: the cues are checked again.
    void recheck();

signals:
    void changed();

private:
    // What a check goes on from; it travels to the thread and back.
    struct Checked {
        std::shared_ptr<const CueSnapshot> read;
        std::vector<CueProblem> problems;
        RuleSet rules;
        double fps = 0;
    };
    static Checked checkFrom(Checked last, std::shared_ptr<const CueSnapshot> read, const RuleSet& rules, double fps);
    void start();
    void finished();

    const CueReader& reader_;
    std::function<RuleSet()> rules_;
    std::function<double()> fps_;
    QFutureWatcher<Checked> watcher_;
    bool checking_ = false;
    bool wanted_ = false;
    Checked last_;
    std::vector<CueProblem> problems_;
    // The reading problems_ are of.
    std::shared_ptr<const CueSnapshot> shown_ = std::make_shared<const CueSnapshot>();
};
