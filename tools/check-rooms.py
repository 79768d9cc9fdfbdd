#!/usr/bin/env python3
"""Checks that each folder of the code includes only the folders listed before it (and itself), in
the order of the README's Layout section. Prints every include that reaches up; exits 1 if any does."""
import pathlib
import re
import sys

ROOMS = [
    "platform", "model", "app/persistence", "ui/layout", "app/layout", "app/engine", "audiounit/engine", "ui",
    "app/channels", "app/content", "app/toolbar", "app/log", "app/settings", "app/shell",
    "audiounit/panels", "audiounit/views", "audiounit/processor", "audiounit/plugins",
]
INCLUDE = re.compile(r'^#include "([^"]+)"', re.M)


def room_of(path):
    """The index of the deepest room that holds the path, or None."""
    best = None
    for index, room in enumerate(ROOMS):
        if (path + "/").startswith(room + "/") and (best is None or len(room) > len(ROOMS[best])):
            best = index
    return best


def main():
    top = pathlib.Path(__file__).resolve().parent.parent
    faults = []
    for index, room in enumerate(ROOMS):
        for file in sorted((top / room).rglob("*")):
            if file.suffix not in (".h", ".cpp", ".c"):
                continue
            relative = file.relative_to(top).as_posix()
            if room_of(relative) != index:
                continue  # checked with the deeper room that holds it
            for target in INCLUDE.findall(file.read_text(encoding="utf-8")):
                reached = room_of(target)
                if reached is not None and reached > index:
                    faults.append(f"{relative} includes {target} ({ROOMS[reached]} is above {room})")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
