#pragma once
// Chart rows written as the table shows their times ("06:00"): a text that
// reads as hour:minute is that time, any other ("--:--", "") a missing time.

#include "chart/ChartScene.h"
#include "schedule/NumberText.h"

#include <optional>
#include <string>
#include <vector>

struct RowText
{
    std::string morning;
    std::string evening;
};

inline std::optional<ClockTime> TimeOfText(const std::string& text)
{
    int hour = 0;
    int minute = 0;
    if (!ParseClockCell(text, hour, minute))
        return std::nullopt;
    return ClockTime{hour, minute};
}

inline ChartRowTimes RowOfTexts(const std::string& morning, const std::string& evening)
{
    return ChartRowTimes{TimeOfText(morning), TimeOfText(evening)};
}

inline std::vector<ChartRowTimes> RowsOfTexts(const std::vector<RowText>& rows)
{
    std::vector<ChartRowTimes> times;
    for (const RowText& row : rows)
        times.push_back(RowOfTexts(row.morning, row.evening));
    return times;
}
