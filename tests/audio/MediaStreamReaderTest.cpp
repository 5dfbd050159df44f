#include "AudioClips.h"
#include "audio/AudioDecoder.h"
#include "shots/SceneScoreReader.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// The most a frame may lie after the point asked for: the readers' own
// allowance for rounded stamps, half a frame at 25 a second.
constexpr double Late = 0.021;
// A landing this far before the point asked for has read from the file's
// start, or stepped back further than any key frame interval here needs.
constexpr double TooEarly = 8.0;

const QStringList X264{"-c:v", "libx264", "-preset", "ultrafast"};

// Where each seek of `reader` landed, as "asked → landed" for the ones that
// landed after the point or far before it.
template <typename Reader, typename SecondsOf>
QStringList wrongLandings(Reader& reader, const QList<double>& seeks, SecondsOf secondsOf)
{
    QStringList wrong;
    for (const double asked : seeks) {
        const bool moved = reader.seek(asked);
        const auto frame = reader.next();
        const double landed = frame ? secondsOf(*frame) : -1.0;
        if (!moved || !frame || landed > asked + Late || landed < std::max(asked - TooEarly, 0.0) - Late)
            wrong << QStringLiteral("%1 → %2").arg(asked).arg(moved && frame ? QString::number(landed) : reader.problem());
    }
    return wrong;
}

} // namespace

class MediaStreamReaderTest : public QObject {
    Q_OBJECT

private slots:
    void aSeekLandsNoLaterThanAskedFor_data()
    {
        QTest::addColumn<bool>("picture");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QStringList>("arguments");

        const QStringList sound = toneSource(60, 10, 50, 48000);
        QTest::newRow("sound: AAC in MP4") << false << "tone.m4a" << sound + QStringList{"-c:a", "aac"};
        QTest::newRow("sound: Opus in Matroska, by the picture's index")
            << false << "tone.mkv" << tinyVideo(60) + sound + X264 + QStringList{"-g", "5", "-c:a", "libopus"};
        QTest::newRow("sound: AC-3 in MPEG-TS beside a picture")
            << false << "tone.ts" << tinyVideo(60) + sound + X264 + QStringList{"-ac", "2", "-c:a", "ac3"};
        const QStringList picture{"-f", "lavfi", "-i", "testsrc2=s=160x120:r=25:d=60"};
        QTest::newRow("picture: H.264 in MP4, a key frame every 2 s")
            << true << "cuts.mp4" << picture + X264 + QStringList{"-g", "50"};
        // No index: a seek lands on a key frame after the point, and the
        // reader steps back.
        QTest::newRow("picture: H.264 in MPEG-TS") << true << "cuts.ts" << picture + X264 + QStringList{"-g", "50"};
        QTest::newRow("picture: MPEG-4 in Matroska")
            << true << "cuts.mkv" << picture + QStringList{"-c:v", "mpeg4", "-g", "50"};
    }

    // Far in, back a little, back to the start: each time the next frame is
    // the one at or just before the point.
    void aSeekLandsNoLaterThanAskedFor()
    {
        QFETCH(bool, picture);
        QFETCH(QString, fileName);
        QFETCH(QStringList, arguments);
        QTemporaryDir folder;
        const QString path = makeClip(folder, fileName, arguments);
        QVERIFY(!path.isEmpty());
        const QList<double> seeks{40.0, 52.3, 31.7, 1.1, 0.0, 45.0, 0.5};

        QStringList wrong;
        if (picture) {
            SceneScoreReader reader(path, {}, 1);
            QVERIFY2(reader.problem().isEmpty(), qPrintable(reader.problem()));
            wrong = wrongLandings(reader, seeks, [](const ScoredFrame& frame) { return frame.seconds; });
        } else {
            AudioDecoder reader(path, {});
            QVERIFY2(reader.problem().isEmpty(), qPrintable(reader.problem()));
            wrong = wrongLandings(reader, seeks, [&reader](const DecodedSamples& samples) {
                return static_cast<double>(samples.firstSample) / reader.sampleRate();
            });
        }

        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral(", "))));
    }
};

QTEST_GUILESS_MAIN(MediaStreamReaderTest)
#include "MediaStreamReaderTest.moc"
