/*
 * Builds the exported file as one byte string. The UTF-8 heading is converted to Windows-1252 and
 * followed by CR LF, then each row's date, morning and evening texts follow, separated by double
 * tabs. SuggestedFileName joins the country and place texts into the fixed name pattern.
 */
#include "schedule/Export.h"

#include "schedule/Windows1252.h"

std::string ExportTableBytes(const std::vector<ScheduleRow>& rows)
{
    std::string out = ToWindows1252(kExportHeading);
    out += "\r\n";
    out.reserve(out.size() + rows.size() * 26);
    // The row texts are plain ASCII, the same bytes in Windows-1252.
    for (const ScheduleRow& row : rows) {
        const RowTexts texts = TextsOf(row);
        out += texts.date;
        out += "\t\t";
        out += texts.morning;
        out += "\t\t";
        out += texts.evening;
        out += "\r\n";
    }
    return out;
}

std::string SuggestedFileName(std::string_view countryText, std::string_view placeText, int placePosition)
{
    std::string name = "Crepulo - Land-";
    name += countryText;
    name += placePosition == 0 ? " - PLZ-" : " - Stadt-";
    name += placeText;
    name += ".txt";
    return name;
}
