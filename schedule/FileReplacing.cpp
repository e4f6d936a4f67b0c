#include "schedule/FileReplacing.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <random>
#include <system_error>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------------------
// The few file operations that differ between POSIX and Windows.

#ifdef _WIN32

int OpenExisting(const fs::path& path, bool forWriting)
{
    return _wopen(path.c_str(), (forWriting ? _O_WRONLY : _O_RDONLY) | _O_BINARY);
}

long ReadSome(int fd, char* buffer, std::size_t size)
{
    return _read(fd, buffer, unsigned(std::min<std::size_t>(size, 1u << 20)));
}

bool Rewind(int fd)
{
    return _lseeki64(fd, 0, SEEK_SET) == 0;
}

bool Truncate(int fd, std::size_t size)
{
    return _chsize_s(fd, static_cast<long long>(size)) == 0;
}

bool Sync(int fd)
{
    return _commit(fd) == 0;
}

bool CloseFile(int fd)
{
    return _close(fd) == 0;
}

bool RemoveFile(const fs::path& path)
{
    return _wunlink(path.c_str()) == 0;
}

// Puts `from` in the place of `to` in one step, replacing a file there.
bool ReplaceWith(const fs::path& from, const fs::path& to)
{
    return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

// The new file keeps the default attributes; a read-only old file was refused.
void TakeOverOwnerAndPermissions(int, const fs::path&) {}

void SyncFolder(const fs::path&) {}

class FileSizeSignalIgnored
{
public:
    FileSizeSignalIgnored() {}
};

#else

int OpenExisting(const fs::path& path, bool forWriting)
{
    return ::open(path.c_str(), (forWriting ? O_WRONLY : O_RDONLY) | O_NOCTTY | O_CLOEXEC);
}

long ReadSome(int fd, char* buffer, std::size_t size)
{
    return long(::read(fd, buffer, size));
}

bool Rewind(int fd)
{
    return ::lseek(fd, 0, SEEK_SET) == 0;
}

bool Truncate(int fd, std::size_t size)
{
    return ::ftruncate(fd, off_t(size)) == 0;
}

bool Sync(int fd)
{
    return ::fsync(fd) == 0;
}

bool CloseFile(int fd)
{
    return ::close(fd) == 0;
}

bool RemoveFile(const fs::path& path)
{
    return ::unlink(path.c_str()) == 0;
}

bool ReplaceWith(const fs::path& from, const fs::path& to)
{
    return ::rename(from.c_str(), to.c_str()) == 0;
}

// The new file gets the old one's owner (where the user may give it) and
// permissions, so that replacing a file does not change who may read it.
void TakeOverOwnerAndPermissions(int fd, const fs::path& old)
{
    struct stat status;
    if (::stat(old.c_str(), &status) != 0)
        return;
    if (::fchown(fd, status.st_uid, status.st_gid) != 0)
        (void)!::fchown(fd, uid_t(-1), status.st_gid);
    ::fchmod(fd, status.st_mode & 07777);
}

// The rename itself lasts only once the folder is on the disk.
void SyncFolder(const fs::path& file)
{
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A write beyond the file-size limit (ulimit -f) ends the process by a signal
// unless that is ignored; ignored, the write fails and the save can clean up
// or put the old bytes back.
class FileSizeSignalIgnored
{
public:
    FileSizeSignalIgnored()
    {
        struct sigaction ignore = {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        m_restore = ::sigaction(SIGXFSZ, &ignore, &m_previous) == 0;
    }
    ~FileSizeSignalIgnored()
    {
        if (m_restore)
            ::sigaction(SIGXFSZ, &m_previous, nullptr);
    }
    FileSizeSignalIgnored(const FileSizeSignalIgnored&) = delete;
    FileSizeSignalIgnored& operator=(const FileSizeSignalIgnored&) = delete;

private:
    struct sigaction m_previous = {};
    bool m_restore = false;
};

// The descriptor a name stands for as the shell reads it: /dev/stdout,
// /dev/stderr, /dev/fd/N, /proc/self/fd/N. Opening such a name again would
// start at the beginning of a file the shell opened with ">>", and a socket
// cannot be opened at all.
std::optional<int> DescriptorOfName(const std::string& name)
{
    if (name == "/dev/stdout")
        return 1;
    if (name == "/dev/stderr")
        return 2;
    for (const std::string_view prefix : {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/")}) {
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        int fd = 0;
        for (std::size_t i = prefix.size(); i < name.size(); ++i) {
            if (name[i] < '0' || name[i] > '9' || fd > 1000000)
                return std::nullopt;
            fd = fd * 10 + (name[i] - '0');
        }
        return fd;
    }
    return std::nullopt;
}

bool IsOpenDescriptor(int fd)
{
    return ::fcntl(fd, F_GETFD) != -1;
}

// The system's folder of devices: /dev and the folders in it, except the
// shared-memory folder /dev/shm, which is meant for files.
bool IsDeviceFolder(const fs::path& folder)
{
    std::error_code ec;
    const fs::path real = fs::weakly_canonical(folder.empty() ? fs::path(".") : folder, ec);
    if (ec)
        return false;
    const std::string text = real.string();
    auto within = [&](const std::string& top) { return text == top || text.rfind(top + "/", 0) == 0; };
    return within("/dev") && !within("/dev/shm");
}

#endif

// ---------------------------------------------------------------------------

SaveOutcome Failed(SaveResult result, int error)
{
    return {result, SaveReasonOfError(error)};
}

fs::path PathFromUtf8(const std::string& utf8)
{
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

// The file a path ends in: symbolic links at its end are followed as opening
// the path would follow them, the last one even when it dangles. Nothing for
// a loop of links or a link that cannot be read.
std::optional<fs::path> FollowLinks(fs::path path)
{
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(path, ec)))
            return path;
        const fs::path next = fs::read_symlink(path, ec);
        if (ec)
            return std::nullopt;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return std::nullopt;
}

// The old bytes of a file written in place are kept to be put back; a file
// larger than this is not written in place.
constexpr std::uintmax_t kMaxKeptBytes = 64u << 20;

std::optional<std::string> ReadWhole(const fs::path& path)
{
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec || size > kMaxKeptBytes)
        return std::nullopt;
    const int fd = OpenExisting(path, false);
    if (fd < 0)
        return std::nullopt;
    std::string bytes;
    char buffer[65536];
    long n = 0;
    while ((n = ReadSome(fd, buffer, sizeof buffer)) != 0) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 || bytes.size() + std::size_t(n) > kMaxKeptBytes) {
            CloseFile(fd);
            return std::nullopt;
        }
        bytes.append(buffer, std::size_t(n));
    }
    CloseFile(fd);
    return bytes;
}

struct Temporary
{
    fs::path path;
    int fd = -1;
    int error = 0;  // errno when it could not be made
};

// A new file beside `target` under a short name of its own (19 bytes), so that
// a target name of any legal length leaves room for it.
Temporary MakeTemporaryBeside(const fs::path& target, FileOps& ops)
{
    thread_local std::mt19937 random{std::random_device{}()};
    for (int attempt = 0; attempt < 100; ++attempt) {
        char name[24];
        std::snprintf(name, sizeof name, ".crepulo-%06x.tmp", unsigned(random() & 0xFFFFFF));
        const fs::path path = target.parent_path() / name;
        const int fd = ops.CreateNew(path);
        if (fd >= 0)
            return {path, fd, 0};
        if (errno != EEXIST)
            return {fs::path(), -1, errno};
    }
    return {fs::path(), -1, EEXIST};
}

// Writes, syncs and closes the temporary file and puts it in the place of
// `target`; on any failure the temporary file is removed and the errno of the
// failure returned (0: done).
int FillAndMove(Temporary& temporary, const fs::path& target, std::string_view bytes, FileOps& ops)
{
    const bool written = ops.Write(temporary.fd, bytes) && Sync(temporary.fd);
    int error = written ? 0 : errno;
    const bool closed = CloseFile(temporary.fd);
    if (written && !closed)
        error = errno;
    const bool moved = written && closed && ReplaceWith(temporary.path, target);
    if (written && closed && !moved)
        error = errno;
    if (!moved) {
        RemoveFile(temporary.path);
        return error != 0 ? error : EIO;
    }
    SyncFolder(target);
    return 0;
}

SaveOutcome WriteNewFile(const fs::path& target, std::string_view bytes, FileOps& ops)
{
#ifndef _WIN32
    if (IsDeviceFolder(target.parent_path()))
        return {SaveResult::NotOpened, SaveReason::DeviceFolder};
#endif
    Temporary temporary = MakeTemporaryBeside(target, ops);
    if (temporary.fd < 0)
        return Failed(SaveResult::NotOpened, temporary.error);
    const int error = FillAndMove(temporary, target, bytes, ops);
    return error == 0 ? SaveOutcome{} : Failed(SaveResult::NotCreated, error);
}

// The folder takes no new file, but the old file may be written: it is written
// in place, and its old bytes are put back when that fails.
SaveOutcome WriteInPlace(const fs::path& target, std::string_view bytes, FileOps& ops, int folderError)
{
    const std::optional<std::string> old = ReadWhole(target);
    if (!old)
        return Failed(SaveResult::NotOpened, folderError);  // what cannot be put back is not risked
    const int fd = OpenExisting(target, true);
    if (fd < 0)
        return Failed(SaveResult::NotOpened, errno);
    if (Rewind(fd) && ops.Write(fd, bytes) && Truncate(fd, bytes.size()) && Sync(fd))
        return CloseFile(fd) ? SaveOutcome{} : Failed(SaveResult::Damaged, errno);
    const int error = errno;
    const bool restored = Rewind(fd) && ops.Write(fd, *old) && Truncate(fd, old->size()) && Sync(fd);
    return Failed(CloseFile(fd) && restored ? SaveResult::Unchanged : SaveResult::Damaged, error);
}

SaveOutcome ReplaceFile(const fs::path& target, std::string_view bytes, FileOps& ops)
{
    // The old file must be writable as such, as if it were opened directly.
    const int probe = OpenExisting(target, true);
    if (probe < 0)
        return Failed(SaveResult::NotOpened, errno);
    CloseFile(probe);

    Temporary temporary = MakeTemporaryBeside(target, ops);
    if (temporary.fd < 0)
        return WriteInPlace(target, bytes, ops, temporary.error);
    TakeOverOwnerAndPermissions(temporary.fd, target);
    const int error = FillAndMove(temporary, target, bytes, ops);
    return error == 0 ? SaveOutcome{} : Failed(SaveResult::Unchanged, error);
}

// Devices, pipes and sockets cannot be replaced: they are written directly.
SaveOutcome WriteDevice(const fs::path& target, std::string_view bytes, FileOps& ops)
{
    const int fd = OpenExisting(target, true);
    if (fd < 0)
        return Failed(SaveResult::NotOpened, errno);
    const bool written = ops.Write(fd, bytes);
    const int error = written ? 0 : errno;
    const bool closed = CloseFile(fd);
    if (written && closed)
        return {};
    return Failed(SaveResult::Incomplete, written ? errno : error);
}

bool IsStream(fs::file_type type)
{
    return type == fs::file_type::character || type == fs::file_type::block || type == fs::file_type::fifo
           || type == fs::file_type::socket;
}

} // namespace

int FileOps::CreateNew(const fs::path& path)
{
#ifdef _WIN32
    return _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
#else
    return ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
#endif
}

bool FileOps::Write(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
#ifdef _WIN32
        const long n = _write(fd, bytes.data(), unsigned(std::min<std::size_t>(bytes.size(), 1u << 30)));
#else
        const long n = long(::write(fd, bytes.data(), bytes.size()));
#endif
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

SaveOutcome WriteFileReplacing(const std::string& pathUtf8, std::string_view bytes)
{
    FileOps ops;
    return WriteFileReplacing(pathUtf8, bytes, ops);
}

SaveOutcome WriteFileReplacing(const std::string& pathUtf8, std::string_view bytes, FileOps& ops)
{
    fs::path path;
    try {
        path = PathFromUtf8(pathUtf8);
    } catch (const std::system_error&) {
        // Windows keeps names in UTF-16: bytes that are no UTF-8 name no file.
        return {SaveResult::NotOpened, SaveReason::Unknown};
    }
    if (path.empty())
        return {SaveResult::NotOpened, SaveReason::Unknown};

    [[maybe_unused]] const FileSizeSignalIgnored signalIgnored;
#ifndef _WIN32
    if (const std::optional<int> fd = DescriptorOfName(pathUtf8)) {
        if (!IsOpenDescriptor(*fd))
            return Failed(SaveResult::NotOpened, EBADF);
        return ops.Write(*fd, bytes) ? SaveOutcome{} : Failed(SaveResult::Incomplete, errno);
    }
#endif
    // What the path names in the end, as the system follows it: a pipe behind
    // /proc/self/fd/N reads as a link to "pipe:[N]", which no path can name.
    std::error_code ec;
    if (IsStream(fs::status(path, ec).type()))
        return WriteDevice(path, bytes, ops);

    const std::optional<fs::path> target = FollowLinks(path);
    if (!target)
        return {SaveResult::NotOpened, SaveReason::TooManyLinks};
    const fs::file_status status = fs::status(*target, ec);
    switch (status.type()) {
    case fs::file_type::not_found:
        return WriteNewFile(*target, bytes, ops);
    case fs::file_type::regular:
        return ReplaceFile(*target, bytes, ops);
    case fs::file_type::directory:
        return {SaveResult::NotOpened, SaveReason::IsFolder};
    default:
        if (IsStream(status.type()))
            return WriteDevice(*target, bytes, ops);
        return Failed(SaveResult::NotOpened, ec ? ec.value() : 0);
    }
}

bool NamesAStream(const std::string& pathUtf8)
{
#ifndef _WIN32
    if (DescriptorOfName(pathUtf8))
        return true;
#endif
    try {
        std::error_code ec;
        return IsStream(fs::status(PathFromUtf8(pathUtf8), ec).type());
    } catch (const std::system_error&) {
        return false;
    }
}

SaveReason SaveReasonOfError(int error)
{
    switch (error) {
    case EISDIR:
        return SaveReason::IsFolder;
    case ENOENT:
    case ENOTDIR:
        return SaveReason::FolderMissing;
    case EACCES:
    case EPERM:
        return SaveReason::NoPermission;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return SaveReason::DiskFull;
    case EROFS:
        return SaveReason::ReadOnlyDisk;
    case ENAMETOOLONG:
        return SaveReason::NameTooLong;
    case EFBIG:
        return SaveReason::FileTooLarge;
#ifdef ELOOP
    case ELOOP:
        return SaveReason::TooManyLinks;
#endif
    case ENXIO:
        return SaveReason::NoReceiver;
    case EBADF:
        return SaveReason::NotOpen;
    default:
        return SaveReason::Unknown;
    }
}

std::string SaveReasonText(SaveReason reason)
{
    switch (reason) {
    case SaveReason::Unknown:
        return std::string();
    case SaveReason::IsFolder:
        return "Ist ein Ordner";
    case SaveReason::FolderMissing:
        return "Ordner fehlt";
    case SaveReason::NoPermission:
        return "Keine Berechtigung";
    case SaveReason::DiskFull:
        return "Datenträger voll";
    case SaveReason::ReadOnlyDisk:
        return "Datenträger schreibgeschützt";
    case SaveReason::NameTooLong:
        return "Name zu lang";
    case SaveReason::FileTooLarge:
        return "Datei zu groß";
    case SaveReason::TooManyLinks:
        return "Zu viele symbolische Links";
    case SaveReason::NoReceiver:
        return "Kein Empfänger";
    case SaveReason::NotOpen:
        return "Kanal nicht offen";
    case SaveReason::DeviceFolder:
        return "Ordner für Geräte, dort wird keine neue Datei angelegt";
    }
    return std::string();
}

std::string SaveFailureMessage(const SaveOutcome& outcome, std::string_view pathUtf8, std::string_view what)
{
    std::string text = SaveFailureMessage(outcome.result, pathUtf8, what);
    const std::string reason = SaveReasonText(outcome.reason);
    if (!text.empty() && !reason.empty())
        text += " Grund: " + reason + ".";
    return text;
}

std::string SaveFailureMessage(SaveResult result, std::string_view pathUtf8, std::string_view what)
{
    std::string text = "Konnte \"";
    text += pathUtf8;
    text += "\" nicht ";
    const std::string notSaved = std::string(what) + " wurde nicht gespeichert";
    switch (result) {
    case SaveResult::Written:
        return std::string();
    case SaveResult::NotOpened:
        return text + "zum schreiben öffnen.";
    case SaveResult::NotCreated:
        return text + "vollständig schreiben; " + notSaved + ".";
    case SaveResult::Unchanged:
        return text + "vollständig schreiben; " + notSaved + ", die vorhandene Datei ist unverändert.";
    case SaveResult::Damaged:
        return text + "vollständig schreiben, und der alte Inhalt ließ sich nicht zurückschreiben: die Datei ist "
               + "unvollständig; " + notSaved + ".";
    case SaveResult::Incomplete:
        return text + "vollständig schreiben; " + std::string(what) + " ist dort unvollständig.";
    }
    return text + "zum schreiben öffnen.";
}
