// crepulo-cli: the twilight tables (and, with Qt, chart images) without a window.
// This program loads no Qt library; the commands that paint run in crepulo-cli-paint.

#include "cli/Commands.h"
#include "cli/HelpTexts.h"

#include <string>
#include <utility>
#include <vector>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <cwchar>
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

namespace {

int Run(std::vector<std::string> args)
{
    if (args.empty()) {
        const std::string usage = UsageText();
        PrintError(usage.substr(0, usage.size() - 1));
        return kExitBadInput;
    }
    const std::string name = args.front();
    args.erase(args.begin());
    if (name == "--help" || name == "-h" || name == "help")
        return WriteToStdout(UsageText()) ? kExitOk : kExitFileError;
    if (name == "--version")
        return WriteToStdout("crepulo-cli " CREPULO_VERSION "\n") ? kExitOk : kExitFileError;
    for (const Command& command : Commands()) {
        if (name == command.name)
            return command.run(args);
    }
    PrintError("Unbekannter Befehl \"" + name + "\".\n" + UsageText());
    return kExitBadInput;
}

#ifdef _WIN32
// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf8FromWide(const wchar_t* wide)
{
    const int length = int(std::wcslen(wide));
    if (length == 0)
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide, length, nullptr, 0, nullptr, nullptr);
    std::string utf8(std::size_t(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, wide, length, utf8.data(), size, nullptr, nullptr);
    return utf8;
}
#endif

} // namespace

#ifdef _WIN32
// Windows hands a narrow main() its arguments in the ANSI code page, in which
// "Österreich" is not the UTF-8 the gazetteer and the file paths expect: take
// the UTF-16 arguments and convert them.
int wmain(int argc, wchar_t** argv)
{
    // The table carries its own CR LF line ends: no translation on the way out.
    _setmode(_fileno(stdout), _O_BINARY);
    // Messages are UTF-8; a console shows their umlauts only with that code page.
    const UINT consoleCodePage = GetConsoleOutputCP();
    SetConsoleOutputCP(CP_UTF8);
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i)
        args.push_back(Utf8FromWide(argv[i]));
    const int status = Run(std::move(args));
    if (consoleCodePage != 0)
        SetConsoleOutputCP(consoleCodePage);
    return status;
}
#else
int main(int argc, char** argv)
{
    return Run(std::vector<std::string>(argv + 1, argv + argc));
}
#endif
