#!/usr/bin/env python3
"""Sums up a ctest run from its JUnit file (ctest --output-junit).

    test-summary.py JUNIT.xml NOTES [STAGE]

Prints the output of each failed test (its last lines), writes why each skipped test was skipped
to NOTES (one line each; also end-to-end cases skipped inside a test that passed), and ends with
one line: "STAGE: N passed, N failed, N skipped" (STAGE is "tests" unless given). Exit status 1
when the file cannot be read or holds no test.
"""

import re
import sys
import xml.etree.ElementTree as ET

FAILED_OUTPUT_LINES = 40
# GoogleTest: "file:line: Skipped", the message, then "[  SKIPPED ] name".
GTEST_SKIP = re.compile(r": Skipped\n(.*?)\n\[  SKIPPED \]", re.S)
# Python's unittest -v: "test_name (module.Class.test_name) ... skipped 'reason'".
UNITTEST_SKIP = re.compile(r"^(\S+) \(.*?\) \.\.\. skipped '(.*)'$", re.M)


def output_of(case):
    out = case.find("system-out")
    return out.text or "" if out is not None else ""


def skip_reason(output):
    found = GTEST_SKIP.search(output)
    if found:
        return " ".join(found.group(1).split())
    # A script that skips with its own exit code says why on its last line.
    lines = [line for line in output.strip().splitlines() if line.strip()]
    return lines[-1].strip() if lines else "no reason given"


def main(junit, notes_path, stage="tests"):
    try:
        cases = list(ET.parse(junit).getroot().iter("testcase"))
    except (OSError, ET.ParseError) as error:
        print(f"{stage}: cannot read the results: {error}")
        return 1
    if not cases:
        print(f"{stage}: no test ran")
        return 1
    passed = failed = skipped = 0
    notes = []
    for case in cases:
        name = case.get("name")
        output = output_of(case)
        status = case.get("status")
        if case.find("skipped") is not None or status in ("notrun", "disabled"):
            skipped += 1
            notes.append(f"skipped {name}: {skip_reason(output)}")
        elif case.find("failure") is not None or case.find("error") is not None or status == "fail":
            failed += 1
            tail = output.rstrip().splitlines()[-FAILED_OUTPUT_LINES:]
            print(f"---- FAILED {name} (last {len(tail)} lines of its output)")
            print("\n".join(tail))
        else:
            passed += 1
            for test, reason in UNITTEST_SKIP.findall(output):
                notes.append(f"skipped inside {name}: {test}: {reason}")
    with open(notes_path, "w", encoding="utf-8") as notes_file:
        notes_file.writelines(line + "\n" for line in notes)
    print(f"{stage}: {passed} passed, {failed} failed, {skipped} skipped")
    return 0


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
