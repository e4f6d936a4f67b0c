// The dialog tests of crepulo.exe: the common controls are registered once,
// as the program does at start.

#include <windows.h>
#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstring>

void PrintChartGrabCases();

int main(int argc, char* argv[])
{
    // The chart cases' inputs, for the script that makes their Linux images.
    if (argc == 2 && std::strcmp(argv[1], "--chart-cases") == 0) {
        PrintChartGrabCases();
        return 0;
    }
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
