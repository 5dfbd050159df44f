/*
 * Checks that a style saved in the dialog is applied both to cues already in the file and to those
 * captured later. A custom style is stored first and one line captured; then the dialog is worked
 * with mouse and keys to change position and font size. The file is compared byte for byte after
 * saving and again after a second line. The dialog steps sit in a callback registered before the
 * key that opens the dialog.
 */
#include "Desktop.h"
#include "E2eApp.h"
#include "style/StyleDialog.h"
#include "style/StylePrefixes.h"
#include "style/StyleSettingsStore.h"

#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>

namespace {

constexpr int Deadline = 15000;

// Empties a position edit with Backspace and types `digits` into it.
void RetypePosition(QLineEdit* edit, const QString& digits)
{
    // The click gives the edit the focus and End puts the caret behind the text. Four Backspaces
    // clear at most four characters, so a longer value would leave digits in front of the new
    // ones; surplus presses do nothing.
    Desktop::Click(edit);
    Desktop::Key(QStringLiteral("End"));
    for (int i = 0; i < 4; ++i)
        Desktop::Key(QStringLiteral("BackSpace"));
    Desktop::Type(digits);
}

} // namespace

class StyleEndToEndTest : public QObject {
    Q_OBJECT

private slots:
    void customStyleRestylesTheFileAndNewCues();
};

void StyleEndToEndTest::customStyleRestylesTheFileAndNewCues()
{
    E2eApp app;
    QVERIFY(app.exposed());
    // A custom colour, name and size saved in an earlier run.
    WriteCustomStyle({QStringLiteral("#FF0000"), QStringLiteral("Arial"), QStringLiteral("20"), QString(), QString()});
    // The style is stored before the clip is opened and the first line captured.
    QVERIFY(app.openClip(QStringLiteral("talk.mp4")));
    Desktop::Key(QStringLiteral("F9"));
    QPair<QString, QString> first;
    // The pair receives the cue's start and end texts, from which the expected time line is built
    // below.
    app.captureLine(QStringLiteral("One"), first);

    bool saved = false;
    // A failed QTRY check in here returns from the lambda only. `saved` then stays false, and the
    // wait after alt+f fails in turn.
    Desktop::WhenModal([&](QWidget* dialog) {
        auto* checkBox = dialog->findChild<QCheckBox*>(QStringLiteral("defaultCheckBox"));
        // Clicks 8 pixels from the left, where the box itself is, as the middle of the widget may
        // lie beyond its label.
        Desktop::Click(checkBox, QPoint(8, checkBox->height() / 2));
        QTRY_VERIFY_WITH_TIMEOUT(!checkBox->isChecked(), Deadline);
        RetypePosition(dialog->findChild<QLineEdit*>(QStringLiteral("leftField")), QStringLiteral("200"));
        RetypePosition(dialog->findChild<QLineEdit*>(QStringLiteral("topField")), QStringLiteral("300"));
        QTRY_COMPARE_WITH_TIMEOUT(dialog->findChild<QLineEdit*>(QStringLiteral("topField"))->text(), QStringLiteral("300"), Deadline);

        Desktop::Click(dialog->findChild<QWidget*>(QStringLiteral("fontSizePanel")));
        auto* sizes = dialog->findChild<QComboBox*>(QStringLiteral("fontSizeList"));
        // The list must be open before "24" is typed, or the keys would go elsewhere.
        QTRY_VERIFY_WITH_TIMEOUT(sizes->view()->isVisible(), Deadline);
        Desktop::Type(QStringLiteral("24"));
        Desktop::Key(QStringLiteral("Return"));
        QTRY_COMPARE_WITH_TIMEOUT(dialog->findChild<QLabel*>(QStringLiteral("fontSizePanel"))->text(), QStringLiteral("24"), Deadline);

        Desktop::Key(QStringLiteral("alt+s"));
        saved = true;
    });
    Desktop::Focus(app.form->winId());
    Desktop::Key(QStringLiteral("alt+f"));
    // Waits for the dialog to close as well, since `saved` is set right after the key is sent and
    // not when the save is done.
    QTRY_VERIFY_WITH_TIMEOUT(saved && !QApplication::activeModalWidget(), Deadline);
    QCOMPARE(ReadDefaultFlag(), QStringLiteral("0"));

    const QString custom = QStringLiteral("<font color=#FF0000>{\\fnArial\\fs24\\pos(200,300)\\}");
    // Colour and font name come from the stored style, while size 24 replaces 20 and the position
    // is new. Whatever prefix the first cue was captured with, the file must now hold this one.
    QByteArray expected = QStringLiteral("1\r\n%1 --> %2\r\n%3One\r\n\r\n").arg(first.first, first.second, custom).toUtf8();
    QCOMPARE(ReadBytes(app.form->session().state().subtitlePath), expected);

    QPair<QString, QString> second;
    app.captureLine(QStringLiteral("Two"), second);
    // Appending to the earlier bytes also proves that the second capture left the first cue
    // unchanged.
    expected += QStringLiteral("2\r\n%1 --> %2\r\n%3Two\r\n\r\n").arg(second.first, second.second, custom).toUtf8();
    QCOMPARE(ReadBytes(app.form->session().state().subtitlePath), expected);
}

QTEST_MAIN(StyleEndToEndTest)
#include "StyleEndToEndTest.moc"
