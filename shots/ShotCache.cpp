/*
 * Keeps the cuts found in a video on disk, one entry per video, so that they can be read back
 * while the video stays the same. The video's absolute path, size and modification time form its
 * key, which both names the entry and is stored inside it. write() puts a checksum after the
 * payload; read() checks that first, then lets parse() check the header, the key and the values.
 * An entry that fails at any step counts as absent, so a caller only ever sees a complete list or
 * none.
 */
#include "shots/ShotCache.h"

#include "document/FilePath.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr quint32 Magic = 0x43534854; // "CSHT"
// Lists made by an earlier detection are not read but made again.
constexpr quint16 Version = 2;
// More than one cut a frame at 1000 frames a second for 48 hours: damage.
constexpr quint32 MostCuts = 1000u * 60 * 60 * 48;

struct VideoKey {
    QString path;
    qint64 size = 0;
    qint64 modified = 0;
};

// Nothing for a video that is missing or not a regular file, which then can neither be read from
// the cache nor written to it.
std::optional<VideoKey> keyOf(const QString& videoPath)
{
    struct stat video {};
    if (::stat(EncodedPath(videoPath).constData(), &video) != 0 || !S_ISREG(video.st_mode))
        return std::nullopt;
    return VideoKey{QFileInfo(videoPath).absoluteFilePath(), qint64(video.st_size),
                    qint64(video.st_mtim.tv_sec) * 1000 + video.st_mtim.tv_nsec / 1'000'000};
}

// An entry's bytes, only from a regular file of an entry's size: whatever
// else sits at its name (a pipe would block, a device could be anything) is
// no entry.
std::optional<QByteArray> entryBytes(const QString& path)
{
    // The cuts and room to spare for the header and the video's path.
    constexpr qint64 largest = qint64(MostCuts) * sizeof(double) + 1024 * 1024;
    // O_NONBLOCK lets the open return at once even on a pipe, so that the check below gets to
    // refuse it.
    const int fd = ::open(EncodedPath(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    QFile entry;
    struct stat facts {};
    // Asking the open descriptor rather than the path makes sure the file checked is the one read,
    // even if the name is given to another meanwhile.
    if (::fstat(fd, &facts) != 0 || !S_ISREG(facts.st_mode) || facts.st_size > largest
        || !entry.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return std::nullopt;
    }
    return entry.readAll();
}

// parse() reads these fields in the same order and with the same types; a change to either needs
// the other changed and a new Version, or older entries would be misread.
QByteArray payload(const VideoKey& key, const ShotList& shots)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << Magic << Version << key.path << key.size << key.modified << shots.framesPerSecond
        << quint32(shots.cuts.size());
    for (const double cut : shots.cuts)
        out << cut;
    return bytes;
}

// The finite check comes before the sort check because NaN has no order. An empty list passes: a
// video may have no cuts.
bool plausible(const ShotList& shots)
{
    return std::isfinite(shots.framesPerSecond) && shots.framesPerSecond > 0.0
        && std::all_of(shots.cuts.begin(), shots.cuts.end(), [](double cut) { return std::isfinite(cut) && cut >= 0.0; })
        && std::is_sorted(shots.cuts.begin(), shots.cuts.end());
}

std::optional<ShotList> parse(const QByteArray& bytes, const VideoKey& key)
{
    QDataStream in(bytes);
    quint32 magic = 0;
    quint16 version = 0;
    VideoKey stored;
    ShotList shots;
    quint32 count = 0;
    in >> magic >> version;
    if (magic != Magic || version != Version)
        return std::nullopt;
    in >> stored.path >> stored.size >> stored.modified >> shots.framesPerSecond >> count;
    // The count is held against the entry's own size before memory is taken for it: 200 bytes have
    // room for at most 25 doubles, so a count of 1000000 is refused.
    if (in.status() != QDataStream::Ok || stored.path != key.path || stored.size != key.size
        || stored.modified != key.modified || count > MostCuts || count > bytes.size() / sizeof(double))
        return std::nullopt;
    shots.cuts.resize(count);
    for (double& cut : shots.cuts)
        in >> cut;
    // Bytes left over mean the count does not match the content, so the entry is refused as well.
    if (in.status() != QDataStream::Ok || !in.atEnd() || !plausible(shots))
        return std::nullopt;
    return shots;
}

} // namespace

ShotCache::ShotCache(QString folder)
    : folder_(std::move(folder))
{
}

QString ShotCache::defaultFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)).filePath(QStringLiteral("shots"));
}

QString ShotCache::entryPath(const QString& videoPath) const
{
    const auto key = keyOf(videoPath);
    if (!key)
        return {};
    // A video whose size or time has changed gets another name, so its old entry is no longer
    // found.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(key->path.toUtf8());
    hash.addData(QByteArray::number(key->size));
    hash.addData(QByteArray::number(key->modified));
    return QDir(folder_).filePath(QString::fromLatin1(hash.result().toHex()) + QStringLiteral(".shots"));
}

std::optional<ShotList> ShotCache::read(const QString& videoPath) const
{
    const auto key = keyOf(videoPath);
    if (!key)
        return std::nullopt;
    const auto read = entryBytes(entryPath(videoPath));
    if (!read)
        return std::nullopt;
    // A checksum after the payload tells a torn or altered entry.
    const QByteArray& bytes = *read;
    if (bytes.size() < 2)
        return std::nullopt;
    const QByteArray body = bytes.chopped(2);
    // The high byte comes first, as write() appends it. The casts to quint8 matter where char is
    // signed: 0xAB would otherwise turn negative and spoil the sum.
    const quint16 sum = quint16((quint8(bytes.at(bytes.size() - 2)) << 8) | quint8(bytes.back()));
    if (qChecksum(body) != sum)
        return std::nullopt;
    // entryPath() looked at the video anew; should it have changed since key was taken, the stored
    // key differs and parse() refuses the entry.
    return parse(body, *key);
}

bool ShotCache::write(const QString& videoPath, const ShotList& shots) const
{
    const auto key = keyOf(videoPath);
    if (!key || !QDir().mkpath(folder_))
        return false;
    QByteArray bytes = payload(*key, shots);
    const quint16 sum = qChecksum(bytes);
    bytes.append(char(sum >> 8)).append(char(sum & 0xff));
    // QSaveFile writes to a temporary file and puts it in place on commit(), so a write that fails
    // halfway leaves an earlier entry as it was.
    QSaveFile entry(entryPath(videoPath));
    return entry.open(QIODevice::WriteOnly) && entry.write(bytes) == bytes.size() && entry.commit();
}
