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

// Why a save did not end in Written, as far as the system says.
enum class SaveReason
{
    Unknown,        // no reason known (or none worth naming)
    IsFolder,       // the name is a folder
    FolderMissing,  // a folder of the path does not exist (or is a file)
    NoPermission,   // the system refused access
    DiskFull,       // no space left on the device (or over the quota)
    ReadOnlyDisk,   // the file system is mounted read-only
    NameTooLong,    // the name or the path is too long
    FileTooLarge,   // beyond the file-size limit
    TooManyLinks,   // a loop of symbolic links, or too many of them
    NoReceiver,     // a device or socket that takes no writer (ENXIO)
    NotOpen,        // a descriptor name (/dev/fd/9) whose descriptor is not open
    DeviceFolder,   // a new name in the system's folder of devices (/dev): never made there
};

// How a save ended and, for a failure, why.
struct SaveOutcome
{
    SaveResult result = SaveResult::Written;
    SaveReason reason = SaveReason::Unknown;
};

inline bool operator==(const SaveOutcome& outcome, SaveResult result)
{
    return outcome.result == result;
}

// The reason for a C library error number (errno).
SaveReason SaveReasonOfError(int error);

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
// - anything that is not a regular file (a device, a pipe, a socket, also
//   reached through links: /dev/null, a named pipe) is written directly, as
//   any Unix tool writes it.
// - an open descriptor named as the shell names it (/dev/stdout, /dev/stderr,
//   /dev/fd/N, /proc/self/fd/N) is written at its position, as the shell's
//   "echo x > /dev/stdout" does: a pipe, a socket, or a file the shell opened
//   with ">>" takes the bytes where they belong. POSIX only.
// - a new name in the system's folder of devices (/dev, apart from the
//   shared-memory folder /dev/shm) is refused (DeviceFolder): a slip such as
//   "/dev/stdout.pdf" must not leave a file among the devices.
// Where file names are UTF-16 (Windows), a path that is not UTF-8 gives NotOpened.
SaveOutcome WriteFileReplacing(const std::string& pathUtf8, std::string_view bytes);
// The same, with the file operations given.
SaveOutcome WriteFileReplacing(const std::string& pathUtf8, std::string_view bytes, FileOps& ops);

// Whether `pathUtf8` names a stream that WriteFileReplacing writes directly and
// whose name carries no file ending: an open descriptor's name (/dev/stdout,
// /dev/fd/63) or an existing device, pipe or socket. False for "-", which
// only the command line reads as standard output.
bool NamesAStream(const std::string& pathUtf8);

// The German message for a save that did not end in Written, naming the path
// and what was being saved, e.g. "die Tabelle" or "das Bild", followed by the
// reason where one is known. For NotOpened it is "Konnte \"PATH\" nicht zum
// schreiben öffnen." and, e.g., " Grund: Ordner fehlt." (UTF-8)
std::string SaveFailureMessage(const SaveOutcome& outcome, std::string_view pathUtf8, std::string_view what);
std::string SaveFailureMessage(SaveResult result, std::string_view pathUtf8, std::string_view what);

// The German words for a reason ("Ist ein Ordner", "Ordner fehlt", "Keine
// Berechtigung", "Datenträger voll", ...); empty for Unknown.
std::string SaveReasonText(SaveReason reason);
