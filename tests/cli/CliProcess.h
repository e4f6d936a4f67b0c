#pragma once
// Runs crepulo-cli as its own process and collects what it wrote.

#include "tests/TestFiles.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <vector>

struct CliRun
{
    int exitCode = -1;
    std::string out;  // standard output, byte for byte
    std::string err;  // standard error
};

inline std::string ShellQuoted(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

// How a run differs from a plain one.
struct CliSetting
{
    std::string stdoutTarget;             // replaces the captured standard output (e.g. /dev/full)
    std::string workingDir;               // the folder the command runs in
    std::string environment;              // "NAME=value ..." put before the command
    std::string program = CREPULO_CLI_PATH;
};

inline CliRun RunCli(const std::vector<std::string>& args, const CliSetting& setting)
{
    namespace fs = std::filesystem;
    static int counter = 0;
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    const fs::path base = fs::temp_directory_path() / ("crepulo-cli-" + std::to_string(stamp) + "-"
                                                        + std::to_string(counter++));
    const fs::path outPath = base.string() + ".out";
    const fs::path errPath = base.string() + ".err";
    std::string command;
    if (!setting.workingDir.empty())
        command += "cd " + ShellQuoted(setting.workingDir) + " && ";
    if (!setting.environment.empty())
        command += "env " + setting.environment + " ";
    command += ShellQuoted(setting.program);
    for (const std::string& arg : args)
        command += " " + ShellQuoted(arg);
    command += " >" + ShellQuoted(setting.stdoutTarget.empty() ? outPath.string() : setting.stdoutTarget);
    command += " 2>" + ShellQuoted(errPath.string()) + " </dev/null";
    const int status = std::system(command.c_str());
    CliRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadFileBytes(outPath);
    run.err = ReadFileBytes(errPath);
    std::error_code ec;
    fs::remove(outPath, ec);
    fs::remove(errPath, ec);
    return run;
}

// `stdoutTarget`, when given, replaces the captured standard output (e.g. /dev/full).
inline CliRun RunCli(const std::vector<std::string>& args, const std::string& stdoutTarget = {})
{
    CliSetting setting;
    setting.stdoutTarget = stdoutTarget;
    return RunCli(args, setting);
}
