/*
 * Builds the whole window under one locale at a time and checks that what it shows is in the
 * language the locale calls for. Each data row names a locale and says whether Chinese is
 * expected. The language is set first, then the window is built and the visible texts are
 * collected from its widget tree. A second list comes from a message box raised by opening a video
 * whose subtitle file already exists. Both lists go through the same search for text of the other
 * language, which returns an empty string when it finds none.
 */
#include "AppFixture.h"
#include "app/DocumentView.h"
#include "support/MessageBoxCatcher.h"
#include "translations/Language.h"

#include <QAbstractButton>
#include <QLocale>
#include <QRegularExpression>
#include <QtTest>

namespace {

// The default style's font name is data, the same in every language.
QString WithoutData(QString text)
{
    return text.remove(QStringLiteral("宋体"));
}

bool HasChinese(const QString& text)
{
    // The ranges take in CJK punctuation and full-width forms as well as characters, so a lone
    // full-width colon left in an English text counts as Chinese.
    static const QRegularExpression han(QStringLiteral("[\\x{3000}-\\x{9fff}\\x{ff00}-\\x{ffef}]"));
    return WithoutData(text).contains(han);
}

// Latin words other than names (Cuemint, SRT); key names such as F9 and
// mnemonic letters are no words.
QString LatinWord(const QString& text)
{
    // Two letters or more with a word boundary on both sides: "Open" matches, while "F9", the O of
    // "(&O)" and "MP4" do not, because a digit next to a letter leaves no boundary.
    static const QRegularExpression word(QStringLiteral("\\b[A-Za-z]{2,}\\b"));
    for (const auto& match : word.globalMatch(text)) {
        if (match.captured() != QLatin1String("Cuemint") && match.captured() != QLatin1String("SRT"))
            return match.captured();
    }
    return {};
}

struct ShownText {
    QString text;
    // Only texts with this flag are searched for Latin words when Chinese is expected. The title,
    // tooltips and editor contents are checked just for stray Chinese in the other rows.
    bool labelOrButton = false;
};

QList<ShownText> ShownTexts(QWidget* window)
{
    QList<ShownText> texts{{window->windowTitle()}};
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // Children of a window that is not shown are not visible either, so the window has to be
        // on screen before this is called or only its title is collected.
        if (!widget->isVisible())
            continue;
        texts.append({widget->toolTip()});
        if (auto* label = qobject_cast<QLabel*>(widget))
            texts.append({label->text(), true});
        else if (auto* button = qobject_cast<QAbstractButton*>(widget))
            texts.append({button->text(), true});
        else if (auto* line = qobject_cast<QLineEdit*>(widget))
            texts.append({line->text() + line->placeholderText()});
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(widget))
            texts.append({plain->toPlainText()});
        else if (auto* document = qobject_cast<DocumentView*>(widget); document && document->text())
            texts.append({document->text()->text()});
    }
    return texts;
}

// Fails with the text that belongs to the other language.
QString ForeignText(const QList<ShownText>& texts, bool chinese)
{
    for (const ShownText& shown : texts) {
        if (!chinese && HasChinese(shown.text))
            return shown.text;
        if (chinese && shown.labelOrButton && !LatinWord(shown.text).isEmpty())
            return shown.text;
    }
    return {};
}

} // namespace

class LanguageTest : public QObject {
    Q_OBJECT

private slots:
    void windowAndBoxesSpeakTheLocalesLanguage_data();
    void windowAndBoxesSpeakTheLocalesLanguage();
};

void LanguageTest::windowAndBoxesSpeakTheLocalesLanguage_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<bool>("chinese");
    QTest::newRow("zh_CN") << QStringLiteral("zh_CN") << true;
    QTest::newRow("en_US") << QStringLiteral("en_US") << false;
    QTest::newRow("C") << QStringLiteral("C") << false;
}

void LanguageTest::windowAndBoxesSpeakTheLocalesLanguage()
{
    QFETCH(QString, locale);
    QFETCH(bool, chinese);
    // Set before the fixture builds the window, so texts translated during construction are
    // already in this language.
    UseLanguageOf(QLocale(locale));
    AppFixture app;
    // The scripted player says what the real one says when ready.
    app.player->statusText = QCoreApplication::translate("MpvPlayer", "就绪");
    app.player->report();
    const auto texts = ShownTexts(app.form.get());
    QVERIFY2(ForeignText(texts, chinese).isEmpty(), qPrintable(ForeignText(texts, chinese)));
    // ForeignText also passes empty texts, so this asks for the real thing: Chinese on the button
    // in the Chinese row and none in the others.
    QCOMPARE(HasChinese(app.button("openButton")->text()), chinese);

    // The existing-file question: its text and its Yes/No buttons.
    QFile srt(app.videoPath(QStringLiteral("talk.srt")));
    // An empty file is enough, as it only has to exist for the question to be asked.
    QVERIFY(srt.open(QIODevice::WriteOnly));
    srt.close();
    QList<ShownText> boxTexts;
    MessageBoxCatcher catcher(QMessageBox::No);
    // Set before the video is opened, because the hook runs while the box is still up and its
    // texts can be read.
    catcher.beforeAnswer = [&boxTexts] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        boxTexts.append({box->text(), true});
        for (QAbstractButton* button : box->buttons())
            boxTexts.append({button->text(), true});
    };
    app.open(QStringLiteral("talk.mp4"));
    // The question and its two buttons make 3; a hook that never ran would leave 0, and one that
    // ran twice 6.
    QCOMPARE(boxTexts.size(), 3);
    QVERIFY2(ForeignText(boxTexts, chinese).isEmpty(), qPrintable(ForeignText(boxTexts, chinese)));
    // mid(1) skips the question and leaves the two buttons.
    for (const ShownText& shown : boxTexts.mid(1))
        QVERIFY2(HasChinese(shown.text) == chinese, qPrintable(shown.text));
}

QTEST_MAIN(LanguageTest)
#include "LanguageTest.moc"
