/*
 * Splits a time point into its UTC year, month and day.
 */
#include "dialog/UtcDate.h"

UtcDate UtcDateOf(std::chrono::system_clock::time_point when)
{
    using namespace std::chrono;
    // This floors rather than truncates, so one second before 1970 falls on 1969-12-31.
    const year_month_day ymd{floor<days>(when)};
    return {int(ymd.year()), int(unsigned(ymd.month())), int(unsigned(ymd.day()))};
}

UtcDate CurrentUtcDate()
{
    return UtcDateOf(std::chrono::system_clock::now());
}
