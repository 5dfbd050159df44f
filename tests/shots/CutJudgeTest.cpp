#include "shots/CutJudge.h"

#include <QTest>

#include <functional>
#include <random>

namespace {

constexpr double FramesPerSecond = 25;
constexpr int Cells = 64 * 48;

LumaPicture flat(int level)
{
    return {std::vector<std::uint8_t>(Cells, static_cast<std::uint8_t>(level)), 48};
}

LumaPicture texture(unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<std::uint8_t> cells(Cells);
    for (std::uint8_t& cell : cells)
        cell = static_cast<std::uint8_t>(random() % 256);
    return {std::move(cells), 48};
}

// `share` of the cells from `to`, the rest from `from`.
LumaPicture part(int from, int to, double share)
{
    std::vector<std::uint8_t> cells(Cells, static_cast<std::uint8_t>(from));
    std::fill_n(cells.begin(), static_cast<int>(Cells * share), static_cast<std::uint8_t>(to));
    return {std::move(cells), 48};
}

using Pictures = std::function<LumaPicture(int)>;

std::vector<double> judge(const Pictures& pictures, int count)
{
    CutJudge judge(FramesPerSecond);
    for (int index = 0; index < count; ++index)
        judge.add(index / FramesPerSecond, pictures(index));
    judge.finish();
    return judge.takeCuts();
}

} // namespace

Q_DECLARE_METATYPE(Pictures)
Q_DECLARE_METATYPE(std::vector<int>)

class CutJudgeTest : public QObject {
    Q_OBJECT

private slots:
    void tellsCutsFromTheSceneItself_data()
    {
        QTest::addColumn<Pictures>("pictures");
        QTest::addColumn<std::vector<int>>("cutFrames");

        QTest::newRow("a hard cut") << Pictures([](int i) { return flat(i < 20 ? 60 : 160); }) << std::vector<int>{20};
        // A picture a third of the way to the new shot, then the new shot:
        // the cut goes where the new shot is whole.
        QTest::newRow("a cut with a half-made picture before it")
            << Pictures([](int i) { return i < 20 ? flat(60) : i == 20 ? part(60, 160, 0.3) : flat(160); })
            << std::vector<int>{21};
        QTest::newRow("cuts three frames apart")
            << Pictures([](int i) { return flat(i < 20 ? 20 : i < 23 ? 120 : 250); }) << std::vector<int>{20, 23};
        QTest::newRow("a flash of one picture") << Pictures([](int i) { return flat(i == 20 ? 250 : 60); })
                                                << std::vector<int>{};
        QTest::newRow("a flash of four pictures")
            << Pictures([](int i) { return flat(i >= 20 && i < 24 ? 250 : 60); }) << std::vector<int>{};
        QTest::newRow("texture that changes wholly on every third picture")
            << Pictures([](int i) { return texture(i / 3); }) << std::vector<int>{};
        QTest::newRow("texture that changes wholly on every picture")
            << Pictures([](int i) { return texture(i); }) << std::vector<int>{};
        // The texture differs more from itself than from the calm scene;
        // the calm scene's brightness does not lie where the texture's does.
        QTest::newRow("a cut out of texture into a calm scene")
            << Pictures([](int i) { return i < 20 ? texture(i) : flat(40); }) << std::vector<int>{20};
        QTest::newRow("a cut out of a calm scene into texture")
            << Pictures([](int i) { return i < 20 ? flat(128) : texture(i); }) << std::vector<int>{20};
        QTest::newRow("a fade of two seconds")
            << Pictures([](int i) { return flat(200 - std::clamp(i - 10, 0, 50) * 4); }) << std::vector<int>{};
    }

    void tellsCutsFromTheSceneItself()
    {
        QFETCH(Pictures, pictures);
        QFETCH(std::vector<int>, cutFrames);
        std::vector<double> expected;
        for (const int frame : cutFrames)
            expected.push_back(frame / FramesPerSecond);

        const std::vector<double> found = judge(pictures, 60);

        QCOMPARE(found, expected);
    }

    void aCutAtTheEndIsKeptWhenTheStreamEnds()
    {
        CutJudge judge(FramesPerSecond);
        for (int index = 0; index < 12; ++index)
            judge.add(index / FramesPerSecond, flat(index < 10 ? 60 : 160));
        QVERIFY(judge.undecided());
        QVERIFY(judge.takeCuts().empty());

        judge.finish();

        QCOMPARE(judge.takeCuts(), std::vector<double>{10 / FramesPerSecond});
    }

    // What lies between pictures a few frames apart is not known: a cut
    // there, or a scene that changed more slowly than it looks.
    void picturesWithOthersSkippedBetweenAreLeftUntold()
    {
        CutJudge judge(FramesPerSecond);
        for (int frame = 0; frame < 40; frame += 3)
            QCOMPARE(judge.add(frame / FramesPerSecond, flat(frame < 30 ? 60 : 160)), CutJudge::Verdict::Unsure);

        judge.finish();

        QVERIFY(judge.takeCuts().empty());
    }

    // Texture seen three frames at a time, then frame by frame: a pair that
    // differs no more than the wider steps did is left untold, one that
    // stands out even over them is a cut.
    void aPairIsWeighedAgainstWiderStepsOnlyWhenItStandsOut()
    {
        CutJudge judge(FramesPerSecond);
        for (int step = 0; step < 9; ++step)
            judge.add(step * 3 / FramesPerSecond, texture(step % 2));

        const auto likeTheSteps = judge.add(25 / FramesPerSecond, texture(1));
        const auto darkness = judge.add(26 / FramesPerSecond, flat(0));

        QCOMPARE(likeTheSteps, CutJudge::Verdict::Unsure);
        QCOMPARE(darkness, CutJudge::Verdict::MayCut);
    }
};

QTEST_GUILESS_MAIN(CutJudgeTest)
#include "CutJudgeTest.moc"
