"""Checks a year sheet PDF with poppler's tools against the exported text file
of the same table.

- pdfinfo: the page count and A4 pages;
- pdfimages: no raster image (the chart is drawn as vectors);
- pdffonts: every font embedded;
- pdftotext -bbox: every row's date (or day of the month) and both times in
  their places, words inside the printable area and not overlapping each
  other (the chart's labels included), the chart's axis titles, a year's
  month names on its axis, and the footer's fingerprint equal to the first 16
  hexadecimal digits of the SHA-256 of the text file;
- the table's marks: with summer time the last Sundays of March and October
  marked "³", no other day; a legend line for every kind of mark shown; on a
  year's second page the note on the clock times.

Prints what is wrong and exits with 1; exits with 0 when all holds.
"""

import argparse
import hashlib
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

MONTHS = ["Januar", "Februar", "März", "April", "Mai", "Juni", "Juli", "August", "September", "Oktober",
          "November", "Dezember"]
A4 = (595.276, 841.89)
MARGIN = 28.35  # 10 mm
SHORT_MONTHS = ["Jan", "Feb", "Mär", "Apr", "Mai", "Jun", "Jul", "Aug", "Sep", "Okt", "Nov", "Dez"]
TIME = re.compile(r"^\d\d:\d\d[¹²]*$")
DAY = re.compile(r"^\d\d?³?$")
DATE = re.compile(r"^\d{4}-\d\d-\d\d³?$")
LEGENDS = {"¹": "¹ Tag ohne Dunkelheit", "²": "² Zeit durch „Nicht vor“ bzw. „Nicht nach“ gesetzt.",
           "³": "³ Umstellung der Uhr um 2 Uhr"}


def unmarked(text):
    return text.rstrip("¹²³")


def switch_sundays(year):
    """The last Sundays of March and October of `year` as (month, day)."""
    import datetime
    days = []
    for month in (3, 10):
        day = datetime.date(year, month, 31)
        days.append((month, day.day - (day.weekday() + 1) % 7))
    return days

problems = []


def fail(message):
    problems.append(message)


def run(*command):
    return subprocess.run(command, check=True, capture_output=True).stdout.decode("utf-8", "replace")


def text_rows(path):
    text = open(path, "rb").read().decode("cp1252")
    return [tuple(line.split("\t\t")) for line in text.split("\r\n")[1:-1]]


def words_of(pdf):
    xhtml = run("pdftotext", "-bbox", pdf, "-")
    xhtml = re.sub(r"<!DOCTYPE[^>]*>", "", xhtml)
    root = ET.fromstring(xhtml)
    pages = []
    for page in root.iter("{http://www.w3.org/1999/xhtml}page"):
        words = []
        for w in page.iter("{http://www.w3.org/1999/xhtml}word"):
            words.append({
                "text": w.text or "",
                "x0": float(w.get("xMin")), "y0": float(w.get("yMin")),
                "x1": float(w.get("xMax")), "y1": float(w.get("yMax")),
            })
        pages.append({"width": float(page.get("width")), "height": float(page.get("height")), "words": words})
    return pages


def check_pages(pdf, expected_pages):
    info = run("pdfinfo", "-f", "1", "-l", str(expected_pages + 1), pdf)
    pages = int(re.search(r"^Pages:\s+(\d+)", info, re.M).group(1))
    if pages != expected_pages:
        fail("%d pages, expected %d" % (pages, expected_pages))
    for number, w, h in re.findall(r"^Page\s+(\d+) size:\s+([\d.]+) x ([\d.]+) pts", info, re.M):
        size = tuple(sorted((float(w), float(h))))
        if abs(size[0] - A4[0]) > 0.5 or abs(size[1] - A4[1]) > 0.5:
            fail("page %s is %s x %s pt, not A4" % (number, w, h))
    images = run("pdfimages", "-list", pdf).strip().splitlines()[2:]
    if images:
        fail("the PDF holds %d raster images" % len(images))
    fonts = run("pdffonts", pdf).strip().splitlines()[2:]
    if not fonts:
        fail("no fonts in the PDF")
    for line in fonts:
        # columns: name type encoding emb sub uni object ID
        fields = line.split()
        if len(fields) < 7 or fields[-5] != "yes":
            fail("font not embedded: %s" % line)


def inside(w, rect):
    return rect is not None and w["x0"] >= rect[0] and w["y0"] >= rect[1] and w["x1"] <= rect[2] and w["y1"] <= rect[3]


def check_layout(pages, chart):
    """`chart`: the chart's rectangle on page 1. Its labels are compared like
    every other word: on the sheet "Datum" stands below the date labels, so
    not even the line boxes of "30" and "Datum" meet."""
    for number, page in enumerate(pages, 1):
        words = page["words"]
        for w in words:
            if (w["x0"] < MARGIN - 0.5 or w["y0"] < MARGIN - 0.5 or w["x1"] > page["width"] - MARGIN + 0.5
                    or w["y1"] > page["height"] - MARGIN + 0.5):
                fail("page %d: %r lies outside the printable area" % (number, w))
        # Words whose boxes, shrunk by 0.25 pt, still meet overlap.
        shrink = 0.25
        ordered = sorted(words, key=lambda w: w["x0"])
        for i, a in enumerate(ordered):
            for b in ordered[i + 1:]:
                if b["x0"] + shrink >= a["x1"] - shrink:
                    break
                if b["y0"] + shrink < a["y1"] - shrink and a["y0"] + shrink < b["y1"] - shrink:
                    fail("page %d: %r overlaps %r" % (number, a, b))
        # A word's box is the font's line box: 1.117 em for Liberation Sans,
        # more for the chart's face, so 6 pt type gives at least 6.7 pt.
        heights = [w["y1"] - w["y0"] for w in words]
        if heights and min(heights) < 6.6:
            fail("page %d: a word only %.2f pt high (type below 6 pt)" % (number, min(heights)))


def lines_of(words):
    """Words grouped by their vertical centre (0.6 pt apart at most), each line sorted by x."""
    lines = []
    for w in sorted(words, key=lambda w: (w["y0"] + w["y1"]) / 2):
        centre = (w["y0"] + w["y1"]) / 2
        if lines and abs(lines[-1][0] - centre) <= 0.6:
            lines[-1][1].append(w)
        else:
            lines.append([centre, [w]])
    return [sorted(line, key=lambda w: w["x0"]) for _, line in lines]


def check_year(page, rows, marked_days):
    words = page["words"]
    # The headings are the topmost of the month names (the notes below the
    # table name months too).
    headers = {}
    for w in sorted(words, key=lambda w: w["y0"]):
        if w["text"] in MONTHS and w["text"] not in headers:
            headers[w["text"]] = w
    if len(headers) != 12:
        fail("year table: month headings %s" % sorted(headers))
        return
    centres = [(headers[m]["x0"] + headers[m]["x1"]) / 2 for m in MONTHS]
    found = {}
    below = max(w["y1"] for w in headers.values())
    for line in lines_of([w for w in words if w["y0"] > below]):
        by_month = {}
        for w in line:
            centre = (w["x0"] + w["x1"]) / 2
            month = min(range(12), key=lambda m: abs(centres[m] - centre))
            by_month.setdefault(month, []).append(w["text"])
        for month, texts in by_month.items():
            if len(texts) == 3 and DAY.match(texts[0]) and TIME.match(texts[1]) and TIME.match(texts[2]):
                key = (month + 1, int(unmarked(texts[0])))
                if key in found:
                    fail("year table: day %s twice" % (key,))
                found[key] = (unmarked(texts[1]), unmarked(texts[2]))
                if texts[0].endswith("³"):
                    marked_days.append(key)
    expected = {(int(d[5:7]), int(d[8:10])): (m, e) for d, m, e in rows}
    if found != expected:
        missing = sorted(set(expected) - set(found))[:5]
        wrong = sorted(k for k in expected if k in found and found[k] != expected[k])[:5]
        extra = sorted(set(found) - set(expected))[:5]
        fail("year table: %d days read, %d expected; missing %s, wrong %s, extra %s"
             % (len(found), len(expected), missing, wrong, extra))


def check_month(page, rows, marked_days):
    found = []
    for line in lines_of(page["words"]):
        texts = [w["text"] for w in line]
        for i, text in enumerate(texts):
            if DATE.match(text) and i + 2 < len(texts):
                found.append((unmarked(text), unmarked(texts[i + 1]), unmarked(texts[i + 2])))
                if text.endswith("³"):
                    marked_days.append((int(text[5:7]), int(text[8:10])))
    if found != rows:
        fail("month table: read %s..., expected %s..." % (found[:3], rows[:3]))


def check_marks(pages, rows, marked_days):
    """Switch Sundays marked where summer time is kept, every mark explained."""
    plain = " ".join(" ".join(w["text"] for w in line) for page in pages for line in lines_of(page["words"]))
    summer = "(Sommerzeit)" in plain
    year = int(rows[0][0][:4]) if rows else 2000
    listed = {(int(d[5:7]), int(d[8:10])) for d, _, _ in rows}
    expected = sorted(d for d in switch_sundays(year) if d in listed) if summer else []
    if sorted(marked_days) != expected:
        fail("switch Sundays marked %s, expected %s" % (sorted(marked_days), expected))
    for mark, legend in LEGENDS.items():
        shown = any(mark in w["text"] and not w["text"].startswith(mark) for page in pages for w in page["words"])
        if shown and legend not in plain:
            fail("mark %s shown without its legend %r" % (mark, legend))
        if not shown and legend in plain:
            fail("legend %r without its mark" % legend)


def check_day(page, rows):
    words = page["words"]
    (date, morning, evening), = rows
    anchors = [w for w in words if w["text"] == date]
    if len(anchors) != 1:
        fail("day: the date %s appears %d times" % (date, len(anchors)))
        return
    column = [w for w in words if abs(w["x0"] - anchors[0]["x0"]) < 1.0
              and (TIME.match(w["text"]) or w["text"] == date)]
    column.sort(key=lambda w: w["y0"])
    texts = [w["text"] for w in column]
    if texts != [date, morning, evening]:
        fail("day: read %s, expected %s" % (texts, [date, morning, evening]))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--pdf", required=True)
    parser.add_argument("--txt", required=True)
    parser.add_argument("--period", required=True, choices=["year", "month", "day"])
    parser.add_argument("--title", required=True)
    parser.add_argument("--chart", nargs=4, type=float, required=True, metavar=("X0", "Y0", "X1", "Y1"),
                        help="the chart's rectangle on page 1 in points")
    args = parser.parse_args()

    rows = text_rows(args.txt)
    expected_pages = 2 if args.period == "year" else 1
    check_pages(args.pdf, expected_pages)
    pages = words_of(args.pdf)
    check_layout(pages, args.chart)
    chart_words = [w for w in pages[0]["words"] if inside(w, args.chart)]
    if len(chart_words) < 5:
        fail("only %d words inside the chart's rectangle" % len(chart_words))

    plain = run("pdftotext", args.pdf, "-")
    fingerprint = hashlib.sha256(open(args.txt, "rb").read()).hexdigest()[:16]
    printed = re.findall(r"SHA-256 der Textdatei: ([0-9a-f]+)", plain)
    if printed != [fingerprint] * expected_pages:
        fail("footer fingerprints %s, expected %s on each page" % (printed, fingerprint))
    if args.title not in " ".join(plain.split()):
        fail("title %r not found" % args.title)
    first = [w["text"] for w in pages[0]["words"]]
    if "Uhr" not in first or "Datum" not in first:
        fail("the chart's axis titles are missing on page 1")

    marked_days = []
    if args.period == "year":
        check_year(pages[1], rows, marked_days)
        months = [w["text"] for w in chart_words if w["text"] in SHORT_MONTHS]
        if months != SHORT_MONTHS:
            fail("the year chart's months read %s" % months)
        if "Alle Zeiten in Ortszeit:" not in " ".join(w["text"] for w in pages[1]["words"]):
            fail("page 2 lacks the note on the clock times")
        check_marks(pages, rows, marked_days)
    elif args.period == "month":
        check_month(pages[0], rows, marked_days)
        check_marks(pages, rows, marked_days)
    else:
        check_day(pages[0], rows)

    for problem in problems[:30]:
        print(problem)
    print("checked %d rows on %d pages" % (len(rows), len(pages)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
