/*
 * Checks forced alignment from end to end: speech with known bounds is mixed into a bed, read back
 * from the clip, aligned, and its frames turned into media seconds for comparison. One aligner,
 * loaded before the other slots run, serves them all. Missing speech or a missing model skips
 * instead of failing. The last two slots cover near-silent sound and input that must be refused.
 */
#include "audio/SpeechClip.h"
#include "support/SpeechOverBeds.h"
#include "words/SpokenWords.h"
#include "words/WordAligner.h"

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

// The typed words forced onto real sound: recorded sentences and espeak-ng's
// lines in their beds, read from an encoded clip as the program reads a video.
class WordAlignerTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    // The slots use it without a null check, because a skip in `initTestCase` keeps them from
    // running.
    std::unique_ptr<WordAligner> aligner_;

private slots:
    void initTestCase();
    void theWordsLandOnTheSpeech_data();
    void theWordsLandOnTheSpeech();
    void digitalSilenceIsDithered();
    void whatCannotBeAlignedSaysSo();
};

void WordAlignerTest::initTestCase()
{
    aligner_ = WordAligner::load();
    if (!aligner_)
        QSKIP("the English model is not installed (pocketsphinx-en-us)");
}

// `bed` is an index into the array in the test below, so its order must match; an empty
// `recording` has espeak-ng speak the text.
void WordAlignerTest::theWordsLandOnTheSpeech_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("recording");
    QTest::addColumn<int>("bed");
    QTest::newRow("recorded, over room tone") << "he was not an ill disposed young man"
                                              << "librivox/sense_and_sensibility_01_austen_64kb-0880.wav" << 0;
    QTest::newRow("recorded, over music") << "eight of spades four of clubs seven of hearts" << "cards/005.wav" << 1;
    QTest::newRow("recorded, over traffic") << "four queen of clubs" << "cards/002.wav" << 2;
    QTest::newRow("espeak-ng, over room tone") << "Then explain the train ticket." << "" << 0;
}

// The first word's start and the last word's end within a few frames of
// where the speech really starts and stops, the clip read from 0.5 s before
// it to 0.5 s after.
void WordAlignerTest::theWordsLandOnTheSpeech()
{
    QFETCH(QString, text);
    QFETCH(QString, recording);
    QFETCH(int, bed);
    const auto line = recording.isEmpty() ? espeakLine(folder_, text) : recordedLine(recording);
    if (!line)
        QSKIP("the speech could not be made or is not installed (espeak-ng, pocketsphinx-testdata)");
    const BedSource beds[] = {roomTone, musicBed, trafficRumble};
    const QString clip = mixedClip(folder_, *line, beds[bed]);
    QVERIFY(!clip.isEmpty());
    // The line's bounds count from its own first sample, so the lead before it in the clip is
    // added to both.
    const double onset = LeadSeconds + line->bounds.onset;
    const double end = LeadSeconds + line->bounds.end;

    const auto sound = ReadSpeechClip(clip, onset - 0.5, end + 0.5);
    QVERIFY(sound);
    // Frames are counted from `startSeconds`, so an error here would shift both edges checked
    // below.
    QVERIFY(std::abs(sound->startSeconds - (onset - 0.5)) < 0.001);
    const auto aligned = aligner_->align(sound->samples, SpokenWords(text));
    QVERIFY(aligned);
    QCOMPARE(aligned->size(), SpokenWords(text).size());
    // There are 100 frames to a second. `lastFrame` is part of the word, hence the added one: a
    // word whose last frame is 149 ends 1.50 s into the sound.
    const double first = sound->startSeconds + aligned->front().firstFrame / 100.0;
    const double last = sound->startSeconds + (aligned->back().lastFrame + 1) / 100.0;
    // The end is given more room than the start, 0.2 s against 0.12 s.
    QVERIFY2(std::abs(first - onset) < 0.12, qPrintable(QStringLiteral("start %1 s off").arg(first - onset)));
    QVERIFY2(std::abs(last - end) < 0.2, qPrintable(QStringLiteral("end %1 s off").arg(last - end)));
    QVERIFY(std::is_sorted(aligned->begin(), aligned->end(),
                           [](const AlignedWord& a, const AlignedWord& b) { return a.firstFrame < b.firstFrame; }));
}

void WordAlignerTest::digitalSilenceIsDithered()
{
    // The source is pure zeros, so whatever is not zero below was added after it.
    const QString silence = makeClip(folder_, "silence.wav", {"-f", "lavfi", "-i", "anullsrc=r=48000:cl=mono:d=3"});
    QVERIFY(!silence.isEmpty());
    const auto sound = ReadSpeechClip(silence, 1.0, 2.0);
    QVERIFY(sound);
    // One second was asked for, so the sample count must match the rate, give or take 200.
    QVERIFY(std::abs(double(sound->samples.size()) - SpeechClip::SampleRate) < 200);
    // Both checks are needed: some sample must differ from zero, yet none may stray more than 2
    // from it.
    QVERIFY(std::any_of(sound->samples.begin(), sound->samples.end(), [](std::int16_t sample) { return sample != 0; }));
    QVERIFY(std::all_of(sound->samples.begin(), sound->samples.end(), [](std::int16_t sample) { return std::abs(sample) <= 2; }));
    // Forcing words onto it gives some answer or none, and never a crash.
    aligner_->align(sound->samples, {"hello"});
}

void WordAlignerTest::whatCannotBeAlignedSaysSo()
{
    // The folder does not exist, so loading stops at the check for the model's files.
    QVERIFY(!WordAligner::load(folder_.filePath(QStringLiteral("no-model"))));
    QVERIFY(aligner_->knows("platform"));
    QVERIFY(!aligner_->knows("qzxvbn"));
    // What the grammar or the dictionary would read as more than a word.
    QVERIFY(!aligner_->knows("read(2)"));
    // A semicolon ends a rule in the grammar.
    QVERIFY(!aligner_->knows("go;"));
    QVERIFY(!aligner_->align({}, {"hello"}));
    const std::vector<std::int16_t> noise(16000, 3);
    QVERIFY(!aligner_->align(noise, {}));
    // One unfit word refuses the whole line, even beside a good one; here the bar would have made
    // an alternative.
    QVERIFY(!aligner_->align(noise, {"go", "<s> | forward"}));
    QVERIFY(!ReadSpeechClip(folder_.filePath(QStringLiteral("missing.mp4")), 0.0, 1.0));
    const QString notMedia = folder_.filePath(QStringLiteral("notes.mp4"));
    QFile file(notMedia);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a video at all");
    // Closing writes out the buffered bytes, so that the reader below finds the text and not an
    // empty file.
    file.close();
    QVERIFY(!ReadSpeechClip(notMedia, 0.0, 1.0));
}

QTEST_GUILESS_MAIN(WordAlignerTest)
#include "WordAlignerTest.moc"
