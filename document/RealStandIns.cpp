#include "document/RealStandIns.h"

#include <QTextBlock>
#include <QTextCursor>

namespace {

constexpr int RealProperty = QTextFormat::UserProperty + 3;

}  // namespace

void MarkRealStandIns(QTextDocument& document, const std::vector<qsizetype>& positions)
{
    QTextCharFormat real;
    real.setProperty(RealProperty, true);
    for (const qsizetype position : positions) {
        QTextCursor cursor(&document);
        cursor.setPosition(int(position));
        cursor.setPosition(int(position) + 2, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(real);
    }
}

std::vector<qsizetype> RealStandInsOf(const QTextDocument& document, const FileTextForm& form)
{
    std::vector<qsizetype> positions;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().boolProperty(RealProperty))
                continue;
            const qsizetype end = fragment.position() + fragment.length();
            for (qsizetype at = fragment.position(); at < end; ++at)
                if (form.isStandIn(document.characterAt(int(at)), document.characterAt(int(at) + 1)))
                    positions.push_back(at++);
        }
    }
    return positions;
}
