/*
 * Presents the audio strip to assistive technology as a slider. install() registers a factory with
 * Qt, which builds the interface when one is asked for; its answers are then read from the strip
 * on each call, so nothing is kept here that could go stale. Value, bounds and step are all in
 * seconds.
 */
#include "app/AudioStripAccessible.h"
#include "app/AudioStrip.h"

#include "player/MediaPlayer.h"

namespace {

QAccessibleInterface* ForAudioStrip(const QString& className, QObject* object)
{
    auto* strip = qobject_cast<AudioStrip*>(object);
    // Qt may also ask under the names of base classes; null leaves those to other factories.
    if (!strip || className != QLatin1String(AudioStrip::staticMetaObject.className()))
        return nullptr;
    return new AudioStripAccessible(strip);
}

} // namespace

AudioStripAccessible::AudioStripAccessible(AudioStrip* strip)
    : QAccessibleWidget(strip, QAccessible::Slider)
{
}

void AudioStripAccessible::install()
{
    // A static's initialiser runs once, so many strips still register one factory.
    static const bool installed = [] {
        QAccessible::installFactory(ForAudioStrip);
        return true;
    }();
    Q_UNUSED(installed);
}

AudioStrip* AudioStripAccessible::strip() const
{
    // The constructor takes only an AudioStrip, so the cast holds.
    return static_cast<AudioStrip*>(widget());
}

// Qt's AT-SPI bridge carries a slider's value only as a number, so the
// spoken value is its description too.
QString AudioStripAccessible::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Name:
        return strip()->accessibleName().isEmpty() ? AudioStrip::tr("音频条") : strip()->accessibleName();
    case QAccessible::Value:
    case QAccessible::Description:
        return strip()->spokenValue();
    default:
        return QAccessibleWidget::text(t);
    }
}

void* AudioStripAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The cast matters: through a void pointer, a plain this would not point at the value
    // interface's base.
    if (type == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QVariant AudioStripAccessible::currentValue() const
{
    return strip()->playheadSeconds();
}

void AudioStripAccessible::setCurrentValue(const QVariant&)
{
}

QVariant AudioStripAccessible::maximumValue() const
{
    return strip()->videoSeconds();
}

QVariant AudioStripAccessible::minimumValue() const
{
    return 0.0;
}

QVariant AudioStripAccessible::minimumStepSize() const
{
    return strip()->frameSeconds();
}
