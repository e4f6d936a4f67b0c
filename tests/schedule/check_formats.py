"""Reads the CSV, JSON and iCalendar files of one table back with real parsers
and compares them with the exported text file of the same table.

The text file is the reference: every row of every format must carry its
texts. Every iCalendar time is checked against the table time with this
script's own summer-time rule (the day after the last Sunday of March up to
and including the last Sunday of October), worked out with Python's datetime.

Prints what is wrong and exits with 1; exits with 0 when all holds. With
--batch LIST it checks many tables in one process (see tests/check_batch.py).
"""

import argparse
import calendar
import csv
import datetime
import io
import json
import os
import sys

import icalendar
import jsonschema

sys.dont_write_bytecode = True  # no cache folder in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import check_batch  # noqa: E402

problems = []


def fail(message):
    problems.append(message)


def text_rows(path):
    data = open(path, "rb").read()
    text = data.decode("cp1252")
    lines = text.split("\r\n")
    if lines[-1] != "":
        fail("text file: last line has no CR LF")
    lines = lines[:-1]
    if lines[0] != "Datum (Jahr-Monat-Tag)\tMorgendämmerung\tAbenddämmerung":
        fail("text file: unexpected heading %r" % lines[0])
    rows = []
    for line in lines[1:]:
        parts = line.split("\t\t")
        if len(parts) != 3:
            fail("text file: unexpected line %r" % line)
            continue
        rows.append(tuple(parts))
    return rows


def check_csv(path, rows):
    data = open(path, "rb").read()
    text = data.decode("utf-8")
    if not text.endswith("\r\n") or text.replace("\r\n", "").count("\n") or text.replace("\r\n", "").count("\r"):
        fail("csv: lines must all end with CR LF")
    parsed = list(csv.reader(io.StringIO(text, newline=""), strict=True))
    if not parsed or parsed[0] != CSV_HEADING:
        fail("csv: heading %r" % (parsed[:1],))
        return []
    got = [tuple(r[:3]) for r in parsed[1:]]
    if got != rows:
        fail("csv: %d rows differ from the text file's %d rows" % (len(got), len(rows)))
    for r in parsed[1:]:
        if len(r) != len(CSV_HEADING) or any(flag not in ("true", "false") for flag in r[5:]):
            fail("csv: row %r" % (r,))
    return [(r[0], r[3] or None, r[4] or None) for r in parsed[1:]]


CSV_HEADING = ["date", "morning", "evening", "morningInstant", "eveningInstant", "noDarkness", "morningClamped",
               "eveningClamped"]


def check_instants(name, instants, rows, calendar):
    """Each moment of the CSV or the JSON names the row's own clock time and
    is the instant of the calendar's event (DTSTART in UTC)."""
    if len(instants) != len(rows):
        fail("%s: %d moments for %d rows" % (name, len(instants), len(rows)))
        return 0
    checked = 0
    for (date, *texts), row in zip(instants, rows):
        for column, text in ((1, texts[0]), (2, texts[1])):
            if text is None:
                fail("%s: %s has no moment" % (name, date))
                continue
            moment = datetime.datetime.fromisoformat(text)
            if moment.utcoffset() is None or moment.strftime("%Y-%m-%d %H:%M") != "%s %s" % (row[0], row[column]):
                fail("%s: %s is not the row's %s %s" % (name, text, row[0], row[column]))
            start = calendar.get((row[0], column))
            if start is None or moment.astimezone(datetime.timezone.utc) != start:
                fail("%s: %s, the calendar says %s" % (name, text, start))
            checked += 1
    return checked


def last_sunday(year, month):
    last = calendar.monthrange(year, month)[1]
    day = datetime.date(year, month, last)
    return last - (day.weekday() - 6) % 7


def summer_date(day):
    if 4 <= day.month <= 9:
        return True
    if day.month == 3:
        return day.day > last_sunday(day.year, 3)
    if day.month == 10:
        return day.day <= last_sunday(day.year, 10)
    return False


def check_json(path, schema_path, rows, args):
    """Returns the rows' moments (date, morningInstant, eveningInstant)."""
    data = open(path, "rb").read()
    document = json.loads(data.decode("utf-8"))
    schema = json.load(open(schema_path, encoding="utf-8"))
    jsonschema.Draft202012Validator.check_schema(schema)
    errors = list(jsonschema.Draft202012Validator(schema).iter_errors(document))
    for error in errors:
        fail("json: schema: %s at %s" % (error.message, list(error.absolute_path)))
    got = [(r["date"], r["morning"], r["evening"]) for r in document.get("rows", [])]
    if got != rows:
        fail("json: %d rows differ from the text file's %d rows" % (len(got), len(rows)))
    inputs = document.get("inputs", {})
    place = None if not args.country else {"country": args.country, "name": args.place}
    expected = {
        "place": place,
        "longitude": {"given": args.lon_given, "degrees": args.lon},
        "latitude": {"given": args.lat_given, "degrees": args.lat},
        "timeZone": {"given": args.tz_given, "hours": args.tz},
        "summerTime": bool(args.summer),
        "morningOffsetMinutes": args.morning_offset,
        "notBefore": args.not_before,
        "eveningOffsetMinutes": args.evening_offset,
        "notAfter": args.not_after,
        "period": args.period,
        "year": args.year,
    }
    if args.period in ("month", "day"):
        expected["month"] = args.month
    if args.period == "day":
        expected["day"] = args.day
    if inputs != expected:
        fail("json: inputs %r, expected %r" % (inputs, expected))

    return [(r["date"], r.get("morningInstant"), r.get("eveningInstant")) for r in document.get("rows", [])]

def check_ics(path, rows, args):
    data = open(path, "rb").read()
    for number, line in enumerate(data.split(b"\r\n")[:-1], 1):
        if len(line) > 75:
            fail("ics: line %d has %d octets" % (number, len(line)))
        if b"\n" in line or b"\r" in line:
            fail("ics: line %d holds a bare line break" % number)
    if not data.endswith(b"\r\n"):
        fail("ics: no CR LF at the end")
    cal = icalendar.Calendar.from_ical(data)
    if str(cal.get("VERSION")) != "2.0" or not cal.get("PRODID"):
        fail("ics: VERSION 2.0 and PRODID expected")
    events = {}
    for event in cal.walk("VEVENT"):
        uid = str(event.get("UID"))
        if uid in events:
            fail("ics: UID %s twice" % uid)
        events[uid] = event
        if event.get("DTSTAMP") is None:
            fail("ics: %s has no DTSTAMP" % uid)
    if len(events) != 2 * len(rows):
        fail("ics: %d events for %d rows" % (len(events), len(rows)))
    kinds = (("morgen", "Morgendämmerung", 1), ("abend", "Abenddämmerung", 2))
    ew = ("W" if args.lon < 0 else "E")
    ns = ("S" if args.lat < 0 else "N")
    zone = "UTC%s%d" % ("-" if args.tz < 0 else "+", abs(args.tz))
    place = "%d%s-%d%s-%s" % (abs(args.lon), ew, abs(args.lat), ns, zone)
    checked = 0
    calendar = {}
    for row in rows:
        day = datetime.date.fromisoformat(row[0])
        for word, summary, column in kinds:
            uid = "%s-%s-%s@crepulo" % (day.strftime("%Y%m%d"), word, place)
            event = events.get(uid)
            if event is None:
                fail("ics: no event %s" % uid)
                continue
            if str(event.get("SUMMARY")) != summary:
                fail("ics: %s summary %r" % (uid, str(event.get("SUMMARY"))))
            raw = event.get("DTSTART")
            start = raw.dt
            if not isinstance(start, datetime.datetime) or start.utcoffset() != datetime.timedelta(0):
                fail("ics: %s DTSTART %r is no UTC time" % (uid, start))
                continue
            if not raw.to_ical().decode().endswith("Z"):
                fail("ics: %s DTSTART not written as UTC" % uid)
            hour, minute = (int(x) for x in row[column].split(":"))
            local = datetime.datetime.combine(day, datetime.time(hour, minute))
            shift = args.tz + (1 if args.summer and summer_date(day) else 0)
            expected = local - datetime.timedelta(hours=shift)
            if start.replace(tzinfo=None) != expected:
                fail("ics: %s at %s, expected %s UTC (table %s)" % (uid, start, expected, row[column]))
            calendar[(row[0], column)] = start
            checked += 1
    print("checked %d rows, %d calendar times" % (len(rows), checked))
    return calendar


def arguments():
    parser = argparse.ArgumentParser()
    parser.add_argument("--txt", required=True)
    parser.add_argument("--csv", required=True)
    parser.add_argument("--json", required=True)
    parser.add_argument("--ics", required=True)
    parser.add_argument("--schema", required=True)
    parser.add_argument("--country", default="")
    parser.add_argument("--place", default="")
    parser.add_argument("--lon", type=int, required=True)
    parser.add_argument("--lat", type=int, required=True)
    parser.add_argument("--tz", type=int, required=True)
    parser.add_argument("--lon-given", required=True)
    parser.add_argument("--lat-given", required=True)
    parser.add_argument("--tz-given", required=True)
    parser.add_argument("--summer", type=int, required=True)
    parser.add_argument("--morning-offset", type=int, required=True)
    parser.add_argument("--evening-offset", type=int, required=True)
    parser.add_argument("--not-before", required=True)
    parser.add_argument("--not-after", required=True)
    parser.add_argument("--period", required=True)
    parser.add_argument("--year", type=int, required=True)
    parser.add_argument("--month", type=int, default=1)
    parser.add_argument("--day", type=int, default=1)
    parser.add_argument("--rows", type=int, required=True)
    return parser


def check(args):
    problems.clear()
    rows = text_rows(args.txt)
    if len(rows) != args.rows:
        fail("text file: %d rows, expected %d" % (len(rows), args.rows))
    csv_instants = check_csv(args.csv, rows)
    json_instants = check_json(args.json, args.schema, rows, args)
    calendar = check_ics(args.ics, rows, args)
    moments = check_instants("csv", csv_instants, rows, calendar) + check_instants("json", json_instants, rows, calendar)
    print("checked %d moments of the CSV and the JSON against the calendar" % moments)
    for problem in problems[:40]:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(check_batch.run(check, arguments()))
