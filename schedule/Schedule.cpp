/*
 * Builds a table's day rows. BuildRows stores the place and summer-time switch in the calculator,
 * then lists the period's dates. For each date it runs the engine, passes both times through the
 * shift, clamp and limit rules, and copies the outcome into a row. The calculator is shared state:
 * ComputeTwilight leaves its result in calc.m_result, which ComputeDay reads right after the call,
 * so each day must be computed and read before the next.
 */
#include "schedule/Schedule.h"

RowTexts TextsOf(const ScheduleRow& row)
{
    return RowTexts{FormatDate(row.date), FormatTime(row.morning), FormatTime(row.evening)};
}

std::vector<TableDate> DaysOfPeriod(const ScheduleInput& input)
{
    std::vector<TableDate> days;
    auto monthDays = [&](int month) {
        // Month lengths come from the engine's DaysInMonth for input.year, so February follows
        // that year; reserve(366) covers a leap year.
        return int(CTwilightCalc::DaysInMonth(std::uint8_t(month), std::uint32_t(input.year)));
    };
    switch (input.period) {
    case Period::Year:
        days.reserve(366);
        for (int month = 1; month <= 12; ++month) {
            for (int day = 1; day <= monthDays(month); ++day)
                days.push_back({input.year, month, day});
        }
        break;
    case Period::Month:
        days.reserve(31);
        for (int day = 1; day <= monthDays(input.month); ++day)
            days.push_back({input.year, input.month, day});
        break;
    case Period::Day:
        days.push_back({input.year, input.month, input.day});
        break;
    // No period gives an empty list, so BuildRows then returns no rows.
    case Period::None:
        break;
    }
    return days;
}

void StoreTableInputs(const ScheduleInput& input, CTwilightCalc& calc)
{
    calc.m_nLongitude = input.longitude;
    calc.m_nLatitude = input.latitude;
    calc.m_nTimeZone = input.timeZone;
    calc.SetSummerTime(input.summerTime ? 1 : 0);
}

CalcDate CalcDateOf(const TableDate& date)
{
    // Value-initialized, so every field but year, month and day starts at zero.
    CalcDate record{};
    record.year = static_cast<std::uint16_t>(date.year);
    record.month = static_cast<std::uint16_t>(date.month);
    record.day = static_cast<std::uint16_t>(date.day);
    return record;
}

bool SummerHourOnDate(const TableDate& date)
{
    CalcDate record = CalcDateOf(date);
    // CalcDateOf leaves dayOfWeek at zero, so it is filled in before the summer rule is asked.
    record.dayOfWeek = CTwilightCalc::DayOfWeek(std::uint32_t(date.day), std::uint32_t(date.month),
                                                std::uint32_t(date.year));
    return CTwilightCalc::IsSummerTime(record);
}

DayDetail ComputeDay(const TableDate& d, const ScheduleInput& input, CTwilightCalc& calc)
{
    CalcDate date = CalcDateOf(d);
    calc.ComputeTwilight(date);
    // A reference into calc, valid only until the next computation.
    const TwilightResult& r = calc.m_result;
    DayDetail day;
    day.date = d;
    day.kind = calc.DayKind();
    // The summer hour counts only when the switch stored in calc is on and the engine's rule holds
    // for that date.
    day.summerHour = calc.m_bSummerTime != 0 && CTwilightCalc::IsSummerTime(date);
    day.morning = MorningPath({r.morningHour, r.morningMinute}, input.morningOffsetMinutes, input.notBefore);
    day.evening = EveningPath({r.eveningHour, r.eveningMinute}, input.eveningOffsetMinutes, input.notAfter);
    return day;
}

ScheduleRow RowOf(const DayDetail& day)
{
    ScheduleRow row;
    row.date = day.date;
    row.morning = day.morning.cell;
    row.evening = day.evening.cell;
    row.kind = day.kind;
    row.summerHour = day.summerHour;
    row.morningClamped = day.morning.clamped;
    row.eveningClamped = day.evening.clamped;
    row.morningLimited = day.morning.limited;
    row.eveningLimited = day.evening.limited;
    return row;
}

std::vector<ScheduleRow> BuildRows(const ScheduleInput& input, CTwilightCalc& calc)
{
    // ComputeDay reads the place and switch from calc, so these must be stored before the first
    // day is computed.
    StoreTableInputs(input, calc);
    const std::vector<TableDate> dates = DaysOfPeriod(input);
    std::vector<ScheduleRow> rows;
    rows.reserve(dates.size());
    for (const TableDate& d : dates)
        rows.push_back(RowOf(ComputeDay(d, input, calc)));
    return rows;
}
