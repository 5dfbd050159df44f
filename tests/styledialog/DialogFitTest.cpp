/*
 * Shows the main window, the style dialog and the settings dialog in Chinese and English and looks
 * for widgets that are cut off, reach out of their parent or overlap. The three geometry checks
 * return a description of the first offender, or an empty string when there is none, and that
 * description becomes the failure message. A second test takes the status texts from the
 * translation file, sends them through the session's signal and measures whether the status label
 * has room for them. Configuration lives in a temporary folder, and the style store is reset
 * before each row, so rows do not affect one another.
 */
#include "app/AppFixture.h"
#include "app/MainWindow.h"
#include "app/SettingsDialog.h"
#include "support/ScriptedPlayer.h"
#include "style/StyleDialog.h"
#include "style/StyleSettingsStore.h"
#include "translations/Language.h"

#include <QAbstractButton>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <memory>

namespace {

// The widget's rectangle in `top`'s coordinates.
QRect RectIn(const QWidget* widget, const QWidget* top)
{
    return QRect(widget->mapTo(top, QPoint(0, 0)), widget->size());
}

QString Describe(const QWidget* widget)
{
    QString text;
    if (auto* label = qobject_cast<const QLabel*>(widget))
        text = label->text();
    else if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        text = button->text();
    // The three values go in with one arg call, so a label whose text itself contains %1 is quoted
    // as it is and not filled in.
    return QStringLiteral("%1 %2 \"%3\"")
        .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName(), text);
}

QString SizeText(const QSize& size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

QString RectText(const QRect& rect)
{
    return QStringLiteral("%1,%2 ").arg(rect.x()).arg(rect.y()) + SizeText(rect.size());
}

// A label or button smaller than its size hint cuts its text.
QString ClippedText(const QWidget* dialog)
{
    // findChildren goes down through all levels but leaves out the dialog itself.
    for (const QWidget* widget : dialog->findChildren<QWidget*>()) {
        // isVisible is false as well when an ancestor is hidden, so widgets on a page not shown
        // are skipped.
        if (!widget->isVisible()
            || (!qobject_cast<const QLabel*>(widget) && !qobject_cast<const QAbstractButton*>(widget)))
            continue;
        // The status line takes the width there is; its tooltip holds the rest.
        if (widget->sizePolicy().horizontalPolicy() == QSizePolicy::Ignored)
            continue;
        const QSize hint = widget->sizeHint();
        if (widget->width() < hint.width() || widget->height() < hint.height())
            return Describe(widget) + " is " + SizeText(widget->size()) + ", needs " + SizeText(hint);
    }
    return {};
}

// A widget reaching out of its parent is cut by it.
QString OutsideParent(const QWidget* dialog)
{
    for (const QWidget* widget : dialog->findChildren<QWidget*>()) {
        // geometry is in the parent's coordinates, as is the parent's rect, so the two compare
        // directly. A child that exactly fills its parent counts as inside.
        if (widget->isVisible() && !widget->parentWidget()->rect().contains(widget->geometry()))
            return Describe(widget) + " at " + RectText(widget->geometry()) + " reaches out of "
                + Describe(widget->parentWidget()) + " of " + SizeText(widget->parentWidget()->size());
    }
    return {};
}

// A container covers its own children, so such pairs must be left out or any nested layout would
// count as overlapping.
bool Related(const QWidget* one, const QWidget* other)
{
    return one->isAncestorOf(other) || other->isAncestorOf(one);
}

QString Overlap(const QWidget* dialog)
{
    QList<const QWidget*> shown;
    for (const QWidget* widget : dialog->findChildren<QWidget*>()) {
        if (widget->isVisible())
            shown << widget;
    }
    for (qsizetype i = 0; i < shown.size(); ++i) {
        for (qsizetype j = i + 1; j < shown.size(); ++j) {
            // Widgets with different parents have different coordinates, so both are mapped to the
            // dialog first. Neighbours that merely touch pass: a widget 10 wide at x 0 ends at
            // pixel 9 and does not intersect one starting at x 10.
            if (!Related(shown[i], shown[j])
                && RectIn(shown[i], dialog).intersects(RectIn(shown[j], dialog)))
                return Describe(shown[i]) + " overlaps " + Describe(shown[j]);
        }
    }
    return {};
}

// The texts of one context of the translation file that fit on one line, as
// given in `language`: the source is the Chinese.
QStringList OneLineTexts(const QString& context, bool english)
{
    QFile file(QStringLiteral(TRANSLATION_FILE));
    // The empty list returned here does not pass unnoticed: the caller requires more than 40
    // texts.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    QStringList texts;
    QString current;
    // readNextStartElement returns false at each closing tag, not just at the end of the file.
    // Going on until atEnd walks the whole tree in one flat loop, and the check below skips those
    // stops.
    while (xml.readNextStartElement() || !xml.atEnd()) {
        if (!xml.isStartElement())
            continue;
        // The name of a context comes before its messages, so `current` tells which context a
        // later source or translation belongs to.
        if (xml.name() == u"name")
            current = xml.readElementText();
        else if (current == context && xml.name() == (english ? u"translation" : u"source")) {
            const QString text = xml.readElementText();
            // Blank entries, such as a translation not filled in yet, are left out along with
            // texts of several lines.
            if (!text.contains(u'\n') && !text.trimmed().isEmpty())
                texts << text;
        }
    }
    return texts;
}

// A text as the status shows it: a long path, a time, a count.
QString Filled(QString text)
{
    // The sample values contain no placeholders of their own, so a later replacement cannot change
    // an earlier one. "%1, %n" becomes the long path followed by 12.
    return text.replace(QStringLiteral("%n"), QStringLiteral("12"))
        .replace(QStringLiteral("%1"), QStringLiteral("/home/subtitler/Videos/The Long Film (2026).srt"))
        .replace(QRegularExpression(QStringLiteral("%[2-9]")), QStringLiteral("00:41:10:500"));
}

}

// Every text of the main window and the dialogs shows whole, in each language and at each scale
// the run is given (QT_SCALE_FACTOR).
class DialogFitTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void textsShowWholeWithoutOverlap_data();
    void textsShowWholeWithoutOverlap();
    void statusTextsShowWhole_data();
    void statusTextsShowWhole();

private:
    std::unique_ptr<QWidget> makeDialog(const QString& name) const;

    QTemporaryDir configHome_;
};

void DialogFitTest::initTestCase()
{
    QVERIFY(configHome_.isValid());
    // Set before any window is made, so settings looked up through this variable come from the
    // temporary folder.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome_.path()));
}

// QtTest calls this before each data row too. The store is removed first, so the custom style of
// the long font row is gone when the next row starts from the defaults.
void DialogFitTest::init()
{
    QFile::remove(StyleStore::StorePath());
    WriteStyleDefaults();
}

std::unique_ptr<QWidget> DialogFitTest::makeDialog(const QString& name) const
{
    // The window gets a factory for its player, so the test runs with the scripted one and needs
    // no media backend.
    if (name == u"main")
        return std::make_unique<MainWindow>([](QWidget*) { return std::make_unique<ScriptedPlayer>(); });
    if (name == u"style")
        return std::make_unique<StyleDialog>([](const SubtitleStyle&, TimeLineForm) {}, nullptr);
    // Any name other than "main" and "style" ends up here, so a mistyped row would open the
    // settings dialog and then fail on its title.
    return std::make_unique<SettingsDialog>(Preferences{}, QStringLiteral("F9, F10, F7, F8"), nullptr);
}

void DialogFitTest::textsShowWholeWithoutOverlap_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("title");
    // Empty: the first run's default look; else a custom style with this font.
    QTest::addColumn<QString>("fontName");
    QTest::newRow("style, Chinese") << "style" << "zh_CN" << "字体设置" << QString();
    QTest::newRow("style, English") << "style" << "en_US" << "Font settings" << QString();
    QTest::newRow("style, English, long font name")
        << "style" << "en_US" << "Font settings" << "WenQuanYi Micro Hei Mono Light Condensed";
    QTest::newRow("settings, Chinese") << "settings" << "zh_CN" << "设置" << QString();
    QTest::newRow("settings, English") << "settings" << "en_US" << "Settings" << QString();
    QTest::newRow("main window, Chinese") << "main" << "zh_CN" << "Cuemint" << QString();
    QTest::newRow("main window, English") << "main" << "en_US" << "Cuemint" << QString();
}

void DialogFitTest::textsShowWholeWithoutOverlap()
{
    QFETCH(QString, dialog);
    QFETCH(QString, locale);
    QFETCH(QString, title);
    QFETCH(QString, fontName);
    // Style and language are set before makeDialog, so whatever the constructor reads already
    // belongs to this row.
    if (!fontName.isEmpty()) {
        WriteCustomStyle({"#FF0000", fontName, "20", "1900", "2700"});
        WriteDefaultFlag(QStringLiteral("0"));
    }
    UseLanguageOf(QLocale(locale));
    const std::unique_ptr<QWidget> window = makeDialog(dialog);
    window->show();
    // Sizes are final only once the window is shown and laid out; measuring earlier would give
    // wrong results.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // For the two dialogs the title also proves that the language took effect; the main window has
    // the same title in both.
    QCOMPARE(window->windowTitle(), title);
    const QByteArray scale = qgetenv("QT_SCALE_FACTOR");
    // With QT_SCALE_FACTOR at 1.5 the window must report a ratio of 1.5, otherwise the run would
    // pass without having tested that scale.
    if (!scale.isEmpty())
        QCOMPARE(window->devicePixelRatio(), scale.toDouble());

    QVERIFY2(ClippedText(window.get()).isEmpty(), qPrintable(ClippedText(window.get())));
    QVERIFY2(OutsideParent(window.get()).isEmpty(), qPrintable(OutsideParent(window.get())));
    QVERIFY2(Overlap(window.get()).isEmpty(), qPrintable(Overlap(window.get())));
}

void DialogFitTest::statusTextsShowWhole_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("editing");
    QTest::newRow("Chinese") << "zh_CN" << false;
    QTest::newRow("English") << "en_US" << false;
    QTest::newRow("Chinese, editing") << "zh_CN" << true;
    QTest::newRow("English, editing") << "en_US" << true;
}

// What the session says shows whole at the first run's size, after the
// player's own status; in edit mode, with how to go on after it.
void DialogFitTest::statusTextsShowWhole()
{
    QFETCH(QString, locale);
    QFETCH(bool, editing);
    UseLanguageOf(QLocale(locale));
    // Declared before `app`, so it runs after the fixture is destroyed, and also when a check
    // returns early. Later rows then find the temporary folder in the variable again.
    const auto ownConfig = qScopeGuard([this] { qputenv("XDG_CONFIG_HOME", QFile::encodeName(configHome_.path())); });
    AppFixture app;
    QVERIFY(QTest::qWaitForWindowExposed(app.form.get()));
    app.open(QStringLiteral("talk.mp4"));
    if (editing)
        app.session().enterEditMode();
    // Makes sure the row really runs in the mode it names, since the status differs in edit mode.
    QCOMPARE(app.session().state().documentShown, editing);
    auto* status = app.control<QLabel>("statusLabel");
    QStringList texts;
    for (const char* context : {"CaptureSession", "MainWindow"})
        texts << OneLineTexts(QString::fromLatin1(context), locale.startsWith(u"en"));
    // Without this, an unreadable file or a renamed context would leave nothing to loop over and
    // the test would pass.
    QVERIFY(texts.size() > 40);
    // A standing notice of the keys may follow in the tooltip only.
    emit app.session().statusShown(QString());
    const QString gap(21, u' ');
    // Takes the part after the last gap. Its length is cut from the end of each status below, so
    // the notice does not count against the room.
    const qsizetype notice = status->text().section(gap, -1).size();
    const QFontMetrics metrics(status->font());
    QStringList cut;
    for (const QString& text : texts) {
        // Emitting the signal directly shows each text without bringing about the situation that
        // would cause it.
        emit app.session().statusShown(QStringLiteral("Playing") + gap + Filled(text));
        const QString shown = status->text().chopped(notice);
        // Wraps the text at the label's width, with 10000 as ample height, and compares the height
        // needed. In a label 40 high, three lines of 18 need 54 and count as cut.
        if (metrics.boundingRect(0, 0, status->width(), 10000, Qt::TextWordWrap, shown).height() > status->height())
            cut << shown.simplified();
    }
    // Cut texts are collected first, so one failure lists them all.
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'\n')));
}

QTEST_MAIN(DialogFitTest)
#include "DialogFitTest.moc"
