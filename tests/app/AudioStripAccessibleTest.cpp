#include "AccessibilityBus.h"
#include "AppFixture.h"
#include "app/AudioStrip.h"
#include "support/MessageBoxCatcher.h"

#include <QAccessible>
#include <QMessageBox>
#include <QtTest>

namespace {

QStringList Heard;

// What the strip tells, caught where it would go on to the platform's bridge.
void Catch(QAccessibleEvent* event)
{
    if (event->type() == QAccessible::ValueChanged && qobject_cast<AudioStrip*>(event->object()))
        Heard << event->accessibleInterface()->text(QAccessible::Value);
}

} // namespace

// The strip's value as a screen reader is told it, over a scripted player that reports every frame.
class AudioStripAccessibleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY2(JoinedAccessibilityBus(Catch), "no accessibility bus");
    }

    // Told again when the cue under the playhead changes, not on every frame.
    void theValueIsToldWhenTheCueUnderThePlayheadChanges()
    {
        AppFixture app;
        WriteBytes(app.videoPath(QStringLiteral("talk.srt")),
                   "1\r\n00:00:01:000 --> 00:00:02:000\r\nOne\r\n\r\n2\r\n00:00:04:000 --> 00:00:06:000\r\nTwo\r\n");
        {
            MessageBoxCatcher yes(QMessageBox::Yes);
            app.open(QStringLiteral("talk.mp4"));
        }
        QTRY_COMPARE(app.session().cueIndexer().index().cues.size(), std::size_t(2));
        app.player->seconds = 3.0;
        app.player->report();
        Heard.clear();
        // Sixteen reports a second, each an exact binary fraction.
        for (double seconds = 3.5; seconds < 6.5; seconds += 0.0625) {
            app.player->seconds = seconds;
            app.player->report();
        }
        QCOMPARE(Heard, QStringList({QStringLiteral("4.000 秒，第 2 条字幕：Two"), QStringLiteral("6.000 秒，没有字幕")}));
    }
};

QTEST_MAIN(AudioStripAccessibleTest)
#include "AudioStripAccessibleTest.moc"
