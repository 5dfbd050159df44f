#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

// The encoding a subtitle file was read in, so that it is written back the
// same way: a Unicode form or an 8-bit or multi-byte legacy codec. UTF-16 and
// UTF-32 are only read with a byte-order mark, so they are always written
// with it.
class TextEncoding {
public:
    enum class Form { Utf8, Utf8WithBom, Utf16LE, Utf16BE, Utf32LE, Utf32BE, Gb18030, Latin1, Legacy };

    static const TextEncoding Utf8;
    static const TextEncoding Utf8WithBom;
    static const TextEncoding Utf16LE;
    static const TextEncoding Utf16BE;
    static const TextEncoding Utf32LE;
    static const TextEncoding Utf32BE;
    static const TextEncoding Gb18030;
    static const TextEncoding Latin1;

    // A legacy codec by any name Qt knows ("Big5", "WINDOWS-1252", "Shift_JIS"):
    // nothing for an unknown name or a Unicode one.
    static std::optional<TextEncoding> Legacy(QByteArrayView codecName);

    constexpr TextEncoding() = default;  // UTF-8, as for every new file

    Form form() const { return form_; }
    // UTF-8, -16 or -32, which hold every character.
    bool isUnicode() const;
    // Qt's own name for a legacy codec; empty for the other forms.
    const QByteArray& codecName() const { return codecName_; }

    friend bool operator==(const TextEncoding&, const TextEncoding&) = default;

private:
    constexpr explicit TextEncoding(Form form) : form_(form) {}
    explicit TextEncoding(QByteArray codecName);

    Form form_ = Form::Utf8;
    QByteArray codecName_;
};

// The name to show the user, e.g. "UTF-16 LE", "Big5", "windows-1252".
QString EncodingDisplayName(const TextEncoding& encoding);

struct DecodedText {
    QString text;
    TextEncoding encoding = TextEncoding::Utf8;
};

// By a byte-order mark (UTF-32, UTF-16, UTF-8), else UTF-8 when valid, else
// the legacy encoding the detector names, else GB18030, else Latin-1, which
// maps every byte. An encoding is only taken when encoding the text in it
// gives back the same bytes, so that saving an unchanged text keeps the file.
DecodedText DecodeSubtitleBytes(const QByteArray& bytes);

// The text in the given encoding; where that encoding cannot hold every
// character, UTF-8 instead, and `encoding` is changed to say so (compare it
// with the one passed in to tell the user which encoding was left).
QByteArray EncodeSubtitleText(const QString& text, TextEncoding& encoding);

// Whether `encoding` holds every character of `text`, as EncodeSubtitleText
// would keep it.
bool EncodingHolds(const TextEncoding& encoding, const QString& text);
