/*
 * Carries a command's output: messages to standard error, results to standard output or to a
 * replaced file, help or the first fault once arguments are read, and the creation time from
 * SOURCE_DATE_EPOCH. Each path returns the exit code itself, 0, 1 or 2, so commands can return it
 * directly.
 */
#include "cli/Output.h"

#include "schedule/FileReplacing.h"

#include <cstdio>
#include <cstdlib>

void PrintError(const std::string& message)
{
    std::fprintf(stderr, "%s\n", message.c_str());
}

bool WriteToStdout(const std::string& bytes)
{
    const std::size_t written = std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    // A short write, a failed flush or the stream's error flag each count as failure. The flush
    // makes errors such as a full device show up before the function returns.
    if (written != bytes.size() || std::fflush(stdout) != 0 || std::ferror(stdout)) {
        PrintError("Fehler beim Schreiben auf die Standardausgabe; die Ausgabe ist unvollständig.");
        return false;
    }
    return true;
}

std::optional<int> HelpOrFault(const ArgumentsRead& read, std::string (*help)())
{
    // Help is checked before the fault, so "--help" wins over a bad argument. Help that cannot be
    // written gives exit code 1.
    if (read.help)
        return WriteToStdout(help()) ? kExitOk : kExitFileError;
    if (read.error) {
        PrintError(read.error->message);
        return read.error->exitCode;
    }
    return std::nullopt;
}

bool IsStandardOutputName(std::string_view path)
{
    return path == "-";
}

int WriteCommandOutput(const std::optional<std::string>& path, std::string_view bytes, std::string_view what)
{
    // Both no --output and "--output -" write to standard output.
    if (!path || IsStandardOutputName(*path))
        return WriteToStdout(std::string(bytes)) ? kExitOk : kExitFileError;
    const SaveOutcome saved = WriteFileReplacing(*path, bytes);
    if (saved.result == SaveResult::Written)
        return kExitOk;
    PrintError(SaveFailureMessage(saved, *path, what));
    return kExitFileError;
}

CreationTime CreationTimeFromEnvironment()
{
    CreationTime time;
    const char* const value = std::getenv("SOURCE_DATE_EPOCH");
    if (value == nullptr)
        return time;
    // Up to 9999-12-31 23:59:59 UTC, the last second a four-digit year can name.
    constexpr long long kLastSecond = 253402300799LL;
    const std::string_view text(value);
    long long seconds = 0;
    // At most twelve digits, so at most 999999999999, which long long holds. An empty value is
    // refused.
    bool valid = !text.empty() && text.size() <= 12;  // twelve digits cannot overflow
    for (std::size_t i = 0; valid && i < text.size(); ++i) {
        valid = text[i] >= '0' && text[i] <= '9';
        seconds = seconds * 10 + (text[i] - '0');
    }
    // "0" gives 1970-01-01, "253402300799" is accepted, and "253402300800", "-5" or "1e9" are
    // refused with exit code 2.
    if (!valid || seconds > kLastSecond) {
        time.error = BadInput("Ungültiger Wert \"" + std::string(text)
                              + "\" in SOURCE_DATE_EPOCH (erwartet Sekunden seit 1970-01-01 00:00 UTC).");
        return time;
    }
    time.fixed = std::chrono::sys_seconds(std::chrono::seconds(seconds));
    return time;
}
