// Speed of the looks beside the table: a year of true twilight, a year's
// comparison with its JSON, and a year's settings check with typed decimals
// (which computes the true twilight twice).

#include "sky/Comparison.h"
#include "sky/SettingsCheck.h"

#include <benchmark/benchmark.h>

namespace {

SkyInput TypedYear()
{
    ScheduleInput in;
    in.period = Period::Year;
    in.year = 2009;
    in.longitude = 6;
    in.latitude = 51;
    in.timeZone = 1;
    return SkyInputOf(in, 6.95, 51.5);
}

void BM_TrueTwilightYear(benchmark::State& state)
{
    const SkyInput input = TypedYear();
    for (auto _ : state)
        benchmark::DoNotOptimize(TrueTwilightOfRows(input));
}
BENCHMARK(BM_TrueTwilightYear)->Unit(benchmark::kMillisecond);

void BM_CompareYearAsJson(benchmark::State& state)
{
    const SkyInput input = TypedYear();
    for (auto _ : state)
        benchmark::DoNotOptimize(ComparisonJson(CompareWithTrueTwilight(input)));
}
BENCHMARK(BM_CompareYearAsJson)->Unit(benchmark::kMillisecond);

void BM_CheckYearWithDecimals(benchmark::State& state)
{
    const SkyInput input = TypedYear();
    for (auto _ : state)
        benchmark::DoNotOptimize(FindingsJson(CheckSettings(input)));
}
BENCHMARK(BM_CheckYearWithDecimals)->Unit(benchmark::kMillisecond);

void BM_CheckYearWholeDegrees(benchmark::State& state)
{
    const SkyInput input = SkyInputOf(TypedYear().table);
    for (auto _ : state)
        benchmark::DoNotOptimize(FindingsJson(CheckSettings(input)));
}
BENCHMARK(BM_CheckYearWholeDegrees)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
