#include "document/TextEncoding.h"

#include "document/PosixFile.h"

#include <QCoreApplication>
#include <QStringDecoder>
#include <QStringEncoder>

#include <uchardet.h>

#include <algorithm>
#include <memory>
#include <type_traits>

using Form = TextEncoding::Form;

// Constant-initialized, so they hold their value before any other static
// object is built.
constinit const TextEncoding TextEncoding::Utf8{Form::Utf8};
constinit const TextEncoding TextEncoding::Utf8WithBom{Form::Utf8WithBom};
constinit const TextEncoding TextEncoding::Utf16LE{Form::Utf16LE};
constinit const TextEncoding TextEncoding::Utf16BE{Form::Utf16BE};
constinit const TextEncoding TextEncoding::Utf32LE{Form::Utf32LE};
constinit const TextEncoding TextEncoding::Utf32BE{Form::Utf32BE};
constinit const TextEncoding TextEncoding::Gb18030{Form::Gb18030};
constinit const TextEncoding TextEncoding::Latin1{Form::Latin1};

namespace {

constexpr char Gb18030Name[] = "GB18030";

struct UnicodeForm {
    QStringConverter::Encoding converter;
    QByteArrayView bom;
};

std::optional<UnicodeForm> UnicodeFormOf(Form form)
{
    switch (form) {
    case Form::Utf8:
        return UnicodeForm{QStringConverter::Utf8, {}};
    case Form::Utf8WithBom:
        return UnicodeForm{QStringConverter::Utf8, "\xEF\xBB\xBF"};
    case Form::Utf16LE:
        return UnicodeForm{QStringConverter::Utf16LE, "\xFF\xFE"};
    case Form::Utf16BE:
        return UnicodeForm{QStringConverter::Utf16BE, "\xFE\xFF"};
    case Form::Utf32LE:
        return UnicodeForm{QStringConverter::Utf32LE, QByteArrayView("\xFF\xFE\0\0", 4)};
    case Form::Utf32BE:
        return UnicodeForm{QStringConverter::Utf32BE, QByteArrayView("\0\0\xFE\xFF", 4)};
    default:
        return std::nullopt;
    }
}

// Decoded into room of our own, so that a long text gets large pages.
std::optional<QString> DecodeStrictly(QStringDecoder decoder, QByteArrayView bytes)
{
    QString text(decoder.requiredSpace(bytes.size()), Qt::Uninitialized);
    AdviseLargePages(text.data(), text.size() * qsizetype(sizeof(QChar)));
    const QChar* end = decoder.appendToBuffer(text.data(), bytes);
    if (decoder.hasError())
        return std::nullopt;
    text.truncate(end - text.constData());
    // Room for the worst case is up to three times the text (CJK in UTF-8); it is kept for as long as the document.
    text.squeeze();
    return text;
}

// A second mark after the first is text, and comes back as text.
std::optional<QString> DecodeUnicode(const UnicodeForm& form, QByteArrayView bytes)
{
    if (!bytes.startsWith(form.bom))
        return std::nullopt;
    return DecodeStrictly(QStringDecoder(form.converter, QStringDecoder::Flag::Stateless
                                                             | QStringDecoder::Flag::ConvertInitialBom),
                          bytes.sliced(form.bom.size()));
}

// At most what the encoder writes: 4 bytes for a surrogate pair, 3 for a
// stray surrogate (written as U+FFFD).
qsizetype Utf8SizeBound(QStringView text)
{
    qsizetype size = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            size += 1;
        } else if (c < 0x800) {
            size += 2;
        } else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            size += 4;
            ++i;
        } else {
            size += 3;
        }
    }
    return size;
}

// Sized to fit, where toUtf8() takes three bytes a character: fresh memory
// that large is what makes saving a long document slow.
QByteArray EncodeUtf8(const QString& text, QByteArrayView bom)
{
    QByteArray bytes(bom.size() + Utf8SizeBound(text), Qt::Uninitialized);
    std::copy(bom.begin(), bom.end(), bytes.data());
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    const char* end = encoder.appendToBuffer(bytes.data() + bom.size(), text);
    bytes.truncate(end - bytes.constData());
    return bytes;
}

// Every text fits: stray surrogates are kept by UTF-16 and written as U+FFFD
// by UTF-32, as by UTF-8.
QByteArray EncodeUnicode(const UnicodeForm& form, const QString& text)
{
    if (form.converter == QStringConverter::Utf8)
        return EncodeUtf8(text, form.bom);
    return form.bom.toByteArray() + QStringEncoder(form.converter, QStringEncoder::Flag::Stateless).encode(text);
}

// Only when the bytes read back as the same text: an encoder may write a
// character it lacks as a look-alike (a fallback) without reporting it.
std::optional<QByteArray> EncodeLegacy(const char* codecName, const QString& text)
{
    QStringEncoder encoder(codecName, QStringEncoder::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    const auto back = DecodeStrictly(QStringDecoder(codecName, QStringDecoder::Flag::Stateless), bytes);
    if (back != text)
        return std::nullopt;
    return bytes;
}

bool FitsLatin1(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

const char* LegacyCodecName(const TextEncoding& encoding)
{
    return encoding.form() == Form::Gb18030 ? Gb18030Name : encoding.codecName().constData();
}

std::optional<QByteArray> Encode(const TextEncoding& encoding, const QString& text)
{
    if (const auto unicode = UnicodeFormOf(encoding.form()))
        return EncodeUnicode(*unicode, text);
    if (encoding.form() == Form::Latin1)
        return FitsLatin1(text) ? std::optional(text.toLatin1()) : std::nullopt;
    return EncodeLegacy(LegacyCodecName(encoding), text);
}

std::optional<QString> Decode(const TextEncoding& encoding, const QByteArray& bytes)
{
    if (const auto unicode = UnicodeFormOf(encoding.form()))
        return DecodeUnicode(*unicode, bytes);
    if (encoding.form() == Form::Latin1)
        return QString::fromLatin1(bytes);
    return DecodeStrictly(QStringDecoder(LegacyCodecName(encoding), QStringDecoder::Flag::Stateless), bytes);
}

// Strict UTF-8 decoding already maps each text to one byte sequence, so only
// the other encodings are encoded back to compare (some decoders take bytes
// they cannot write back, or report no error for bytes they do not know).
std::optional<DecodedText> DecodeKeepingBytes(const TextEncoding& encoding, const QByteArray& bytes)
{
    auto text = Decode(encoding, bytes);
    if (!text)
        return std::nullopt;
    const bool isUtf8 = encoding == TextEncoding::Utf8 || encoding == TextEncoding::Utf8WithBom;
    if (!isUtf8 && Encode(encoding, *text) != bytes)
        return std::nullopt;
    return DecodedText{*std::move(text), encoding};
}

// The detector's names for codecs that Qt knows by another name.
QByteArrayView QtCodecName(QByteArrayView detectedName)
{
    return detectedName == "UHC" ? "windows-949" : detectedName;
}

std::optional<TextEncoding> DetectLegacyEncoding(const QByteArray& bytes)
{
    const std::unique_ptr<std::remove_pointer_t<uchardet_t>, decltype(&uchardet_delete)> detector(
        uchardet_new(), &uchardet_delete);
    if (!detector || uchardet_handle_data(detector.get(), bytes.constData(), size_t(bytes.size())) != 0)
        return std::nullopt;
    uchardet_data_end(detector.get());
    return TextEncoding::Legacy(QtCodecName(uchardet_get_charset(detector.get())));
}

}  // namespace

TextEncoding::TextEncoding(QByteArray codecName) : form_(Form::Legacy), codecName_(std::move(codecName)) {}

std::optional<TextEncoding> TextEncoding::Legacy(QByteArrayView codecName)
{
    const QByteArray name = codecName.toByteArray();
    // Qt's own converters are the Unicode forms and Latin-1.
    if (const auto builtIn = QStringConverter::encodingForName(name.constData()))
        return *builtIn == QStringConverter::Latin1 ? std::optional(Latin1) : std::nullopt;
    const QStringDecoder decoder(name.constData());
    if (!decoder.isValid())
        return std::nullopt;
    QByteArray qtName(decoder.name());  // empty for some codecs ICU knows by no standard name
    if (qtName.isEmpty())
        qtName = name;
    if (qtName.compare(Gb18030Name, Qt::CaseInsensitive) == 0)
        return Gb18030;
    if (qtName.toUpper().startsWith("UTF") || qtName.toUpper().contains("UCS"))
        return std::nullopt;
    return TextEncoding(qtName);
}

QString EncodingDisplayName(const TextEncoding& encoding)
{
    switch (encoding.form()) {
    case Form::Utf8:
        return QStringLiteral("UTF-8");
    case Form::Utf8WithBom:
        return QCoreApplication::translate("TextEncoding", "带 BOM 的 UTF-8");
    case Form::Utf16LE:
        return QStringLiteral("UTF-16 LE");
    case Form::Utf16BE:
        return QStringLiteral("UTF-16 BE");
    case Form::Utf32LE:
        return QStringLiteral("UTF-32 LE");
    case Form::Utf32BE:
        return QStringLiteral("UTF-32 BE");
    case Form::Gb18030:
        return QStringLiteral("GB18030");
    case Form::Latin1:
        return QStringLiteral("Latin-1");
    case Form::Legacy:
        break;
    }
    return QString::fromLatin1(encoding.codecName());
}

DecodedText DecodeSubtitleBytes(const QByteArray& bytes)
{
    // UTF-32 LE first: its mark begins with the UTF-16 LE mark.
    for (const TextEncoding* unicode : {&TextEncoding::Utf32LE, &TextEncoding::Utf32BE, &TextEncoding::Utf16LE,
                                        &TextEncoding::Utf16BE, &TextEncoding::Utf8WithBom, &TextEncoding::Utf8}) {
        if (auto decoded = DecodeKeepingBytes(*unicode, bytes))
            return *std::move(decoded);
    }
    if (const auto detected = DetectLegacyEncoding(bytes)) {
        if (auto decoded = DecodeKeepingBytes(*detected, bytes))
            return *std::move(decoded);
    }
    if (auto decoded = DecodeKeepingBytes(TextEncoding::Gb18030, bytes))
        return *std::move(decoded);
    return {QString::fromLatin1(bytes), TextEncoding::Latin1};
}

bool TextEncoding::isUnicode() const
{
    return UnicodeFormOf(form_).has_value();
}

bool EncodingHolds(const TextEncoding& encoding, const QString& text)
{
    return encoding.isUnicode() || Encode(encoding, text).has_value();
}

QByteArray EncodeSubtitleText(const QString& text, TextEncoding& encoding)
{
    if (auto bytes = Encode(encoding, text))
        return *std::move(bytes);
    // A character the file's own encoding cannot hold must not be lost.
    encoding = TextEncoding::Utf8;
    return EncodeUtf8(text, {});
}
