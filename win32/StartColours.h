#pragma once
// The chart's start colours from the chart's own definitions, which declare a
// COLORREF of their own and so cannot share a file with windows.h.

#include <cstdint>

std::uint32_t MorningStartColour();
std::uint32_t EveningStartColour();
