/*
 * Builds the settings, find and go-to dialogs in each of two languages and fails if a visible
 * input control has an empty accessible name or one holding "[" or "&". Each data row carries a
 * locale and a factory rather than a finished dialog, so the test can switch the language first
 * and build the dialog after. The shown dialog goes to BadlyNamed, which walks its tab pages,
 * filters widgets through TakesInput and returns one line of text per offender for the failure
 * message.
 */
#include "app/FindDialog.h"
#include "app/GoToDialog.h"
#include "app/SettingsDialog.h"
#include "translations/Language.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTabWidget>
#include <QtTest>
#include <functional>
#include <memory>

// What a screen reader says of each control of the dialogs: a name, in the
// window's language, that is words and not a mnemonic's brackets.
class ControlNamesTest : public QObject {
    Q_OBJECT
private slots:
    void everyControlOfADialogIsNamed_data();
    void everyControlOfADialogIsNamed();
};

namespace {

using MakeDialog = std::function<std::unique_ptr<QWidget>()>;

// Not the parts Qt makes inside a control (a spin box's field, a table's
// header): a screen reader meets the control.
bool TakesInput(const QWidget* widget)
{
    // The slider test looks at the parent: a widget placed inside a slider is left out, while the
    // slider itself passes on to the list below.
    if (widget->objectName().startsWith(QLatin1String("qt_")) || qobject_cast<const QHeaderView*>(widget)
        || qobject_cast<const QAbstractSlider*>(widget->parent()))
        return false;
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget)
        || qobject_cast<const QAbstractSpinBox*>(widget) || qobject_cast<const QComboBox*>(widget)
        || qobject_cast<const QAbstractSlider*>(widget) || qobject_cast<const QAbstractItemView*>(widget);
}

// The ones on every page of a dialog's tabs, as each page is shown.
QStringList BadlyNamed(QWidget& dialog)
{
    QStringList bad;
    // A widget on a tab page that is not current reports itself invisible, so one pass over the
    // children sees just the current page.
    const auto look = [&] {
        for (QWidget* widget : dialog.findChildren<QWidget*>()) {
            if (!widget->isVisible() || !TakesInput(widget))
                continue;
            const QString name = QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
            if (name.trimmed().isEmpty() || name.contains(u'[') || name.contains(u'&'))
                bad << widget->metaObject()->className() + QStringLiteral(" ") + widget->objectName() + QStringLiteral(" \"") + name + u'"';
        }
    };
    // This first pass serves dialogs without tabs. With tabs, the current page and the controls
    // outside the tabs are met again in the loop, hence the removal of duplicates at the end.
    look();
    if (auto* tabs = dialog.findChild<QTabWidget*>()) {
        for (int page = 0; page < tabs->count(); ++page) {
            tabs->setCurrentIndex(page);
            look();
        }
    }
    bad.removeDuplicates();
    return bad;
}

std::vector<ActionEntry> OneAction()
{
    // A single action with a key keeps the settings dialog from being built with an empty list of
    // key choices.
    return {{QStringLiteral("skipBack"), QStringLiteral("后退"), QKeySequence(Qt::Key_F6), KeyReach::Window}};
}

} // namespace

void ControlNamesTest::everyControlOfADialogIsNamed_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<MakeDialog>("make");
    const std::pair<const char*, MakeDialog> dialogs[] = {
        {"settings", [] { return std::make_unique<SettingsDialog>(Preferences{}, QStringLiteral("F9"), nullptr, KeyChoices{OneAction(), {}}); }},
        {"find", [] { return std::make_unique<FindDialog>(); }},
        {"go to", [] { return std::make_unique<GoToDialog>(); }},
    };
    for (const QString locale : {QStringLiteral("zh_CN"), QStringLiteral("en_US")}) {
        // Three dialogs in two languages make six rows, named like "find, en_US".
        for (const auto& [name, make] : dialogs)
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(name), locale))) << locale << make;
    }
}

void ControlNamesTest::everyControlOfADialogIsNamed()
{
    QFETCH(QString, locale);
    QFETCH(MakeDialog, make);
    // The language comes before make(), so that texts set while the dialog is built are already in
    // it.
    UseLanguageOf(QLocale(locale));
    const std::unique_ptr<QWidget> dialog = make();
    // Without show() no child would count as visible, the list would stay empty and the test would
    // pass having looked at nothing.
    dialog->show();
    QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    const QStringList bad = BadlyNamed(*dialog);
    QVERIFY2(bad.isEmpty(), qPrintable(bad.join(QStringLiteral("; "))));
}

QTEST_MAIN(ControlNamesTest)
#include "ControlNamesTest.moc"
