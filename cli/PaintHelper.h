#pragma once
// crepulo-cli itself loads no Qt library: the commands that paint run in a
// helper program, crepulo-cli-paint, which this process becomes. The helper lies
// in libexec/crepulo/ beside the bin/ folder of an installed crepulo-cli or, in
// a build folder, beside crepulo-cli.

#include <filesystem>
#include <string_view>
#include <vector>

// Where the paint helper is looked for, first to last, when crepulo-cli lies at `self`.
std::vector<std::filesystem::path> PaintHelperPlaces(const std::filesystem::path& self);

// Replaces this process by the paint helper running `command` with `args`, so
// that its output and exit code are the command's. Returns only when no helper
// could be started: then with a message on standard error and exit code 1.
int RunPaintHelper(std::string_view command, const std::vector<std::string>& args);
