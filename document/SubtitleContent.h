#pragma once

#include <QByteArrayView>
#include <QString>

#include <optional>

// Whether bytes can be a subtitle file at all: a file that plainly is not
// one (a video given the wrong name, a disk image) is neither loaded nor
// moved nor written over.

inline constexpr qint64 MaxSubtitleFileSize = 100LL * 1024 * 1024;

// How much of a file's start tells text from binary well enough.
inline constexpr qint64 SubtitleSniffSize = 64 * 1024;

std::optional<QString> WhyTooLargeForSubtitles(qint64 size);

// UTF-16 and UTF-32 with a byte-order mark hold NUL bytes in any text; in
// any other, a NUL is a stray byte, and text holds no more than a few
// (one control byte in twenty once there is a NUL; one in ten without).
std::optional<QString> WhyNotSubtitleText(QByteArrayView bytes);
