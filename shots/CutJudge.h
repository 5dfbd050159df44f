#pragma once

#include "shots/LumaPicture.h"

#include <deque>
#include <vector>

// Tells which pictures start a new shot. A picture starts one when it
// differs from the one a frame before it far more than the scene's own
// pictures have lately differed from theirs (so texture in fast motion,
// which always differs, is no cut), and the pictures after it do not come
// back to the one before it (a flash). Of cuts a frame or two apart only the
// stronger one stands.
class CutJudge {
public:
    // Pairs of pictures before one that can be called a cut, to learn how
    // much the scene's own pictures differ.
    static constexpr int RecentPairs = 8;
    // Frames after a cut within which a return to the picture before it
    // makes it a flash.
    static constexpr int FlashFrames = 6;

    // What a picture's pair with the one before it says.
    enum class Verdict {
        NoCut,
        // A cut, unless what follows makes it a flash or puts a stronger one
        // beside it.
        MayCut,
        // Not to be told from these pictures: they lie more than a frame
        // apart, or too few pairs came before them, or pictures skipped
        // among those make the recent change look larger than it was.
        Unsure,
    };

    explicit CutJudge(double framesPerSecond);

    // The next picture in presentation order.
    Verdict add(double seconds, LumaPicture picture);
    // True while a cut waits for the pictures after it.
    bool undecided() const { return !waiting_.empty(); }
    // The stream ended: what waits is taken as it stands.
    void finish();
    // Seconds of the first picture of each new shot decided since the last
    // call, sorted.
    std::vector<double> takeCuts();

private:
    struct Pair {
        double difference;
        double levelDifference;
        bool adjacent;
    };
    struct Candidate {
        double seconds;
        double strength;
        double difference;
        LumaPicture before;
    };

    // The cuts waiting, weighed against the picture after them; true when
    // it ends a flash.
    bool weighWaiting(double seconds, const LumaPicture& picture);
    // How far the pair stands out over the recent ones, in multiples of what
    // makes a cut; below 1 it is none.
    double strengthOf(const Pair& pair) const;
    Verdict judge(double seconds, const Pair& pair, bool flashEnded);
    void propose(Candidate candidate);

    double frameSeconds_;
    LumaPicture last_;
    double lastSeconds_ = 0.0;
    std::deque<Pair> recent_;
    std::deque<Candidate> waiting_;
    std::vector<double> cuts_;
};
