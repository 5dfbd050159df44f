#!/usr/bin/python3
"""The window's controls as a screen reader names them and Tab goes through them, over AT-SPI.

    controls_test.py CUEMINT [unittest options]

CUEMINT is the program to start; see screen_reader.py for what it runs on.
"""
import re
import sys
import unittest

import pyatspi

from screen_reader import Events, Program, descendants, key, states, wait_for

PROGRAM = ""
NAME_CHANGED = "object:property-change:accessible-name"
FOCUSED = "object:state-changed:focused"
NAMED_ROLES = {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TEXT, pyatspi.ROLE_SLIDER, pyatspi.ROLE_CHECK_BOX,
               pyatspi.ROLE_COMBO_BOX, pyatspi.ROLE_SPIN_BUTTON, pyatspi.ROLE_STATUS_BAR, pyatspi.ROLE_TABLE}

# The controls in the order people read the window, as Tab goes through them while capturing.
READING_ORDER = {
    "zh_CN.UTF-8": ["打开视频", "字体设置", "播放", "播放位置", "音量", "起始时间 0 秒", "终止时间 0 秒",
                    "标记本句起始时间（F9）", "标记本句终止时间（F10）", "本句字幕",
                    "修改字幕文件（F7）", "继续添加字幕（F8）"],
    "en_US.UTF-8": ["Open video", "Font settings", "Play", "Playback position", "Volume",
                    "Start time 0 seconds", "End time 0 seconds",
                    "Mark the line's start (F9)", "Mark the line's end (F10)", "This line's subtitle",
                    "Edit the subtitle file (F7)", "Go on adding subtitles (F8)"],
}
OTHER_NAMES = {
    "zh_CN.UTF-8": ["音频条", "播放速度 1 倍", "说明"],
    "en_US.UTF-8": ["Audio strip", "Playback speed 1 times", "Help"],
}
STYLE_DIALOG = {
    "zh_CN.UTF-8": ("字体设置", ["字幕位置：左", "字幕位置：上"], "字体颜色："),
    "en_US.UTF-8": ("Font settings", ["Subtitle position: left", "Subtitle position: top"], "Font colour:"),
}


def showing(root):
    return [a for a in descendants(root) if pyatspi.STATE_SHOWING in states(a)]


def milliseconds(timecode):
    hours, minutes, seconds, thousandths = (int(part) for part in re.split("[:,.]", timecode))
    return ((hours * 60 + minutes) * 60 + seconds) * 1000 + thousandths


class ControlsTest(unittest.TestCase):
    def start(self, lang, srt=None):
        self.program = Program(PROGRAM, srt, lang=lang)
        self.addCleanup(self.program.close)
        self.program.focus_window("talk.srt")
        # The player's controls come just after the window shows.
        self.program.find(lambda a: a.getRole() == pyatspi.ROLE_SLIDER, "the player's controls")

    def names(self, root):
        return [a.name for a in showing(root)]

    def assert_every_control_named(self, root):
        nameless = [a.getRoleName() for a in showing(root) if a.getRole() in NAMED_ROLES and not a.name.strip()]
        self.assertEqual(nameless, [], "controls without a name")

    def test_controls_are_named_in_both_languages(self):
        for lang in READING_ORDER:
            with self.subTest(lang):
                self.start(lang)
                window = self.program.application
                names = self.names(window)
                for name in READING_ORDER[lang] + OTHER_NAMES[lang]:
                    self.assertIn(name, names)
                self.assert_every_control_named(window)
                self.assertEqual(len([a for a in showing(window) if a.getRole() == pyatspi.ROLE_STATUS_BAR]), 1)
                title, fields, colour = STYLE_DIALOG[lang]
                style = self.program.find(lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON and a.name == title,
                                          "the font settings button")
                style.queryAction().doAction(0)
                dialog = self.program.find(lambda a: a.getRole() == pyatspi.ROLE_DIALOG and a.name == title
                                           and pyatspi.STATE_SHOWING in states(a), "the font settings")
                names = self.names(dialog)
                for name in fields:
                    self.assertIn(name, names)
                self.assertTrue(any(name.startswith(colour + " #") for name in names), names)
                self.assert_every_control_named(dialog)
                self.program.close()

    def test_tab_goes_in_reading_order(self):
        focus = Events(FOCUSED)
        self.addCleanup(focus.close)
        for lang, order in READING_ORDER.items():
            with self.subTest(lang):
                self.start(lang)
                heard = []
                # Twice round: wherever the focus starts, once round from the first control.
                for _ in range(2 * len(order)):
                    focus.clear()
                    key("Tab")
                    heard.append(wait_for(lambda: self._focus_gained(focus), "the focus to move on").name)
                first = heard.index(order[0])
                self.assertEqual(heard[first:first + len(order)], order)
                self.program.close()

    def _focus_gained(self, focus):
        pid = self.program.process.pid
        gained = [event.source for event in focus.received if event.type == FOCUSED and event.detail1 == 1
                  and event.host_application.get_process_id() == pid]
        return gained[-1] if gained else None

    def test_time_fields_say_the_marked_times_and_the_status_line_is_heard(self):
        events = Events(NAME_CHANGED)
        self.addCleanup(events.close)
        self.start("en_US.UTF-8")
        status = self.program.find(lambda a: a.getRole() == pyatspi.ROLE_STATUS_BAR, "the status line")
        fields = [a for a in showing(self.program.application) if a.getRole() == pyatspi.ROLE_TEXT
                  and a.name.startswith(("Start time", "End time"))]
        start, end = sorted(fields, key=lambda a: not a.name.startswith("Start"))
        position = self.program.find(lambda a: a.name == "Playback position", "the position bar").queryValue()
        events.clear()
        key("F9")
        wait_for(lambda: events.of(status, NAME_CHANGED), "the status line's change heard")
        self.assertEqual(status.name, "Playing")
        # Past a second, so that the end's time is more than a count of milliseconds.
        wait_for(lambda: position.currentValue >= 15, "playback past 1.5 s")
        key("F10")
        wait_for(lambda: events.of(end, NAME_CHANGED), "the end time's new name heard")
        for field, what in ((start, "Start time"), (end, "End time")):
            text = field.queryText().getText(0, -1)
            ms = milliseconds(text)
            self.assertRegex(field.name, r"^%s \d+(\.\d{1,3})? seconds?$" % what)
            spoken = float(field.name.split()[2])
            self.assertEqual(round(spoken * 1000), ms % 60000, "%r for %s" % (field.name, text))
        self.assertGreaterEqual(milliseconds(end.queryText().getText(0, -1)), 1500)


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main(verbosity=2)
