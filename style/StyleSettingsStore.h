#pragma once

#include "style/StyleFields.h"

#include <QColor>
#include <QMap>
#include <QString>

// The thirteen style values of the per-user settings store. Every operation
// opens the store, reads or writes, and closes it: an INI file in the user's
// config folder.
// Failures throw std::runtime_error with the store's reason. A store file
// that is not a regular file of at most 1 MB is never opened: it reads as
// empty and refuses writes.

namespace StyleStore {
inline const QString FontColorD = QStringLiteral("srtFontColorD");
inline const QString FontNameD = QStringLiteral("srtFontNameD");
inline const QString FontSizeD = QStringLiteral("srtFontSizeD");
inline const QString FontPosLD = QStringLiteral("srtFontPosLD");
inline const QString FontPosUD = QStringLiteral("srtFontPosUD");
inline const QString Default = QStringLiteral("srtDefault");
inline const QString Bord = QStringLiteral("srtBord");
inline const QString Shad = QStringLiteral("srtShad");
inline const QString FontColor = QStringLiteral("srtFontColor");
inline const QString FontName = QStringLiteral("srtFontName");
inline const QString FontSize = QStringLiteral("srtFontSize");
inline const QString FontPosL = QStringLiteral("srtFontPosL");
inline const QString FontPosU = QStringLiteral("srtFontPosU");

// Where the INI file lies (under XDG_CONFIG_HOME).
QString StorePath();
}

void WriteStyleDefaults();
void WriteCustomStyle(const StyleFields& values);   // positions stored trimmed
void WriteDefaultFlag(const QString& flag);
void WriteStoreValue(const QString& name, const QString& text);
// The group holds these values afterwards, and no others.
void WriteStoreGroup(const QString& group, const QMap<QString, QString>& values);
// The group's values that are text, by name.
QMap<QString, QString> ReadStoreGroup(const QString& group);
QString ReadDefaultFlag();
// A missing or empty value reads as the empty text; a value that is not a
// plain string throws.
QString ReadStyleValue(const QString& name);

QString ColorToHexText(const QColor& color);      // "FF8000"
QColor HexTextToColor(const QString& text);       // throws on an empty or non-hex pair
