#!/usr/bin/python3
"""Writes the reference times of the true civil twilight that the sky tests
compare with: seeded place-dates up to 65 degrees of latitude in both
hemispheres, all longitudes, the years 1900-2099, time zones around the
longitude's own and the summer rule on and off, computed with PyEphem
(Debian's python3-ephem), independently of the program's own code.

    /usr/bin/python3 tests/sky/make_reference.py > tests/sky/true-twilight-reference.csv

The definitions, the same as the program's:
- the sun's centre 6 degrees below the horizon, no refraction (pressure 0),
  seen from the place at sea level;
- the twilight of a date belongs to the sun's transit nearest the place's
  mean noon of that date (12:00 UT less the longitude in hours): the morning
  is the rising through -6 degrees between the lower transit before and that
  transit, the evening the setting between that transit and the lower transit
  after; none when the sun does not cross -6 degrees in that half of the day;
- times in the clock time of the date: UT plus the time zone, plus one hour on
  the summer-time dates of the program's rule (from the day after the last
  Sunday of March to the last Sunday of October, both counted at 00:00), in
  seconds from the date's 00:00 (below 0 or from 86400 on: the day before or
  after).
"""

import calendar
import datetime
import math
import random
import sys

import ephem

SEED = 13
CASES = 1200


def last_sunday(year, month):
    day = calendar.monthrange(year, month)[1]
    while datetime.date(year, month, day).weekday() != 6:
        day -= 1
    return day


def summer_hour(date):
    if 4 <= date.month <= 9:
        return 1
    if date.month == 3:
        return 1 if date.day > last_sunday(date.year, 3) else 0
    if date.month == 10:
        return 1 if date.day <= last_sunday(date.year, 10) else 0
    return 0


def twilight(date, latitude, longitude):
    """UT dates (ephem.Date) of the morning and evening, or None."""
    observer = ephem.Observer()
    observer.lat = math.radians(latitude)
    observer.lon = math.radians(longitude)
    observer.elevation = 0.0
    observer.pressure = 0.0
    observer.horizon = math.radians(-6.0)
    sun = ephem.Sun()
    mean_noon = ephem.Date(datetime.datetime(date.year, date.month, date.day, 12)) - longitude / 360.0
    transit = observer.next_transit(sun, start=mean_noon - 0.5)
    if abs(transit - mean_noon) > 0.1:
        raise RuntimeError('no transit near the mean noon of %s' % date)
    try:
        morning = observer.previous_rising(sun, start=transit, use_center=True)
        if morning < observer.previous_antitransit(sun, start=transit):
            morning = None
    except ephem.CircumpolarError:
        morning = None
    try:
        evening = observer.next_setting(sun, start=transit, use_center=True)
        if evening > observer.next_antitransit(sun, start=transit):
            evening = None
    except ephem.CircumpolarError:
        evening = None
    return morning, evening


def main():
    rng = random.Random(SEED)
    out = sys.stdout
    out.write('# True civil twilight (sun centre -6 deg, no refraction), PyEphem %s, seed %d.\n'
              % (ephem.__version__, SEED))
    out.write('# Written by tests/sky/make_reference.py; seconds from the date\'s 00:00 clock time, empty: none.\n')
    out.write('date,latitude,longitude,timeZone,summerTime,morning,evening\n')
    for _ in range(CASES):
        # A third of the places between 55 and 65 degrees, where the nights
        # grow short and the twilight times move fastest.
        if rng.random() < 1 / 3:
            latitude = rng.uniform(55.0, 65.0) * rng.choice((-1, 1))
        else:
            latitude = rng.uniform(-65.0, 65.0)
        longitude = rng.uniform(-180.0, 180.0)
        latitude = round(latitude, 3)
        longitude = round(longitude, 3)
        zone = max(-12, min(12, round(longitude / 15) + rng.choice((-1, 0, 0, 0, 1))))
        summer = rng.random() < 0.5
        date = datetime.date(1900, 1, 1) + datetime.timedelta(days=rng.randrange(200 * 365 + 49))
        morning, evening = twilight(date, latitude, longitude)
        midnight = ephem.Date(datetime.datetime(date.year, date.month, date.day))
        offset_hours = zone + (summer_hour(date) if summer else 0)

        def clock_seconds(event):
            if event is None:
                return ''
            return '%.2f' % ((event - midnight) * 86400.0 + offset_hours * 3600.0)

        out.write('%s,%.3f,%.3f,%d,%d,%s,%s\n' % (date.isoformat(), latitude, longitude, zone, int(summer),
                                                   clock_seconds(morning), clock_seconds(evening)))


if __name__ == '__main__':
    main()
