/*
 * Checks which sounds the window asks for when marks are set by hotkey, and that the settings
 * dialog offers the switch. HeardSounds takes the place of the real output and notes requests in a
 * list, so nothing has to be played. It is installed, and the preferences set, before the first
 * mark.
 */
#include "AppFixture.h"
#include "app/SettingsDialog.h"
#include "platform/GlobalHotkeys.h"
#include "player/MarkSoundOutput.h"

#include <QCheckBox>
#include <QtTest>
#include <memory>

// Makes MarkSound known to Qt's meta-type system, through which the expected lists pass in the
// data table.
Q_DECLARE_METATYPE(MarkSound)

namespace {

// Hears what the window asks to be played, in order.
class HeardSounds : public MarkSoundOutput {
public:
    // The list belongs to the test: the window takes over this object, and the test reads the
    // requests through its own list.
    explicit HeardSounds(QList<MarkSound>& heard) : heard_(heard) {}
    void play(MarkSound sound) override { heard_ << sound; }

private:
    QList<MarkSound>& heard_;
};

} // namespace

// The mark keys of the window and the sounds they ask for, by the preferences.
class MarkSoundsTest : public QObject {
    Q_OBJECT

private slots:
    void eachMarkAsksForItsSound_data();
    void eachMarkAsksForItsSound();
    void theSettingsOfferTheSounds();
};

// The expected lists answer three key presses: start, start, end. With snapping on, the first is
// still a plain Start, since a mark at the very beginning of the video does not count as a failed
// snap; the other two report NotSnapped.
void MarkSoundsTest::eachMarkAsksForItsSound_data()
{
    QTest::addColumn<bool>("markSounds");
    QTest::addColumn<bool>("snapToSpeech");
    QTest::addColumn<QList<MarkSound>>("expected");

    using enum MarkSound;
    QTest::newRow("off: nothing") << false << false << QList<MarkSound>();
    QTest::newRow("off while snapping: nothing") << false << true << QList<MarkSound>();
    QTest::newRow("on: a start and an end") << true << false << QList{Start, Start, End};
    // The video has no sound to snap to.
    QTest::newRow("on while snapping: neither snaps") << true << true << QList{Start, NotSnapped, NotSnapped};
}

// F9 from the very start, F9 again and F10; the first start lies at the video's start.
void MarkSoundsTest::eachMarkAsksForItsSound()
{
    QFETCH(bool, markSounds);
    QFETCH(bool, snapToSpeech);
    QFETCH(QList<MarkSound>, expected);
    AppFixture app;
    QList<MarkSound> heard;
    app.form->setMarkSoundOutput(std::make_unique<HeardSounds>(heard));
    Preferences preferences = app.session().preferences();
    preferences.markSounds = markSounds;
    preferences.snapToSpeech = snapToSpeech;
    app.session().setPreferences(preferences);
    app.open(QStringLiteral("talk.mp4"));

    app.form->handleHotkey(Hotkey::MarkStart);
    app.player->seconds = 1.0;
    app.form->handleHotkey(Hotkey::MarkStart);
    app.player->seconds = 2.0;
    app.form->handleHotkey(Hotkey::MarkEnd);

    // The mark is taken in all rows, 2.0 s giving 2000 ms: neither silence nor a failed snap may
    // move or drop it.
    QCOMPARE(app.session().state().endMs, 2000);
    QCOMPARE(heard, expected);
}

// The sounds are off by default. The first dialog shows that ticking the box reaches
// preferences(), the second that a stored choice is shown when the dialog opens again.
void MarkSoundsTest::theSettingsOfferTheSounds()
{
    Preferences preferences;
    SettingsDialog dialog(preferences, QString(), nullptr);
    auto* box = dialog.findChild<QCheckBox*>(QStringLiteral("markSounds"));
    QVERIFY(box);
    QVERIFY(!box->isChecked());
    QVERIFY(!box->toolTip().isEmpty());
    box->setChecked(true);
    QVERIFY(dialog.preferences().markSounds);

    preferences.markSounds = true;
    SettingsDialog again(preferences, QString(), nullptr);
    QVERIFY(again.findChild<QCheckBox*>(QStringLiteral("markSounds"))->isChecked());
}

QTEST_MAIN(MarkSoundsTest)
#include "MarkSoundsTest.moc"
