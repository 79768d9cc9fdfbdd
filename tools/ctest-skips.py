#!/usr/bin/env python3
"""Reads the JUnit XML that ctest wrote (--output-junit) and prints how many tests were skipped, each
with its reason. A test skips only when it cannot run here, and its reason names what is missing:
"<what> is not available on this machine" (a display, a server, a locale) or "... in this build".
Under CI (CI=true) nothing may be missing, so no test may skip. Exits 1 when a skip is not allowed.

    tools/ctest-skips.py <ctest's JUnit file>
"""
import os
import re
import sys
import xml.etree.ElementTree as ElementTree

MISSING_FACILITY = re.compile(r"\bis not available (on this machine|in this build)\b")
# GoogleTest prints "<file>:<line>: Skipped", the message, then "[  SKIPPED ] <test>".
GTEST_SKIP_MESSAGE = re.compile(r": Skipped\n(.*?)\n*\[  SKIPPED \]", re.S)


def reason(output):
    """The message a skipped test gave: GoogleTest's skip message, else its last line of output."""
    found = GTEST_SKIP_MESSAGE.search(output)
    if found:
        return found.group(1).strip()
    lines = [line for line in output.splitlines() if line.strip()]
    return lines[-1].strip() if lines else ""


def main():
    on_ci = os.environ.get("CI") == "true"
    skipped = []
    for case in ElementTree.parse(sys.argv[1]).getroot().iter("testcase"):
        if case.get("status") in ("notrun", "disabled") or case.find("skipped") is not None:
            name = case.get("name").split("  # GetParam()")[0]
            skipped.append((name, reason(case.findtext("system-out") or "")))
    print(f"{len(skipped)} tests skipped")
    refused = 0
    for name, why in skipped:
        allowed = not on_ci and MISSING_FACILITY.search(why)
        refused += 0 if allowed else 1
        print(f"  {name}: {why or '(no reason given)'}{'' if allowed else '  <- not allowed'}")
    if refused:
        rule = "in CI every test runs" if on_ci else "a test may skip only when something it names is not available"
        print(f"{refused} skipped tests not allowed: {rule}")
    return 1 if refused else 0


if __name__ == "__main__":
    sys.exit(main())
