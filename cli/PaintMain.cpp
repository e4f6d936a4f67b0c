// crepulo-cli-paint: the commands of crepulo-cli that paint, in a program of
// their own so that crepulo-cli itself starts without loading Qt. crepulo-cli
// starts it as "crepulo-cli-paint COMMAND [Optionen]".

#include "cli/ChartCommand.h"
#include "cli/Output.h"

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && args.front() == "chart")
        return PaintChartCommand(std::vector<std::string>(args.begin() + 1, args.end()));
    PrintError("crepulo-cli-paint zeichnet für crepulo-cli: \"crepulo-cli chart --help\" zeigt die Optionen.");
    return kExitBadInput;
}
