#include "schedule/Schedule.h"

ClockTime MorningCell(const TwilightResult& r, const ScheduleInput& input)
{
    const ClockTime shifted = ShiftAndClamp({r.morningHour, r.morningMinute}, input.morningOffsetMinutes);
    return ApplyNotBefore(shifted, input.notBefore);
}

ClockTime EveningCell(const TwilightResult& r, const ScheduleInput& input)
{
    const ClockTime shifted = ShiftAndClamp({r.eveningHour, r.eveningMinute}, input.eveningOffsetMinutes);
    return ApplyNotAfter(shifted, input.notAfter);
}

std::vector<TableDate> DaysOfPeriod(const ScheduleInput& input)
{
    std::vector<TableDate> days;
    auto monthDays = [&](int month) {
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
    CalcDate record{};
    record.year = static_cast<std::uint16_t>(date.year);
    record.month = static_cast<std::uint16_t>(date.month);
    record.day = static_cast<std::uint16_t>(date.day);
    return record;
}

bool SummerHourOnDate(const TableDate& date)
{
    CalcDate record = CalcDateOf(date);
    record.dayOfWeek = CTwilightCalc::DayOfWeek(std::uint32_t(date.day), std::uint32_t(date.month),
                                                std::uint32_t(date.year));
    return CTwilightCalc::IsSummerTime(record);
}

std::vector<ScheduleRow> BuildRows(const ScheduleInput& input, CTwilightCalc& calc)
{
    StoreTableInputs(input, calc);
    const std::vector<TableDate> dates = DaysOfPeriod(input);
    std::vector<ScheduleRow> rows;
    rows.reserve(dates.size());
    for (const TableDate& d : dates) {
        CalcDate date = CalcDateOf(d);
        calc.ComputeTwilight(date);
        ScheduleRow& row = rows.emplace_back();
        row.date = FormatDate(d.year, d.month, d.day);
        row.morning = FormatTime(MorningCell(calc.m_result, input));
        row.evening = FormatTime(EveningCell(calc.m_result, input));
    }
    return rows;
}
