/*
 * Makes speech clips over a bed, decodes them to envelopes and checks what the voice and loudness
 * detectors find against the line's known onset and end. addSpeechRows fills the table for two
 * tests, and speechOverBed fetches the row and hands back the envelope with the true bounds moved
 * into the clip's time. Where speech cannot be made the row is skipped; where only a bed is
 * needed, a missing clip fails the test. The clips share one temporary folder that lives as long
 * as the test object.
 */
#include "audio/EnvelopeLoader.h"
#include "audio/MarkRule.h"
#include "audio/SpeechDetector.h"
#include "audio/VoiceDetector.h"
#include "audio/AudioClips.h"
#include "support/SpeechOverBeds.h"
#include "support/SpokenClips.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <optional>

namespace {

// In milliseconds, the unit qWaitFor takes.
constexpr int Deadline = 30000;
// Loads a whole file and gives its envelope, or nullopt when the loader leaves a note without
// finishing or the deadline passes.
std::optional<AudioEnvelope> decodedEnvelope(const QString& path)
{
    EnvelopeLoader loader;
    loader.open(path);
    // The wait turns the event loop and also ends at a note, so a file that cannot be read does
    // not use up the whole deadline. isFinished is asked again because a note or a timeout ends
    // the wait too.
    if (!QTest::qWaitFor([&] { return loader.isFinished() || !loader.note().isEmpty(); }, Deadline)
        || !loader.isFinished())
        return std::nullopt;
    return loader.snapshot();
}

struct Detected {
    SpeechRegions speech;    // the loudness's, widened by the voice
    SpeechRegions voice;
};

// The loudness's regions are found first and then widened by the voice in the same envelope. The
// voice is also kept by itself, because markTime takes both.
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
        // The bed is a function pointer, carried as void* because QtTest's columns need a
        // registered type. Whoever fetches it must cast it back to BedSource before calling it.
        QTest::addColumn<void*>("bed");
        const auto add = [](const char* name, const char* text, const char* recording, BedSource bed) {
            QTest::newRow(name) << QString::fromLatin1(text) << QString::fromLatin1(recording) << reinterpret_cast<void*>(bed);
        };
        // Each row fills either the text or the recording; an empty recording is what sends
        // speechOverBed to espeak-ng.
        add("espeak-ng over room tone", "Seven o'clock, platform four.", "", roomTone);
        add("espeak-ng over music", "Where were you last night?", "", musicBed);
        add("espeak-ng over traffic", "Then explain the train ticket.", "", trafficRumble);
        add("recorded over room tone", "", "cards/004.wav", roomTone);
        add("recorded over music", "", "goforward.raw", musicBed);
        add("recorded over traffic", "", "librivox/sense_and_sensibility_01_austen_64kb-0880.wav", trafficRumble);
    }

    std::optional<std::pair<AudioEnvelope, SpeechBounds>> speechOverBed()
    {
        // QFETCH reads the row now running, so this works only inside a test whose _data function
        // called addSpeechRows.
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
        // The line's bounds count from its own start, while the clip has LeadSeconds of bed before
        // it: an onset at 0.25 s lies at LeadSeconds + 0.25 in the envelope.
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
        // Every row writes the same bed.m4a; makeClip passes -y, so ffmpeg replaces the last row's
        // file.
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
            // This asks for overlap with the line widened by 0.3 s, not for lying inside it. For a
            // line from 2.0 to 4.0, a region from 1.0 to 1.6 fails and one from 1.0 to 1.8 passes.
            QVERIFY2(region.end > truth.onset - 0.3 && region.start < truth.end + 0.3,
                     qPrintable(seconds(region.start) + " - " + seconds(region.end)));
            // Only the part inside the line counts: for a line from 2.0 to 4.0, a region from 1.5
            // to 3.0 adds 1.0. The max keeps a region that lies wholly in the 0.3 s margin from
            // taking time away.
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
        // A line may fall into several regions at its pauses, so its start is read from the first
        // and its end from the last. A stray region outside the line would fail these checks as
        // well.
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
                // Detection sees only the stretch from 10 s before the key to 1 s after it. The
                // regions found are then set against `key` in the whole clip's time, so slice has
                // to keep the envelope's place in time.
                const AudioEnvelope around = envelope.slice(AudioEnvelope::binAt(key - 10), AudioEnvelope::binAt(key + 1));
                const Detected found = detected(around);
                const Mark mark = markTime(key, kind, snapping, found.speech, 0.0, found.voice);
                // A mark may be no worse than the bare key press, which is lateSeconds off: with a
                // key 0.150 s late, the mark may lie up to 0.1505 s from the truth on either side.
                QVERIFY2(std::abs(mark.seconds - at) <= lateSeconds + 0.0005,
                         qPrintable(QStringLiteral("%1 for %2, key %3").arg(seconds(mark.seconds), seconds(at), seconds(key))));
            }
        }
    }
};

// No window is needed, but the application object is: the loader is waited for in its event loop.
QTEST_GUILESS_MAIN(VoiceDetectorTest)
#include "VoiceDetectorTest.moc"
