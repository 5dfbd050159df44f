#include "shots/ShotCache.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>

namespace {

constexpr quint32 Magic = 0x43534854; // "CSHT"
constexpr quint16 Version = 1;
// More than one cut a frame at 1000 frames a second for 48 hours: damage.
constexpr quint32 MostCuts = 1000u * 60 * 60 * 48;

struct VideoKey {
    QString path;
    qint64 size = 0;
    qint64 modified = 0;
};

std::optional<VideoKey> keyOf(const QString& videoPath)
{
    const QFileInfo video(videoPath);
    if (!video.isFile())
        return std::nullopt;
    return VideoKey{video.absoluteFilePath(), video.size(), video.lastModified().toMSecsSinceEpoch()};
}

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
    if (in.status() != QDataStream::Ok || stored.path != key.path || stored.size != key.size
        || stored.modified != key.modified || count > MostCuts || count > bytes.size() / sizeof(double))
        return std::nullopt;
    shots.cuts.resize(count);
    for (double& cut : shots.cuts)
        in >> cut;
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
    QFile entry(entryPath(videoPath));
    if (!entry.open(QIODevice::ReadOnly))
        return std::nullopt;
    // A checksum after the payload tells a torn or altered entry.
    const QByteArray bytes = entry.readAll();
    if (bytes.size() < 2)
        return std::nullopt;
    const QByteArray body = bytes.chopped(2);
    const quint16 sum = quint16((quint8(bytes.at(bytes.size() - 2)) << 8) | quint8(bytes.back()));
    if (qChecksum(body) != sum)
        return std::nullopt;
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
    QSaveFile entry(entryPath(videoPath));
    return entry.open(QIODevice::WriteOnly) && entry.write(bytes) == bytes.size() && entry.commit();
}
