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

std::vector<DayDetail> BuildDayDetails(const ScheduleInput& input, CTwilightCalc& calc)
{
    StoreTableInputs(input, calc);

    const std::vector<TableDate> dates = DaysOfPeriod(input);
    std::vector<DayDetail> details;
    details.reserve(dates.size());
    for (const TableDate& d : dates) {
        CalcDate date = CalcDateOf(d);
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
