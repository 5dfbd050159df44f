// How close marks land to where speech really starts and stops, for presses
// 150, 250 and 350 ms late: snapping off, the reaction offset alone, and
// snapping to speech. The speech is made here with espeak-ng, one utterance
// at a time, so every true onset and end is known to the sample. The marks
// are taken by the capture session, over a scripted player standing where
// each press arrives and the envelope the session decodes from the clip.
#include "MarkingSession.h"
#include "audio/SpeechDetector.h"
#include "audio/VoiceDetector.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstring>
#include <random>

namespace {

// The one rate of the whole clip: ffmpeg resamples each line to it, sample counts divided by it
// give the true times, and the encoder is told it. One sample is about 0.045 ms.
constexpr int SampleRate = 22050;
// A sample this loud (-40 dBFS) is where an utterance starts or ends.
constexpr float SpeechSampleLevel = 0.01f;
// Noise beds, RMS: a quiet room (-60 dBFS), a noisier one (-50 dBFS) and a
// loud hiss (-30 dBFS).
constexpr float NoiseBedsDb[] = {-60.0f, -50.0f, -30.0f};
// Each delay is a separate pass over all utterances in markAll. The heading main prints for each
// noise bed spells these three numbers out by hand, so change both together.
constexpr int PressDelaysMs[] = {150, 250, 350};

// Each entry becomes one utterance, even where it holds two sentences: a pause inside it is not
// recorded as an end, so a detector that splits there finds more regions than utterances. With 24
// lines, three delays and two marks each, a run of one setting takes 144 marks.
const char* const Lines[] = {
    "Where were you last night?",
    "I told you already, I was at home.",
    "Nobody saw you there.",
    "That does not mean I was not there.",
    "Then explain the train ticket.",
    "Somebody must have put it in my coat.",
    "Seven o'clock, platform four.",
    "Fine. I went to see my sister.",
    "You do not have a sister.",
    "Half sister. We do not talk much.",
    "What is her name?",
    "Marianne. She lives by the harbour.",
    "We will ask her, then.",
    "Please, leave her out of this.",
    "Sit down.",
    "How long will this take?",
    "As long as it has to.",
    "I want a lawyer.",
    "Of course you do.",
    "Is that coffee for me?",
    "It was. Now it is cold.",
    "Thank you anyway.",
    "Start again, from the beginning.",
    "Shall I begin with the letter, or the phone call?",
};

// Seconds from the start of the clip. The end lies just past the last loud sample, not on it.
struct Utterance {
    double onset = 0.0;
    double end = 0.0;
};

std::optional<std::vector<float>> speak(const QString& text, const QDir& folder)
{
    // The same file is written again for each line, so calls must not overlap within one folder.
    const QString wav = folder.filePath(QStringLiteral("line.wav"));
    if (!runProgram(QStringLiteral("espeak-ng"), {QStringLiteral("-w"), wav, text}))
        return std::nullopt;
    // The last "-" sends headerless mono 32-bit little-endian floats to standard output, so the
    // bytes can be taken as samples as they are.
    const auto raw = runProgram(QStringLiteral("ffmpeg"), {"-v", "error", "-i", wav, "-f", "f32le", "-ac", "1", "-ar",
                                                           QString::number(SampleRate), "-"});
    if (!raw)
        return std::nullopt;
    std::vector<float> samples(raw->size() / sizeof(float));
    // Copied rather than cast, since a byte array promises no alignment for floats.
    std::memcpy(samples.data(), raw->constData(), samples.size() * sizeof(float));
    return samples;
}

// espeak-ng pads its speech with silence: keep what lies between the first
// and the last loud sample.
std::vector<float> trimmed(const std::vector<float>& samples)
{
    const auto loud = [](float sample) { return std::abs(sample) >= SpeechSampleLevel; };
    const auto first = std::find_if(samples.begin(), samples.end(), loud);
    // The base of a reverse iterator is one past the element it finds, so the last loud sample is
    // kept: loud samples at 3 and 7 give the range 3 to 8, five samples. With no loud sample first
    // is the end and last the beginning, and the result is empty.
    const auto last = std::find_if(samples.rbegin(), samples.rend(), loud).base();
    return first < last ? std::vector<float>(first, last) : std::vector<float>{};
}

// The times in utterances are positions in samples, so anything done to the samples afterwards
// must keep their number and order.
struct SpeechClip {
    std::vector<float> samples;
    std::vector<Utterance> utterances;
};

std::optional<SpeechClip> makeSpeechClip(const QDir& folder)
{
    // A fixed seed, so that repeated runs space the utterances alike and their figures can be
    // compared.
    std::mt19937 random(20261215);
    std::uniform_real_distribution<double> silenceSeconds(0.7, 1.8);
    SpeechClip clip;
    // A second of silence leads in, so the first onset is at 1.0 s and the search 0.3 s before it
    // stays inside the clip.
    clip.samples.assign(SampleRate, 0.0f);
    for (const char* line : Lines) {
        const auto spoken = speak(QString::fromUtf8(line), folder);
        if (!spoken)
            return std::nullopt;
        const auto speech = trimmed(*spoken);
        // Taken before the speech is appended, so it is the index of its first sample. For the
        // first line it is 22050, onset 1.0 s; 11025 samples of speech would put the end at 1.5 s.
        const auto at = static_cast<std::int64_t>(clip.samples.size());
        clip.utterances.push_back({static_cast<double>(at) / SampleRate,
                                   static_cast<double>(at + speech.size()) / SampleRate});
        clip.samples.insert(clip.samples.end(), speech.begin(), speech.end());
        // At least 0.7 s of silence follows each line, the last one too. That keeps the 0.3 s
        // searches of neighbouring utterances apart and lets the latest press, 350 ms after an
        // end, fall before the next onset.
        clip.samples.resize(clip.samples.size() + static_cast<std::size_t>(silenceSeconds(random) * SampleRate), 0.0f);
    }
    return clip;
}

// Works on its own copy, so each bed is laid over the clean clip and not over the bed before.
SpeechClip withNoiseBed(SpeechClip clip, float levelDb)
{
    std::mt19937 random(7);
    // The deviation of zero-mean noise is its RMS: -60 dB gives 0.001, -30 dB about 0.032. The
    // latter is above SpeechSampleLevel, so the true times have to be found before noise is added.
    std::normal_distribution<float> noise(0.0f, std::pow(10.0f, levelDb / 20.0f));
    for (float& sample : clip.samples)
        sample += noise(random);
    return clip;
}

std::optional<MarkErrors> markAll(MarkingSession& session, const std::vector<Utterance>& utterances,
                                  const MarkSettings& settings)
{
    session.prefer(settings);
    MarkErrors errors;
    for (const int delayMs : PressDelaysMs) {
        // Every delay starts from a newly opened session. One failed opening gives up the whole
        // run, so no figures come from only some of the delays.
        if (!session.open())
            return std::nullopt;
        const double delay = delayMs / 1000.0;
        for (const Utterance& utterance : utterances) {
            // An utterance from 1.0 to 1.5 s pressed 250 ms late gives keys at 1.25 and 1.75 s.
            const double startKey = utterance.onset + delay;
            const double endKey = utterance.end + delay;
            const auto [start, end] = session.markLine(startKey, endKey);
            // The key goes in beside the truth because the report also counts marks that moved
            // from their key and marks that ended up further from the speech than it.
            errors.add(errors.starts, start, startKey, utterance.onset);
            errors.add(errors.ends, end, endKey, utterance.end);
        }
    }
    return errors;
}

void printRow(const char* what, const char* which, const std::vector<double>& signedErrors)
{
    const Figures figures = figuresOf(signedErrors);
    // The mean keeps the sign, so errors of -20 and +20 ms cancel to 0 there: it shows a lean to
    // early or late, not the size of the errors.
    std::printf("%-34s %-6s |error| median %6.1f ms  p95 %6.1f ms  max %6.1f ms  (mean signed %+6.1f ms)\n", what, which,
                figures.median, figures.p95, figures.max, meanOf(signedErrors));
}

void report(const char* what, const MarkErrors& errors)
{
    // Starts and ends are pooled before the figures are taken, as a median or p95 of both cannot
    // be had from the two separate ones.
    std::vector<double> all = errors.starts;
    all.insert(all.end(), errors.ends.begin(), errors.ends.end());
    printRow(what, "starts", errors.starts);
    printRow(what, "ends", errors.ends);
    printRow(what, "all", all);
    std::printf("%-34s moved %d of %d marks; %d further from the speech than the key\n", what, errors.moved,
                errors.marks, errors.worse);
}

// How far each detected onset and end lies from the true one, keys aside.
void reportDetection(const std::vector<Utterance>& utterances, const SpeechRegions& speech, const char* what)
{
    std::vector<double> onsets;
    std::vector<double> ends;
    for (const Utterance& utterance : utterances) {
        // Positive means detected late: an onset at 1.03 s for a true 1.0 s counts as +30 ms. An
        // utterance with nothing in its window adds no error, so misses show only in the counts
        // printed below, and the rows must be read with them.
        if (const auto onset = speech.latestOnset(utterance.onset - 0.3, utterance.onset + 0.3))
            onsets.push_back((*onset - utterance.onset) * 1000.0);
        if (const auto end = speech.latestEnd(utterance.end - 0.3, utterance.end + 0.3))
            ends.push_back((*end - utterance.end) * 1000.0);
    }
    std::printf("detected %zu regions for %zu utterances; an onset within 0.3 s for %zu, an end for %zu\n",
                speech.regions().size(), utterances.size(), onsets.size(), ends.size());
    printRow(what, "onsets", onsets);
    printRow(what, "ends", ends);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    QTemporaryDir folder;
    // Set before any session exists, so that settings looked up through this variable come from
    // the temporary folder and not from the user's own configuration.
    qputenv("XDG_CONFIG_HOME", folder.path().toUtf8());
    const auto clean = makeSpeechClip(QDir(folder.path()));
    if (!clean) {
        std::fprintf(stderr, "could not make the speech clip\n");
        return 1;
    }
    // Snapping on or off, its window in ms, and the reaction offset in ms.
    const std::pair<const char*, MarkSettings> runs[] = {
        {"snapping off", {false, 600, 0}},
        {"reaction offset 250 ms alone", {false, 600, 250}},
        {"snapping on (window 600 ms)", {true, 600, 0}},
        {"snapping on, offset 250 ms", {true, 600, 250}},
    };
    for (const float noiseDb : NoiseBedsDb) {
        const SpeechClip clip = withNoiseBed(*clean, noiseDb);
        const auto path = encodeClip(clip.samples, SampleRate, QDir(folder.path()));
        // Built in place only once the clip is encoded, and anew for each bed; the check below
        // covers a failed encoding and a failed opening alike.
        std::optional<MarkingSession> session;
        if (path)
            session.emplace(*path);
        if (!session || !session->open()) {
            std::fprintf(stderr, "could not encode or read the speech clip\n");
            return 1;
        }
        std::printf("\nspeech clip: %zu utterances, %.1f s, noise bed %.0f dBFS, AAC 96 kb/s; presses 150/250/350 ms late,"
                    " marked by the capture session\n",
                    clip.utterances.size(), static_cast<double>(clip.samples.size()) / SampleRate, noiseDb);
        // The loudness alone is the detector of before; the marks take it
        // widened by the voice, and the voice where it has no edge.
        const AudioEnvelope envelope = session->envelope();
        const SpeechRegions loudness = SpeechDetector().detect(envelope);
        reportDetection(clip.utterances, loudness, "detector alone");
        reportDetection(clip.utterances, VoiceDetector().widen(loudness, envelope), "widened by the voice");
        reportDetection(clip.utterances, VoiceDetector().detect(envelope), "voice detector alone");
        // All four runs share the bed's session; markAll hands it the new settings before opening
        // it again.
        for (const auto& [what, settings] : runs) {
            const auto errors = markAll(*session, clip.utterances, settings);
            if (!errors) {
                std::fprintf(stderr, "could not read the speech clip again\n");
                return 1;
            }
            report(what, *errors);
        }
    }
    // The goal is printed for the reader to compare and is not tested: the exit status tells only
    // whether the clips could be made and read.
    std::printf("goal with snapping on: median <= 20 ms, p95 <= 40 ms\n");
    return 0;
}
