/*
 * Takes two key combinations through a second X connection, then checks how the program reports
 * the clash and how a newly chosen key behaves. The grabs must stand before E2eApp is built, as X
 * refuses a key grab that another client already holds. The settings dialog is modal, so its steps
 * are handed over before the action that opens it, and bring their results out through captured
 * variables.
 */
#include "E2eApp.h"
#include "platform/OtherXClient.h"

#include <QDialog>
#include <QKeySequenceEdit>
#include <QTableWidget>
#include <X11/keysym.h>

namespace {

constexpr int Deadline = 15000;

// Finds a row by its visible action text, so the order of the table does not matter. Gives -1 when
// no row matches, which the caller must rule out before using it.
int RowOf(const QTableWidget& table, const QString& action)
{
    for (int row = 0; row < table.rowCount(); ++row)
        if (table.item(row, 0)->text() == action)
            return row;
    return -1;
}

} // namespace

// The keys page on a real X server, with another client holding keys as a
// second Cuemint or a window manager would.
class KeysEndToEndTest : public QObject {
    Q_OBJECT
private slots:
    void aChosenKeyWorksAtOnceAndAfterARestart();
};

void KeysEndToEndTest::aChosenKeyWorksAtOnceAndAfterARestart()
{
    OtherXClient other;
    QVERIFY(other.connected());
    const auto f9 = other.keycodeOf(XK_F9);
    const auto left = other.keycodeOf(XK_Left);
    // No modifiers: only plain F9 is taken, which leaves Ctrl+F9 free to be chosen later.
    QVERIFY(other.grab(f9, 0));
    QVERIFY(other.grab(left, XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_1));
    // Also runs when a check returns early. Being declared after other, it lets go of the keys
    // while that connection still exists.
    const auto released = qScopeGuard([&] {
        other.ungrab(f9);
        other.ungrab(left);
    });

    E2eApp app({{QStringLiteral("globalKeys"), QStringLiteral("x11")}});
    QVERIFY(app.openClip(QStringLiteral("talk.mp4")));
    const auto status = [&app] { return app.control<QLabel>("statusLabel")->text(); };
    QVERIFY2(status().contains(QStringLiteral("F9 已被另一个程序占用")), qPrintable(status()));
    QVERIFY2(status().contains(QStringLiteral("Alt+Shift+Left 已被另一个程序占用")), qPrintable(status()));

    QStringList notes;
    bool chosen = false;
    // A failed QVERIFY in here leaves just the lambda, so chosen tells the test whether all the
    // steps were reached.
    Desktop::WhenModal([&](QWidget* dialog) {
        auto* table = dialog->findChild<QTableWidget*>(QStringLiteral("keysTable"));
        QVERIFY(table);
        const int start = RowOf(*table, QStringLiteral("标记这一句的开始"));
        const int nudge = RowOf(*table, QStringLiteral("结束时间提前一帧"));
        QVERIFY(start >= 0 && nudge >= 0);
        // Copied as text before the key is changed, for the checks made once the dialog has
        // closed.
        notes << table->item(start, 2)->text() << table->item(nudge, 2)->text();
        table->setCurrentCell(start, 1);
        auto* keyEdit = dialog->findChild<QKeySequenceEdit*>(QStringLiteral("keyEdit"));
        // A real key goes to the window with the X focus and from there to the widget with Qt's,
        // so both are set.
        Desktop::Focus(dialog->winId());
        keyEdit->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(keyEdit->hasFocus(), Deadline);
        Desktop::Key(QStringLiteral("ctrl+F9"));
        QTRY_COMPARE_WITH_TIMEOUT(table->item(start, 1)->text(), QStringLiteral("Ctrl+F9"), Deadline);
        chosen = true;
        qobject_cast<QDialog*>(dialog)->accept();
    });
    app.windowAction(QStringLiteral("设置…"))->trigger();
    QVERIFY(chosen);
    QVERIFY2(notes.value(0).contains(QStringLiteral("已被另一个程序占用")), qPrintable(notes.join(u'|')));
    QVERIFY2(notes.value(1).contains(QStringLiteral("已被另一个程序占用")), qPrintable(notes.join(u'|')));
    // The other client still holds F9, but no action asks for it now. The text would also match
    // inside a clash over Ctrl+F9, so that is ruled out too.
    QVERIFY2(!status().contains(QStringLiteral("F9 已被另一个程序占用")), qPrintable(status()));

    // At once, and while another program has the focus.
    Desktop::OtherProgram otherProgram;
    QVERIFY(otherProgram.isRunning());
    otherProgram.takeFocus();
    Desktop::Key(QStringLiteral("ctrl+F9"));
    QTRY_VERIFY_WITH_TIMEOUT(app.session().state().startMs.has_value(), Deadline);

    app.restart();
    QVERIFY(app.button("startTimeButton")->text().contains(QStringLiteral("[Ctrl+F9]")));
    QVERIFY(app.openClip(QStringLiteral("again.mp4")));
    // No start yet after the restart, so the mark awaited below can only come from the next key
    // press.
    QVERIFY(!app.session().state().startMs.has_value());
    otherProgram.takeFocus();
    Desktop::Key(QStringLiteral("ctrl+F9"));
    QTRY_VERIFY_WITH_TIMEOUT(app.session().state().startMs.has_value(), Deadline);
}

QTEST_MAIN(KeysEndToEndTest)
#include "KeysEndToEndTest.moc"
