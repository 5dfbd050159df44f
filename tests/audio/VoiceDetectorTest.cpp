#include "audio/EnvelopeLoader.h"
#include "audio/MarkRule.h"
#include "audio/SpeechDetector.h"
#include "audio/VoiceDetector.h"
#include "AudioClips.h"
#include "support/SpokenClips.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <optional>

namespace {

constexpr int Deadline = 30000;
// Where the speech is placed in each clip, after bed alone.
constexpr double LeadSeconds = 2.0;
constexpr double TailSeconds = 2.0;
// A sample this loud (-40 dBFS) is where a line of espeak-ng starts or ends.
constexpr float EspeakSampleLevel = 0.01f;

// Beds as lavfi sources, `seconds` long at 48 kHz, the same noise every run. The speech of espeak-ng
// and of the recordings has an RMS of about -20 dBFS.
QString roomTone(double seconds)    // about 20 dB below the speech
{
    return QStringLiteral("anoisesrc=c=pink:a=0.06:r=48000:seed=11:d=%1,lowpass=f=1000").arg(seconds);
}

QString musicBed(double seconds)    // a chord with a 5 Hz tremolo and a snare-like snap every beat, about 14 dB below
{
    return QStringLiteral("aevalsrc='0.025*(sin(2*PI*220*t)+sin(2*PI*277.2*t)+sin(2*PI*329.6*t)+0.5*sin(2*PI*440*t))"
                          "*(0.65+0.35*sin(2*PI*5*t))+0.08*(random(0)-0.5)*exp(-mod(t,0.5)/0.03)':s=48000:d=%1")
        .arg(seconds);
}

QString whiteNoise(double seconds)
{
    return QStringLiteral("anoisesrc=c=white:a=0.02:r=48000:seed=12:d=%1").arg(seconds);
}

QString trafficRumble(double seconds)   // brown noise that swells as cars pass
{
    return QStringLiteral("anoisesrc=c=brown:a=0.08:r=48000:seed=13:d=%1,volume='0.3+0.7*pow(sin(PI*t/6),2)':eval=frame")
        .arg(seconds);
}

QString faintNoise(double seconds)      // -60 dBFS: a clean studio
{
    return QStringLiteral("anoisesrc=c=white:a=0.002:r=48000:seed=14:d=%1").arg(seconds);
}

using BedSource = QString (*)(double);

// A line of speech and where in its clip it really starts and stops.
struct SpokenLine {
    QString speechPath;
    SpeechBounds bounds;
};

std::optional<SpokenLine> espeakLine(const QTemporaryDir& folder, const QString& text)
{
    const QString path = folder.filePath(QStringLiteral("line.wav"));
    QProcess espeak;
    espeak.start(QStringLiteral("espeak-ng"), {QStringLiteral("-w"), path, text});
    if (!espeak.waitForFinished(60000) || espeak.exitCode() != 0)
        return std::nullopt;
    const auto samples = decodedSamples(path, 22050);
    const auto bounds = samples ? loudSampleBounds(*samples, 22050, EspeakSampleLevel) : std::nullopt;
    if (!bounds)
        return std::nullopt;
    return SpokenLine{path, *bounds};
}

std::optional<SpokenLine> recordedLine(const QString& name)
{
    const QString path = QDir(QString::fromLatin1(RecordedSpeechFolder)).filePath(name);
    const auto samples = QFileInfo::exists(path) ? decodedSamples(path, 16000) : std::nullopt;
    const auto bounds = samples ? voicedFrameBounds(*samples, 16000) : std::nullopt;
    if (!bounds)
        return std::nullopt;
    return SpokenLine{path, *bounds};
}

// The speech LeadSeconds into its bed, as AAC at 96 kb/s.
QString mixedClip(const QTemporaryDir& folder, const SpokenLine& line, BedSource bed)
{
    QStringList speechInput;
    if (line.speechPath.endsWith(QStringLiteral(".raw")))
        speechInput << "-f" << "s16le" << "-ar" << "16000" << "-ac" << "1";
    speechInput << "-i" << line.speechPath;
    const double seconds = LeadSeconds + line.bounds.end + TailSeconds;
    const QString mix = QStringLiteral("[0:a]aresample=48000,adelay=%1:all=1,apad[s];[1:a][s]amix=inputs=2:duration=first:"
                                       "normalize=0")
                            .arg(LeadSeconds * 1000);
    return makeClip(folder, "mixed.m4a",
                    speechInput + QStringList{"-f", "lavfi", "-i", bed(seconds), "-filter_complex", mix, "-ac", "1", "-c:a",
                                              "aac", "-b:a", "96k"});
}

std::optional<AudioEnvelope> decodedEnvelope(const QString& path)
{
    EnvelopeLoader loader;
    loader.open(path);
    if (!QTest::qWaitFor([&] { return loader.isFinished() || !loader.note().isEmpty(); }, Deadline)
        || !loader.isFinished())
        return std::nullopt;
    return loader.snapshot();
}

struct Detected {
    SpeechRegions speech;    // the loudness's, widened by the voice
    SpeechRegions voice;
};

Detected detected(const AudioEnvelope& envelope)
{
    const VoiceDetector voice;
    return {voice.widen(SpeechDetector().detect(envelope), envelope), voice.detect(envelope)};
}

QString seconds(double value)
{
    return QString::number(value, 'f', 3);
}

} // namespace

class VoiceDetectorTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;

    // Speech over a bed, from espeak-ng or recorded; the row is skipped
    // when the recordings are not installed.
    void addSpeechRows()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("recording");
        QTest::addColumn<void*>("bed");
        const auto add = [](const char* name, const char* text, const char* recording, BedSource bed) {
            QTest::newRow(name) << QString::fromLatin1(text) << QString::fromLatin1(recording) << reinterpret_cast<void*>(bed);
        };
        add("espeak-ng over room tone", "Seven o'clock, platform four.", "", roomTone);
        add("espeak-ng over music", "Where were you last night?", "", musicBed);
        add("espeak-ng over traffic", "Then explain the train ticket.", "", trafficRumble);
        add("recorded over room tone", "", "cards/004.wav", roomTone);
        add("recorded over music", "", "goforward.raw", musicBed);
        add("recorded over traffic", "", "librivox/sense_and_sensibility_01_austen_64kb-0880.wav", trafficRumble);
    }

    std::optional<std::pair<AudioEnvelope, SpeechBounds>> speechOverBed()
    {
        QFETCH(QString, text);
        QFETCH(QString, recording);
        QFETCH(void*, bed);
        const auto line = recording.isEmpty() ? espeakLine(folder_, text) : recordedLine(recording);
        if (!line)
            return std::nullopt;
        const QString path = mixedClip(folder_, *line, reinterpret_cast<BedSource>(bed));
        const auto envelope = path.isEmpty() ? std::nullopt : decodedEnvelope(path);
        if (!envelope)
            return std::nullopt;
        return std::pair{*envelope, SpeechBounds{LeadSeconds + line->bounds.onset, LeadSeconds + line->bounds.end}};
    }

private slots:
    void hearsNoVoiceInABedAlone_data()
    {
        QTest::addColumn<void*>("bed");
        QTest::newRow("music with beats") << reinterpret_cast<void*>(musicBed);
        QTest::newRow("white noise") << reinterpret_cast<void*>(whiteNoise);
        QTest::newRow("traffic rumble") << reinterpret_cast<void*>(trafficRumble);
        QTest::newRow("room tone") << reinterpret_cast<void*>(roomTone);
    }

    void hearsNoVoiceInABedAlone()
    {
        QFETCH(void*, bed);
        const QString path = makeClip(folder_, "bed.m4a",
                                      {"-f", "lavfi", "-i", reinterpret_cast<BedSource>(bed)(12), "-c:a", "aac", "-b:a", "96k"});
        QVERIFY(!path.isEmpty());
        const auto envelope = decodedEnvelope(path);
        QVERIFY(envelope);
        const auto voice = VoiceDetector().detect(*envelope).regions();
        for (const SpeechRegion& region : voice)
            qWarning() << "voice heard at" << seconds(region.start) << "-" << seconds(region.end);
        QVERIFY(voice.empty());
    }

    void hearsTheVoiceOverABed_data() { addSpeechRows(); }

    // Most of the line is heard as a voice, and nothing well before or after it.
    void hearsTheVoiceOverABed()
    {
        const auto clip = speechOverBed();
        if (!clip)
            QSKIP("the speech could not be made or is not installed (espeak-ng, pocketsphinx-testdata)");
        const auto& [envelope, truth] = *clip;
        double heard = 0.0;
        const SpeechRegions voice = VoiceDetector().detect(envelope);
        for (const SpeechRegion& region : voice.regions()) {
            QVERIFY2(region.end > truth.onset - 0.3 && region.start < truth.end + 0.3,
                     qPrintable(seconds(region.start) + " - " + seconds(region.end)));
            heard += std::max(0.0, std::min(region.end, truth.end) - std::max(region.start, truth.onset));
        }
        QVERIFY2(heard >= 0.5 * (truth.end - truth.onset), qPrintable(seconds(heard)));
    }

    void clearOnsetLandsOnItsFirstVoicedFrame_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("recording");
        QTest::newRow("espeak-ng, a vowel first") << "Anyone home?" << "";
        QTest::newRow("espeak-ng, a plosive first") << "Tell me the truth." << "";
        QTest::newRow("espeak-ng, a nasal first") << "Nobody saw you there." << "";
        QTest::newRow("espeak-ng, a fricative first") << "Seven o'clock, platform four." << "";
    }

    // Over a faint bed the line's start is clear: it lands within 5 ms of
    // the first loud sample. The end, where the voice decays, within 10 ms.
    void clearOnsetLandsOnItsFirstVoicedFrame()
    {
        QFETCH(QString, text);
        QFETCH(QString, recording);
        const auto line = recording.isEmpty() ? espeakLine(folder_, text) : recordedLine(recording);
        if (!line)
            QSKIP("the speech could not be made or is not installed (espeak-ng, pocketsphinx-testdata)");
        const QString path = mixedClip(folder_, *line, faintNoise);
        QVERIFY(!path.isEmpty());
        const auto envelope = decodedEnvelope(path);
        QVERIFY(envelope);
        const auto regions = detected(*envelope).speech.regions();
        QVERIFY(!regions.empty());
        const double onset = LeadSeconds + line->bounds.onset;
        const double end = LeadSeconds + line->bounds.end;
        QVERIFY2(std::abs(regions.front().start - onset) <= 0.005,
                 qPrintable(seconds(regions.front().start) + " for " + seconds(onset)));
        QVERIFY2(std::abs(regions.back().end - end) <= 0.010,
                 qPrintable(seconds(regions.back().end) + " for " + seconds(end)));
    }

    void marksNeverLandFurtherThanTheKey_data() { addSpeechRows(); }

    void marksNeverLandFurtherThanTheKey()
    {
        const auto clip = speechOverBed();
        if (!clip)
            QSKIP("the speech could not be made or is not installed (espeak-ng, pocketsphinx-testdata)");
        const auto& [envelope, truth] = *clip;
        const MarkSettings snapping{true, 600, 0};
        for (const double lateSeconds : {0.150, 0.300, 0.450}) {
            for (const auto& [kind, at] : {std::pair{MarkKind::Start, truth.onset}, std::pair{MarkKind::End, truth.end}}) {
                const double key = at + lateSeconds;
                const AudioEnvelope around = envelope.slice(AudioEnvelope::binAt(key - 10), AudioEnvelope::binAt(key + 1));
                const Detected found = detected(around);
                const Mark mark = markTime(key, kind, snapping, found.speech, 0.0, found.voice);
                QVERIFY2(std::abs(mark.seconds - at) <= lateSeconds + 0.0005,
                         qPrintable(QStringLiteral("%1 for %2, key %3").arg(seconds(mark.seconds), seconds(at), seconds(key))));
            }
        }
    }
};

QTEST_GUILESS_MAIN(VoiceDetectorTest)
#include "VoiceDetectorTest.moc"
