#include "style/StylePrefixes.h"

#include "document/SubtitleText.h"

namespace {

// The size goes in untrimmed: blanks around it reach the tag as shown.
QString CustomPrefix2(const StyleFields& fields)
{
    return QStringLiteral("{\\fn") + TrimControl(fields.name) + QStringLiteral("\\fs") + fields.size
        + QStringLiteral("\\pos(") + TrimControl(fields.left) + QStringLiteral(",")
        + TrimControl(fields.top) + QStringLiteral(")\\}");
}

} // namespace

void ComposeStylePrefixes(SubtitleStyle& style, bool defaultChecked, const StyleFields& fields)
{
    if (defaultChecked) {
        style.StylePrefix1 = DefaultPrefix1;
        style.StylePrefix2 = DefaultPrefix2;
        return;
    }
    style.StylePrefix1 = QStringLiteral("<font color=") + TrimControl(fields.color) + QStringLiteral(">");
    style.StylePrefix2 = CustomPrefix2(fields);
}

QString CueTextLine(const SubtitleStyle& style, const QString& typed, const QString& storedFlag)
{
    const QString closing = storedFlag == QStringLiteral("1") ? QStringLiteral("</b>") : QString();
    return style.StylePrefix1 + style.StylePrefix2 + typed + closing;
}
