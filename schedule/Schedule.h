#pragma once
// The day rows of a year, a month or a day: one computation per day, each time
// shifted, clamped and limited. A row holds its date and times as values; the
// texts the table shows are made from them in one place (TextsOf).

#include "core/StartUpValues.h"
#include "core/TwilightCalc.h"
#include "schedule/RowRules.h"

#include <string>
#include <vector>

enum class Period
{
    None,   // no period chosen: no rows
    Year,
    Month,
    Day,
};

// The inputs of one table; the defaults are the dialog's start-up values (the
// year aside: the dialog starts with the current one).
struct ScheduleInput
{
    int longitude = startup::kLongitude;  // whole degrees, east positive
    int latitude = startup::kLatitude;    // whole degrees, north positive
    int timeZone = startup::kTimeZone;    // whole hours ahead of UTC
    bool summerTime = startup::kSummerTime;
    Period period = Period::Year;
    int year = 2009;     // 1900..2099
    int month = 1;       // 1..12, used by Month and Day
    int day = 1;         // used by Day only; not checked against the month
    int morningOffsetMinutes = startup::kMorningOffsetMinutes;
    ClockTime notBefore{startup::kNotBeforeHour, startup::kNotBeforeMinute};
    int eveningOffsetMinutes = startup::kEveningOffsetMinutes;
    ClockTime notAfter{startup::kNotAfterHour, startup::kNotAfterMinute};
};

// One day of a table: its date, its two times as the table shows them, and
// what else a look at the table needs to know of that day.
struct ScheduleRow
{
    TableDate date;
    ClockTime morning;  // shifted, held inside the day, raised to "Nicht vor"
    ClockTime evening;  // shifted, held inside the day, lowered to "Nicht nach"
    TwilightDayKind kind = TwilightDayKind::Normal;  // no darkness or no twilight that day
    bool summerHour = false;      // both times carry the summer hour
    bool morningClamped = false;  // the offset pushed the time before 00:00 (held there)
    bool eveningClamped = false;  // the offset pushed the time past 23:59 (held there)
    bool morningLimited = false;  // "Nicht vor" changed the morning
    bool eveningLimited = false;  // "Nicht nach" changed the evening
};

// The three texts of a row as the table, the text file, the clipboard and the
// other formats show them: "2009-06-21", "04:34", "22:40".
struct RowTexts
{
    std::string date;
    std::string morning;
    std::string evening;
};
RowTexts TextsOf(const ScheduleRow& row);

// One computed day with what became of its times on the way into the table.
struct DayDetail
{
    TableDate date;
    TwilightDayKind kind = TwilightDayKind::Normal;
    bool summerHour = false;  // the summer hour was added to both times
    TwilightPath morning;
    TwilightPath evening;
};

// The dates of the chosen period in the table's order: the whole year, the
// month, or the one day (its day not checked against the month); none for
// Period::None.
std::vector<TableDate> DaysOfPeriod(const ScheduleInput& input);

// The engine's record of a table date, at 00:00 as the engine takes every day
// of a table.
CalcDate CalcDateOf(const TableDate& date);

// Stores the place and the summer-time switch of `input` in `calc`, as every
// computation of a table starts.
void StoreTableInputs(const ScheduleInput& input, CTwilightCalc& calc);

// Whether the engine adds the summer hour on `date` when the switch is on: its
// summer rule with the date taken at 00:00, as it takes every day of a table.
bool SummerHourOnDate(const TableDate& date);

// Computes `date` with `calc`, which holds the table's place and summer-time
// switch (StoreTableInputs), and follows both times into the table.
DayDetail ComputeDay(const TableDate& date, const ScheduleInput& input, CTwilightCalc& calc);

// The table's row of a computed day.
ScheduleRow RowOf(const DayDetail& day);

// The rows of the chosen period in date order, computed with `calc`: stores the
// place and the summer-time switch in it and leaves the last day's result there
// (the dialog passes theTwilightCalc, the command line a calculator of its own).
std::vector<ScheduleRow> BuildRows(const ScheduleInput& input, CTwilightCalc& calc);
