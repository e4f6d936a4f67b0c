/*
 * Checks the bytes of an exported table, which are Windows-1252 text with tab-separated columns
 * and CRLF line ends, the export sizes for a day and whole years, the UTF-8 to code page
 * conversion, and suggested file names.
 */
#include "schedule/Export.h"
#include "schedule/Windows1252.h"
#include "tests/schedule/StartUpTables.h"

#include <gtest/gtest.h>

namespace {

// 55 bytes: 22 + tab + 15 + tab + 14 + CRLF, where each ä is the single byte E4.
const char kHeading1252[] = "Datum (Jahr-Monat-Tag)\tMorgend\xE4mmerung\tAbendd\xE4mmerung\r\n";

TEST(Export, DayTableIsHeadingPlusOneRowInWindows1252)
{
    const std::string bytes = ExportTableBytes({{{2009, 6, 21}, {4, 34}, {22, 40}}});
    // Each row is 26 bytes, so a day's file is 55 + 26 = 81.
    EXPECT_EQ(bytes, std::string(kHeading1252) + "2009-06-21\t\t04:34\t\t22:40\r\n");
}

TEST(Export, FileSizesOfThePeriods)
{
    EXPECT_EQ(ExportTableBytes({}).size(), 55u);
    EXPECT_EQ(ExportTableBytes({}), kHeading1252);
    EXPECT_EQ(ExportTableBytes(StartUpRows(Period::Day, 2009, 6, 21)).size(), 81u);
    // 55 + 365 × 26 = 9545, and the leap year 2012 adds one row: 9571.
    EXPECT_EQ(ExportTableBytes(StartUpRows(Period::Year, 2009)).size(), 9545u);
    EXPECT_EQ(ExportTableBytes(StartUpRows(Period::Year, 2012)).size(), 9571u);
}

TEST(Export, Windows1252Conversion)
{
    EXPECT_EQ(ToWindows1252("Österreich"), "\xD6sterreich");
    EXPECT_EQ(ToWindows1252("Süd-Osteuropa"), "S\xFC" "d-Osteuropa");
    EXPECT_EQ(ToWindows1252("La Coruña"), "La Coru\xF1" "a");
    EXPECT_EQ(ToWindows1252("5 €"), "5 \x80");
    EXPECT_EQ(ToWindows1252("Ω"), "?");          // not in the code page
    EXPECT_EQ(ToWindows1252("a\xC3"), "a?");      // cut-off sequence
    EXPECT_EQ(ToWindows1252("\xFF" "b"), "?b");   // not UTF-8 at all
}

TEST(Export, SuggestedNameDependsOnlyOnTheFirstPlace)
{
    // A non-zero third argument gives "Stadt-", and zero gives "PLZ-".
    EXPECT_EQ(SuggestedFileName("Deutschland", "PLZ=46", 46), "Crepulo - Land-Deutschland - Stadt-PLZ=46.txt");
    EXPECT_EQ(SuggestedFileName("Deutschland", "PLZ=00", 0), "Crepulo - Land-Deutschland - PLZ-PLZ=00.txt");
    EXPECT_EQ(SuggestedFileName("Belgien", "Antwerpen", 0), "Crepulo - Land-Belgien - PLZ-Antwerpen.txt");
    EXPECT_EQ(SuggestedFileName("Österreich", "Wien", 13), "Crepulo - Land-Österreich - Stadt-Wien.txt");
}

} // namespace
