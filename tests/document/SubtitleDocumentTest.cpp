#include "document/SubtitleDocument.h"
#include "document/SubtitleText.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <stdexcept>

Q_DECLARE_METATYPE(TextEncoding)
Q_DECLARE_METATYPE(TimeLineForm)

namespace {

const QString FirstCue = "1\r\n00:00:01:000 --> 00:00:02:500\r\nT\r\n\r\n";

QString ConstantLine(const QString& line)
{
    return line;
}

}  // namespace

class TestSubtitleDocument : public QObject {
    Q_OBJECT

private slots:
    void init();
    void appendLine_data();
    void appendLine();
    void appendCue_data();
    void appendCue();
    void failingTextLineEndsTheCue();
    void replaceTextIsOneChange();
    void clearWithoutChangeIsNoChange();
    void oddCharactersSurvive_data();
    void oddCharactersSurvive();
    void loadNormalisesLineBreaks_data();
    void loadNormalisesLineBreaks();
    void unchangedFileSavesSameBytes_data();
    void unchangedFileSavesSameBytes();
    void typedTextIsEncoded_data();
    void typedTextIsEncoded();

private:
    // Loads as the window does: nothing changes when the text is the same.
    void load(const QByteArray& bytes);

    QTemporaryDir dir_;
    std::unique_ptr<SubtitleDocument> document_;
    int changes_ = 0;
};

void TestSubtitleDocument::init()
{
    document_ = std::make_unique<SubtitleDocument>();
    changes_ = 0;
    document_->setChangeListener([this] { ++changes_; });
}

void TestSubtitleDocument::load(const QByteArray& bytes)
{
    const QString path = dir_.filePath("load.srt");
    WriteBytes(path, bytes);
    document_->load(ReadSubtitleFile(path));
    changes_ = 0;
}

void TestSubtitleDocument::appendLine_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("after");

    QTest::newRow("into the empty text") << "" << "a" << "a\r\n";
    QTest::newRow("after a line break") << "a\r\n" << "b" << "a\r\nb\r\n";
    QTest::newRow("after an empty line") << "a\r\n\r\n" << "b" << "a\r\n\r\nb\r\n";
    QTest::newRow("no final line break") << "a" << "b" << "a\r\nb";
    QTest::newRow("empty line, no final break") << "a" << "" << "a\r\n";
    QTest::newRow("empty line") << "a\r\n" << "" << "a\r\n\r\n";
    QTest::newRow("empty line into the empty text") << "" << "" << "\r\n";
}

void TestSubtitleDocument::appendLine()
{
    QFETCH(QString, before);
    QFETCH(QString, line);
    QFETCH(QString, after);
    document_->replaceText(before);
    QCOMPARE(document_->text(), before);
    QCOMPARE(document_->endsWithLineBreak(), before.endsWith("\r\n"));
    changes_ = 0;

    document_->appendLine(line);

    QCOMPARE(changes_, 1);
    QCOMPARE(document_->text(), after);
    QCOMPARE(document_->endsWithLineBreak(), after.endsWith("\r\n"));
}

void TestSubtitleDocument::appendCue_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<TimeLineForm>("form");
    QTest::addColumn<QString>("after");

    const auto colon = TimeLineForm::Colon;
    const auto comma = TimeLineForm::Comma;
    QTest::newRow("first cue") << "" << "00:00:01:000" << "00:00:02:500" << colon << FirstCue;
    QTest::newRow("second cue") << FirstCue << "00:00:03:000" << "00:00:04:000" << colon
                                << FirstCue + "1\r\n00:00:03:000 --> 00:00:04:000\r\nT\r\n\r\n";
    QTest::newRow("times trimmed") << "" << " 00:00:01:000\t" << "00:00:02:500\r\n" << colon << FirstCue;
    QTest::newRow("text without final break")
        << "1\r\n00:00:00:001 --> 00:00:00:900\r\nS" << "00:00:01:000" << "00:00:02:500" << colon
        << "1\r\n00:00:00:001 --> 00:00:00:900\r\nS\r\n1\r\n00:00:01:000 --> 00:00:02:500\r\nT\r\n";
    QTest::newRow("standard form") << "" << "00:00:01:000" << "00:00:02:500" << comma
                                   << "1\r\n00:00:01,000 --> 00:00:02,500\r\nT\r\n\r\n";
    QTest::newRow("standard form after a colon cue") << FirstCue << "00:00:03:000" << "00:00:04:000" << comma
                                                     << FirstCue + "1\r\n00:00:03,000 --> 00:00:04,000\r\nT\r\n\r\n";
}

void TestSubtitleDocument::appendCue()
{
    QFETCH(QString, before);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(TimeLineForm, form);
    QFETCH(QString, after);
    document_->replaceText(before);
    changes_ = 0;

    document_->appendCue(1, start, end, [] { return ConstantLine("T"); }, form);

    QCOMPARE(changes_, 1);
    QCOMPARE(document_->text(), after);
    QCOMPARE(document_->bytes(), after.toUtf8());
}

void TestSubtitleDocument::failingTextLineEndsTheCue()
{
    QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                             document_->appendCue(1, "00:00:01:000", "00:00:02:500",
                                                  []() -> QString { throw std::runtime_error("no style"); }));
    QCOMPARE(changes_, 1);
    QCOMPARE(document_->text(), QString("1\r\n00:00:01:000 --> 00:00:02:500\r\n"));
}

void TestSubtitleDocument::replaceTextIsOneChange()
{
    document_->replaceText(FirstCue);
    QCOMPARE(changes_, 1);
    QCOMPARE(document_->text(), FirstCue);
}

void TestSubtitleDocument::clearWithoutChangeIsNoChange()
{
    document_->replaceText(FirstCue);
    document_->setEncoding(TextEncoding::Latin1);
    changes_ = 0;

    document_->clearWithoutChange();

    QCOMPARE(changes_, 0);
    QVERIFY(document_->isEmpty());
    QCOMPARE(document_->text(), QString());
    QCOMPARE(document_->encoding(), TextEncoding::Utf8);
}

void TestSubtitleDocument::oddCharactersSurvive_data()
{
    QTest::addColumn<QString>("line");

    QTest::newRow("no-break space") << QStringLiteral("a\u00a0b");
    QTest::newRow("NUL") << QString(QChar(0)) + "x" + QChar(0);
    QTest::newRow("tab, form feed, escape") << QString("a\tb\fc\x1b");
    QTest::newRow("line separator") << QStringLiteral("a\u2028b");
    QTest::newRow("BOM and soft hyphen") << QStringLiteral("\ufeffa\u00adb");
    QTest::newRow("outside the BMP") << QStringLiteral("a\U0001F600b");
    QTest::newRow("C1 controls") << QStringLiteral("\u0080\u0085\u009f");
}

// Bytes are kept, so the memo must give back exactly what went in.
void TestSubtitleDocument::oddCharactersSurvive()
{
    QFETCH(QString, line);
    document_->replaceText(line + "\r\n");
    document_->appendLine(line);
    QCOMPARE(document_->text(), line + "\r\n" + line + "\r\n");
}

void TestSubtitleDocument::loadNormalisesLineBreaks_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("text");

    QTest::newRow("LF only") << QByteArray("1\n00:00:01:000 --> 00:00:02:500\nT\n\n")
                             << QString(FirstCue);
    QTest::newRow("lone CR") << QByteArray("1\r00:00:01:000 --> 00:00:02:500\rT\r\r")
                             << QString(FirstCue);
    QTest::newRow("no final break") << QByteArray("a\nb") << QString("a\r\nb");
}

void TestSubtitleDocument::loadNormalisesLineBreaks()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, text);
    load(file);
    QCOMPARE(document_->text(), text);
    QCOMPARE(ReadBytes(dir_.filePath("load.srt")), file);
}

void TestSubtitleDocument::unchangedFileSavesSameBytes_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<TextEncoding>("encoding");

    QByteArray binary;
    for (int b = 0; b < 256; ++b)
        if (b != '\r' && b != '\n')
            binary += char(b);
    binary += "\r\n" + QByteArray(2, '\0') + "\xa0\xff\r\n";
    QTest::newRow("binary") << binary << TextEncoding::Latin1;
    QTest::newRow("GB18030") << QByteArray("1\r\n00:00:01:000 --> 00:00:02:500\r\n"
                                           "\xc4\xe3\xba\xc3\xa3\xac\xca\xc0\xbd\xe7\r\n\r\n")
                             << TextEncoding::Gb18030;
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xef\xbb\xbf" "1\r\nA\xc2\xa0" "B\r\n")
                                    << TextEncoding::Utf8WithBom;
    QTest::newRow("Latin-1 no-break space") << QByteArray("caf\xe9 cr\xe8me\r\n\xa0!\r\n") << TextEncoding::Latin1;
}

void TestSubtitleDocument::unchangedFileSavesSameBytes()
{
    QFETCH(QByteArray, file);
    QFETCH(TextEncoding, encoding);
    load(file);
    QCOMPARE(document_->encoding(), encoding);
    QCOMPARE(document_->bytes(), file);
}

void TestSubtitleDocument::typedTextIsEncoded_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<TextEncoding>("encoding");

    QTest::newRow("GB18030 stays GB18030")
        << QByteArray("\xc4\xe3\xba\xc3\r\n") << QByteArray("\xc4\xe3\xba\xc3\r\n\xd7\xd6\r\n")
        << TextEncoding::Gb18030;
    QTest::newRow("Latin-1 becomes UTF-8") << QByteArray("caf\xe9\r\n")
                                           << QByteArray("caf\xc3\xa9\r\n\xe5\xad\x97\r\n")
                                           << TextEncoding::Utf8;
}

void TestSubtitleDocument::typedTextIsEncoded()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, saved);
    QFETCH(TextEncoding, encoding);
    load(file);
    document_->appendLine(QStringLiteral("字"));
    QCOMPARE(document_->bytes(), saved);
    QCOMPARE(document_->encoding(), encoding);
}

QTEST_MAIN(TestSubtitleDocument)
#include "SubtitleDocumentTest.moc"
