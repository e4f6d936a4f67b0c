#include "chart/YearSheet.h"

#include "chart/ChartResources.h"
#include "schedule/Export.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <array>
#include <cmath>

#ifndef CREPULO_VERSION
#define CREPULO_VERSION "?"
#endif

namespace {

constexpr double Pt(double points)
{
    return points * kSheetUnitsPerPoint;
}

constexpr double kMinimumPoints = 6.0;
constexpr double kHeadingBand = Pt(30);
constexpr double kFooterBand = Pt(14);
constexpr double kGap = Pt(14);  // between the blocks of a page

const QColor kShade(236, 236, 236);
const QColor kRule(150, 150, 150);
const QColor kGrey(80, 80, 80);

const char* const kMonthNames[12] = {"Januar", "Februar", "März",      "April",   "Mai",      "Juni",
                                     "Juli",   "August",  "September", "Oktober", "November", "Dezember"};

QString MonthName(int month)
{
    return month >= 1 && month <= 12 ? QString::fromUtf8(kMonthNames[month - 1]) : QString::number(month);
}

QFont SheetFont(double points, bool bold = false)
{
    QFont font;
    // The chart's own face, from the very files the package depends on, so
    // that a PDF never embeds a look-alike the machine happens to offer.
    font.setFamilies({PinnedSansFamily()});
    font.setStyleHint(QFont::SansSerif, QFont::PreferOutline);
    // Unhinted, so that what is measured here is what a PDF or a printer shows.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setPixelSize(std::max(1, int(std::lround(Pt(points)))));
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setKerning(true);
    return font;
}

double Advance(const QFont& font, const QString& text)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

// The largest size from `points` down to 6 pt in steps of 0.5 pt at which all
// `texts` are at most `width` wide.
double FittingPoints(const std::vector<QString>& texts, double width, double points, bool bold = false)
{
    for (; points > kMinimumPoints; points -= 0.5) {
        const QFont font = SheetFont(points, bold);
        if (std::all_of(texts.begin(), texts.end(), [&](const QString& t) { return Advance(font, t) <= width; }))
            return points;
    }
    return kMinimumPoints;
}

// A single-line text set in `cell` at up to `points`: smaller if needed, and at
// 6 pt shortened with an ellipsis if even that is too wide.
SheetText FittedText(const QRectF& cell, const QString& text, double points, bool bold, int flags,
                     QColor colour = Qt::black)
{
    const double fitted = FittingPoints({text}, cell.width(), points, bold);
    const QFont font = SheetFont(fitted, bold);
    QString shown = text;
    if (Advance(font, text) > cell.width())
        shown = QFontMetricsF(font).elidedText(text, Qt::ElideRight, cell.width());
    return SheetText{cell, shown, font, flags, colour};
}

QString SignedMinutes(int minutes)
{
    if (minutes == 0)
        return QStringLiteral("0 min");
    return (minutes > 0 ? QStringLiteral("+") : QStringLiteral("−")) + QString::number(std::abs(minutes))
           + QStringLiteral(" min");
}

QString Degrees(int degrees, const char* positive, const char* negative)
{
    return QString::number(std::abs(degrees)) + QStringLiteral("° ")
           + QString::fromUtf8(degrees < 0 ? negative : positive);
}

QString ZoneText(int hours)
{
    return QStringLiteral("UTC") + (hours < 0 ? QStringLiteral("−") : QStringLiteral("+"))
           + QString::number(std::abs(hours));
}

QString PeriodText(const ScheduleInput& in)
{
    switch (in.period) {
    case Period::Year:
        return QString::number(in.year);
    case Period::Month:
        return MonthName(in.month) + QLatin1Char(' ') + QString::number(in.year);
    case Period::Day:
        return QString::number(in.day) + QStringLiteral(". ") + MonthName(in.month) + QLatin1Char(' ')
               + QString::number(in.year);
    case Period::None:
        break;
    }
    return QStringLiteral("ohne Zeitraum");
}

using InputLine = std::pair<QString, QString>;  // label, value
using InputGroup = std::vector<InputLine>;

// The inputs in three groups: the place, the clock, the offsets and limits.
std::vector<InputGroup> InputGroups(const SheetInput& input)
{
    const TableDescription& d = input.description;
    const ScheduleInput& in = d.input;
    InputGroup place;
    if (d.gazetteer) {
        place.emplace_back(QStringLiteral("Land"), QString::fromStdString(d.gazetteer->country));
        place.emplace_back(QStringLiteral("Ort"), QString::fromStdString(d.gazetteer->place));
    } else {
        place.emplace_back(QStringLiteral("Länge (eingegeben)"), QString::fromStdString(d.longitudeText));
        place.emplace_back(QStringLiteral("Breite (eingegeben)"), QString::fromStdString(d.latitudeText));
    }
    place.emplace_back(QStringLiteral("Länge (gerechnet)"), Degrees(in.longitude, "Ost", "West"));
    place.emplace_back(QStringLiteral("Breite (gerechnet)"), Degrees(in.latitude, "Nord", "Süd"));
    const InputGroup clock = {
        {QStringLiteral("Zeitraum"), PeriodText(in)},
        {QStringLiteral("Zeitzone"), ZoneText(in.timeZone)},
        {QStringLiteral("Sommerzeit"), in.summerTime ? QStringLiteral("ja") : QStringLiteral("nein")},
    };
    const InputGroup limits = {
        {QStringLiteral("Offset Morgendämmerung"), SignedMinutes(in.morningOffsetMinutes)},
        {QStringLiteral("Nicht vor"), QString::fromStdString(FormatTime(in.notBefore))},
        {QStringLiteral("Offset Abenddämmerung"), SignedMinutes(in.eveningOffsetMinutes)},
        {QStringLiteral("Nicht nach"), QString::fromStdString(FormatTime(in.notAfter))},
    };
    return {place, clock, limits};
}

QString NoteText(const ScheduleInput& in)
{
    const QString zone = ZoneText(in.timeZone);
    if (in.summerTime)
        return QStringLiteral("Alle Zeiten in Ortszeit: ") + zone + QStringLiteral(", vom Tag nach dem letzten "
               "Sonntag im März bis zum letzten Sonntag im Oktober ") + ZoneText(in.timeZone + 1)
               + QStringLiteral(" (Sommerzeit). Offsets und Grenzen sind eingerechnet.");
    return QStringLiteral("Alle Zeiten in Ortszeit: ") + zone
           + QStringLiteral(", ohne Sommerzeit. Offsets und Grenzen sind eingerechnet.");
}

// ---- blocks -------------------------------------------------------------

struct PageBuilder
{
    SheetPage page;

    void Text(SheetText text) { page.texts.push_back(std::move(text)); }
    void Box(const QRectF& rect, const QColor& colour) { page.boxes.push_back(SheetBox{rect, colour}); }
};

void Heading(PageBuilder& b, const QSizeF& size, const QString& title)
{
    b.Text(FittedText(QRectF(0, 0, size.width(), Pt(22)), title, 15, true, Qt::AlignLeft | Qt::AlignVCenter));
    b.Box(QRectF(0, Pt(24), size.width(), Pt(0.8)), kGrey);
}

void Footer(PageBuilder& b, const QSizeF& size, const SheetInput& input, const QString& fingerprint, int page,
            int pages)
{
    const double top = size.height() - Pt(11);
    b.Box(QRectF(0, top - Pt(3), size.width(), Pt(0.5)), kRule);
    const QString version = input.programVersion.isEmpty() ? QStringLiteral(CREPULO_VERSION) : input.programVersion;
    const QString left = QStringLiteral("Crepulo ") + version + QStringLiteral(", erstellt am ")
                         + input.createdOn.toString(QStringLiteral("dd.MM.yyyy"));
    const QString middle = QStringLiteral("SHA-256 der Textdatei: ") + fingerprint;
    const QString right = QStringLiteral("Seite ") + QString::number(page) + QStringLiteral(" von ")
                          + QString::number(pages);
    const double third = size.width() / 3;
    const int v = Qt::AlignVCenter;
    b.Text(FittedText(QRectF(0, top, third, Pt(11)), left, 7.5, false, Qt::AlignLeft | v, kGrey));
    b.Text(FittedText(QRectF(third, top, third, Pt(11)), middle, 7.5, false, Qt::AlignHCenter | v, kGrey));
    b.Text(FittedText(QRectF(2 * third, top, third, Pt(11)), right, 7.5, false, Qt::AlignRight | v, kGrey));
}

// The inputs at `at`, `width` wide: with `sideBySide` one group per column,
// otherwise the groups one below the other. One type size for all of them:
// the largest up to 9 pt at which every label and value fits. Returns the
// height used.
double InputsBlock(PageBuilder& b, const QPointF& at, double width, const std::vector<InputGroup>& groups,
                   bool sideBySide)
{
    const double columnGap = Pt(14);
    const double labelGap = Pt(5);
    const int columns = sideBySide ? int(groups.size()) : 1;
    const double columnWidth = (width - columnGap * (columns - 1)) / columns;
    std::vector<InputGroup> columnLines;
    if (sideBySide) {
        columnLines = groups;
    } else {
        columnLines.emplace_back();
        for (const InputGroup& group : groups) {
            if (!columnLines.front().empty())
                columnLines.front().emplace_back();  // a blank line between groups
            columnLines.front().insert(columnLines.front().end(), group.begin(), group.end());
        }
    }
    auto labelText = [](const InputLine& line) { return line.first.isEmpty() ? QString() : line.first + ':'; };
    auto fits = [&](double points) {
        const QFont labelFont = SheetFont(points);
        const QFont valueFont = SheetFont(points, true);
        for (const InputGroup& column : columnLines) {
            double labels = 0;
            double values = 0;
            for (const InputLine& line : column) {
                labels = std::max(labels, Advance(labelFont, labelText(line)));
                values = std::max(values, Advance(valueFont, line.second));
            }
            if (labels + labelGap + values > columnWidth)
                return false;
        }
        return true;
    };
    double points = 9;
    while (points > kMinimumPoints && !fits(points))
        points -= 0.5;
    const QFont labelFont = SheetFont(points);
    const double rowHeight = Pt(points * 1.45);
    std::size_t rows = 0;
    for (int c = 0; c < columns; ++c) {
        const InputGroup& column = columnLines[std::size_t(c)];
        rows = std::max(rows, column.size());
        double labelWidth = 0;
        for (const InputLine& line : column)
            labelWidth = std::max(labelWidth, Advance(labelFont, labelText(line)));
        const double x = at.x() + c * (columnWidth + columnGap);
        for (std::size_t r = 0; r < column.size(); ++r) {
            if (column[r].first.isEmpty())
                continue;
            const double y = at.y() + double(r) * rowHeight;
            b.Text(FittedText(QRectF(x, y, labelWidth, rowHeight), labelText(column[r]), points, false,
                              Qt::AlignLeft | Qt::AlignVCenter, kGrey));
            b.Text(FittedText(QRectF(x + labelWidth + labelGap, y, columnWidth - labelWidth - labelGap, rowHeight),
                              column[r].second, points, true, Qt::AlignLeft | Qt::AlignVCenter));
        }
    }
    return double(rows) * rowHeight;
}

// The two curve colours with their names, then the note on the clock times,
// wrapped to `width`; returns the height used.
double LegendBlock(PageBuilder& b, const QPointF& at, double width, const SheetInput& input)
{
    const double points = 9;
    const double lineHeight = Pt(points * 1.45);
    const QFont font = SheetFont(points);
    double x = at.x();
    const std::array<std::pair<COLORREF, QString>, 2> curves = {
        std::pair{input.morningColour, QStringLiteral("Morgendämmerung")},
        std::pair{input.eveningColour, QStringLiteral("Abenddämmerung")}};
    for (const auto& [colour, name] : curves) {
        const QRectF swatch(x, at.y() + (lineHeight - Pt(7)) / 2, Pt(14), Pt(7));
        b.Box(swatch, kGrey);
        b.Box(swatch.adjusted(Pt(0.6), Pt(0.6), -Pt(0.6), -Pt(0.6)), ToQColor(colour));
        x += Pt(18);
        const double w = Advance(font, name) + Pt(1);
        b.Text(SheetText{QRectF(x, at.y(), w, lineHeight), name, font, Qt::AlignLeft | Qt::AlignVCenter});
        x += w + Pt(16);
    }
    const QFont noteFont = SheetFont(8.5);
    const QString note = NoteText(input.description.input);
    const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    const double noteHeight
        = QFontMetricsF(noteFont).boundingRect(QRectF(0, 0, width, Pt(1000)), flags, note).height() + Pt(1);
    b.Text(SheetText{QRectF(at.x(), at.y() + lineHeight + Pt(3), width, noteHeight), note, noteFont, flags, kGrey});
    return lineHeight + Pt(3) + noteHeight;
}

// The height a legend of `width` takes, measured on a scratch page.
double LegendHeight(double width, const SheetInput& input)
{
    PageBuilder scratch;
    return LegendBlock(scratch, QPointF(0, 0), width, input);
}

// Chart pixels to layout units: the chart's 10-pixel labels come out at 11 pt.
constexpr double kChartScale = Pt(1.1);

// The chart filling `area`: painted on a frame of the area's size in chart
// pixels, so that its labels keep their size and the plot takes the room.
void ChartBlock(PageBuilder& b, const QRectF& area, const SheetInput& input)
{
    SheetChart chart;
    chart.scale = kChartScale;
    const int frameWidth = int(area.width() / chart.scale);
    const int frameHeight = int(area.height() / chart.scale);
    chart.rect = QRectF(area.left(), area.top(), frameWidth * chart.scale, frameHeight * chart.scale);
    chart.data.frame = PixelRect{0, 0, frameWidth, frameHeight};
    chart.data.faceColour = MakeColour(255, 255, 255);
    chart.data.period = ChartPeriodOf(input.description.input.period);
    chart.data.grid = input.grid;
    chart.data.morningColour = input.morningColour;
    chart.data.eveningColour = input.eveningColour;
    chart.data.rows = ChartRowsOf(input.rows);
    b.Box(chart.rect.adjusted(-Pt(0.5), -Pt(0.5), Pt(0.5), Pt(0.5)), kRule);
    b.page.chart = std::move(chart);
}

// The twelve months side by side, one line per day of the month: the day,
// the morning time, the evening time.
void YearGrid(PageBuilder& b, const QRectF& area, const std::vector<ScheduleRow>& rows)
{
    std::array<std::array<const ScheduleRow*, 31>, 12> cells{};
    std::vector<QString> times{QStringLiteral("00:00")};
    for (const ScheduleRow& row : rows) {
        if (!IsCalendarDate(row.date))
            continue;
        cells[std::size_t(row.date.month - 1)][std::size_t(row.date.day - 1)] = &row;
        times.push_back(QString::fromStdString(FormatTime(row.morning)));
        times.push_back(QString::fromStdString(FormatTime(row.evening)));
    }

    const double blockWidth = area.width() / 12;
    const double blockGap = Pt(5);
    const double pad = Pt(1.5);
    // Body size: the largest at which day, morning and evening fit a month's width.
    double points = 9.5;
    for (; points > kMinimumPoints; points -= 0.5) {
        const QFont font = SheetFont(points);
        double timeWidth = 0;
        for (const QString& t : times)
            timeWidth = std::max(timeWidth, Advance(font, t));
        if (Advance(font, QStringLiteral("31")) + 2 * timeWidth + 6 * pad <= blockWidth - blockGap)
            break;
    }
    const QFont font = SheetFont(points);
    const double dayWidth = Advance(font, QStringLiteral("31")) + 2 * pad;
    const double timeWidth = (blockWidth - blockGap - dayWidth) / 2;
    const double rowHeight = std::min(Pt(points * 2.0), area.height() / 33.5);  // the page's height, spread
    const double headPoints = FittingPoints({QStringLiteral("Morgen"), QStringLiteral("Abend")}, timeWidth - 2 * pad,
                                            std::min(points, 8.0));
    const QFont headFont = SheetFont(headPoints);

    for (int m = 0; m < 12; ++m) {
        const double x = area.left() + m * blockWidth + blockGap / 2;
        const double inner = blockWidth - blockGap;
        double y = area.top();
        b.Text(FittedText(QRectF(x, y, inner, rowHeight * 1.4), MonthName(m + 1), points + 1, true,
                          Qt::AlignHCenter | Qt::AlignVCenter));
        y += rowHeight * 1.4;
        b.Text(SheetText{QRectF(x, y, dayWidth, rowHeight), QStringLiteral("Tag"),
                         SheetFont(FittingPoints({QStringLiteral("Tag")}, dayWidth, headPoints)),
                         Qt::AlignRight | Qt::AlignVCenter, kGrey});
        b.Text(SheetText{QRectF(x + dayWidth, y, timeWidth, rowHeight), QStringLiteral("Morgen"), headFont,
                         Qt::AlignHCenter | Qt::AlignVCenter, kGrey});
        b.Text(SheetText{QRectF(x + dayWidth + timeWidth, y, timeWidth, rowHeight), QStringLiteral("Abend"), headFont,
                         Qt::AlignHCenter | Qt::AlignVCenter, kGrey});
        y += rowHeight;
        b.Box(QRectF(x, y - Pt(0.5), inner, Pt(0.5)), kRule);
        for (int d = 0; d < 31; ++d) {
            const ScheduleRow* row = cells[std::size_t(m)][std::size_t(d)];
            const double rowTop = y + d * rowHeight;
            if (d % 2 == 1)
                b.Box(QRectF(x, rowTop, inner, rowHeight), kShade);
            if (row == nullptr)
                continue;
            b.Text(SheetText{QRectF(x, rowTop, dayWidth - pad, rowHeight), QString::number(d + 1), font,
                             Qt::AlignRight | Qt::AlignVCenter, kGrey});
            b.Text(SheetText{QRectF(x + dayWidth, rowTop, timeWidth, rowHeight), QString::fromStdString(FormatTime(row->morning)), font,
                             Qt::AlignHCenter | Qt::AlignVCenter});
            b.Text(SheetText{QRectF(x + dayWidth + timeWidth, rowTop, timeWidth, rowHeight), QString::fromStdString(FormatTime(row->evening)), font,
                             Qt::AlignHCenter | Qt::AlignVCenter});
        }
        if (m > 0)
            b.Box(QRectF(area.left() + m * blockWidth - Pt(0.25), area.top(), Pt(0.5), rowHeight * 33.4), kRule);
    }
}

// The rows as a three-column table with the table's own texts; returns its width.
double RowTableWidth(const std::vector<ScheduleRow>& rows, double points)
{
    const QFont font = SheetFont(points);
    const QFont headFont = SheetFont(points, true);
    double dateWidth = Advance(headFont, QStringLiteral("Datum"));
    double timeWidth = std::max(Advance(headFont, QStringLiteral("Morgendämmerung")),
                                Advance(headFont, QStringLiteral("Abenddämmerung")));
    for (const ScheduleRow& row : rows) {
        const RowTexts texts = TextsOf(row);
        dateWidth = std::max(dateWidth, Advance(font, QString::fromStdString(texts.date)));
        timeWidth = std::max({timeWidth, Advance(font, QString::fromStdString(texts.morning)), Advance(font, QString::fromStdString(texts.evening))});
    }
    return dateWidth + 2 * timeWidth + Pt(6 * 5);
}

void RowTable(PageBuilder& b, const QRectF& area, const std::vector<ScheduleRow>& rows, double points)
{
    const QFont font = SheetFont(points);
    const QFont headFont = SheetFont(points, true);
    double dateWidth = Advance(headFont, QStringLiteral("Datum"));
    for (const ScheduleRow& row : rows)
        dateWidth = std::max(dateWidth, Advance(font, QString::fromStdString(FormatDate(row.date))));
    dateWidth += Pt(10);
    const double timeWidth = (area.width() - dateWidth) / 2;
    const double rowHeight = std::min(Pt(points * 1.5), area.height() / double(rows.size() + 1));
    double y = area.top();
    const int centre = Qt::AlignHCenter | Qt::AlignVCenter;
    b.Text(SheetText{QRectF(area.left(), y, dateWidth, rowHeight), QStringLiteral("Datum"), headFont, centre});
    b.Text(SheetText{QRectF(area.left() + dateWidth, y, timeWidth, rowHeight), QStringLiteral("Morgendämmerung"),
                     headFont, centre});
    b.Text(SheetText{QRectF(area.left() + dateWidth + timeWidth, y, timeWidth, rowHeight),
                     QStringLiteral("Abenddämmerung"), headFont, centre});
    y += rowHeight;
    b.Box(QRectF(area.left(), y - Pt(0.5), area.width(), Pt(0.5)), kRule);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const double top = y + double(i) * rowHeight;
        if (i % 2 == 1)
            b.Box(QRectF(area.left(), top, area.width(), rowHeight), kShade);
        const RowTexts texts = TextsOf(rows[i]);
        b.Text(SheetText{QRectF(area.left(), top, dateWidth, rowHeight), QString::fromStdString(texts.date), font, centre});
        b.Text(SheetText{QRectF(area.left() + dateWidth, top, timeWidth, rowHeight), QString::fromStdString(texts.morning), font,
                         centre});
        b.Text(SheetText{QRectF(area.left() + dateWidth + timeWidth, top, timeWidth, rowHeight),
                         QString::fromStdString(texts.evening), font, centre});
    }
}

// The one day's times in large type.
double DayPanelWidth(const std::vector<ScheduleRow>& rows)
{
    double width = Advance(SheetFont(11, true), QStringLiteral("Morgendämmerung"));
    for (const ScheduleRow& row : rows) {
        const RowTexts texts = TextsOf(row);
        width = std::max({width, Advance(SheetFont(22, true), QString::fromStdString(texts.morning)),
                          Advance(SheetFont(22, true), QString::fromStdString(texts.evening)), Advance(SheetFont(11), QString::fromStdString(texts.date))});
    }
    return width + Pt(24);
}

void DayPanel(PageBuilder& b, const QRectF& area, const std::vector<ScheduleRow>& rows)
{
    double y = area.top();
    const int left = Qt::AlignLeft | Qt::AlignVCenter;
    for (const ScheduleRow& row : rows) {
        const RowTexts texts = TextsOf(row);
        const std::pair<QString, QString> entries[] = {{QStringLiteral("Datum"), QString::fromStdString(texts.date)},
                                                       {QStringLiteral("Morgendämmerung"), QString::fromStdString(texts.morning)},
                                                       {QStringLiteral("Abenddämmerung"), QString::fromStdString(texts.evening)}};
        for (const auto& [label, value] : entries) {
            b.Text(FittedText(QRectF(area.left(), y, area.width(), Pt(16)), label, 11, false, left, kGrey));
            y += Pt(16);
            const bool large = label != QStringLiteral("Datum");
            b.Text(FittedText(QRectF(area.left(), y, area.width(), Pt(large ? 30 : 18)), value, large ? 22 : 13, true,
                              left));
            y += Pt(large ? 30 : 18) + Pt(8);
        }
    }
}

// A page with the chart at the top left, the inputs and the legend below it
// and `panelWidth` at the right for the table or the day's times; returns the
// panel's area.
QRectF ChartPage(PageBuilder& b, const QRectF& body, const SheetInput& input, double panelWidth)
{
    const double leftWidth = body.width() - panelWidth - kGap;
    PageBuilder scratch;
    const std::vector<InputGroup> groups = InputGroups(input);
    const double inputsHeight = InputsBlock(scratch, QPointF(0, 0), leftWidth, groups, true);
    const double legendHeight = LegendHeight(leftWidth, input);
    const double chartHeight = body.height() - inputsHeight - legendHeight - 2 * Pt(10);
    ChartBlock(b, QRectF(body.left(), body.top(), leftWidth, chartHeight), input);
    double y = body.top() + chartHeight + Pt(10);
    y += LegendBlock(b, QPointF(body.left(), y), leftWidth, input) + Pt(10);
    InputsBlock(b, QPointF(body.left(), y), leftWidth, groups, true);
    return QRectF(body.right() - panelWidth, body.top(), panelWidth, body.height());
}

} // namespace

QString TableFingerprint(const std::vector<ScheduleRow>& rows)
{
    const std::string bytes = ExportTableBytes(rows);
    const QByteArray hash = QCryptographicHash::hash(QByteArrayView(bytes.data(), qsizetype(bytes.size())),
                                                     QCryptographicHash::Sha256);
    return QString::fromLatin1(hash.toHex().left(16));
}

QString SheetTitle(const SheetInput& input)
{
    return QStringLiteral("Dämmerungszeiten ") + PeriodText(input.description.input) + QStringLiteral(" – ")
           + QString::fromStdString(PlaceLabel(input.description));
}

QPageLayout SheetPageLayout()
{
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                       QPageLayout::Millimeter);
}

SheetLayout LayOutSheet(const SheetInput& input)
{
    SheetLayout layout;
    layout.pageLayout = SheetPageLayout();
    const QRectF printable = layout.pageLayout.paintRect(QPageLayout::Point);
    layout.size = QSizeF(Pt(printable.width()), Pt(printable.height()));
    const QRectF body(0, kHeadingBand, layout.size.width(), layout.size.height() - kHeadingBand - kFooterBand - Pt(8));
    const QString title = SheetTitle(input);
    const QString fingerprint = TableFingerprint(input.rows);
    const Period period = input.description.input.period;

    if (period == Period::Year) {
        // Overview: the chart with the inputs and the legend beside it.
        PageBuilder first;
        Heading(first, layout.size, title);
        const double sideWidth = Pt(220);
        ChartBlock(first, QRectF(body.left(), body.top(), body.width() - sideWidth - kGap, body.height()), input);
        const double sideLeft = body.right() - sideWidth;
        first.Text(SheetText{QRectF(sideLeft, body.top(), sideWidth, Pt(16)), QStringLiteral("Eingaben"),
                             SheetFont(11, true), Qt::AlignLeft | Qt::AlignVCenter});
        double y = body.top() + Pt(18);
        y += InputsBlock(first, QPointF(sideLeft, y), sideWidth, InputGroups(input), false) + Pt(14);
        LegendBlock(first, QPointF(sideLeft, y), sideWidth, input);
        Footer(first, layout.size, input, fingerprint, 1, 2);
        layout.pages.push_back(std::move(first.page));

        // The table: the twelve months side by side.
        PageBuilder second;
        Heading(second, layout.size, title);
        YearGrid(second, body, input.rows);
        Footer(second, layout.size, input, fingerprint, 2, 2);
        layout.pages.push_back(std::move(second.page));
        return layout;
    }

    PageBuilder page;
    Heading(page, layout.size, title);
    if (period == Period::Day) {
        const QRectF panel = ChartPage(page, body, input, DayPanelWidth(input.rows));
        DayPanel(page, panel, input.rows);
    } else {
        // A month (or no period): the table's rows at the right, as large as they fit.
        double points = 9.5;
        while (points > kMinimumPoints && Pt(points * 1.5) * double(input.rows.size() + 1) > body.height())
            points -= 0.5;
        const QRectF panel = ChartPage(page, body, input, RowTableWidth(input.rows, points));
        RowTable(page, panel, input.rows, points);
    }
    Footer(page, layout.size, input, fingerprint, 1, 1);
    layout.pages.push_back(std::move(page.page));
    return layout;
}

bool PaintSheet(QPagedPaintDevice& device, const SheetInput& input)
{
    const SheetLayout layout = LayOutSheet(input);
    if (!device.setPageLayout(layout.pageLayout))
        return false;
    QPainter p;
    if (!p.begin(&device))
        return false;
    // Layout units to device pixels; on A4 both ratios are the same.
    const double scale = std::min(device.width() / layout.size.width(), device.height() / layout.size.height());
    for (std::size_t i = 0; i < layout.pages.size(); ++i) {
        if (i > 0 && !device.newPage()) {
            p.end();
            return false;
        }
        const SheetPage& page = layout.pages[i];
        p.save();
        p.scale(scale, scale);
        p.setRenderHint(QPainter::Antialiasing, true);
        for (const SheetBox& box : page.boxes)
            p.fillRect(box.rect, box.colour);
        for (const SheetText& text : page.texts) {
            p.setFont(text.font);
            p.setPen(text.colour);
            p.drawText(text.cell, text.flags | Qt::TextDontClip, text.text);
        }
        if (page.chart) {
            p.save();
            p.translate(page.chart->rect.topLeft());
            p.scale(page.chart->scale, page.chart->scale);
            PaintChart(p, page.chart->data);
            p.restore();
        }
        p.restore();
    }
    return p.end();
}

std::string SheetPdfBytes(const SheetInput& input)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return {};
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(1200);
        writer.setTitle(SheetTitle(input));
        writer.setCreator(QStringLiteral("Crepulo ")
                          + (input.programVersion.isEmpty() ? QStringLiteral(CREPULO_VERSION) : input.programVersion));
        if (!PaintSheet(writer, input))
            return {};
    }
    buffer.close();
    return bytes.toStdString();
}
