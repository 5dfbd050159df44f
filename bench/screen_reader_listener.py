#!/usr/bin/python3
"""A stand-in screen reader for bench_screen_reader: listens over AT-SPI for
the text, caret and selection events of every program on the session's
accessibility bus. Prints "ready" once listening, "heard" at the first event,
"whole" at each text change of more than a million characters, and how many
of each kind it heard when its standard input closes."""
import collections
import sys
import warnings

warnings.filterwarnings("ignore", category=DeprecationWarning)

import pyatspi
from gi.repository import GLib

KINDS = ("object:text-changed", "object:text-caret-moved", "object:text-selection-changed")
heard = collections.Counter()


def on_event(event):
    if not heard:
        print("heard", flush=True)
    heard[event.type] += 1
    if event.type.startswith("object:text-changed:insert") and len(event.any_data or "") > 1000000:
        print("whole", flush=True)


def on_input_closed(*_):
    print(", ".join("%s %d" % (kind, count) for kind, count in sorted(heard.items())) or "nothing heard", flush=True)
    loop.quit()
    return False


pyatspi.Registry.registerEventListener(on_event, *KINDS)
loop = GLib.MainLoop()
GLib.io_add_watch(sys.stdin, GLib.IO_HUP | GLib.IO_IN, on_input_closed)
print("ready", flush=True)
loop.run()
