#include "document/SubtitleFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace {

const QByteArray Utf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");
constexpr char Gb18030Name[] = "GB18030";

bool IsPathSeparator(QChar c)
{
#ifdef Q_OS_WIN
    return c == u'/' || c == u'\\' || c == u':';
#else
    return c == u'/';  // ':' and '\' are ordinary file-name characters here
#endif
}

[[noreturn]] void Fail(const char* action, const QString& path, const QString& reason)
{
    throw std::runtime_error(QStringLiteral("Cannot %1 subtitle file \"%2\": %3.")
                                 .arg(QLatin1String(action), QDir::toNativeSeparators(path), reason)
                                 .toStdString());
}

// Decided from the permission bits, not from access(): root may write
// anywhere, yet a file or folder the user marked read-only must stay so
// (as the read-only attribute does on Windows).
bool HasWriteBit(const QFileInfo& info)
{
    return info.permissions() & (QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther);
}

std::optional<QString> DecodeStrictly(QStringDecoder decoder, QByteArrayView bytes)
{
    QString text = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

std::optional<QString> DecodeUtf8(QByteArrayView bytes)
{
    return DecodeStrictly(QStringDecoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless
                                                                   | QStringDecoder::Flag::ConvertInitialBom),
                          bytes);
}

std::optional<QByteArray> EncodeGb18030(const QString& text)
{
    QStringEncoder encoder(Gb18030Name, QStringEncoder::Flag::Stateless);
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
}

// Only when the bytes come back unchanged, so saving cannot alter the file.
std::optional<QString> DecodeGb18030(const QByteArray& bytes)
{
    auto text = DecodeStrictly(QStringDecoder(Gb18030Name, QStringDecoder::Flag::Stateless), bytes);
    if (!text || EncodeGb18030(*text) != bytes)
        return std::nullopt;
    return text;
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
QByteArray EncodeUtf8(const QString& text, QByteArrayView prefix = {})
{
    QByteArray bytes(prefix.size() + Utf8SizeBound(text), Qt::Uninitialized);
    std::copy(prefix.begin(), prefix.end(), bytes.data());
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    const char* end = encoder.appendToBuffer(bytes.data() + prefix.size(), text);
    bytes.truncate(end - bytes.constData());
    return bytes;
}

bool FitsLatin1(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
}

QString WriteFailure(const QFileDevice& file)
{
    return file.error() != QFileDevice::NoError ? file.errorString()
                                                 : QStringLiteral("not all of it could be written");
}

void WriteInPlace(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        Fail("save", path, file.errorString());
    if (file.write(bytes) != bytes.size() || !file.flush())
        Fail("save", path, WriteFailure(file));
}

void WriteAndReplace(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        Fail("save", path, file.errorString());
    // A short write (full disk, size limit) may report no error, and commit()
    // overlooks a failing flush, so both are checked before the new file may
    // replace the old one.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        Fail("save", path, WriteFailure(file));
    }
    if (!file.commit())
        Fail("save", path, file.errorString());
}

}  // namespace

SubtitlePaths SubtitlePathFor(const QString& videoPath)
{
    auto separator = videoPath.size() - 1;
    while (separator >= 0 && !IsPathSeparator(videoPath[separator]))
        --separator;
    SubtitlePaths paths;
    paths.videoDir = videoPath.left(separator + 1);
    const QString fileName = videoPath.mid(separator + 1);
    const auto dot = fileName.lastIndexOf(u'.');
    paths.videoBaseName = dot < 0 ? fileName : fileName.left(dot);
    paths.subtitlePath = paths.videoDir + paths.videoBaseName + QStringLiteral(".srt");
    return paths;
}

bool SubtitleFileExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

DecodedText DecodeSubtitleBytes(const QByteArray& bytes)
{
    if (bytes.startsWith(Utf8Bom)) {
        if (auto text = DecodeUtf8(QByteArrayView(bytes).sliced(Utf8Bom.size())))
            return {*text, TextEncoding::Utf8WithBom};
    } else if (auto text = DecodeUtf8(bytes)) {
        return {*text, TextEncoding::Utf8};
    }
    if (auto text = DecodeGb18030(bytes))
        return {*text, TextEncoding::Gb18030};
    return {QString::fromLatin1(bytes), TextEncoding::Latin1};
}

QByteArray EncodeSubtitleText(const QString& text, TextEncoding& encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        return EncodeUtf8(text);
    case TextEncoding::Utf8WithBom:
        return EncodeUtf8(text, Utf8Bom);
    case TextEncoding::Gb18030:
        if (auto bytes = EncodeGb18030(text))
            return *bytes;
        break;
    case TextEncoding::Latin1:
        if (FitsLatin1(text))
            return text.toLatin1();
        break;
    }
    // A character the file's own encoding cannot hold must not be lost.
    encoding = TextEncoding::Utf8;
    return EncodeUtf8(text);
}

QByteArray ReadSubtitleFile(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        Fail("read", path, QStringLiteral("the file does not exist"));
    if (info.isDir())
        Fail("read", path, QStringLiteral("it is a folder"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Fail("read", path, file.errorString());
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        Fail("read", path, file.errorString());
    return bytes;
}

void WriteSubtitleFile(const QString& path, const QByteArray& bytes)
{
    if (path.isEmpty())
        throw std::runtime_error("There is no subtitle file yet: open a video first.");
    const QFileInfo file(path);
    if (file.isDir())
        Fail("save", path, QStringLiteral("it is a folder"));
    if (file.exists() && !HasWriteBit(file))
        Fail("save", path, QStringLiteral("the file is read-only"));
    const QFileInfo folder(file.absolutePath());
    if (folder.isDir() && !HasWriteBit(folder)) {
        // No new file can go beside it, so the old one is written in place.
        if (!file.exists())
            Fail("save", path, QStringLiteral("the folder is read-only"));
        WriteInPlace(path, bytes);
        return;
    }
    WriteAndReplace(path, bytes);
}

BackupOutcome BackUpSubtitleFile(const QString& path)
{
    // Nothing at the path to protect, and the older backup is kept.
    if (!QFileInfo::exists(path))
        return BackupOutcome::Moved;
    const QString backup = path + QStringLiteral(".bak");
    QFile::remove(backup);
    if (QFile::rename(path, backup))
        return BackupOutcome::Moved;
    if (QFile::copy(path, backup))
        return BackupOutcome::Copied;
    return BackupOutcome::Failed;
}
