/*
 * Carries file names between bytes and QString without losing those that are not UTF-8.
 * DecodedPath() and EncodedPath() are each other's inverse, and the other functions work on the
 * decoded string, encoding it again only for calls to the system.
 */
#include "document/FilePath.h"

#include <QDir>

#include <algorithm>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Added to the byte: 0xFF becomes U+DCFF. Bytes below 0x80 are valid UTF-8 by themselves, so
// escapes begin at U+DC80.
constexpr char16_t EscapeBase = 0xDC00;

bool IsEscape(char16_t c)
{
    return c >= 0xDC80 && c <= 0xDCFF;
}

bool IsContinuation(unsigned char byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at the start of `bytes`, or 0.
qsizetype Utf8SequenceSize(QByteArrayView bytes)
{
    const auto at = [&bytes](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = at(0);
    if (lead < 0x80)
        return 1;
    qsizetype size = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    // C0 and C1 could only begin overlong forms of ASCII, so they are not leads. For the same
    // reason E0 needs a second byte from A0 and F0 one from 90, while F4 stops at 8F to stay
    // within U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        size = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        size = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;  // no encoded surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        size = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The size is tested first, so a sequence cut off at the end of the name is rejected before
    // its missing bytes are read.
    if (bytes.size() < size || at(1) < low || at(1) > high)
        return 0;
    for (qsizetype i = 2; i < size; ++i)
        if (!IsContinuation(at(i)))
            return 0;
    return size;
}

// Also true for ordinary surrogate pairs; they merely take the longer way through EncodedPath(),
// which encodes them the same.
bool HasEscapes(const QString& path)
{
    return std::any_of(path.begin(), path.end(), [](QChar c) { return c.isSurrogate(); });
}

}  // namespace

QString DecodedPath(QByteArrayView bytes)
{
    QString path;
    path.reserve(bytes.size());
    qsizetype i = 0;
    while (i < bytes.size()) {
        qsizetype run = i;
        // Valid bytes are gathered and converted together, up to the first odd one: 61 FF 62
        // becomes "a", U+DCFF, "b".
        while (run < bytes.size()) {
            const qsizetype size = Utf8SequenceSize(bytes.sliced(run));
            if (size == 0)
                break;
            run += size;
        }
        path += QString::fromUtf8(bytes.sliced(i, run - i));
        if (run < bytes.size())
            path += QChar(char16_t(EscapeBase + static_cast<unsigned char>(bytes[run++])));
        i = run;
    }
    return path;
}

QByteArray EncodedPath(const QString& path)
{
    if (!HasEscapes(path))
        return path.toUtf8();
    QByteArray bytes;
    bytes.reserve(path.size() * 3);
    qsizetype i = 0;
    while (i < path.size()) {
        qsizetype run = i;
        // A low surrogate behind a high one is half of a real character, not an escape: U+1F4C0 is
        // D83D DCC0, and DCC0 alone would be taken for byte C0.
        while (run < path.size() && !(IsEscape(path[run].unicode())
                                      && (run == 0 || !path[run - 1].isHighSurrogate())))
            ++run;
        bytes += QStringView(path).sliced(i, run - i).toUtf8();
        if (run < path.size())
            bytes += char(path[run++].unicode() - EscapeBase);
        i = run;
    }
    return bytes;
}

QString ShownPath(const QString& path)
{
    QString shown = QDir::toNativeSeparators(path);
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const bool paired = shown[i].isHighSurrogate() && i + 1 < shown.size() && shown[i + 1].isLowSurrogate();
        if (paired)
            ++i;
        else if (shown[i].isSurrogate())
            shown[i] = QChar::ReplacementCharacter;
    }
    return shown;
}

QString AbsolutePath(const QString& path)
{
    if (path.startsWith(u'/'))
        return QDir::cleanPath(path);
    // getcwd() allocates the buffer here, hence the free(). If it fails, the path is taken from
    // the root, and free() accepts the null pointer.
    char* folder = ::getcwd(nullptr, 0);
    const QString absolute = DecodedPath(folder ? folder : "/") + u'/' + path;
    std::free(folder);
    return QDir::cleanPath(absolute);
}

QString WithExtension(const QString& path, const QString& extension)
{
    const qsizetype nameStart = path.lastIndexOf(u'/') + 1;
    const qsizetype dot = path.lastIndexOf(u'.');
    // The dot must come after the name's first character: "/a.b/c" and "/a/.c" have no extension
    // and get one added, while "/a/b.txt" has its own replaced.
    return (dot > nameStart ? path.first(dot) : path) + u'.' + extension;
}

bool IsSameFile(const QString& a, const QString& b)
{
    struct stat first {}, second {};
    // Comparing the strings first also answers for files that do not exist yet; device and inode
    // then find links to one file.
    return AbsolutePath(a) == AbsolutePath(b)
           || (::stat(EncodedPath(a).constData(), &first) == 0 && ::stat(EncodedPath(b).constData(), &second) == 0
               && first.st_dev == second.st_dev && first.st_ino == second.st_ino);
}
