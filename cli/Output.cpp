#include "cli/Output.h"

#include <cstdio>

void PrintError(const std::string& message)
{
    std::fprintf(stderr, "%s\n", message.c_str());
}

bool WriteToStdout(const std::string& bytes)
{
    const std::size_t written = std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    if (written != bytes.size() || std::fflush(stdout) != 0 || std::ferror(stdout)) {
        PrintError("Fehler beim Schreiben auf die Standardausgabe; die Ausgabe ist unvollständig.");
        return false;
    }
    return true;
}

std::optional<int> HelpOrFault(const ArgumentsRead& read, std::string (*help)())
{
    if (read.help)
        return WriteToStdout(help()) ? kExitOk : kExitFileError;
    if (read.error) {
        PrintError(read.error->message);
        return read.error->exitCode;
    }
    return std::nullopt;
}
