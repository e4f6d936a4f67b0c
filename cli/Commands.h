#pragma once
// The commands of crepulo-cli. Each returns the process exit code; messages go
// to standard error, results to standard output or the output file.

#include "cli/Output.h"

#include <span>
#include <string>
#include <vector>

struct Command
{
    const char* name;     // "table"
    const char* summary;  // its line in the usage text
    int (*run)(const std::vector<std::string>& args);
};

// The commands in the order the usage text lists them.
std::span<const Command> Commands();

int RunTableCommand(const std::vector<std::string>& args);
int RunPlacesCommand(const std::vector<std::string>& args);
#ifdef CREPULO_CLI_CHART
// Read and check their options here, then paint in the paint helper.
int RunChartCommand(const std::vector<std::string>& args);
int RunSheetCommand(const std::vector<std::string>& args);
#endif
#ifdef CREPULO_CLI_SKY
// The settings check and the comparison with the true twilight; no Qt.
int RunCheckCommand(const std::vector<std::string>& args);
int RunCompareCommand(const std::vector<std::string>& args);
#endif
