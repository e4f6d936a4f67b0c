// Writes the JSON of the comparison and of the settings check for a spread of
// inputs (days without true times, an empty period, every kind of finding,
// none at all) into a folder, for validate_json.py to check against the
// schemas in docs/.
//   sky_json_samples FOLDER

#include "sky/Comparison.h"
#include "sky/SettingsCheck.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace {

ScheduleInput Input(Period period, int year, int month, int longitude, int latitude, int zone)
{
    ScheduleInput in;
    in.period = period;
    in.year = year;
    in.month = month;
    in.day = 21;
    in.longitude = longitude;
    in.latitude = latitude;
    in.timeZone = zone;
    return in;
}

bool Write(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
    return bool(out);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: sky_json_samples FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];

    ScheduleInput limits = Input(Period::Year, 2009, 1, 6, 51, 3);
    limits.notBefore = {22, 0};
    limits.notAfter = {6, 0};
    limits.eveningOffsetMinutes = 60;
    ScheduleInput none = Input(Period::None, 2009, 1, 6, 51, 1);

    const SkyInput inputs[] = {
        SkyInputOf(Input(Period::Year, 2009, 1, 6, 51, 1)),
        SkyInputOf(Input(Period::Month, 2009, 5, 25, 63, 2), 25.5, 63.5),
        SkyInputOf(Input(Period::Year, 2016, 1, 15, 78, 1), 15.6, 78.2),
        SkyInputOf(Input(Period::Day, 2024, 12, -150, -45, -10), -150.25, -45.75),
        SkyInputOf(limits, 6.95, 51.5),
        SkyInputOf(none),
        SkyInputOf(Input(Period::Month, 2017, 12, 28, 41, 2)),  // Istanbul after Turkey's change of clock
    };
    int n = 0;
    bool ok = true;
    for (const SkyInput& input : inputs) {
        ++n;
        ok = Write(folder + "/compare-" + std::to_string(n) + ".json", ComparisonJson(CompareWithTrueTwilight(input)))
             && ok;
        ok = Write(folder + "/check-" + std::to_string(n) + ".json", FindingsJson(CheckSettings(input))) && ok;
    }
    return ok ? 0 : 1;
}
