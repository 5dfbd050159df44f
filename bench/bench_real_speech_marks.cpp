// How close marks land on real recorded speech: the English recordings of
// pocketsphinx-testdata placed at known times over four beds (room tone, a
// music-like bed, babble, traffic) at speech-to-bed ratios of 20, 14 and
// 8 dB, each key pressed 150-450 ms late, marked by the capture session.
//
// The truth of each recording comes from the clean recording alone: its
// first and last 10 ms frame above max(floor + 15 dB, peak - 40 dB), the
// floor being the 10th percentile of its frame levels. Each line is printed
// beside the figures of the loudness alone, before the voice detector.
#include "MarkingSession.h"
#include "support/SpokenClips.h"
#include "words/WordAligner.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <numbers>
#include <random>

namespace {

constexpr int SampleRate = 16000;
// 160 samples, or 10 ms. The code that turns seconds into frame numbers by multiplying by 100
// depends on this length.
constexpr int FrameSamples = SampleRate / 100;
// The level each recording's speech is brought to, and the one the beds are set below, so a ratio
// means the same for every recording.
constexpr float SpeechRmsDb = -20.0f;
// With 14 recordings this gives 42 lines in each run. Another number gives another track, and the
// earlier figures in before() would no longer be for the same sound.
constexpr int Rounds = 3;
// Each recording and what it says, as its transcription has it (numbers.raw
// has none: its words are what pocketsphinx hears in it).
const std::pair<const char*, const char*> RecordingNames[] = {
    {"librivox/sense_and_sensibility_01_austen_64kb-0870.wav",
     "and mister john dashwood had then leisure to consider how much there might be prudently in his power to do for them"},
    {"librivox/sense_and_sensibility_01_austen_64kb-0880.wav", "he was not an ill disposed young man"},
    {"librivox/sense_and_sensibility_01_austen_64kb-0890.wav",
     "unless to be rather cold hearted and rather selfish is to be ill disposed"},
    {"librivox/sense_and_sensibility_01_austen_64kb-0920.wav",
     "had he married a more a amiable woman he might have been made still more respectable than he was"},
    {"librivox/sense_and_sensibility_01_austen_64kb-0930.wav", "he might even have been made amiable himself"},
    {"cards/001.wav", "ten of clubs"},
    {"cards/002.wav", "four queen of clubs"},
    {"cards/003.wav", "seven of clubs"},
    {"cards/004.wav", "five five"},
    {"cards/005.wav", "eight of spades four of clubs seven of hearts"},
    {"goforward.raw", "go forward ten meters"},
    {"numbers.raw", "thirty three four or six ninety two"},
    {"something.raw", "go somewhere and do something"},
    {"tidigits/dhd.2934z.raw", "two nine three four zero"},
};

// The samples are the whole recording with any silence at its ends; onset and end mark the speech
// within it, and the marks are judged against them.
struct Recording {
    QString text;
    std::vector<float> samples;
    double onset = 0.0;   // seconds into the recording
    double end = 0.0;
};

// Scaled so that its speech frames have an RMS of SpeechRmsDb.
std::optional<Recording> loadRecording(const QString& path, const QString& text)
{
    const auto samples = decodedSamples(path, SampleRate);
    // Measured before the scaling below. The gain does not move the bounds, since the threshold is
    // set relative to the recording's own floor and peak.
    const auto bounds = samples ? voicedFrameBounds(*samples, SampleRate) : std::nullopt;
    if (!bounds)
        return std::nullopt;
    Recording recording{text, *samples, bounds->onset, bounds->end};
    const std::vector<float> levels = frameLevelsDb(recording.samples, FrameSamples);
    const float threshold = voicedFrameThresholdDb(levels);
    double speechPower = 0.0;
    int speechFrames = 0;
    // Frame numbers are rounded, not cut off: 0.29 s times 100 is slightly under 29 in floating
    // point and would otherwise become frame 28. The frame at the end is not included.
    for (auto level = levels.begin() + std::lround(bounds->onset * 100);
         level != levels.begin() + std::lround(bounds->end * 100); ++level) {
        // Frames below the threshold, such as pauses between words, are left out; counted in, they
        // would lower the measured level and make recordings with long pauses too loud.
        if (*level >= threshold)
            speechPower += std::pow(10.0, *level / 10.0), ++speechFrames;
    }
    // Target amplitude over measured amplitude. A mean power of 0.001 is an RMS of 0.0316; the
    // target of -20 dB is 0.1, so the samples are multiplied by about 3.16.
    const double gain = std::pow(10.0, SpeechRmsDb / 20.0) / std::sqrt(speechPower / speechFrames);
    for (float& sample : recording.samples)
        sample = float(sample * gain);
    return recording;
}

// A line as it lies in the finished track: onset and end are seconds from the start of the track,
// not of the recording.
struct Utterance {
    QString text;
    double onset = 0.0;
    double end = 0.0;
};

struct SpeechTrack {
    std::vector<float> samples;
    std::vector<Utterance> utterances;
};

// Every recording `Rounds` times in a shuffled order, with 1.2-2.5 s between
// them, after 3 s of bed alone.
SpeechTrack layOut(const std::vector<Recording>& recordings)
{
    // A fixed seed makes the same track on each run with the same standard library; the shuffle
    // and the distributions may differ between libraries.
    std::mt19937 random(20260301);
    std::uniform_real_distribution<double> gapSeconds(1.2, 2.5);
    SpeechTrack track;
    track.samples.assign(3 * SampleRate, 0.0f);
    for (int round = 0; round < Rounds; ++round) {
        std::vector<std::size_t> order(recordings.size());
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), random);
        for (const std::size_t index : order) {
            const Recording& recording = recordings[index];
            // Read before the samples are added, so it is where the recording begins. The first
            // starts at 3 s; with speech 0.2 s into it, its onset in the track is 3.2 s.
            const double at = double(track.samples.size()) / SampleRate;
            track.utterances.push_back({recording.text, at + recording.onset, at + recording.end});
            track.samples.insert(track.samples.end(), recording.samples.begin(), recording.samples.end());
            // The gap is silence, later filled by the bed. It follows the last recording too, and
            // at 1.2 s or more it leaves room for an end key pressed up to 0.45 s late.
            track.samples.resize(track.samples.size() + std::size_t(gapSeconds(random) * SampleRate), 0.0f);
        }
    }
    return track;
}

// A one-pole low pass of white noise: a dull, steady hiss.
std::vector<float> roomTone(std::size_t count, std::mt19937& random)
{
    std::normal_distribution<float> white(0.0f, 1.0f);
    std::vector<float> bed(count);
    float state = 0.0f;
    // The loudness that comes out does not matter here or in the other beds, as mixed() sets the
    // level.
    for (float& sample : bed)
        sample = state = 0.9f * state + 0.1f * white(random);
    return bed;
}

// Chords of four tones with their overtones that change every 2 s, a 5 Hz
// tremolo on them, and a kick-like thump with a noisy snap on every beat.
std::vector<float> musicBed(std::size_t count, std::mt19937& random)
{
    const double chords[][4] = {{220.0, 261.6, 329.6, 440.0}, {174.6, 220.0, 261.6, 349.2},
                                {196.0, 246.9, 293.7, 392.0}, {164.8, 207.7, 246.9, 329.6}};
    std::normal_distribution<float> white(0.0f, 1.0f);
    std::vector<float> bed(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = double(i) / SampleRate;
        // At 5 s the index is 2, the third chord; after 8 s the four start over.
        const auto& chord = chords[std::size_t(t / 2.0) % 4];
        double tones = 0.0;
        for (const double pitch : chord)
            for (int overtone = 1; overtone <= 3; ++overtone)
                tones += std::sin(2 * std::numbers::pi * pitch * overtone * t) / overtone;
        // Swings the chords between 0.3 and 1.0 of their level, so they rise and fall but never
        // fall silent.
        const double tremolo = 0.65 + 0.35 * std::sin(2 * std::numbers::pi * 5.0 * t);
        // Time since the last beat, two beats a second. The thump fades with a time constant of 80
        // ms and the snap with 30 ms, so each beat has a sharp onset that is not speech.
        const double sinceBeat = std::fmod(t, 0.5);
        const double thump = std::sin(2 * std::numbers::pi * 60.0 * sinceBeat) * std::exp(-sinceBeat / 0.08);
        const double snap = white(random) * std::exp(-sinceBeat / 0.03);
        bed[i] = float(0.25 * tones * tremolo + 1.5 * thump + 0.6 * snap);
    }
    return bed;
}

// Three voices of the other recordings talking on without pauses.
std::vector<float> babbleBed(std::size_t count, const std::vector<Recording>& recordings, std::mt19937& random)
{
    std::vector<float> bed(count, 0.0f);
    for (int voice = 0; voice < 3; ++voice) {
        // Picks from all the recordings, so a voice in the bed may say the very line being marked.
        std::uniform_int_distribution<std::size_t> pick(0, recordings.size() - 1);
        // Up to a second in, so that the three voices do not all begin together.
        std::size_t at = std::uniform_int_distribution<std::size_t>(0, SampleRate)(random);
        while (at < count) {
            const Recording& recording = recordings[pick(random)];
            const auto from = std::size_t(recording.onset * SampleRate);
            const auto to = std::size_t(recording.end * SampleRate);
            // Only the stretch from onset to end is copied, which leaves no pauses between lines.
            // The position moves on only with copied samples, so the outer loop relies on each
            // recording having an end after its onset.
            for (std::size_t i = from; i < to && at < count; ++i, ++at)
                bed[at] += recording.samples[i];
        }
    }
    return bed;
}

// A rumble (brown noise) that swells as cars pass, every 4-9 s.
std::vector<float> trafficBed(std::size_t count, std::mt19937& random)
{
    std::normal_distribution<float> white(0.0f, 1.0f);
    std::uniform_real_distribution<double> passSeconds(4.0, 9.0);
    std::vector<float> bed(count);
    float rumble = 0.0f;
    float hiss = 0.0f;
    double passStart = 0.0;
    double passLength = passSeconds(random);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = double(i) / SampleRate;
        // The next pass begins as this one ends. The swell is 0.3 at both ends of a pass, so the
        // level does not jump there; it reaches 1.0 in the middle, for a 6 s pass after 3 s.
        if (t > passStart + passLength)
            passStart = t, passLength = passSeconds(random);
        const double phase = (t - passStart) / passLength;
        const double swell = 0.3 + 0.7 * std::pow(std::sin(std::numbers::pi * phase), 2.0);
        // Keeping 0.995 of the last value leaves mostly slow movement, the rumble; the hiss below
        // keeps 0.7 and so holds higher frequencies.
        rumble = 0.995f * rumble + 0.05f * white(random);
        hiss = 0.7f * hiss + 0.3f * white(random);
        bed[i] = float(swell * (rumble + 0.3 * hiss));
    }
    return bed;
}

double rmsDb(const std::vector<float>& samples)
{
    double sum = 0.0;
    for (const float sample : samples)
        sum += double(sample) * sample;
    // The tiny addend keeps silence from taking the logarithm of zero; it comes out as -200 dB.
    return 10.0 * std::log10(sum / double(samples.size()) + 1e-20);
}

std::vector<float> mixed(const std::vector<float>& speech, const std::vector<float>& bed, double ratioDb)
{
    // For a ratio of 14 dB and a bed measured at -10 dB the gain is -20 - 14 + 10 = -24 dB, about
    // 0.063. The bed is measured over its whole length, so a swelling bed is at times nearer to
    // the speech than the ratio says.
    const double gain = std::pow(10.0, (SpeechRmsDb - ratioDb - rmsDb(bed)) / 20.0);
    std::vector<float> mix(speech.size());
    // The bed must be at least as long as the speech; main makes each with the track's own sample
    // count.
    for (std::size_t i = 0; i < speech.size(); ++i)
        mix[i] = float(speech[i] + gain * bed[i]);
    return mix;
}

// Marks every line of the track in one session and collects how far each mark lies from the truth.
// Gives nothing when the session does not open. The preferences are set before opening.
std::optional<MarkErrors> markAll(MarkingSession& session, const std::vector<Utterance>& utterances,
                                  const MarkSettings& settings, bool fittingToWords)
{
    session.prefer(settings);
    session.preferFittingToWords(fittingToWords);
    if (!session.open())
        return std::nullopt;
    // Seeded anew in each call, so every bed, ratio and pass gets the same late presses and their
    // figures can be compared line by line.
    std::mt19937 random(99);
    std::uniform_real_distribution<double> delay(0.150, 0.450);
    MarkErrors errors;
    for (const Utterance& utterance : utterances) {
        // Speech starting at 10.0 s with a delay of 0.3 s means a press at 10.3 s. The mark is
        // then judged against 10.0, with the press passed along as well.
        const double startKey = utterance.onset + delay(random);
        const double endKey = utterance.end + delay(random);
        const auto [start, end] = session.markLine(startKey, endKey, utterance.text);
        errors.add(errors.starts, start, startKey, utterance.onset);
        errors.add(errors.ends, end, endKey, utterance.end);
    }
    return errors;
}

// The figures of the loudness alone, before the voice detector and the
// finer edges, measured on the development machine with this program.
struct Before {
    double startMedian, startP95, endMedian, endP95;
    int atKey, worse;
};

// Finds the earlier figures for a bed and ratio, or null if there are none. The table is static,
// so the pointer stays valid after the return.
const Before* before(const char* bed, double ratioDb)
{
    static const std::pair<std::pair<const char*, double>, Before> figures[] = {
        {{"room", 20}, {6.0, 142.1, 24.6, 245.6, 0, 1}},     {{"room", 14}, {10.2, 184.4, 46.9, 392.7, 4, 1}},
        {{"room", 8}, {152.9, 421.1, 257.6, 403.6, 23, 4}},  {{"music", 20}, {10.3, 114.4, 182.6, 403.6, 9, 0}},
        {{"music", 14}, {10.5, 148.1, 59.4, 393.6, 6, 0}},   {{"music", 8}, {18.5, 266.1, 198.9, 393.6, 10, 0}},
        {{"babble", 20}, {6.1, 116.1, 129.1, 338.2, 5, 0}},  {{"babble", 14}, {7.2, 146.1, 65.9, 369.6, 3, 0}},
        {{"babble", 8}, {25.4, 338.5, 247.3, 403.6, 8, 1}},  {{"traffic", 20}, {7.0, 111.9, 188.7, 369.6, 11, 1}},
        {{"traffic", 14}, {10.8, 122.4, 188.7, 366.3, 12, 1}}, {{"traffic", 8}, {15.8, 338.5, 250.5, 392.7, 17, 2}},
    };
    // Comparing the ratios exactly works because 20, 14 and 8 have exact values as doubles. The
    // bed names must be spelled as in main's list, or the row is not found.
    for (const auto& [key, figure] : figures)
        if (std::strcmp(key.first, bed) == 0 && key.second == ratioDb)
            return &figure;
    return nullptr;
}

void report(const char* bed, double ratioDb, const MarkErrors& errors, bool fittedToWords)
{
    const Figures starts = figuresOf(errors.starts);
    const Figures ends = figuresOf(errors.ends);
    if (fittedToWords)
        std::printf("  + typed words   ");
    else
        std::printf("%-9s %4.0f dB ", bed, ratioDb);
    std::printf("| starts %5.1f %5.1f %6.1f (%+6.1f) | ends %5.1f %5.1f %6.1f (%+6.1f) | at key %2d/%2d worse %2d\n",
                starts.median, starts.p95, starts.max, meanOf(errors.starts), ends.median, ends.p95, ends.max,
                meanOf(errors.ends), errors.marks - errors.moved, errors.marks, errors.worse);
    // Printed only under the pass without words, so each clip gives up to three rows: the present
    // marks, the earlier ones, and those fitted to typed words.
    const Before* today = before(bed, ratioDb);
    if (today && !fittedToWords)
        std::printf("  before          | starts %5.1f %5.1f                 | ends %5.1f %5.1f                 | at key %2d/%2d "
                    "worse %2d\n",
                    today->startMedian, today->startP95, today->endMedian, today->endP95, today->atKey, errors.marks,
                    today->worse);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    QTemporaryDir folder;
    // Set before any session is made, so that settings looked up through this variable lie in the
    // temporary folder, not among the user's own, and go when it is removed.
    qputenv("XDG_CONFIG_HOME", folder.path().toUtf8());
    std::vector<Recording> recordings;
    for (const auto& [name, text] : RecordingNames) {
        const QString path = QDir(QString::fromLatin1(RecordedSpeechFolder)).filePath(QString::fromLatin1(name));
        const auto recording = QFileInfo::exists(path) ? loadRecording(path, QString::fromLatin1(text)) : std::nullopt;
        // One unreadable recording ends the run, as the figures of a smaller set could not be held
        // against the earlier ones.
        if (!recording) {
            std::fprintf(stderr, "could not read %s (apt-get install pocketsphinx-testdata)\n", qPrintable(path));
            return 1;
        }
        recordings.push_back(*recording);
    }
    const SpeechTrack track = layOut(recordings);
    std::mt19937 random(5);
    const std::size_t count = track.samples.size();
    // The beds draw in turn from one generator, and a braced list is evaluated from left to right.
    // Adding or reordering beds therefore changes the noise of those that come after.
    const std::pair<const char*, std::vector<float>> beds[] = {
        {"room", roomTone(count, random)},
        {"music", musicBed(count, random)},
        {"babble", babbleBed(count, recordings, random)},
        {"traffic", trafficBed(count, random)},
    };
    const double ratiosDb[] = {20.0, 14.0, 8.0};
    const MarkSettings snapping{true, 600, 0};
    const double beforeModel = ResidentMegabytes();
    QElapsedTimer loading;
    loading.start();
    // Loaded here to time it and to stop early if the model is missing, before any clip is
    // encoded. The memory is read while the aligner is still held; it is let go after this
    // statement.
    if (const auto aligner = WordAligner::load()) {
        std::printf("the English model loads in %.0f ms and holds %.0f MB\n", loading.nsecsElapsed() / 1e6,
                    ResidentMegabytes() - beforeModel);
    } else {
        std::fprintf(stderr, "the English model is not installed (apt-get install pocketsphinx-en-us)\n");
        return 1;
    }
    std::printf("%zu recordings x %d, %.0f s, AAC 96 kb/s; presses 150-450 ms late; snapping on, window 600 ms\n",
                recordings.size(), Rounds, double(count) / SampleRate);
    std::printf("bed       ratio   | |error| ms: median p95 max (mean signed)                 | marks\n");
    for (const auto& [name, bed] : beds) {
        for (const double ratioDb : ratiosDb) {
            // Encoded once for each bed and ratio; both passes below mark the same clip in the
            // same session. If the encoding fails the session stays empty, which the first pass
            // reports before ending the run.
            const auto path = encodeClip(mixed(track.samples, bed, ratioDb), SampleRate, QDir(folder.path()));
            std::optional<MarkingSession> session;
            if (path)
                session.emplace(*path);
            for (const bool fittingToWords : {false, true}) {
                const auto errors = session ? markAll(*session, track.utterances, snapping, fittingToWords) : std::nullopt;
                if (!errors) {
                    std::fprintf(stderr, "could not encode or read the clip\n");
                    return 1;
                }
                report(name, ratioDb, *errors, fittingToWords);
            }
            // Shown once, for the first clip, after both passes, so the times are those the
            // session has gathered over the two.
            if (session && std::strcmp(name, "room") == 0 && ratioDb == 20.0) {
                const Figures commit = figuresOf(session->commitMs);
                const Figures inFile = figuresOf(session->inFileMs);
                std::printf("  Enter's commit %.2f / %.2f / %.2f ms; Enter until the file holds the fitted line "
                            "%.0f / %.0f / %.0f ms (median / p95 / max; the first line loads the model)\n",
                            commit.median, commit.p95, commit.max, inFile.median, inFile.p95, inFile.max);
            }
        }
    }
    // The goals are only printed to be read beside the rows. Nothing compares them with the
    // figures, and the program returns 0 even when they are missed.
    std::printf("goals under room 20 dB and music 14 dB: starts median <= 10 ms, p95 <= 60 ms; ends median <= 25 ms,"
                " p95 <= 100 ms; at the key at most 1 in 20; none worse\n");
    return 0;
}
