#include "document/AssScript.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

const QString ScriptHead = QStringLiteral(
    "[Script Info]\n"
    "ScriptType: v4.00+\n"
    "PlayResX: 384\n"
    "PlayResY: 288\n"
    "ScaledBorderAndShadow: yes\n"
    "\n"
    "[V4+ Styles]\n"
    "Format: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, BackColour, "
    "Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, "
    "Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\n"
    "Style: Default,Arial,16,&H00FFFFFF,&H00FFFFFF,&H00000000,&H00000000,"
    "0,0,0,0,100,100,0,0,1,1,0,2,10,10,10,1\n"
    "\n"
    "[Events]\n"
    "Format: Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\n");

// What the preview hands the renderer stays within what a screen can show:
// libass sizes its bitmaps and blur passes by these values, and a single
// \fs100000 would take it gigabytes. The file keeps the text as typed.
constexpr qsizetype MaxCueLength = 1000;  // characters of a cue's text
constexpr int MaxCueLines = 20;

struct TagLimit {
    QLatin1StringView name;
    double low, high;
};

const TagLimit TagLimits[] = {
    {QLatin1StringView("fs"), 0, 288},  // the canvas's height
    {QLatin1StringView("fscx"), 0, 400},
    {QLatin1StringView("fscy"), 0, 400},
    {QLatin1StringView("blur"), 0, 20},
    {QLatin1StringView("be"), 0, 20},
    {QLatin1StringView("p"), 0, 16},
    {QLatin1StringView("bord"), 0, 20},
    {QLatin1StringView("xbord"), 0, 20},
    {QLatin1StringView("ybord"), 0, 20},
    {QLatin1StringView("shad"), 0, 20},
    {QLatin1StringView("xshad"), -20, 20},
    {QLatin1StringView("yshad"), -20, 20},
};

const TagLimit* LimitOf(QStringView name)
{
    for (const TagLimit& limit : TagLimits) {
        if (name == limit.name)
            return &limit;
    }
    return nullptr;
}

// The override codes with every limited value in its range. A relative
// size (\fs+N) would grow again with each repetition, so it is made absolute.
QString ClampOverrides(const QString& codes)
{
    static const QRegularExpression value(QStringLiteral(
        R"re(\\(fscx|fscy|fs|blur|be|p|xbord|ybord|bord|xshad|yshad|shad)\s*([-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?))re"));
    QString clamped;
    qsizetype copied = 0;
    for (const auto& match : value.globalMatch(codes)) {
        const TagLimit& limit = *LimitOf(match.capturedView(1));
        const QStringView number = match.capturedView(2);
        const double given = number.toDouble();
        const bool relativeSize = limit.name == QLatin1StringView("fs") && (number[0] == u'+' || number[0] == u'-');
        if (!relativeSize && given >= limit.low && given <= limit.high)
            continue;
        clamped += QStringView(codes).sliced(copied, match.capturedStart(2) - copied);
        clamped += QString::number(std::clamp(given, limit.low, limit.high));
        copied = match.capturedEnd(2);
    }
    if (copied == 0)
        return codes;
    return clamped += QStringView(codes).sliced(copied);
}

bool IsControl(QChar c)
{
    return c.category() == QChar::Other_Control && c != u'\r' && c != u'\n';
}

// The cue's text as the preview shows it: a NUL would end the script where
// mpv reads it as a C string, and other control characters show as boxes, so
// they go; a tab shows as the space it stands for.
QString ShownText(QStringView text)
{
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\t')
            shown += u' ';
        else if (!IsControl(c))
            shown += c;
    }
    return shown;
}

// Between a backslash and one of these a typed text would become an ASS escape.
const QString EscapeLetters = QStringLiteral("Nnh{}");
const QChar WordJoiner(0x2060);

// What one <font> sets, as override codes; unset attributes are empty.
struct FontLevel {
    QString color, face, size;
};

// The open <font> tags, innermost last. Closing one gives back what the one
// around it set, or the style's own value.
class FontStack {
public:
    QString open(const FontLevel& level)
    {
        levels_.push_back(level);
        return level.color + level.face + level.size;
    }

    QString close()
    {
        if (levels_.empty())
            return {};
        const FontLevel closed = levels_.back();
        levels_.pop_back();
        QString codes;
        if (!closed.color.isEmpty())
            codes += outer(&FontLevel::color, QStringLiteral("\\c"));
        if (!closed.face.isEmpty())
            codes += outer(&FontLevel::face, QStringLiteral("\\fn"));
        if (!closed.size.isEmpty())
            codes += outer(&FontLevel::size, QStringLiteral("\\fs"));
        return codes;
    }

private:
    QString outer(QString FontLevel::*attribute, const QString& reset) const
    {
        for (auto level = levels_.rbegin(); level != levels_.rend(); ++level)
            if (!((*level).*attribute).isEmpty())
                return (*level).*attribute;
        return reset;
    }

    std::vector<FontLevel> levels_;
};

std::optional<QString> AssColor(QString value)
{
    if (value.startsWith(u'#'))
        value.remove(0, 1);
    const auto isHexDigit = [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    };
    if (value.size() != 6 || !std::all_of(value.begin(), value.end(), isHexDigit))
        return std::nullopt;
    const QString upper = value.toUpper();
    return QStringLiteral("\\c&H") + upper.mid(4, 2) + upper.mid(2, 2) + upper.mid(0, 2) + u'&';
}

bool IsPlainFontName(const QString& value)
{
    return !value.trimmed().isEmpty() && !value.contains(u'\\') && !value.contains(u'{')
           && !value.contains(u'}');
}

FontLevel ReadFontAttributes(const QString& attributes)
{
    static const QRegularExpression attribute(
        QStringLiteral(R"re((\w+)\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s"'>]+)))re"));
    FontLevel level;
    for (const auto& match : attribute.globalMatch(attributes)) {
        const QString name = match.captured(1).toLower();
        const QString value = match.captured(2) + match.captured(3) + match.captured(4);
        if (name == u"color") {
            level.color = AssColor(value.trimmed()).value_or(QString());
        } else if (name == u"face" && IsPlainFontName(value)) {
            level.face = QStringLiteral("\\fn") + value.trimmed();
        } else if (name == u"size") {
            bool number = false;
            const double size = value.toDouble(&number);
            if (number && size > 0)
                level.size = QStringLiteral("\\fs") + value.trimmed();
        }
    }
    return level;
}

// The override codes for one SRT tag (the text between < and >), or nullopt
// when it is not one of the tags players read.
std::optional<QString> TagCodes(QStringView tag, FontStack& fonts)
{
    const bool closing = tag.startsWith(u'/');
    const QString body = tag.sliced(closing ? 1 : 0).trimmed().toString();
    const QString name = body.section(u' ', 0, 0).toLower();
    static const QString styleTags = QStringLiteral("bius");
    if (name.size() == 1 && styleTags.contains(name) && body.size() == 1)
        return u'\\' + name + (closing ? u'0' : u'1');
    if (name != u"font")
        return std::nullopt;
    if (closing)
        return body.size() == 4 ? std::optional(fonts.close()) : std::nullopt;
    return fonts.open(ReadFontAttributes(body.sliced(4)));
}

qsizetype LineEnd(QStringView text, qsizetype from)
{
    while (from < text.size() && text[from] != u'\r' && text[from] != u'\n')
        ++from;
    return from;
}

// One scan of the text, appending the event text to out as it goes.
class EventTextWriter {
public:
    EventTextWriter(QStringView text, QString& out, AssReader reader)
        : text_(text)
        , out_(out)
        , limited_(reader == AssReader::Preview)
    {
        if (!limited_) {
            if (text_.contains(QChar(0)))
                text_ = shown_ = text.toString().remove(QChar(0));
            return;
        }
        text_ = text.first(std::min(text.size(), MaxCueLength));
        // Cut after a whole character, never inside a surrogate pair.
        if (text_.size() < text.size() && text_.back().isHighSurrogate())
            text_.chop(1);
        if (std::any_of(text_.begin(), text_.end(), IsControl)) {
            shown_ = ShownText(text_);
            text_ = shown_;
        }
    }

    void write()
    {
        while (i_ < text_.size())
            step();
    }

private:
    void step()
    {
        const QChar c = text_[i_];
        if (c == u'\r' || c == u'\n')
            return lineBreak(c);
        if (c == u'{' && next() == u'\\' && copyOverrideBlock())
            return;
        if (c == u'<' && convertTag())
            return;
        if (c == u'{' || c == u'}')
            out_ += u'\\';
        out_ += c;
        if (c == u'\\' && EscapeLetters.contains(next()))
            out_ += WordJoiner;
        ++i_;
    }

    QChar next() const { return i_ + 1 < text_.size() ? text_[i_ + 1] : QChar(); }

    void lineBreak(QChar c)
    {
        if (++lines_ > MaxCueLines && limited_) {
            i_ = text_.size();
            return;
        }
        out_ += QStringLiteral("\\N");
        i_ += (c == u'\r' && next() == u'\n') ? 2 : 1;
    }

    // A {\...} block closed on its own line goes through as it is.
    bool copyOverrideBlock()
    {
        const auto close = text_.first(LineEnd(text_, i_)).indexOf(u'}', i_);
        if (close < 0)
            return false;
        out_ += clamped(text_.sliced(i_, close - i_ + 1).toString());
        i_ = close + 1;
        return true;
    }

    bool convertTag()
    {
        const auto close = text_.first(LineEnd(text_, i_)).indexOf(u'>', i_);
        if (close < 0)
            return false;
        const auto codes = TagCodes(text_.sliced(i_ + 1, close - i_ - 1), fonts_);
        if (!codes)
            return false;
        if (!codes->isEmpty())
            out_ += u'{' + clamped(*codes) + u'}';
        i_ = close + 1;
        return true;
    }

    QString clamped(const QString& codes) const { return limited_ ? ClampOverrides(codes) : codes; }

    QStringView text_;
    QString shown_;  // the text without its control characters, when it had any
    qsizetype i_ = 0;
    int lines_ = 1;
    QString& out_;
    const bool limited_;
    FontStack fonts_;
};

// QString::arg reads its pattern on every call; this runs twice per cue.
QString& AppendTwoDigits(QString& text, long long value)
{
    return text.append(QChar(char16_t(u'0' + value / 10)))
        .append(QChar(char16_t(u'0' + value % 10)));
}

void AppendAssTime(QString& out, qint64 time, AssReader reader)
{
    const long long milliseconds = std::max<qint64>(0, time);
    const long long centiseconds = (milliseconds + (reader == AssReader::Preview ? 9 : 5)) / 10;
    const long long wholeSeconds = centiseconds / 100;
    out += QString::number(wholeSeconds / 3600);
    AppendTwoDigits(out.append(u':'), wholeSeconds / 60 % 60);
    AppendTwoDigits(out.append(u':'), wholeSeconds % 60);
    AppendTwoDigits(out.append(u'.'), centiseconds % 100);
}

// Written straight into the script: a script of 2,000 cues is made on every
// change of the document.
void AppendDialogue(QString& out, const Cue& cue, AssReader reader)
{
    out += QStringLiteral("Dialogue: 0,");
    AppendAssTime(out, cue.startMs, reader);
    out += u',';
    AppendAssTime(out, cue.endMs, reader);
    out += QStringLiteral(",Default,,0,0,0,,");
    EventTextWriter(cue.text, out, reader).write();
    out += u'\n';
}

}  // namespace

QString AssTime(qint64 milliseconds, AssReader reader)
{
    QString text;
    AppendAssTime(text, milliseconds, reader);
    return text;
}

QString AssEventText(QStringView cueText, AssReader reader)
{
    QString text;
    text.reserve(cueText.size() + 16);
    EventTextWriter(cueText, text, reader).write();
    return text;
}

QString AssDialogue(const Cue& cue, AssReader reader)
{
    QString line;
    AppendDialogue(line, cue, reader);
    return line;
}

QString AssScript(const QString& documentText)
{
    QString script = ScriptHead;
    script.reserve(ScriptHead.size() + documentText.size() * 5 / 4);
    for (const Cue& cue : ReadCues(documentText))
        AppendDialogue(script, cue, AssReader::Preview);
    return script;
}

QString AssScriptWithCue(const QString& script, const Cue& cue)
{
    QString extended = script;
    AppendDialogue(extended, cue, AssReader::Preview);
    return extended;
}

