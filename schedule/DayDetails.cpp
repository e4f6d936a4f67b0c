/*
 * Stores the table inputs in the engine, then computes every day of the period in date order, one
 * detail each.
 */
#include "schedule/DayDetails.h"

std::vector<DayDetail> BuildDayDetails(const ScheduleInput& input, CTwilightCalc& calc)
{
    StoreTableInputs(input, calc);
    const std::vector<TableDate> dates = DaysOfPeriod(input);
    std::vector<DayDetail> details;
    details.reserve(dates.size());
    for (const TableDate& d : dates)
        details.push_back(ComputeDay(d, input, calc));
    return details;
}
