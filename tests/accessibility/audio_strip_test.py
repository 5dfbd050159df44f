#!/usr/bin/python3
"""The audio strip as a screen reader reads it, over AT-SPI: its name, and
its value (the position and the cue under the playhead), told when that cue
changes, in both languages.

    audio_strip_test.py CUEMINT [unittest options]

CUEMINT is the program to start; see screen_reader.py for what it runs on.
"""
import sys
import unittest

import pyatspi
from gi.repository import GLib

from screen_reader import Events, Program, key, wait_for

SRT = "1\r\n00:00:01:000 --> 00:00:03:000\r\nhello strip\r\n\r\n"
VALUE_CHANGED = "object:property-change:accessible-value"

PROGRAM = ""


def is_named_slider(accessible, name):
    """Whether `accessible` is a slider named `name`; one that vanishes while asked is not."""
    try:
        return accessible.getRole() == pyatspi.ROLE_SLIDER and accessible.name == name
    except GLib.Error:
        return False


class AudioStripTest(unittest.TestCase):
    def read_strip(self, language, yes, name, cue):
        events = Events(VALUE_CHANGED)
        self.addCleanup(events.close)
        program = Program(PROGRAM, SRT.encode(), language)
        self.addCleanup(program.close)
        program.answer_yes(yes)
        program.focus_window("talk.srt")
        strip = program.find(lambda a: is_named_slider(a, name), "the strip named " + name)
        value = strip.queryValue()
        wait_for(lambda: value.maximumValue > 19, "the video's length as the strip's greatest value")

        # The caret onto the cue's time line plays it in a loop, from its start.
        events.clear()
        key("ctrl+Home", "Down")
        wait_for(lambda: events.of(strip, VALUE_CHANGED), "the value told as the cue comes under the playhead")
        wait_for(lambda: strip.description.endswith(cue), lambda: "%r, ending in the cue" % strip.description)
        # Played on, the same cue under the playhead: nothing more is told.
        wait_for(lambda: value.currentValue > 2.5, "the loop playing on in the cue")
        self.assertEqual(len(events.of(strip, VALUE_CHANGED)), 1)

    def test_english(self):
        self.read_strip("C.UTF-8", "Yes", "Audio strip", ", cue 1: hello strip")

    def test_chinese(self):
        self.read_strip("zh_CN.UTF-8", "是(Y)", "音频条", "，第 1 条字幕：hello strip")


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main(verbosity=2)
