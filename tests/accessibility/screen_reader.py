"""Cuemint as a screen reader meets it: the real program on a generated clip,
read and driven over AT-SPI, with real keys from xdotool.

Run on a private session bus (dbus-run-session) with DISPLAY on an X server
to type into; the accessibility bus and its registry start on demand there.
Every wait polls for its condition until a deadline.
"""
import os
import shutil
import subprocess
import tempfile
import time
import warnings

# pyatspi's own calls of libatspi are deprecated there; its answers are not.
warnings.filterwarnings("ignore", category=DeprecationWarning)

import pyatspi
from gi.repository import GLib

DEADLINE = 30.0


class Timeout(AssertionError):
    pass


def pump():
    """Runs what the main loop holds: events reach their listeners here."""
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(condition, what, seconds=DEADLINE):
    """Polls `condition` (events handled between tries) until it gives a true value, which it returns.
    `what` names it, or is called for that name when the wait gives up."""
    context = GLib.MainContext.default()
    wake = GLib.timeout_add(20, lambda: True)
    try:
        deadline = time.monotonic() + seconds
        while True:
            pump()
            value = condition()
            if value:
                return value
            if time.monotonic() > deadline:
                raise Timeout("gave up waiting for " + (what() if callable(what) else what))
            context.iteration(True)
    finally:
        GLib.source_remove(wake)


def make_clip(path, seconds=20):
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "lavfi",
                    "-i", "testsrc2=size=64x48:rate=25:duration=%d" % seconds,
                    "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", path],
                   check=True, timeout=180)


def xdotool(*arguments, check=True):
    return subprocess.run(["xdotool", *arguments], check=check, capture_output=True, text=True,
                          timeout=60).stdout.strip()


def states(accessible):
    return set(accessible.getState().getStates())


def descendants(root):
    """Every accessible under `root`, depth first; ones that vanish meanwhile are passed over."""
    try:
        children = list(root)
    except Exception:
        return
    for child in children:
        if child is None:
            continue
        yield child
        yield from descendants(child)


class Events:
    """The AT-SPI events of the given kinds that the program sends, in order."""

    def __init__(self, *kinds):
        self.kinds = kinds
        self.received = []
        pyatspi.Registry.registerEventListener(self.received.append, *kinds)

    def close(self):
        pyatspi.Registry.deregisterEventListener(self.received.append, *self.kinds)

    def clear(self):
        pump()
        self.received.clear()

    def of(self, source, kind):
        return [event for event in self.received if event.type == kind and event.source == source]


class Program:
    """The real program (build/app/cuemint) in a folder of its own, opened on
    `talk.mp4` beside an existing `talk.srt` holding `srt` (bytes), whose
    question answer_yes() answers: edit mode. With `srt` None there is no
    file yet: capture. `lang` is the locale it runs under."""

    def __init__(self, binary, srt, lang="C.UTF-8"):
        self.folder = tempfile.mkdtemp(prefix="cuemint-atspi-")
        self.video = os.path.join(self.folder, "talk.mp4")
        self.subtitles = os.path.join(self.folder, "talk.srt")
        make_clip(self.video)
        if srt is not None:
            with open(self.subtitles, "wb") as file:
                file.write(srt)
        environment = dict(os.environ,
                           QT_QPA_PLATFORM="xcb",
                           QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
                           LANG=lang,
                           XDG_CONFIG_HOME=os.path.join(self.folder, "config"),
                           XDG_CACHE_HOME=os.path.join(self.folder, "cache"))
        environment.pop("LC_ALL", None)
        self.process = subprocess.Popen([binary, self.video], env=environment)
        self.application = wait_for(self._application, "the program on the accessibility bus")

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        shutil.rmtree(self.folder, ignore_errors=True)

    def _application(self):
        for application in pyatspi.Registry.getDesktop(0):
            if application is not None and application.get_process_id() == self.process.pid:
                return application
        return None

    def find(self, predicate, what):
        return wait_for(lambda: next((a for a in descendants(self.application) if predicate(a)), None), what)

    def answer_yes(self, yes_name="Yes"):
        """Presses Yes (named `yes_name` in the program's language) in the question about the existing
        subtitle file, as a screen reader's user would."""
        yes = self.find(lambda a: a.getRole() == pyatspi.ROLE_PUSH_BUTTON and a.name == yes_name
                        and pyatspi.STATE_SHOWING in states(a), "the Yes button")
        yes.queryAction().doAction(0)

    def focus_window(self, title):
        window = wait_for(lambda: xdotool("search", "--onlyvisible", "--name", title, check=False).split(), title)[0]
        xdotool("windowfocus", "--sync", window)

    def focused(self):
        """What has the keyboard focus, or None."""
        return next((a for a in descendants(self.application) if pyatspi.STATE_FOCUSED in states(a)), None)

    def focused_text(self):
        """The text field that has the keyboard focus."""
        return self.find(lambda a: a.getRole() == pyatspi.ROLE_TEXT and pyatspi.STATE_FOCUSED in states(a),
                         "a focused text field")

    def file_text(self):
        with open(self.subtitles, "rb") as file:
            return file.read().decode("utf-8")

    def wait_for_file(self, expected, what):
        wait_for(lambda: self.file_text() == expected,
                 lambda: "%s in the file, which holds %r" % (what, self.file_text()))


def key(*names):
    xdotool("key", "--delay", "30", *names)


def type_text(text):
    xdotool("type", "--delay", "30", text)
