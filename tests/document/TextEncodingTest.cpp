/*
 * Checks that subtitle files in Unicode and legacy encodings are decoded to the right text and
 * written back byte for byte, and that text which no longer fits its encoding is written as UTF-8.
 * The expected bytes are either spelled out or made by CueIn with Qt's own encoder, while CueBlock
 * gives the matching text. LegacyNamed supplies the encodings that are looked up by codec name.
 * The last two tests cover that lookup and the names shown for encodings.
 */
#include "document/TextEncoding.h"

#include <QStringEncoder>
#include <QTest>

// Lets both types serve as data columns, which addColumn and QFETCH pass through Qt's meta-type
// system.
Q_DECLARE_METATYPE(TextEncoding)
Q_DECLARE_METATYPE(std::optional<TextEncoding>)

char* toString(const TextEncoding& encoding)
{
    // QCOMPARE prints failures through this function and frees the result with delete[], so the
    // name must be copied with qstrdup. The byte array behind constData() is gone once the
    // statement ends.
    return qstrdup(EncodingDisplayName(encoding).toUtf8().constData());
}

namespace {

// Gives 254 different byte values, then a CRLF, three NULs, FF FE and another CRLF, 263 bytes in
// all. FF FE inside the data must not be taken for a byte order mark.
QByteArray AllBytesButLineBreaks()
{
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        if (b != '\r' && b != '\n')
            bytes += char(b);
    // The NULs need a sized QByteArray, since a plain literal would end at its first NUL when
    // appended.
    return bytes + "\r\n" + QByteArray(3, '\0') + "\xff\xfe\r\n";
}

TextEncoding LegacyNamed(const char* name)
{
    const auto encoding = TextEncoding::Legacy(name);
    // Which codecs Qt knows depends on how it was built. Stopping here names the missing codec
    // instead of dereferencing an empty optional.
    if (!encoding)
        qFatal("Qt does not know the codec %s", name);
    return *encoding;
}

// A cue as other programs write them, in a legacy codec: long enough for the
// detector to tell the codec.
QByteArray CueIn(const char* codec, const QString& text)
{
    QStringEncoder encoder(codec);
    // encode() returns a proxy and converts only when that becomes a QByteArray. With auto here,
    // hasError() would be asked before any character was encoded.
    const QByteArray bytes = encoder.encode("1\r\n00:00:01,000 --> 00:00:02,500\r\n" + text + "\r\n\r\n");
    if (encoder.hasError())
        qFatal("the fixture does not fit %s", codec);
    return bytes;
}

// Must wrap the text in the same lines as CueIn, because the tables expect the bytes of the one to
// decode to the string of the other.
QString CueBlock(const QString& text)
{
    return "1\r\n00:00:01,000 --> 00:00:02,500\r\n" + text + "\r\n\r\n";
}

}  // namespace

class TestTextEncoding : public QObject {
    Q_OBJECT

private slots:
    void decodeAndEncodeBack_data();
    void decodeAndEncodeBack();
    void encode_data();
    void encode();
    void legacyByName_data();
    void legacyByName();
    void displayName_data();
    void displayName();
};

// Each file is read as the right text, and the text is written back as the
// very same bytes.
void TestTextEncoding::decodeAndEncodeBack_data()
{
    // Bytes have to be wrapped in QByteArray in the rows, as a bare literal would be stored as a
    // QString.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QString>("text");

    QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9 \xe5\xad\x97\r\n") << TextEncoding::Utf8
                           << QStringLiteral("café 字\r\n");
    // The mark is left out of the text and remembered in the encoding, which is what brings it
    // back on writing.
    QTest::newRow("UTF-8 with BOM") << QByteArray("\xef\xbb\xbf" "a\xc2\xa0\r\n")
                                    << TextEncoding::Utf8WithBom << QStringLiteral("a\u00a0\r\n");
    // Only the first mark is taken off; the second is part of the text as U+FEFF. The literal is
    // split because \"a\" is a hex digit and would join the escape before it.
    QTest::newRow("BOM twice keeps the second") << QByteArray("\xef\xbb\xbf\xef\xbb\xbf" "a")
                                                << TextEncoding::Utf8WithBom << QStringLiteral("\ufeffa");
    // The length is given because the data contains NULs: 2 bytes of mark and eight 2-byte units
    // make 18. U+1F600 takes two of these units, D83D and DE00, low byte first.
    QTest::newRow("UTF-16 LE") << QByteArray("\xff\xfe" "1\0\r\0\n\0\x57\x5b\x3d\xd8\x00\xde\r\0\n\0", 18)
                               << TextEncoding::Utf16LE << QStringLiteral("1\r\n字\U0001F600\r\n");
    // The literal is split after the first NUL, as \"\\01\" would be read as one octal escape.
    QTest::newRow("UTF-16 BE") << QByteArray("\xfe\xff" "\0" "1\0\r\0\n\x5b\x57\xd8\x3d\xde\x00\0\r\0\n", 18)
                               << TextEncoding::Utf16BE << QStringLiteral("1\r\n字\U0001F600\r\n");
    QTest::newRow("UTF-16 LE, BOM twice") << QByteArray("\xff\xfe\xff\xfe" "a\0", 6) << TextEncoding::Utf16LE
                                          << QStringLiteral("\ufeffa");
    // These bytes also begin with the UTF-16 LE mark FF FE, so the longer mark has to win.
    QTest::newRow("UTF-32 LE") << QByteArray("\xff\xfe\0\0" "a\0\0\0\r\0\0\0\n\0\0\0\x00\xf6\x01\0", 20)
                               << TextEncoding::Utf32LE << QStringLiteral("a\r\n\U0001F600");
    QTest::newRow("UTF-32 BE") << QByteArray("\0\0\xfe\xff" "\0\0\0a\0\0\0\r\0\0\0\n\0\x01\xf6\x00", 20)
                               << TextEncoding::Utf32BE << QStringLiteral("a\r\n\U0001F600");
    // Three bytes after the mark cannot be whole UTF-16 units. Latin-1 gives each byte the
    // character of the same value, so the file still comes back unchanged, with the mark as two
    // letters of text.
    QTest::newRow("UTF-16 mark, odd length") << QByteArray("\xff\xfe" "a\0b", 5) << TextEncoding::Latin1
                                             << QString::fromLatin1("\xff\xfe" "a\0b", 5);
    QTest::newRow("GB18030") << QByteArray("\xc4\xe3\xba\xc3\xa3\xac\xca\xc0\xbd\xe7\r\n")
                             << TextEncoding::Gb18030 << QStringLiteral("你好，世界\r\n");
    QTest::newRow("GB18030 cue") << CueIn("GB18030", QStringLiteral("你好，世界。这是一个字幕测试。"))
                                 << TextEncoding::Gb18030 << CueBlock(QStringLiteral("你好，世界。这是一个字幕测试。"));
    QTest::newRow("Big5") << CueIn("Big5", QStringLiteral("這是一個測試，我們來看看字幕。"))
                          << LegacyNamed("Big5") << CueBlock(QStringLiteral("這是一個測試，我們來看看字幕。"));
    QTest::newRow("Shift_JIS") << CueIn("Shift_JIS", QStringLiteral("こんにちは、世界。字幕のテストです。"))
                               << LegacyNamed("Shift_JIS")
                               << CueBlock(QStringLiteral("こんにちは、世界。字幕のテストです。"));
    QTest::newRow("EUC-KR") << CueIn("windows-949", QStringLiteral("안녕하세요, 세계. 자막 시험입니다."))
                            << LegacyNamed("windows-949") << CueBlock(QStringLiteral("안녕하세요, 세계. 자막 시험입니다."));
    // The curly quotes, the dash and the euro sign use bytes from 0x80 to 0x9F, which are control
    // codes in Latin-1. The next row has no such bytes and is expected as Latin-1.
    QTest::newRow("Windows-1252") << CueIn("windows-1252", QStringLiteral("“Déjà vu” – encore 5 €"))
                                  << LegacyNamed("windows-1252") << CueBlock(QStringLiteral("“Déjà vu” – encore 5 €"));
    QTest::newRow("Latin-1") << CueIn("ISO-8859-1", QStringLiteral("C'est l'été, ça va très bien à côté."))
                             << TextEncoding::Latin1 << CueBlock(QStringLiteral("C'est l'été, ça va très bien à côté."));
    QTest::newRow("binary") << AllBytesButLineBreaks() << TextEncoding::Latin1
                            << QString::fromLatin1(AllBytesButLineBreaks());
    // An empty file counts as UTF-8 without a mark, so nothing is written back for it.
    QTest::newRow("empty") << QByteArray() << TextEncoding::Utf8 << QString();
}

void TestTextEncoding::decodeAndEncodeBack()
{
    QFETCH(QByteArray, bytes);
    QFETCH(TextEncoding, encoding);
    QFETCH(QString, text);
    const DecodedText decoded = DecodeSubtitleBytes(bytes);
    QCOMPARE(decoded.text, text);
    QCOMPARE(decoded.encoding, encoding);
    // EncodeSubtitleText can change the encoding passed to it, so it gets a copy. The last
    // comparison shows that it did not fall back to UTF-8.
    TextEncoding written = decoded.encoding;
    QCOMPARE(EncodeSubtitleText(decoded.text, written), bytes);
    QCOMPARE(written, encoding);
}

// Typed text stays in the file's encoding where it fits; a character that
// does not fit makes the whole file UTF-8.
void TestTextEncoding::encode_data()
{
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<TextEncoding>("encodingAfter");

    // The é changes too: it becomes C3 A9, where the next row writes it as the single byte E9.
    QTest::newRow("Chinese into Latin-1") << TextEncoding::Latin1 << QStringLiteral("café 字")
                                          << QByteArray("caf\xc3\xa9 \xe5\xad\x97") << TextEncoding::Utf8;
    QTest::newRow("Latin-1 that fits") << TextEncoding::Latin1 << QStringLiteral("café")
                                       << QByteArray("caf\xe9") << TextEncoding::Latin1;
    QTest::newRow("GB18030 holds Chinese") << TextEncoding::Gb18030 << QStringLiteral("字€")
                                           << QByteArray("\xd7\xd6\xa2\xe3") << TextEncoding::Gb18030;
    QTest::newRow("Big5 that fits") << LegacyNamed("Big5") << QStringLiteral("中文")
                                    << QByteArray("\xa4\xa4\xa4\xe5") << LegacyNamed("Big5");
    // 中 is A4 A4 in the row above, but here E4 B8 AD, since one emoji moves the whole text to
    // UTF-8.
    QTest::newRow("emoji into Big5") << LegacyNamed("Big5") << QStringLiteral("中\U0001F600")
                                     << QByteArray("\xe4\xb8\xad\xf0\x9f\x98\x80") << TextEncoding::Utf8;
    QTest::newRow("Chinese into Windows-1252") << LegacyNamed("windows-1252") << QStringLiteral("€字")
                                               << QByteArray("\xe2\x82\xac\xe5\xad\x97") << TextEncoding::Utf8;
    QTest::newRow("Windows-1252 that fits") << LegacyNamed("windows-1252") << QStringLiteral("“€”")
                                            << QByteArray("\x93\x80\x94") << LegacyNamed("windows-1252");
    QTest::newRow("look-alike is no fit") << LegacyNamed("Shift_JIS") << QStringLiteral("¥")
                                          << QByteArray("\xc2\xa5") << TextEncoding::Utf8;
    // The text has no mark of its own; FF FE is written because the encoding calls for it.
    QTest::newRow("UTF-16 LE holds all") << TextEncoding::Utf16LE << QStringLiteral("é\U0001F600")
                                         << QByteArray("\xff\xfe\xe9\0\x3d\xd8\x00\xde", 8) << TextEncoding::Utf16LE;
    QTest::newRow("UTF-32 BE holds all") << TextEncoding::Utf32BE << QStringLiteral("é")
                                         << QByteArray("\0\0\xfe\xff\0\0\0\xe9", 8) << TextEncoding::Utf32BE;
    QTest::newRow("outside the BMP") << TextEncoding::Utf8 << QStringLiteral("x\U0001F600")
                                     << QByteArray("x\xf0\x9f\x98\x80") << TextEncoding::Utf8;
    // A low surrogate followed by a high one is no pair, so each becomes U+FFFD, EF BF BD. The
    // encoding is still UTF-8 afterwards.
    QTest::newRow("stray surrogates") << TextEncoding::Utf8 << QString(QChar(0xdc00)) + QChar(0xd800) + "b"
                                      << QByteArray("\xef\xbf\xbd\xef\xbf\xbd" "b") << TextEncoding::Utf8;
    QTest::newRow("BOM kept") << TextEncoding::Utf8WithBom << QStringLiteral("字")
                              << QByteArray("\xef\xbb\xbf\xe5\xad\x97") << TextEncoding::Utf8WithBom;
}

void TestTextEncoding::encode()
{
    QFETCH(TextEncoding, encoding);
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(TextEncoding, encodingAfter);
    // This call updates encoding in place, so it has to run before the next comparison.
    QCOMPARE(EncodeSubtitleText(text, encoding), bytes);
    QCOMPARE(encoding, encodingAfter);
}

void TestTextEncoding::legacyByName_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<std::optional<TextEncoding>>("encoding");

    // The spelling of the name makes no difference: both lookups must give equal encodings.
    QTest::newRow("detector's spelling") << QByteArray("BIG5") << TextEncoding::Legacy("Big5");
    // Names of encodings that have their own constant must give a value equal to that constant, so
    // comparisons work however the encoding was obtained.
    QTest::newRow("GB18030") << QByteArray("gb18030") << std::optional(TextEncoding::Gb18030);
    QTest::newRow("ISO-8859-1 is Latin-1") << QByteArray("ISO-8859-1") << std::optional(TextEncoding::Latin1);
    // Unicode encodings are refused here even under names that a converter knows, and the result
    // is an empty optional, as for an unknown name.
    QTest::newRow("UTF-16 is no legacy codec") << QByteArray("UTF-16") << std::optional<TextEncoding>();
    QTest::newRow("UCS-4 is no legacy codec") << QByteArray("UCS-4") << std::optional<TextEncoding>();
    QTest::newRow("unknown") << QByteArray("no-such-codec") << std::optional<TextEncoding>();
    QTest::newRow("empty") << QByteArray() << std::optional<TextEncoding>();
}

void TestTextEncoding::legacyByName()
{
    QFETCH(QByteArray, name);
    QFETCH(std::optional<TextEncoding>, encoding);
    QCOMPARE(TextEncoding::Legacy(name), encoding);
}

void TestTextEncoding::displayName_data()
{
    QTest::addColumn<TextEncoding>("encoding");
    QTest::addColumn<QString>("name");

    QTest::newRow("UTF-8") << TextEncoding::Utf8 << "UTF-8";
    QTest::newRow("UTF-16 BE") << TextEncoding::Utf16BE << "UTF-16 BE";
    QTest::newRow("Latin-1") << TextEncoding::Latin1 << "Latin-1";
    // The name shown is the codec's own spelling and not the one asked for, so BIG5 is shown as
    // Big5.
    QTest::newRow("Big5") << LegacyNamed("BIG5") << "Big5";
    QTest::newRow("Windows-1252") << LegacyNamed("WINDOWS-1252") << "windows-1252";
}

void TestTextEncoding::displayName()
{
    QFETCH(TextEncoding, encoding);
    QFETCH(QString, name);
    QCOMPARE(EncodingDisplayName(encoding), name);
}

// Creates a QCoreApplication but no GUI application, so tests added here cannot use widgets or
// windows.
QTEST_GUILESS_MAIN(TestTextEncoding)
#include "TextEncodingTest.moc"
