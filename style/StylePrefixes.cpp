#include "style/StylePrefixes.h"

#include "document/SubtitleText.h"

namespace {

// The size goes in untrimmed: blanks around it reach the tag as shown. A
// position with an empty coordinate would be a broken tag, so none is written.
QString CustomPrefix2(const StyleFields& fields)
{
    const QString left = TrimControl(fields.left);
    const QString top = TrimControl(fields.top);
    const QString position = left.isEmpty() || top.isEmpty()
        ? QString()
        : QStringLiteral("\\pos(") + left + u',' + top + u')';
    return QStringLiteral("{\\fn") + TrimControl(fields.name) + QStringLiteral("\\fs") + fields.size
        + position + QStringLiteral("\\}");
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
