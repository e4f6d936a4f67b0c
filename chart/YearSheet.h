#pragma once
// The year sheet: the printed schedule an installer hands over. A heading with
// the place and the period, the inputs, the chart (painted by the dialog's own
// chart code, as vectors), the table and a footer with the program's version,
// the date of creation and a fingerprint of the exported text file. A year
// takes two A4 landscape pages (overview with chart, then the twelve months
// side by side); a month or a day takes one page. The same pages go to a PDF
// file (QPdfWriter) or a printer (QPrinter).

#include "chart/ChartPainter.h"
#include "schedule/TableDescription.h"

#include <QColor>
#include <QDate>
#include <QFont>
#include <QPageLayout>
#include <QRectF>
#include <QString>

#include <optional>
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

// Layout units: a tenth of a point (1/720 inch), so that whole pixel sizes of
// the fonts give sizes in steps of 0.1 pt.
inline constexpr double kSheetUnitsPerPoint = 10.0;

// One text in its cell. The cell is where the text may lie; nothing is clipped.
struct SheetText
{
    QRectF cell;
    QString text;
    QFont font;  // pixel size in layout units
    int flags = Qt::AlignLeft | Qt::AlignVCenter;
    QColor colour = Qt::black;
};

// A filled rectangle: row shading, rules, colour swatches.
struct SheetBox
{
    QRectF rect;
    QColor colour;
};

// The chart, painted at its dialog size (ChartData::frame) and scaled into `rect`.
struct SheetChart
{
    QRectF rect;
    double scale = 1.0;  // layout units per chart pixel
    ChartData data;
};

struct SheetPage
{
    std::vector<SheetBox> boxes;
    std::vector<SheetText> texts;
    std::optional<SheetChart> chart;
};

// All pages, in layout units with the origin at the top left of the printable
// area (the page inside its margins).
struct SheetLayout
{
    QPageLayout pageLayout;  // A4 landscape, 10 mm margins
    QSizeF size;             // the printable area in layout units
    std::vector<SheetPage> pages;
};

// The sheet's page: A4 landscape with 10 mm margins, whatever it holds.
QPageLayout SheetPageLayout();

// Lays out the pages of `input`. Text sizes never fall below 6 pt; a text that
// would not fit its cell is set smaller, and only at 6 pt shortened with "…".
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
