// The installer's outputs in process: the year sheet laid out and written as a
// PDF, and the CSV, JSON and iCalendar texts of a year, each from the inputs
// (the rows are computed inside the loop, as a command would).

#include "chart/YearSheet.h"
#include "schedule/Formats.h"


#include <benchmark/benchmark.h>

namespace {

ScheduleInput YearInput()
{
    ScheduleInput input;
    input.period = Period::Year;
    input.year = 2009;
    return input;
}

SheetInput SheetOf(const ScheduleInput& input)
{
    CTwilightCalc calc;
    SheetInput sheet;
    sheet.rows = BuildRows(input, calc);
    sheet.description = DescribeTable(input, "6.000", "51.000", "1", PlaceChoice{0, 46});
    sheet.createdOn = QDate(2024, 5, 1);
    return sheet;
}

void BM_SheetLayoutYear(benchmark::State& state)
{
    const ScheduleInput input = YearInput();
    for (auto _ : state) {
        const SheetLayout layout = LayOutSheet(SheetOf(input));
        benchmark::DoNotOptimize(layout.pages.data());
    }
}
BENCHMARK(BM_SheetLayoutYear)->Unit(benchmark::kMillisecond);

// period 0: a year (two pages), 1: a month, 2: a day.
void BM_SheetPdf(benchmark::State& state)
{
    ScheduleInput input = YearInput();
    input.period = state.range(0) == 0 ? Period::Year : state.range(0) == 1 ? Period::Month : Period::Day;
    input.month = 6;
    input.day = 21;
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string pdf = SheetPdfBytes(SheetOf(input));
        bytes = pdf.size();
        benchmark::DoNotOptimize(pdf.data());
    }
    state.counters["pdf_bytes"] = double(bytes);
}
BENCHMARK(BM_SheetPdf)->Arg(0)->Arg(1)->Arg(2)->ArgName("period")->Unit(benchmark::kMillisecond);

// format 1: CSV, 2: JSON, 3: iCalendar (TableFormat order).
void BM_YearFormat(benchmark::State& state)
{
    const ScheduleInput input = YearInput();
    const TableFormat format = TableFormats()[std::size_t(state.range(0))].format;
    const std::chrono::sys_seconds stamp{std::chrono::seconds{1714566600}};
    for (auto _ : state) {
        CTwilightCalc calc;
        const std::vector<ScheduleRow> rows = BuildRows(input, calc);
        const TableDescription d = DescribeTable(input, "6.000", "51.000", "1", PlaceChoice{0, 46});
        const std::optional<std::string> bytes = TableFormatBytes(format, d, rows, stamp);
        benchmark::DoNotOptimize(bytes->data());
    }
}
BENCHMARK(BM_YearFormat)->Arg(1)->Arg(2)->Arg(3)->ArgName("format")->Unit(benchmark::kMicrosecond);

} // namespace
