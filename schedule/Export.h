#pragma once
// The exported table file: Windows-1252, CR LF after every line, a heading with
// single tabs and one line per row with double tabs between the columns.

#include "schedule/Schedule.h"

#include <string>
#include <string_view>
#include <vector>

// The heading line without its line end, in UTF-8.
inline constexpr std::string_view kExportHeading = "Datum (Jahr-Monat-Tag)\tMorgendämmerung\tAbenddämmerung";

// The whole file, byte for byte, with the rows' texts (TextsOf).
std::string ExportTableBytes(const std::vector<ScheduleRow>& rows);

// "Crepulo - Land-<country> - PLZ-<place>.txt" when the first place of the
// list is chosen (placePosition 0), otherwise "... - Stadt-<place>.txt".
std::string SuggestedFileName(std::string_view countryText, std::string_view placeText, int placePosition);
