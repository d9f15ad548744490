#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads an export with Python's csv module, as a spreadsheet would, and checks it against the
tally: check_export.py <csv file> <file>=<units> ... gives, for each file named in the export,
the units its lines must add up to (the log's from the status, a kept period's from its
summary). Every row must have the export's seven columns in their forms."""
import csv
import datetime
import sys

HEADER = ["date", "start", "kind", "seconds", "units", "line", "file"]


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def main():
    path, expected = sys.argv[1], dict(a.rsplit("=", 1) for a in sys.argv[2:])
    with open(path, newline="", encoding="utf-8") as stream:
        raw = stream.read()
    if "\r\n" not in raw or raw.replace("\r\n", "").count("\n") != 0:
        fail("rows must end with CR LF")
    rows = list(csv.reader(raw.splitlines(keepends=True), strict=True))
    if not rows or rows[0] != HEADER:
        fail("header row: %r" % (rows[:1],))
    sums = {}
    last_line = {}
    for number, row in enumerate(rows[1:], start=2):
        if len(row) != len(HEADER):
            fail("row %d has %d fields" % (number, len(row)))
        date, start, kind, seconds, units, line, file = row
        if kind == "undated":
            if date or start or seconds:
                fail("row %d: an undated row has a date, start or seconds" % number)
        elif kind in ("timed", "entered"):
            day = datetime.date.fromisoformat(date)
            if start and datetime.datetime.fromisoformat(start).date() != day:
                fail("row %d: the start is not on the date" % number)
            if int(seconds) < 0 or (kind == "entered" and int(seconds) % 60):
                fail("row %d: seconds %s" % (number, seconds))
        else:
            fail("row %d: kind %r" % (number, kind))
        if int(line) <= last_line.get(file, 0):
            fail("row %d: lines out of order in %s" % (number, file))
        last_line[file] = int(line)
        sums[file] = sums.get(file, 0) + int(units)
    for file, units in expected.items():
        if sums.get(file, 0) != int(units):
            fail("%s adds up to %s units, the tally to %s" % (file, sums.get(file, 0), units))
    if set(sums) - set(expected):
        fail("rows of unexpected files: %s" % sorted(set(sums) - set(expected)))
    print("%d rows read back; sums agree with the tally" % (len(rows) - 1))


main()
