#pragma once
// The outputs of the table on screen, reached through its context menu: the
// selected rows on the clipboard, the year sheet on a printer or in a PDF
// file, the export formats, and the settings check. Each shows exactly the
// rows on screen and describes them by the inputs they were computed from;
// every box and file dialog goes through the dialog's prompts.

#include "app/FileTypes.h"
#include "app/Prompts.h"
#include "chart/ChartTypes.h"
#include "chart/YearSheet.h"
#include "schedule/Formats.h"
#include "sky/TrueTwilight.h"

#include <QString>

#include <string>
#include <string_view>
#include <vector>

// The table as shown and what it was made from.
struct ShownTable
{
    std::vector<ScheduleRow> rows;  // every row, as the table shows it
    TableDescription description;   // the inputs of the refresh that made the rows
    SkyInput sky;                   // the same inputs, with the decimals of the typed place
    std::string countryText;        // the country and place lists, for file names
    std::string placeText;
    int placePosition = 0;
    COLORREF morningColour = kMorningStartColour;  // the chart's curve colours
    COLORREF eveningColour = kEveningStartColour;
};

// The year sheet of the table: its rows and inputs, the dialog's curve
// colours, with grid, dated today.
SheetInput SheetOf(const ShownTable& table);

// The suggested file name of an output: the text file's name with `ending`
// (".pdf") in place of ".txt", a slash in a place name made a dash; for the
// lists' texts and position, or for the place of a shown table.
QString SuggestedOutputName(const std::string& country, const std::string& place, int placePosition,
                            const QString& ending);
QString SuggestedOutputName(const ShownTable& table, const QString& ending);

// Writes `bytes` to `path` whole or not at all; a failure is shown in an error
// box that names what was being saved (`what`, e.g. "die Tabelle").
void WriteOutput(Prompts& prompts, const QString& path, const std::string& bytes, std::string_view what);

// The file types of "Exportieren...": CSV, JSON and iCalendar, in the order
// of TableFormats(), and the format of each.
std::vector<FileType> ExportFileTypes();
TableFormat ExportFormatOf(int type);

// `rows` on the clipboard as the lines of the text file (ClipboardText);
// nothing happens for no rows.
void CopyRows(const std::vector<ScheduleRow>& rows);

// "Drucken...": the print dialog, then the year sheet on the chosen printer.
void PrintTable(const ShownTable& table, Prompts& prompts);

// "Als PDF speichern...": the file dialog, then the year sheet as a PDF file,
// written whole or not at all.
void SaveTablePdf(const ShownTable& table, Prompts& prompts);

// "Exportieren...": the file dialog with the three formats; the chosen type
// decides the format. Written whole or not at all.
void ExportTable(const ShownTable& table, Prompts& prompts);

// "Einstellungen prüfen...": the findings of the settings check in a box.
void ShowSettingsCheck(const ShownTable& table, Prompts& prompts);

// The caption of the settings check's box (UTF-8).
inline constexpr const char* kSettingsCheckCaption = "Einstellungen prüfen";
