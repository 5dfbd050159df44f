/*
 * Checks that shortcuts chosen on the keys page are free of clashes, take effect in the window and
 * are kept. The first test builds the settings dialog alone with a small list of actions and reads
 * the choices back through preferences(). The second goes through the real window: it changes a
 * key inside the modal dialog, then looks for it on the window's action and on that of a second
 * window.
 */
#include "AppFixture.h"
#include "app/KeysPage.h"
#include "app/SettingsDialog.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QKeySequenceEdit>
#include <QTableWidget>
#include <QtTest>

class KeysPageTest : public QObject {
    Q_OBJECT
private slots:
    void twoActionsOnOneKeyAreRefused();
    void aWindowKeyChosenIsUsedAtOnceAndKept();
};

namespace {

// The order here is the order of the table's rows: 0 is skipBack, 1 is fullScreen. The third entry
// is Fixed, and its Return key still counts when clashes are looked for.
std::vector<ActionEntry> TwoActions()
{
    return {{QStringLiteral("skipBack"), QStringLiteral("后退"), QKeySequence(Qt::Key_F6), KeyReach::Window},
            {QStringLiteral("fullScreen"), QStringLiteral("全屏"), QKeySequence(Qt::Key_F11), KeyReach::Window},
            {QStringLiteral("commit"), QStringLiteral("加入"), QKeySequence(Qt::Key_Return), KeyReach::Fixed}};
}

// The row has to be made current first, because one key edit serves the whole table. Children are
// searched at any depth, so the page and the whole dialog both work as the first argument.
void Press(QWidget& page, int row, QKeyCombination key)
{
    page.findChild<QTableWidget*>(QStringLiteral("keysTable"))->setCurrentCell(row, 1);
    auto* edit = page.findChild<QKeySequenceEdit*>(QStringLiteral("keyEdit"));
    QTest::keyClick(edit, key.key(), key.keyboardModifiers());

}

} // namespace

// A pressed key replaces the row's; a key two actions share, the fixed Enter
// included, keeps the settings from being accepted until it is changed.
void KeysPageTest::twoActionsOnOneKeyAreRefused()
{
    SettingsDialog dialog(Preferences{}, QString(), nullptr, KeyChoices{TwoActions(), {}});
    dialog.show();
    auto* page = dialog.findChild<KeysPage*>();
    QPushButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    QVERIFY(ok->isEnabled());

    // F6 belongs to skipBack in row 0, so the clash text must name that action and OK is turned
    // off.
    Press(*page, 1, Qt::Key_F6);
    QVERIFY(!ok->isEnabled());
    QVERIFY(page->findChild<QLabel*>(QStringLiteral("keysClash"))->text().contains(QStringLiteral("后退")));
    Press(*page, 1, Qt::Key_Return);
    QVERIFY(page->findChild<QLabel*>(QStringLiteral("keysClash"))->text().contains(QStringLiteral("加入")));
    Press(*page, 1, Qt::CTRL | Qt::Key_J);
    QVERIFY(ok->isEnabled());

    page->findChild<QTableWidget*>(QStringLiteral("keysTable"))->setCurrentCell(0, 1);
    page->findChild<QPushButton*>(QStringLiteral("noKey"))->click();
    // Only changed actions are listed: commit is missing. A key taken away is stored as "none",
    // which differs from having no entry.
    const QMap<QString, QString> expected{{QStringLiteral("skipBack"), QStringLiteral("none")},
                                          {QStringLiteral("fullScreen"), QStringLiteral("Ctrl+J")}};
    QCOMPARE(dialog.preferences().keys, expected);
    page->findChild<QPushButton*>(QStringLiteral("ownKey"))->click();
    // Back on its own key, skipBack has no choice stored; value() gives an empty string for a
    // missing entry.
    QCOMPARE(dialog.preferences().keys.value(QStringLiteral("skipBack")), QString());
}

void KeysPageTest::aWindowKeyChosenIsUsedAtOnceAndKept()
{
    // Finds the action by its text, and gives an empty sequence if there is none, so a missing
    // action fails the comparison.
    const auto skipBackKey = [](const QWidget& window) {
        for (QAction* action : window.findChild<QWidget*>(QStringLiteral("contentFrame"))->actions())
            if (action->text() == QStringLiteral("后退 3 秒"))
                return action->shortcut();
        return QKeySequence();
    };
    AppFixture app;
    QCOMPARE(skipBackKey(*app.form), QKeySequence(Qt::Key_F6));
    bool answered = false;
    // Queued before the dialog opens, because openSettingsDialog() does not return until it is
    // closed; the timer fires in the dialog's own event loop. answered is set last, so it shows
    // that every step in here was reached.
    QTimer::singleShot(0, [&answered] {
        auto* dialog = qobject_cast<SettingsDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        auto* table = dialog->findChild<QTableWidget*>(QStringLiteral("keysTable"));
        for (int row = 0; row < table->rowCount(); ++row)
            if (table->item(row, 0)->text() == QStringLiteral("后退 3 秒"))
                Press(*dialog, row, Qt::CTRL | Qt::Key_J);
        dialog->accept();
        answered = true;
    });
    app.form->openSettingsDialog();
    QVERIFY(answered);
    QCOMPARE(skipBackKey(*app.form), QKeySequence(Qt::CTRL | Qt::Key_J));

    app.form->close();
    // The new window is handed nothing but a player, so the key it shows must come from what was
    // kept.
    const MainWindow again([](QWidget*) { return std::make_unique<ScriptedPlayer>(); });
    QCOMPARE(skipBackKey(again), QKeySequence(Qt::CTRL | Qt::Key_J));
}

QTEST_MAIN(KeysPageTest)
#include "KeysPageTest.moc"
