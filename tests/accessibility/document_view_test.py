#!/usr/bin/python3
"""The document view as a screen reader reads, follows and edits it, over AT-SPI.

    document_view_test.py CUEMINT [unittest options]

CUEMINT is the program to start; see screen_reader.py for what it runs on.
"""
import sys
import unittest

import pyatspi

from screen_reader import Events, Program, key, type_text, wait_for

SRT = ("1\r\n00:00:01:000 --> 00:00:02:500\r\nhello world\r\n\r\n"
       "2\r\n00:00:03:000 --> 00:00:04:000\r\n第二句\r\n\r\n")
SHOWN = SRT.replace("\r\n", "\n")
HELLO = SHOWN.index("hello world")
WORLD = HELLO + len("hello ")
TIME_LINE = SHOWN.index("00:00:01:000")
SECOND = SHOWN.index("第二句")

TEXT_CHANGED = "object:text-changed"
INSERTED = "object:text-changed:insert"
DELETED = "object:text-changed:delete"
CARET_MOVED = "object:text-caret-moved"
SELECTION_CHANGED = "object:text-selection-changed"

PROGRAM = ""


def triple(answer):
    """A text, start and end, whichever form this pyatspi gives them in."""
    if isinstance(answer, tuple):
        return answer
    return answer.content, answer.start_offset, answer.end_offset


class DocumentViewTest(unittest.TestCase):
    def setUp(self):
        # Listening before the program starts: it learns of the listeners as it comes up.
        self.events = Events(TEXT_CHANGED, CARET_MOVED, SELECTION_CHANGED)
        self.addCleanup(self.events.close)
        self.program = Program(PROGRAM, SRT.encode())
        self.addCleanup(self.program.close)
        self.program.answer_yes()
        self.program.focus_window("talk.srt")
        self.view = self.program.focused_text()
        self.text = self.view.queryText()
        wait_for(lambda: self.text.characterCount == len(SHOWN), "the document to be loaded")

    def heard(self, kind):
        return [(event.detail1, event.any_data) for event in self.events.of(self.view, kind)]

    def heard_carets(self):
        return [event.detail1 for event in self.events.of(self.view, CARET_MOVED)]

    def test_text_and_caret_are_those_of_the_file(self):
        self.assertEqual(self.view.getRole(), pyatspi.ROLE_TEXT)
        self.assertEqual(self.view.name, "The subtitle file")
        states = set(self.view.getState().getStates())
        self.assertTrue({pyatspi.STATE_EDITABLE, pyatspi.STATE_MULTI_LINE} <= states)
        self.assertEqual(self.text.getText(0, -1), SHOWN)
        self.assertEqual(self.text.getText(HELLO, WORLD + 5), "hello world")
        # Edit mode starts at the end of the document.
        self.assertEqual(self.text.caretOffset, len(SHOWN))

    def test_text_by_character_word_and_line(self):
        at, before, after = self.text.getTextAtOffset, self.text.getTextBeforeOffset, self.text.getTextAfterOffset
        char, word, line = pyatspi.TEXT_BOUNDARY_CHAR, pyatspi.TEXT_BOUNDARY_WORD_START, pyatspi.TEXT_BOUNDARY_LINE_START
        end = len(SHOWN)
        cases = [
            ("character at", at, WORLD + 2, char, ("r", WORLD + 2, WORLD + 3)),
            ("character before", before, WORLD, char, (" ", WORLD - 1, WORLD)),
            ("character after", after, WORLD, char, ("o", WORLD + 1, WORLD + 2)),
            ("Chinese character", at, SECOND + 1, char, ("二", SECOND + 1, SECOND + 2)),
            ("line break", at, WORLD + 5, char, ("\n", WORLD + 5, WORLD + 6)),
            ("word at", at, WORLD + 2, word, ("world", WORLD, WORLD + 5)),
            ("word before", before, WORLD + 2, word, (" ", HELLO + 5, WORLD)),
            ("word after", after, HELLO + 1, word, (" ", HELLO + 5, WORLD)),
            ("line at", at, WORLD + 2, line, ("hello world\n", HELLO, WORLD + 6)),
            ("line before", before, WORLD + 2, line, ("00:00:01:000 --> 00:00:02:500\n", TIME_LINE, HELLO)),
            ("line after", after, HELLO, line, ("\n", WORLD + 6, WORLD + 7)),
            ("line at the end", at, end, line, ("", end, end)),
            ("line before the end", before, end, line, ("\n", end - 1, end)),
        ]
        for name, ask, offset, boundary, expected in cases:
            with self.subTest(name):
                self.assertEqual(triple(ask(offset, boundary)), expected)

    def test_character_places_on_screen(self):
        x, y, width, height = self.text.getCharacterExtents(WORLD, pyatspi.DESKTOP_COORDS)
        self.assertGreater(width, 0)
        self.assertGreater(height, 0)
        next_x, next_y, _, _ = self.text.getCharacterExtents(WORLD + 1, pyatspi.DESKTOP_COORDS)
        self.assertEqual(next_y, y)
        self.assertGreaterEqual(next_x, x + width)
        _, below_y, _, _ = self.text.getCharacterExtents(SECOND, pyatspi.DESKTOP_COORDS)
        self.assertGreater(below_y, y)
        self.assertEqual(self.text.getOffsetAtPoint(x + width // 4, y + height // 2, pyatspi.DESKTOP_COORDS), WORLD)

    def test_selection_set_and_read(self):
        self.events.clear()
        self.text.setSelection(0, HELLO, WORLD + 5)
        self.assertEqual(self.text.getNSelections(), 1)
        self.assertEqual(tuple(self.text.getSelection(0)), (HELLO, WORLD + 5))
        self.assertEqual(self.text.caretOffset, WORLD + 5)
        wait_for(lambda: self.events.of(self.view, SELECTION_CHANGED), "the selection to be heard")
        wait_for(lambda: WORLD + 5 in self.heard_carets(), "the caret to be heard")

    def test_keys_move_the_caret_and_are_heard(self):
        cases = [
            (["ctrl+Home"], 0),
            (["Down"], len("1\n")),
            (["Down", "End"], WORLD + 5),
            (["ctrl+Left"], WORLD),
            (["Left"], WORLD - 1),
        ]
        for keys, caret in cases:
            with self.subTest(" ".join(keys)):
                self.events.clear()
                key(*keys)
                wait_for(lambda: self.heard_carets()[-1:] == [caret],
                         lambda: "the caret heard at %d, not %r" % (caret, self.heard_carets()))
                self.assertEqual(self.text.caretOffset, caret)
        self.events.clear()
        key("shift+Left")
        wait_for(lambda: self.events.of(self.view, SELECTION_CHANGED), "the selection to be heard")
        self.assertEqual(tuple(self.text.getSelection(0)), (WORLD - 2, WORLD - 1))

    def test_typing_and_deleting_are_heard(self):
        self.text.setCaretOffset(HELLO + 5)
        self.events.clear()
        type_text("XY")
        wait_for(lambda: self.heard(INSERTED) == [(HELLO + 5, "X"), (HELLO + 6, "Y")],
                 lambda: "typing heard, not %r" % self.heard(INSERTED))
        wait_for(lambda: self.heard_carets()[-1:] == [HELLO + 7], "the caret after typing")
        self.events.clear()
        key("BackSpace")
        wait_for(lambda: self.heard(DELETED) == [(HELLO + 6, "Y")],
                 lambda: "the deletion heard, not %r" % self.heard(DELETED))
        wait_for(lambda: self.heard_carets()[-1:] == [HELLO + 6], "the caret after deleting")
        self.program.wait_for_file(SRT.replace("hello world", "helloX world"), "the typing")
        self.assertEqual(self.text.getText(0, -1), SHOWN.replace("hello world", "helloX world"))

    def test_editable_text_edits_are_one_change_and_one_undo_each(self):
        editable = self.view.queryEditableText()
        whole = "1\n00:00:05:000 --> 00:00:06:000\nnew words\n"
        cases = [
            ("insert", lambda: editable.insertText(WORLD, "big\n", 4),
             SRT.replace("hello world", "hello big\r\nworld"), [(INSERTED, WORLD, "big\n")]),
            ("delete", lambda: editable.deleteText(HELLO, WORLD),
             SRT.replace("hello world", "world"), [(DELETED, HELLO, "hello ")]),
            ("replace all", lambda: editable.setTextContents(whole),
             whole.replace("\n", "\r\n"), [(DELETED, 0, SHOWN), (INSERTED, 0, whole)]),
        ]
        for name, edit, saved, heard in cases:
            with self.subTest(name):
                self.events.clear()
                edit()
                self.program.wait_for_file(saved, name)
                self.assertEqual(self.text.getText(0, -1), saved.replace("\r\n", "\n"))
                for kind, position, text in heard:
                    wait_for(lambda: (position, text) in self.heard(kind),
                             lambda: "%s of %r at %d, not %r" % (kind, text, position, self.heard(kind)))
                key("ctrl+z")
                self.program.wait_for_file(SRT, name + " undone by one Ctrl+Z")
                self.assertEqual(self.text.getText(0, -1), SHOWN)


if __name__ == "__main__":
    PROGRAM = sys.argv.pop(1)
    unittest.main(verbosity=2)
