/*
 * Finds the paint helper next to the running program and replaces this process with it through
 * execv, passing the command and its arguments unchanged. The places are tried in order; only when
 * every execv returns does a message appear, naming the first place and the first error.
 */
#include "cli/PaintHelper.h"

#include "cli/Output.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

std::vector<std::filesystem::path> PaintHelperPlaces(const std::filesystem::path& self)
{
    const std::filesystem::path folder = self.parent_path();
    // First the helper in the configured folder below the program's parent folder, then the helper
    // directly beside the program.
    return {folder / CREPULO_PAINT_HELPER_FOLDER / CREPULO_PAINT_HELPER, folder / CREPULO_PAINT_HELPER};
}

int RunPaintHelper(std::string_view command, const std::vector<std::string>& args)
{
    std::error_code error;
    // /proc/self/exe names the running program's file. When it cannot be read, no exec is tried
    // and its error code is reported instead.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    const std::vector<std::filesystem::path> places = PaintHelperPlaces(self);
    int firstFault = error ? error.value() : 0;
    if (!error) {
        for (const std::filesystem::path& helper : places) {
            std::vector<std::string> words{helper.string(), std::string(command)};
            words.insert(words.end(), args.begin(), args.end());
            std::vector<char*> argv;
            for (std::string& word : words)
                argv.push_back(word.data());
            argv.push_back(nullptr);
            // execv returns only on failure; a started helper takes over the process and never
            // comes back here.
            execv(argv[0], argv.data());
            // Keeps only the first errno, so the message matches the first place it names.
            if (firstFault == 0)
                firstFault = errno;
        }
    }
    PrintError("Das Zeichenprogramm \"" + places.front().lexically_normal().string()
               + "\" konnte nicht gestartet werden: " + std::strerror(firstFault) + ".");
    return kExitFileError;
}
