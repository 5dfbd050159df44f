/*
 * Gives the status label its own accessible interface, through a factory that Qt asks when it
 * needs one for an object. Reading the name returns the label's current text with its spacing
 * evened out.
 */
#include "app/StatusLineAccessible.h"

#include <QLabel>

namespace {

QAccessibleInterface* ForStatusLine(const QString& className, QObject* object)
{
    auto* label = qobject_cast<QLabel*>(object);
    // Null leaves the object to Qt's other factories, so other labels keep their usual interface.
    if (className != QLatin1String("QLabel") || !label || label->objectName() != QLatin1String("statusLabel"))
        return nullptr;
    return new StatusLineAccessible(label);
}

} // namespace

StatusLineAccessible::StatusLineAccessible(QLabel* label)
    : QAccessibleWidget(label, QAccessible::StatusBar)
{
}

void StatusLineAccessible::install()
{
    // A static is initialised once, so further calls do not register the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(ForStatusLine);
        return true;
    }();
    Q_UNUSED(installed);
}

// The line's parts stand apart by runs of spaces, which are no use to hear.
QString StatusLineAccessible::text(QAccessible::Text kind) const
{
    if (kind == QAccessible::Name)
        return static_cast<QLabel*>(widget())->text().simplified();
    return QAccessibleWidget::text(kind);
}
