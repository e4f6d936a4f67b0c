#pragma once
// The year sheet painted with Qt: its pages (SheetScene.h, laid out with Qt's
// measure of the texts) go to a PDF file (QPdfWriter) or a printer (QPrinter).

#include "chart/ChartPainter.h"
#include "chart/SheetScene.h"
#include "schedule/Formats.h"

#include <QDate>
#include <QPageLayout>
#include <QString>

#include <string>
#include <vector>

class QPagedPaintDevice;

// What a sheet shows.
struct SheetInput
{
    TableDescription description;   // the inputs, as given and as computed
    std::vector<ScheduleRow> rows;  // the table, exactly as shown and exported
    QDate createdOn;                // the date of creation printed in the footer
    QString programVersion;         // empty: this build's version
    COLORREF morningColour = kMorningStartColour;
    COLORREF eveningColour = kEveningStartColour;
    bool grid = true;  // grid lines in the chart: easier to read on paper
};

// The sheet's page: A4 landscape with 10 mm margins, whatever it holds.
QPageLayout SheetPageLayout();

// Lays out the pages of `input` with Qt's measure of the sheet's texts.
SheetLayout LayOutSheet(const SheetInput& input);

// Paints the sheet onto a PDF writer or a printer: sets the page layout, then
// paints every page, scaled to the device's printable area. False when the
// device refuses the layout or cannot be painted on.
bool PaintSheet(QPagedPaintDevice& device, const SheetInput& input);

// The sheet as the bytes of a PDF file; empty when it could not be made.
std::string SheetPdfBytes(const SheetInput& input);

// The first 16 hexadecimal digits (lower case) of the SHA-256 of the exported
// text file of `rows` (ExportTableBytes), as printed in the footer.
QString TableFingerprint(const std::vector<ScheduleRow>& rows);

// The sheet's heading, e.g. "Dämmerungszeiten 2009 – Deutschland, PLZ=46";
// also the PDF's title.
QString SheetTitle(const SheetInput& input);
