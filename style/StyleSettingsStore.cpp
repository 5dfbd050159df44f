/*
 * Keeps the style settings as text in one INI file, and turns colours into hex digits and back.
 * Writes by name go through WriteValues, which sets the named keys and leaves the others, while
 * WriteStoreGroup replaces a whole group. Writers and readers ask StoreFileRefusal about the path
 * before making a QSettings: a refusal makes a write throw and a read come back empty. Nothing is
 * held between calls; the file is all they share.
 */
#include "style/StyleSettingsStore.h"

#include "document/SubtitleText.h"
#include "style/StoreFileKind.h"

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QVariant>

#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <utility>

namespace {

constexpr auto StoreFormat = QSettings::IniFormat;

using NamedValue = std::pair<QString, QString>;

// Called only once the status is not NoError, so whatever is not a format error is an access
// error.
QString StatusReason(QSettings::Status status)
{
    if (status == QSettings::FormatError)
        return QCoreApplication::translate("StyleSettingsStore", "其内容无法解析");
    return QCoreApplication::translate("StyleSettingsStore", "无法写入（没有权限，或无法创建其所在的文件夹）");
}

std::runtime_error NotSaved(const QString& path, const QString& reason)
{
    // Both values go in with one arg call: chained calls would also replace a “%2” that happens to
    // stand in the path.
    return std::runtime_error(QCoreApplication::translate("StyleSettingsStore", "无法将字体设置保存到 %1：%2")
                                  .arg(path, reason)
                                  .toStdString());
}

// A fresh QSettings per call: nothing may linger between operations, and the
// store path follows the environment of the moment. QSettings reads the file
// as it is made, so a file never to be read keeps it from being made.
void WriteValues(std::initializer_list<NamedValue> values)
{
    const QString path = StyleStore::StorePath();
    if (const std::optional<QString> refusal = StoreFileRefusal(path))
        throw NotSaved(path, *refusal);
    QSettings store(path, StoreFormat);
    for (const auto& [name, text] : values)
        store.setValue(name, text);
    // setValue changes only memory. Syncing here makes the status tell of this write; left to the
    // destructor, a failure would go unseen.
    store.sync();
    if (store.status() != QSettings::NoError)
        throw NotSaved(path, StatusReason(store.status()));
}

std::optional<int> HexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    return std::nullopt;
}

std::runtime_error NotAColour(const QString& text)
{
    return std::runtime_error(QCoreApplication::translate("StyleSettingsStore", "“%1”不是有效的颜色").arg(text).toStdString());
}

int HexPairValue(const QString& text, qsizetype from)
{
    // mid stops at the end of the text, so a lone last digit counts as a pair: “FF800” gives 255,
    // 128 and 0, while “FF80” leaves nothing for the third pair and throws.
    const QString pair = text.mid(from, 2);
    if (pair.isEmpty())
        throw NotAColour(text);
    int value = 0;
    for (QChar c : pair) {
        const std::optional<int> digit = HexDigitValue(c);
        if (!digit)
            throw NotAColour(text);
        value = value * 16 + *digit;
    }
    return value;
}

} // namespace

QString StyleStore::StorePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Cuemint/Cuemint.ini");
}

// Shares no key with WriteCustomStyle, so neither call overwrites the other's values.
void WriteStyleDefaults()
{
    WriteValues({
        {StyleStore::FontColorD, QStringLiteral("#FFFFFF")},
        {StyleStore::FontNameD, QStringLiteral("宋体")},
        {StyleStore::FontSizeD, QStringLiteral("18")},
        {StyleStore::FontPosLD, QStringLiteral("")},
        {StyleStore::FontPosUD, QStringLiteral("")},
        {StyleStore::Default, QStringLiteral("1")},
        {StyleStore::Bord, QStringLiteral("bord0")},
        {StyleStore::Shad, QStringLiteral("Shad3")},
    });
}

void WriteCustomStyle(const StyleFields& values)
{
    WriteValues({
        {StyleStore::FontColor, values.color},
        {StyleStore::FontName, values.name},
        {StyleStore::FontSize, values.size},
        {StyleStore::FontPosL, TrimControl(values.left)},
        {StyleStore::FontPosU, TrimControl(values.top)},
    });
}

void WriteStoreValue(const QString& name, const QString& text)
{
    WriteValues({{name, text}});
}

void WriteDefaultFlag(const QString& flag)
{
    WriteValues({{StyleStore::Default, flag}});
}

QString ReadDefaultFlag()
{
    return ReadStyleValue(StyleStore::Default);
}

void WriteStoreGroup(const QString& group, const QMap<QString, QString>& values)
{
    const QString path = StyleStore::StorePath();
    if (const std::optional<QString> refusal = StoreFileRefusal(path))
        throw NotSaved(path, *refusal);
    QSettings store(path, StoreFormat);
    // Removed first, since setValue alone would leave names that are in the file but not in the
    // map. The group needs a name: remove with an empty one clears the whole store.
    store.remove(group);
    store.beginGroup(group);
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        store.setValue(it.key(), it.value());
    store.endGroup();
    store.sync();
    if (store.status() != QSettings::NoError)
        throw NotSaved(path, StatusReason(store.status()));
}

QMap<QString, QString> ReadStoreGroup(const QString& group)
{
    const QString path = StyleStore::StorePath();
    if (StoreFileRefusal(path))
        return {};
    QSettings store(path, StoreFormat);
    store.beginGroup(group);
    QMap<QString, QString> values;
    // Direct keys only, not those of nested groups. An INI value with unquoted commas comes back
    // as a list and is skipped here, where ReadStyleValue throws.
    for (const QString& name : store.childKeys()) {
        const QVariant value = store.value(name);
        if (value.typeId() == QMetaType::QString)
            values.insert(name, value.toString());
    }
    return values;
}

QString ReadStyleValue(const QString& name)
{
    const QString path = StyleStore::StorePath();
    if (StoreFileRefusal(path))
        return {};
    const QSettings store(path, StoreFormat);
    // A missing key would give an invalid QVariant, which the type check below would reject as not
    // text.
    if (!store.contains(name))
        return {};
    const QVariant value = store.value(name);
    if (value.typeId() != QMetaType::QString)
        throw std::runtime_error(QCoreApplication::translate("StyleSettingsStore", "%2 中的字体设置“%1”不是文本值")
                                     .arg(name, path)
                                     .toStdString());
    return value.toString();
}

QString ColorToHexText(const QColor& color)
{
    // Padding keeps each pair where HexTextToColor looks for it: 8 becomes “08”. Alpha is dropped.
    return QStringLiteral("%1%2%3")
        .arg(color.red(), 2, 16, QLatin1Char('0'))
        .arg(color.green(), 2, 16, QLatin1Char('0'))
        .arg(color.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

// Ignores whatever follows the sixth character; a leading “#” is no hex digit and throws.
QColor HexTextToColor(const QString& text)
{
    return QColor(HexPairValue(text, 0), HexPairValue(text, 2), HexPairValue(text, 4));
}
