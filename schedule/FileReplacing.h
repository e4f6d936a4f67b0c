#pragma once
// Saving a file so that it is never destroyed or left half-written: the new
// bytes go into a file of their own beside the old one, which then takes the
// old one's place in one step. Tables and chart images are saved this way.

#include <filesystem>
#include <string>
#include <string_view>

// How a save ended.
enum class SaveResult
{
    Written,     // the file holds the new bytes
    NotOpened,   // nothing was written: the file could not be opened or made; an existing file is as it was
    NotCreated,  // writing the new file failed; nothing is left behind
    Unchanged,   // writing failed; the existing file holds its old bytes, as before
    Damaged,     // writing in place failed and the old bytes could not be put back
    Incomplete,  // writing to a device or pipe failed part-way
};

// The file operations a save makes where it can fail; a test puts in one that
// fails on demand. Files are the C library's descriptors (POSIX or Windows).
class FileOps
{
public:
    virtual ~FileOps() = default;

    // Makes the file `path` and opens it for writing; fails if anything, a
    // link included, is already there, and follows no link. -1 on failure.
    virtual int CreateNew(const std::filesystem::path& path);

    // Writes all of `bytes` at the file's current position. False when not all
    // could be written.
    virtual bool Write(int fd, std::string_view bytes);
};

// Writes `bytes` to the file at `pathUtf8`, creating it or replacing it whole:
// - a new or a regular file: the bytes go into a new file with a short name
//   beside it, made exclusively, which then replaces the old file (keeping its
//   permissions) in one step. The old file is never touched before, so it
//   ends either wholly new or wholly as it was. A hard link to the old file
//   keeps the old bytes: the saved file is a new one.
// - a folder that takes no new file but holds the writable old file: the old
//   file is written in place, and its old bytes are put back if that fails.
// - a symbolic link: the file it names is written (made, if the link dangles),
//   as the shell's "echo x > link" does; the link stays.
// - a device or pipe (/dev/stdout) is written in place.
// Where file names are UTF-16 (Windows), a path that is not UTF-8 gives NotOpened.
SaveResult WriteFileReplacing(const std::string& pathUtf8, std::string_view bytes);
// The same, with the file operations given.
SaveResult WriteFileReplacing(const std::string& pathUtf8, std::string_view bytes, FileOps& ops);

// The German message for a save that did not end in Written, naming the path
// and what was being saved, e.g. "die Tabelle" or "das Bild". For NotOpened it
// is "Konnte \"PATH\" nicht zum schreiben öffnen." (UTF-8)
std::string SaveFailureMessage(SaveResult result, std::string_view pathUtf8, std::string_view what);
