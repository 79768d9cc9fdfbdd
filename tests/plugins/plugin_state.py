#!/usr/bin/env python3
"""Reads or changes the monitor channel in a plugin's state saved in an Ardour session.

  plugin_state.py <session folder> get
  plugin_state.py <session folder> set <channel>
  plugin_state.py <state folder> labels

The last reads the channel names from the state a host saved in a folder of its own (jalv's "Save
State"), printed as their JSON object.

The state is our JSON object. The LV2 builds save it in the session's plugins/<id>/stateN/state.ttl,
encoded by JUCE's MemoryBlock::toBase64Encoding ("<size>.<characters>"); the VST3 builds in the
session file's <chunk>, standard base64 of a header, the JSON and JUCE's private data. A channel of
one digit is changed in place, so no length inside either encoding changes.
"""
import base64
import glob
import os
import re
import sys

JUCE_TABLE = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+"
KEY = b'"selectedMonitorChannel":'


def juce_decode(text):
    size, _, chars = text.partition(".")
    data = bytearray(int(size))
    bit = 0
    for c in chars:
        value = JUCE_TABLE.index(c)
        for i in range(6):
            if bit >= len(data) * 8:
                break
            if value >> i & 1:
                data[bit // 8] |= 1 << (bit % 8)
            bit += 1
    return bytes(data)


def juce_encode(data):
    count = (len(data) * 8 + 5) // 6
    chars = []
    for n in range(count):
        value = 0
        for i in range(6):
            bit = n * 6 + i
            if bit < len(data) * 8 and data[bit // 8] >> (bit % 8) & 1:
                value |= 1 << i
        chars.append(JUCE_TABLE[value])
    return f"{len(data)}." + "".join(chars)


def latest_lv2_state(session):
    saved = os.path.join(session, "state.ttl")
    if os.path.exists(saved):
        return saved
    states = glob.glob(os.path.join(session, "plugins", "*", "state*", "state.ttl"))
    if not states:
        return None
    return max(states, key=lambda path: (int(re.search(r"state(\d+)$", os.path.dirname(path)).group(1)), os.path.getmtime(path)))


def locate(session):
    """(file, whole text, span of the encoded state, decode, encode)"""
    ttl = latest_lv2_state(session)
    if ttl:
        text = open(ttl).read()
        match = re.search(r':StateString> "([^"]+)"', text)
        return ttl, text, match.span(1), juce_decode, juce_encode
    ardour = os.path.join(session, "host.ardour")
    text = open(ardour).read()
    match = re.search(r"<chunk>([^<]+)</chunk>", text)
    return ardour, text, match.span(1), base64.b64decode, lambda data: base64.b64encode(data).decode()


def main():
    session, command = sys.argv[1], sys.argv[2]
    path, text, (start, end), decode, encode = locate(session)
    data = decode(text[start:end])
    if command == "labels":
        print(re.search(rb'"channelLabels":(\{[^}]*\})', data).group(1).decode())
        return
    at = data.index(KEY) + len(KEY)
    if command == "get":
        print(re.match(rb"\d+", data[at:]).group(0).decode())
        return
    channel = sys.argv[3].encode()
    if len(channel) != 1 or not data[at:at + 2][1:2] in (b",", b"}"):
        sys.exit("only a one-digit channel replaces a one-digit channel in place")
    data = data[:at] + channel + data[at + 1:]
    with open(path, "w") as out:
        out.write(text[:start] + encode(data) + text[end:])


if __name__ == "__main__":
    main()
