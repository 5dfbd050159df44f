#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// Generated clips that tempt shot detection, each with the first frame of
// every new shot known by construction: 25 frames a second, 4:3, grain that
// changes every picture laid over all of it.
struct HardShotCase {
    QString name;
    QString graph;
    std::vector<double> cuts;
};

inline constexpr int HardCaseFramesPerSecond = 25;

namespace hard_shot_cases {

// Builds the filter graphs of clips `width` pixels across.
class Graphs {
public:
    explicit Graphs(int width)
        : width_(width)
    {
    }

    // One shot of `seconds` from a lavfi source, in the common picture format.
    QString shot(const QString& source, double seconds, const QString& label) const
    {
        return QStringLiteral("%1=s=%2:r=25,trim=duration=%3,%4[%5];").arg(source, size(1)).arg(seconds).arg(common(), label);
    }

    // A picture `times` the clip's size that stands still for `seconds`:
    // the first frame of `source`.
    QString still(const QString& source, int times, double seconds, const QString& label) const
    {
        return QStringLiteral("%1=s=%2:r=25,trim=end_frame=1,loop=loop=-1:size=1,setpts=N/25/TB,trim=duration=%3,%4[%5];")
            .arg(source, size(times))
            .arg(seconds)
            .arg(common(), label);
    }

    // Random blocks that change wholly on every third picture or so, as
    // animation drawn on threes or leaves in a gale.
    QString blockNoise(double seconds, const QString& label) const
    {
        return QStringLiteral("color=c=gray:s=40x30:r=8,noise=alls=90:allf=t+u,scale=%1:flags=neighbor,fps=25,"
                              "trim=duration=%2,%3[%4];")
            .arg(size(1))
            .arg(seconds)
            .arg(common(), label);
    }

    // Cells of the game of life, past the first second's upheaval.
    QString life(double seconds, const QString& label) const
    {
        return QStringLiteral("life=s=80x60:r=25:mold=10,trim=start=1:duration=%1,setpts=PTS-STARTPTS,"
                              "scale=%2:flags=neighbor,%3[%4];")
            .arg(seconds)
            .arg(size(1), common(), label);
    }

    // The pictures at `label`, cropped to the clip's size at (x, y), both
    // given in clip widths as expressions of T, the frame's time (counted
    // in frames, which the still's own times may not keep to).
    QString crop(const QString& label, QString x, QString y, const QString& out) const
    {
        const QString time = QStringLiteral("(n/25)");
        return QStringLiteral("[%1]crop=w=%2:h=%3:x='(%4)*%2':y='(%5)*%2'[%6];")
            .arg(label)
            .arg(width_)
            .arg(height())
            .arg(x.replace(u'T', time), y.replace(u'T', time), out);
    }

    static QString grained(const QString& graph, const QString& last)
    {
        return graph + QStringLiteral("[%1]noise=alls=10:allf=t+u[out]").arg(last);
    }

private:
    int height() const { return width_ * 3 / 4; }
    QString size(int times) const { return QStringLiteral("%1x%2").arg(width_ * times).arg(height() * times); }
    static QString common() { return QStringLiteral("setpts=PTS-STARTPTS,format=yuv420p,setsar=1"); }

    int width_;
};

} // namespace hard_shot_cases

inline std::vector<HardShotCase> hardShotCases(int width = 320)
{
    const hard_shot_cases::Graphs g(width);
    std::vector<HardShotCase> cases;
    cases.push_back({"plain hard cuts",
                     g.grained(g.shot("testsrc2", 2, "a") + g.shot("smptebars", 2, "b") + g.shot("mandelbrot", 2, "c")
                                   + g.shot("testsrc2", 2, "d0") + "[d0]hflip,negate[d];" + g.shot("rgbtestsrc", 2, "e")
                                   + "[a][b][c][d][e]concat=n=5[v];",
                               "v"),
                     {2.0, 4.0, 6.0, 8.0}});
    // Cuts into and out of the texture, as well as between two textures.
    cases.push_back({"fast texture",
                     g.grained(g.shot("smptebars", 2, "a") + g.blockNoise(3, "b") + g.life(3, "c")
                                   + g.shot("testsrc2", 2, "d") + "[a][b][c][d]concat=n=4[v];",
                               "v"),
                     {2.0, 5.0, 8.0}});
    // Negative for two frames, one bright frame, three brighter ones.
    cases.push_back({"flashes",
                     g.grained(g.shot("testsrc2", 8, "a")
                                   + "[a]negate=enable='between(n,50,51)',"
                                     "eq=brightness=0.5:enable='eq(n,100)',"
                                     "eq=brightness=0.7:enable='between(n,150,152)'[v];",
                               "v"),
                     {}});
    // Across, down, aslant and a fast sweep back over a still, each set off
    // from rest at once.
    cases.push_back({"camera pans",
                     g.grained(g.still("mandelbrot", 3, 9, "a")
                                   + g.crop("a",
                                            "if(lt(T,1),0,if(lt(T,3),(T-1)*0.45,if(lt(T,5),0.9,"
                                            "if(lt(T,7),0.9+(T-5)*0.3,max(0,1.5-(T-7)*1.5)))))",
                                            "if(lt(T,3),0,if(lt(T,5),(T-3)*0.3,if(lt(T,7),0.6+(T-5)*0.25,1.1)))", "v"),
                               "v"),
                     {}});
    // A one-second dissolve and a half-second fade through black.
    cases.push_back({"a dissolve",
                     g.grained(g.shot("testsrc2", 3, "a") + g.shot("smptebars", 3, "b0") + "[b0]hflip[b];"
                                   + "[a][b]xfade=transition=fade:duration=1:offset=2[ab];"
                                   + g.shot("mandelbrot", 3, "c0") + "[c0]fade=t=in:d=0.5[c];"
                                   + "[ab]fade=t=out:st=4.5:d=0.5[ab1];[ab1][c]concat=n=2[v];",
                               "v"),
                     {}});
    return cases;
}

// The ffmpeg arguments that make a case's clip, before the output's codec.
inline QStringList hardShotCaseArguments(const HardShotCase& shotCase)
{
    return {"-filter_complex", shotCase.graph, "-map", "[out]"};
}
