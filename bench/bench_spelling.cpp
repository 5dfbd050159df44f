// Spelling a screen of the document: a 200,000-cue file of English lines
// (one word in twelve misspelt) in the document view at the window's size,
// with the dictionary of hunspell-en-us. Figures: the underlines found for
// the rows on screen after a scroll, with every word new to the checker and
// with words it has seen, and the whole scroll and repaint with them; and
// how long the dictionary takes to load (off the GUI thread).

#include "app/DocumentSpelling.h"
#include "app/DocumentView.h"
#include "capture/CueIndexer.h"
#include "document/DocumentText.h"
#include "spelling/Dictionaries.h"
#include "spelling/MisspeltWords.h"
#include "spelling/Spelling.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <future>
#include <vector>

namespace {

constexpr int CueCount = 200000;
constexpr int Screens = 40;

// The dictionary's own words without their affix flags: most are unseen by a fresh checker.
QStringList DictionaryWords(const DictionaryFile& dictionary)
{
    QFile file(dictionary.dicPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList words;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QString word = QString::fromUtf8(line.left(line.indexOf('/')));
        if (word.size() > 2 && word[0].isLower())
            words << word;
    }
    return words;
}

QString Misspelt(QString word)
{
    std::swap(word[1], word[2]);
    return word;
}

QString CueLine(const QStringList& words, QRandomGenerator& random)
{
    QStringList line;
    for (int i = 0; i < 7; ++i) {
        const QString& word = words[random.bounded(int(words.size()))];
        line << (random.bounded(12) == 0 ? Misspelt(word) : word);
    }
    return line.join(u' ');
}

QString TimeText(int seconds, int milliseconds)
{
    return QStringLiteral("%1:%2:%3:%4")
        .arg(seconds / 3600, 2, 10, QChar(u'0'))
        .arg(seconds / 60 % 60, 2, 10, QChar(u'0'))
        .arg(seconds % 60, 2, 10, QChar(u'0'))
        .arg(milliseconds, 3, 10, QChar(u'0'));
}

QString Document(const QStringList& words)
{
    QRandomGenerator random(33);
    const QString prefix = QStringLiteral("{\\fn宋体\\fs18\\bord0\\shad3\\3c&HFFFFFF&}<b>");
    QString text;
    for (int i = 0; i < CueCount; ++i)
        text += QStringLiteral("%1\n%2 --> %3\n%4%5</b>\n%6\n\n")
                    .arg(QString::number(i + 1), TimeText(i * 3, 0), TimeText(i * 3 + 2, 500), prefix,
                         CueLine(words, random), CueLine(words, random));
    return text;
}

struct Times {
    double medianMs = 0;
    double worstMs = 0;
};

Times TimesOf(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times.back()};
}

void Print(const char* what, Times times)
{
    std::printf("%-62s %8.3f ms (worst %.3f ms)\n", what, times.medianMs, times.worstMs);
}

double MsOf(const std::function<void()>& work)
{
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.nsecsElapsed() / 1e6;
}

bool Load(Spelling& spelling, const DictionaryFile& dictionary)
{
    spelling.use(std::nullopt);
    spelling.use(dictionary);
    return QTest::qWaitFor([&] { return spelling.isOn(); }, 10000);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const std::optional<DictionaryFile> dictionary = ChosenDictionary(std::nullopt, InstalledDictionaries());
    if (!dictionary) {
        std::puts("no English Hunspell dictionary installed (hunspell-en-us)");
        return 1;
    }
    const QString lines = Document(DictionaryWords(*dictionary));
    DocumentText text;
    text.setUndoEnabled(false);
    text.replace(0, 0, QString(lines).replace(u'\n', DocumentText::Separator));
    std::promise<QString> ready;
    ready.set_value(lines);
    const std::shared_future<QString> shared = ready.get_future().share();
    CueIndexer indexer([shared] { return shared; }, [] { return RuleSet{}; }, [] { return 25.0; });
    indexer.textChanged(0, -1, int(lines.size()));
    indexer.upToDate();

    QTemporaryDir config;
    Spelling spelling(config.filePath(QStringLiteral("words.txt")));
    std::vector<double> loads;
    for (int i = 0; i < 5; ++i)
        loads.push_back(MsOf([&] { Load(spelling, *dictionary); }));

    DocumentView view;
    view.resize(700, 900);
    view.setText(&text);
    view.show();
    QTest::qWaitForWindowExposed(&view);
    new DocumentSpelling(&view, indexer, spelling);
    std::printf("%d cues, %.1f MB of text; a screen of %d rows\n", CueCount, lines.size() * 2 / 1e6,
                int(text.lineAt(view.lastShownPosition()) - text.lineAt(view.firstShownPosition())) + 1);

    QScrollBar* bar = view.verticalScrollBar();
    const auto placeOf = [&](int screen) { return bar->maximum() / (Screens + 1) * (screen + 1); };
    std::vector<double> cold;
    std::vector<double> warm;
    std::vector<double> scrolls;
    std::size_t underlined = 0;
    for (int screen = 0; screen < Screens; ++screen) {
        // A fresh checker has asked no word yet; the scroll spells the new screen as the user sees it.
        Load(spelling, *dictionary);
        cold.push_back(MsOf([&] { bar->setValue(placeOf(screen)); }));
        warm.push_back(MsOf([&] {
            underlined += MisspeltWords(text, view.firstShownPosition(), view.lastShownPosition(), indexer.index(),
                                        spelling).size();
        }));
    }
    for (int screen = 0; screen < Screens; ++screen)
        scrolls.push_back(MsOf([&] {
            bar->setValue(placeOf(screen) + 7);
            view.viewport()->repaint();
        }));
    std::printf("misspelt words underlined per screen: %.1f\n", double(underlined) / Screens);
    Print("dictionary load (off the GUI thread)", TimesOf(loads));
    Print("scroll to a screen, spelt with every word new to the checker", TimesOf(cold));
    Print("a screen spelt, words asked before (as after a key)", TimesOf(warm));
    Print("scroll + spelling + repaint of the screen, words asked before", TimesOf(scrolls));
    return 0;
}
