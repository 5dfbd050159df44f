/*
 * Puts the playhead's time and the cue under it into words for assistive technology. spokenValue
 * joins the two texts, and tellCueUnderPlayhead announces the cue when its text differs from
 * cueTold_, the last one announced.
 */
#include "app/AudioStrip.h"

#include "player/MediaPlayer.h"

#include <QAccessible>

namespace {

// "1 min 23.456 s", as a person says a time, to the millisecond a cue is timed by.
QString SpokenTime(qint64 milliseconds)
{
    // Whole units are split off by integer division: 3,683,456 ms gives 1 hour, 1 minute (61 % 60)
    // and "23.456" seconds.
    const qint64 hours = milliseconds / 3'600'000;
    const qint64 minutes = milliseconds / 60'000 % 60;
    const QString seconds = QString::number((milliseconds % 60'000) / 1000.0, 'f', 3);
    if (hours > 0)
        return AudioStrip::tr("%1 小时 %2 分 %3 秒").arg(hours).arg(minutes).arg(seconds);
    if (minutes > 0)
        return AudioStrip::tr("%1 分 %2 秒").arg(minutes).arg(seconds);
    return AudioStrip::tr("%1 秒").arg(seconds);
}

} // namespace

double AudioStrip::videoSeconds() const
{
    const MediaPlayer* player = session_.player();
    return player ? player->duration() : 0.0;
}

double AudioStrip::frameSeconds() const
{
    return 1.0 / session_.frameRate();
}

// The first cue showing at the playhead in document order, as the preview stacks it on top.
QString AudioStrip::spokenCue() const
{
    const CueIndex& index = session_.cueIndexer().index();
    const qint64 ms = playheadMilliseconds();
    for (const qsizetype i : index.cuesShowingWithin(ms, ms)) {
        const Cue& cue = index.cues[size_t(i)];
        // The end is exclusive: at 5000 ms a cue ending at 5000 is passed over, so one starting
        // there is spoken instead.
        if (cue.endMs > ms)
            return tr("第 %1 条字幕：%2").arg(cue.number.value_or(i + 1)).arg(cue.lines().join(u' '));
    }
    return tr("没有字幕");
}

QString AudioStrip::spokenValue() const
{
    return tr("%1，%2").arg(SpokenTime(playheadMilliseconds()), spokenCue());
}

void AudioStrip::tellCueUnderPlayhead()
{
    if (!QAccessible::isActive())
        return;
    const QString cue = spokenCue();
    if (cue == cueTold_)
        return;
    // Stored only while accessibility is active, so a cue passed before then does not count as
    // told.
    cueTold_ = cue;
    QAccessibleValueChangeEvent value(this, playheadSeconds());
    QAccessible::updateAccessibility(&value);
    QAccessibleEvent description(this, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&description);
}
