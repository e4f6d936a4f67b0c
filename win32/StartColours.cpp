/*
 * Returns the chart's two start colours as plain 32-bit values.
 */
#include "win32/StartColours.h"

#include "chart/ChartTypes.h"

std::uint32_t MorningStartColour()
{
    return kMorningStartColour;
}

std::uint32_t EveningStartColour()
{
    return kEveningStartColour;
}
