#include "document/FileTextForm.h"

#include <QTest>

class FileTextFormTest : public QObject {
    Q_OBJECT

private slots:
    void eachLineKeepsItsBreak_data();
    void eachLineKeepsItsBreak();
    void separatorsHeldAsStandIns();
    void onlySeparatorsComeBackAsSeparators();
};

void FileTextFormTest::eachLineKeepsItsBreak_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("usual");
    QTest::addColumn<QString>("held");

    const QString p(QChar::ParagraphSeparator);
    QTest::newRow("CR LF") << "a\r\nb\r\n" << "\r\n" << "a" + p + "b" + p;
    QTest::newRow("LF only") << "a\nb\n" << "\n" << "a" + p + "b" + p;
    QTest::newRow("CR only") << "a\rb\r" << "\r" << "a" + p + "b" + p;
    // One LF and one CR are a tie, and LF is taken as usual; in the next row CR LF wins the tie
    // against CR.
    QTest::newRow("LF CR is two breaks") << "a\n\rb" << "\n" << "a" + p + p + "b";
    QTest::newRow("CR CR LF is CR then CR LF") << "a\r\r\nb" << "\r\n" << "a" + p + p + "b";
    QTest::newRow("CR CR LF among CR LF") << "1\r\n2\r\r\n3\r\n" << "\r\n" << "1" + p + "2" + p + p + "3" + p;
    QTest::newRow("mostly LF") << "1\n2\r\n3\n4" << "\n" << "1" + p + "2" + p + "3" + p + "4";
    QTest::newRow("mostly CR") << "1\r2\r\n3\r4" << "\r" << "1" + p + "2" + p + "3" + p + "4";
    QTest::newRow("all three, no final break") << "1\r\n2\n3\r4\r\n5" << "\r\n" << "1" + p + "2" + p + "3" + p + "4" + p + "5";
    QTest::newRow("odd break last") << "1\n2\n3\r\n" << "\n" << "1" + p + "2" + p + "3" + p;
    QTest::newRow("odd break first") << "\r1\n2\n" << "\n" << p + "1" + p + "2" + p;
    // Without a break to count, CR LF is the usual one.
    QTest::newRow("no break") << "a" << "\r\n" << "a";
    QTest::newRow("empty") << "" << "\r\n" << "";
}

// Byte for byte back, every line with the break it came with.
void FileTextFormTest::eachLineKeepsItsBreak()
{
    QFETCH(QString, text);
    QFETCH(QString, usual);
    QFETCH(QString, held);
    FileTextForm form = FileTextForm::Of(text);
    QCOMPARE(LineBreakText(form.lineBreak()).toString(), usual);
    const FileTextForm::Held document = form.toDocument(text, {});
    QCOMPARE(document.text, held);
    QString back = document.text;
    form.toFile(back, document.oddBreaks);
    QCOMPARE(back, text);
}

void FileTextFormTest::separatorsHeldAsStandIns()
{
    const QString text = QStringLiteral("\u2029\ufdd0\ufdd1\U0010FFFD\n");
    FileTextForm form = FileTextForm::Of(text);
    const FileTextForm::Held held = form.toDocument(text, QStringLiteral("\U0010FFFC"));
    // The one U+2029 left is the held form of the final LF.
    for (const char16_t separator : {u'\u2029', u'\ufdd0', u'\ufdd1'})
        QCOMPARE(held.text.count(QChar(separator)), separator == u'\u2029' ? 1 : 0);
    QVERIFY(!held.text.contains(QStringLiteral("\U0010FFFC")));
    QString back = held.text;
    form.toFile(back, held.oddBreaks, held.realStandIns);
    QCOMPARE(back, text);
}

// A later text holding a character equal to a stand-in keeps it as itself.
void FileTextFormTest::onlySeparatorsComeBackAsSeparators()
{
    FileTextForm form = FileTextForm::Of(u"a\u2029b\r\n");
    const FileTextForm::Held first = form.toDocument(QStringLiteral("a\u2029b\r\n"), {});
    QCOMPARE(first.realStandIns, std::vector<qsizetype>{1});
    // Two code units, as a character such as U+10FFFC is a surrogate pair in UTF-16.
    const QString standIn = first.text.mid(1, 2);
    const QString text = "x" + standIn + QStringLiteral("\u2029\r\n") + standIn;
    const FileTextForm::Held held = form.toDocument(text, first.text);
    QCOMPARE(held.realStandIns, std::vector<qsizetype>{3});
    QString back = held.text;
    form.toFile(back, held.oddBreaks, held.realStandIns);
    QCOMPARE(back, text);
}

QTEST_MAIN(FileTextFormTest)
#include "FileTextFormTest.moc"
