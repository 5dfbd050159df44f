#pragma once

#include <QAccessibleWidget>

class AudioStrip;

// What a screen reader reads of the audio strip: a slider over the video's
// time, its value the position as a person reads it and the cue under the
// playhead. The playhead is moved by the window's keys, not through here.
class AudioStripAccessible : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit AudioStripAccessible(AudioStrip* strip);

    // Qt asks this class for every AudioStrip from then on.
    static void install();

    QString text(QAccessible::Text t) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

private:
    AudioStrip* strip() const;
};
