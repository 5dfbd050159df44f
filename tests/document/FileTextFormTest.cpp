#include "document/FileTextForm.h"

#include <QTest>

class FileTextFormTest : public QObject {
    Q_OBJECT

private slots:
    void lineBreakOfAFile_data();
    void lineBreakOfAFile();
    void separatorsHeldAsStandIns();
};

void FileTextFormTest::lineBreakOfAFile_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("lineBreak");
    QTest::addColumn<QString>("held");

    const QString p(QChar::ParagraphSeparator);
    QTest::newRow("CR LF") << "a\r\nb\r\n" << "\r\n" << "a" + p + "b" + p;
    QTest::newRow("LF only") << "a\nb\n" << "\n" << "a" + p + "b" + p;
    QTest::newRow("CR only") << "a\rb\r" << "\r" << "a" + p + "b" + p;
    QTest::newRow("LF CR is two breaks") << "a\n\rb" << "\n" << "a" + p + p + "b";
    QTest::newRow("CR CR LF") << "a\r\r\nb" << "\r\n" << "a" + p + p + "b";
    QTest::newRow("mostly LF") << "1\n2\r\n3\n4" << "\n" << "1" + p + "2" + p + "3" + p + "4";
    QTest::newRow("mostly CR") << "1\r2\r\n3\r4" << "\r" << "1" + p + "2" + p + "3" + p + "4";
    QTest::newRow("no break") << "a" << "\r\n" << "a";
    QTest::newRow("empty") << "" << "\r\n" << "";
}

void FileTextFormTest::lineBreakOfAFile()
{
    QFETCH(QString, text);
    QFETCH(QString, lineBreak);
    QFETCH(QString, held);
    FileTextForm form = FileTextForm::Of(text);
    QCOMPARE(form.lineBreak(), lineBreak);
    QCOMPARE(form.toDocument(text, {}), held);
    QString back = held;
    form.toFile(back);
    QCOMPARE(back, QString(held).replace(QChar::ParagraphSeparator, lineBreak));
}

void FileTextFormTest::separatorsHeldAsStandIns()
{
    const QString text = QStringLiteral("\u2029\ufdd0\ufdd1\U0010FFFD\n");
    FileTextForm form = FileTextForm::Of(text);
    const QString held = form.toDocument(text, QStringLiteral("\U0010FFFC"));
    for (const char16_t separator : {u'\u2029', u'\ufdd0', u'\ufdd1'})
        QCOMPARE(held.count(QChar(separator)), separator == u'\u2029' ? 1 : 0);
    QVERIFY(!held.contains(QStringLiteral("\U0010FFFC")));
    QString back = held;
    form.toFile(back);
    QCOMPARE(back, QStringLiteral("\u2029\ufdd0\ufdd1\U0010FFFD\n"));
}

QTEST_MAIN(FileTextFormTest)
#include "FileTextFormTest.moc"
