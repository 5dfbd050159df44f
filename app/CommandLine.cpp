/*
 * Runs a check or an export from the program's arguments and returns the exit status.
 * RunCommandLine picks the mode, ReadArguments sorts the words after it, and RunCheck or RunExport
 * validates each input in turn, leaving through Refuse at the first bad one. Problems found by a
 * check go to standard output through ProblemLines, while refusals and text an export could not
 * hold go to standard error. Nothing is written to standard output or to the export file until all
 * inputs have been accepted.
 */
#include "app/CommandLine.h"

#include "delivery/CueIndex.h"
#include "delivery/CueExport.h"
#include "delivery/CueFile.h"
#include "delivery/ExportFile.h"
#include "document/FileKind.h"
#include "document/FilePath.h"
#include "style/Preferences.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>

namespace {

const QString CheckMode = QStringLiteral("--check");
const QString ExportMode = QStringLiteral("--export");

constexpr int Clean = 0;
constexpr int ProblemsFound = 1;
constexpr int BadInput = 2;

int Refuse(const QString& message)
{
    QTextStream(stderr) << "cuemint: " << message << '\n';
    return BadInput;
}

QString Usage()
{
    return QCoreApplication::translate("CommandLine", "用法：cuemint --check 规则集 文件.srt [--fps 帧率]\n"
              "      cuemint --export vtt|ass|srt 文件.srt [-o 输出文件] [--force]");
}

// The two words after the mode, the value of the mode's one option and
// whether its switch was given.
struct Arguments {
    QString first;
    QString file;
    std::optional<QString> option;
    bool switched = false;
};

// Returns nothing when the words do not fit the mode, which callers answer with the usage text.
// Options may stand before, between or after the two plain words.
std::optional<Arguments> ReadArguments(const QStringList& arguments, const QString& option,
                                       const QString& flag = {})
{
    Arguments read;
    QStringList words;
    // Index 0 is the program name and index 1 the mode.
    for (qsizetype i = 2; i < arguments.size(); ++i) {
        const QString& word = arguments[i];
        // The next word is taken as the value whatever it looks like, so "--fps -5" reaches
        // FrameRate and is refused there with a clearer message. An option at the very end, or
        // given twice, falls through to the dash test below and fails.
        if (word == option && i + 1 < arguments.size() && !read.option) {
            read.option = arguments[++i];
            continue;
        }
        if (!flag.isEmpty() && word == flag && !read.switched) {
            read.switched = true;
            continue;
        }
        // A lone "-" passes as a plain word; anything longer that starts with a dash is an unknown
        // or repeated option.
        if (word.startsWith(u'-') && word.size() > 1)
            return std::nullopt;
        words << word;
    }
    if (words.size() != 2)
        return std::nullopt;
    read.first = words[0];
    read.file = words[1];
    return read;
}

// An absent option gives UnknownFrameRate, while an empty result means a rate was given but is
// unusable: "25" gives 25, whereas "abc", "0" and "1001" give nothing.
std::optional<double> FrameRate(const std::optional<QString>& text)
{
    if (!text)
        return UnknownFrameRate;
    bool ok = false;
    const double fps = text->toDouble(&ok);
    return ok && std::isfinite(fps) && fps > 0 && fps <= 1000 ? std::optional(fps) : std::nullopt;
}

// One problem a line, `FILE:CUE: rule: value`, written in large pieces: a
// long file can have a problem in every cue.
class ProblemLines {
public:
    explicit ProblemLines(const QString& file) : file_(file.toUtf8()) {}

    void add(const CueProblem& problem)
    {
        any_ = true;
        // Cues are counted from zero inside and from one in the output, so index 0 prints as 1.
        text_.append(file_).append(':').append(QByteArray::number(problem.cue + 1)).append(": ");
        text_.append(RuleName(problem.rule).toUtf8()).append(": ").append(ProblemValueText(problem).toUtf8()).append('\n');
        if (text_.size() >= PieceSize)
            flush();
    }

    // Writes whatever has gathered and empties the buffer. add calls it once a piece is full, and
    // the caller must call it after the last problem or the remainder is lost.
    void flush()
    {
        std::fwrite(text_.constData(), 1, size_t(text_.size()), stdout);
        std::fflush(stdout);
        text_.clear();
    }

    bool any() const { return any_; }

private:
    static constexpr qsizetype PieceSize = 256 * 1024;
    QByteArray file_;
    QByteArray text_;
    bool any_ = false;
};

int RunCheck(const QStringList& arguments)
{
    const auto read = ReadArguments(arguments, QStringLiteral("--fps"));
    if (!read)
        return Refuse(Usage());
    const auto rules = RuleSetNamed(read->first, ReadPreferences().customRules);
    if (!rules)
        return Refuse(QCoreApplication::translate("CommandLine", "未知的规则集“%1”，可用：%2").arg(read->first, AllRuleSetNames().join(QStringLiteral(", "))));
    const auto fps = FrameRate(read->option);
    if (!fps)
        return Refuse(QCoreApplication::translate("CommandLine", "帧率“%1”不是正数").arg(*read->option));
    const CueFileText file = ReadCueFileText(read->file);
    if (!file.failure.isEmpty())
        return Refuse(QStringLiteral("%1: %2").arg(ShownPath(read->file), file.failure));
    ProblemLines lines(ShownPath(read->file));
    const CueIndex index = IndexText(file.text, *rules, *fps);
    // Text without usable cues is refused as bad input, so that it cannot pass as a clean check.
    if (const auto why = WhyNoCues(file.text, qsizetype(index.cues.size())))
        return Refuse(QStringLiteral("%1: %2").arg(ShownPath(read->file), *why));
    for (const CueProblem& problem : index.problems)
        lines.add(problem);
    lines.flush();
    return lines.any() ? ProblemsFound : Clean;
}

// Each thing the format could not hold, a line on standard error.
int ReportNotHeld(const QString& output, const QStringList& notHeld)
{
    // By this point the export file has been written; status 1 tells that it lacks something, not
    // that it is absent.
    if (notHeld.isEmpty())
        return Clean;
    QTextStream error(stderr);
    for (const QString& what : notHeld)
        error << "cuemint: " << ShownPath(output) << ": " << what << '\n';
    return ProblemsFound;
}

int RunExport(const QStringList& arguments)
{
    const auto read = ReadArguments(arguments, QStringLiteral("-o"), QStringLiteral("--force"));
    if (!read)
        return Refuse(Usage());
    const auto format = ExportFormatNamed(read->first);
    if (!format)
        return Refuse(QCoreApplication::translate("CommandLine", "未知的导出格式“%1”，可用：vtt, ass, srt").arg(read->first));
    const CueFileReading reading = ReadCueFile(read->file);
    if (!reading.failure.isEmpty())
        return Refuse(QStringLiteral("%1: %2").arg(ShownPath(read->file), reading.failure));
    // Without -o the format name becomes the extension: "vtt" with talk.srt gives talk.vtt.
    // Exporting "srt" that way names the input itself, which the next test refuses.
    const QString output = read->option.value_or(WithExtension(read->file, read->first));
    // Tested before the switch is looked at, so --force cannot lift it.
    if (IsSameFile(output, read->file))
        return Refuse(QCoreApplication::translate("CommandLine", "%1: 导出会覆盖输入文件，请用 -o 指定另一个文件").arg(ShownPath(output)));
    if (!read->switched && KindOfFile(output) != FileKind::Missing)
        return Refuse(QCoreApplication::translate("CommandLine", "%1: 文件已经存在；要替换它，请加 --force").arg(ShownPath(output)));
    const CueExport exported = ExportCues(*format, reading.cues);
    if (const auto failure = WriteExportFile(output, exported.text))
        return Refuse(QStringLiteral("%1: %2").arg(ShownPath(output), *failure));
    return ReportNotHeld(output, exported.notHeld);
}

}  // namespace

bool IsCommandLineRun(int argc, char* argv[])
{
    // Compares raw argv, as no Qt application exists yet. The words must match CheckMode and
    // ExportMode, which RunCommandLine tests again.
    return argc > 1 && (std::strcmp(argv[1], "--check") == 0 || std::strcmp(argv[1], "--export") == 0);
}

int RunCommandLine(const QStringList& arguments)
{
    if (arguments.size() > 1 && arguments[1] == CheckMode)
        return RunCheck(arguments);
    if (arguments.size() > 1 && arguments[1] == ExportMode)
        return RunExport(arguments);
    return Refuse(Usage());
}

QStringList CommandLineArguments(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << DecodedPath(argv[i]);
    return arguments;
}
