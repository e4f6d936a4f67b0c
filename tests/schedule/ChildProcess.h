#pragma once
// Runs a program as a child process with its arguments as given (no shell in
// between, so any text reaches it unchanged) and collects its output.

#include "tests/TestFiles.h"

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

struct ChildRun
{
    int exitCode = -1;   // -1: not started or ended by a signal
    std::string output;  // standard output and standard error together
};

// `program` is a full path; argv[0] is set to it.
inline ChildRun RunChild(const std::string& program, const std::vector<std::string>& args)
{
    namespace fs = std::filesystem;
    static int counter = 0;
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    const fs::path outPath = fs::temp_directory_path()
                             / ("crepulo-child-" + std::to_string(getpid()) + "-" + std::to_string(stamp) + "-"
                                + std::to_string(counter++) + ".out");
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& arg : all)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    ChildRun run;
    const pid_t pid = fork();
    if (pid == 0) {
        const int fd = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int null = open("/dev/null", O_RDONLY);
        if (fd < 0 || null < 0)
            _exit(127);
        dup2(null, 0);
        dup2(fd, 1);
        dup2(fd, 2);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    if (pid < 0)
        return run;
    int status = 0;
    waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.output = ReadFileBytes(outPath);
    std::error_code ec;
    fs::remove(outPath, ec);
    return run;
}
