#include "schedule/DayDetails.h"

namespace {

constexpr int kMinutesPerHour = 60;
constexpr int kLastMinuteOfDay = 23 * kMinutesPerHour + 59;

TwilightPath PathOf(ClockTime computed, int offsetMinutes, ClockTime cell)
{
    TwilightPath path;
    path.computed = computed;
    path.shifted = ShiftAndClamp(computed, offsetMinutes);
    const int unclamped = computed.hour * kMinutesPerHour + computed.minute + offsetMinutes;
    path.clamped = unclamped < 0 || unclamped > kLastMinuteOfDay;
    path.cell = cell;
    path.limited = !(cell == path.shifted);
    return path;
}

} // namespace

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

std::vector<DayDetail> BuildDayDetails(const ScheduleInput& input, CTwilightCalc& calc)
{
    calc.m_nLongitude = input.longitude;
    calc.m_nLatitude = input.latitude;
    calc.m_nTimeZone = input.timeZone;
    calc.SetSummerTime(input.summerTime ? 1 : 0);

    const std::vector<TableDate> dates = DaysOfPeriod(input);
    std::vector<DayDetail> details;
    details.reserve(dates.size());
    CalcDate date{};
    for (const TableDate& d : dates) {
        date.year = static_cast<std::uint16_t>(d.year);
        date.month = static_cast<std::uint16_t>(d.month);
        date.day = static_cast<std::uint16_t>(d.day);
        calc.ComputeTwilight(date);
        const TwilightResult& r = calc.m_result;
        DayDetail& detail = details.emplace_back();
        detail.date = d;
        detail.kind = calc.DayKind();
        detail.summerHour = calc.m_bSummerTime != 0 && CTwilightCalc::IsSummerTime(date);
        detail.morning = PathOf({r.morningHour, r.morningMinute}, input.morningOffsetMinutes, MorningCell(r, input));
        detail.evening = PathOf({r.eveningHour, r.eveningMinute}, input.eveningOffsetMinutes, EveningCell(r, input));
    }
    return details;
}
