// crepulo-cli-paint: the commands of crepulo-cli that paint, in a program of
// their own so that crepulo-cli itself starts without loading Qt. crepulo-cli
// starts it as "crepulo-cli-paint COMMAND [Optionen]".

#include "cli/ChartCommand.h"
#include "cli/Output.h"
#include "cli/SheetCommand.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    const std::vector<std::string> options(args.empty() ? args.end() : args.begin() + 1, args.end());
    if (!args.empty() && args.front() == "chart")
        return PaintChartCommand(options);
    if (!args.empty() && args.front() == "sheet")
        return PaintSheetCommand(options);
    PrintError("crepulo-cli-paint zeichnet für crepulo-cli: \"crepulo-cli chart --help\" und \"crepulo-cli sheet "
               "--help\" zeigen die Optionen.");
    return kExitBadInput;
}
