// Saving a file: a new file, a replaced file, a file written in place where the
// folder takes no new file, a device; links; and each of them failing part-way
// through file operations that fail on demand (CI runs as root, so permissions
// cannot make a write fail).

#include "schedule/FileReplacing.h"

#include "tests/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

namespace fs = std::filesystem;

// The writer takes UTF-8; path::string() is the ANSI code page with some
// Windows compilers.
std::string Utf8(const fs::path& path)
{
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

bool WriteFileDirectly(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    return bool(out);
}

// File operations that fail on demand: the writing of new bytes stops after
// `writeLimit` bytes (for the first `failingWrites` writes that reach it), and
// no new file can be made in the folder when `folderTakesNoNewFile`.
class FailingOps : public FileOps
{
public:
    int CreateNew(const fs::path& path) override
    {
        if (folderTakesNoNewFile) {
            errno = EACCES;
            return -1;
        }
        return FileOps::CreateNew(path);
    }

    bool Write(int fd, std::string_view bytes) override
    {
        if (failingWrites == 0 || bytes.size() <= writeLimit)
            return FileOps::Write(fd, bytes);
        --failingWrites;
        FileOps::Write(fd, bytes.substr(0, writeLimit));
        errno = ENOSPC;
        return false;
    }

    bool folderTakesNoNewFile = false;
    std::size_t writeLimit = 0;
    int failingWrites = 0;
};

const std::string kOld = "alte Tabelle, 18 B";  // 18 bytes, as in the report
const std::string kNew(9545, 'n');               // the size of a year's table

class SaveFile : public ::testing::Test
{
protected:
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const fs::directory_entry& entry : fs::directory_iterator(m_dir))
            names.push_back(Utf8(entry.path().filename()));
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path OldFile(const std::string& name = "t.txt") const
    {
        const fs::path path = m_dir / name;
        EXPECT_TRUE(WriteFileDirectly(path, kOld));
        return path;
    }

    ScratchFolder m_folder{"crepulo-save"};
    const fs::path& m_dir = m_folder.path;
    FailingOps m_ops;
};

using Names = std::vector<std::string>;

TEST_F(SaveFile, CreatesAndReplacesTheWholeFile)
{
    const fs::path path = m_dir / "Crepulo - Land-Österreich - Stadt-Wien.txt";
    ASSERT_EQ(WriteFileReplacing(Utf8(path), std::string(1000, 'x')), SaveResult::Written);
    ASSERT_EQ(WriteFileReplacing(Utf8(path), "short"), SaveResult::Written);
    EXPECT_EQ(ReadFileBytes(path), "short");
    EXPECT_EQ(Entries(), Names{Utf8(path.filename())});  // no temporary file left behind
}

TEST_F(SaveFile, MissingFolderOrAFolderIsNotOpened)
{
    const fs::path path = m_dir / "no-such-folder" / "table.txt";
    EXPECT_EQ(WriteFileReplacing(Utf8(path), "data"), SaveResult::NotOpened);
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(WriteFileReplacing(Utf8(m_dir), "data"), SaveResult::NotOpened);
    EXPECT_EQ(WriteFileReplacing("", "data"), SaveResult::NotOpened);
    EXPECT_TRUE(Entries().empty());
}

// On Windows a name that is not UTF-8 threw out of the path conversion and
// ended the program.
TEST_F(SaveFile, PathThatIsNotUtf8IsNoCrash)
{
    const std::string path = Utf8(m_dir / "Tabelle-") + "\xD6sterreich.txt";
    SaveResult result = SaveResult::Incomplete;
    ASSERT_NO_THROW(result = WriteFileReplacing(path, "data").result);
#ifdef _WIN32
    EXPECT_EQ(result, SaveResult::NotOpened);
    EXPECT_TRUE(Entries().empty());
#else
    // Linux names are bytes: any byte but '/' and NUL is a name.
    EXPECT_EQ(result, SaveResult::Written);
    EXPECT_EQ(ReadFileBytes(path), "data");
#endif
}

// The temporary file's name was the target's plus 25 bytes: a name of more
// than 230 bytes, legal in itself, could not be saved.
TEST_F(SaveFile, TargetNameOf240BytesCanBeWritten)
{
    const fs::path path = m_dir / (std::string(236, 'a') + ".txt");
    ASSERT_EQ(Utf8(path.filename()).size(), 240u);
    EXPECT_EQ(WriteFileReplacing(Utf8(path), "neu"), SaveResult::Written);
    EXPECT_EQ(WriteFileReplacing(Utf8(path), "neuer"), SaveResult::Written);
    EXPECT_EQ(ReadFileBytes(path), "neuer");
    EXPECT_EQ(Entries().size(), 1u);
}

// -- Each path failing part-way: the old file stays whole, nothing is left.

TEST_F(SaveFile, FailedWriteOfANewFileLeavesNothing)
{
    m_ops.writeLimit = 1024;
    m_ops.failingWrites = 1;
    EXPECT_EQ(WriteFileReplacing(Utf8(m_dir / "t.txt"), kNew, m_ops), SaveResult::NotCreated);
    EXPECT_TRUE(Entries().empty());
}

TEST_F(SaveFile, FailedReplacementKeepsTheOldFile)
{
    const fs::path path = OldFile();
    m_ops.writeLimit = 1024;
    m_ops.failingWrites = 1;
    EXPECT_EQ(WriteFileReplacing(Utf8(path), kNew, m_ops), SaveResult::Unchanged);
    EXPECT_EQ(ReadFileBytes(path), kOld);
    EXPECT_EQ(Entries(), Names{"t.txt"});
}

// A folder that takes no new file but holds a writable old file: the old file
// was written in place, and a write failing part-way (disk full, file-size
// limit) left it truncated and half-written while the message said nothing
// was saved.
TEST_F(SaveFile, SaveIntoFolderTakingNoNewFileKeepsOldFileWhenWritingFails)
{
    const fs::path path = OldFile();
    m_ops.folderTakesNoNewFile = true;
    m_ops.writeLimit = 1024;
    m_ops.failingWrites = 1;
    EXPECT_EQ(WriteFileReplacing(Utf8(path), kNew, m_ops), SaveResult::Unchanged);
    EXPECT_EQ(ReadFileBytes(path), kOld);
    EXPECT_EQ(Entries(), Names{"t.txt"});
}

TEST_F(SaveFile, InPlaceWriteReplacesTheWholeContent)
{
    const fs::path path = m_dir / "t.txt";
    ASSERT_TRUE(WriteFileDirectly(path, std::string(5000, 'o')));
    m_ops.folderTakesNoNewFile = true;
    EXPECT_EQ(WriteFileReplacing(Utf8(path), "kurz", m_ops), SaveResult::Written);
    EXPECT_EQ(ReadFileBytes(path), "kurz");
    EXPECT_EQ(WriteFileReplacing(Utf8(path), kNew, m_ops), SaveResult::Written);
    EXPECT_EQ(ReadFileBytes(path), kNew);
}

TEST_F(SaveFile, InPlaceWriteWhoseOldBytesCannotBePutBackSaysSo)
{
    const fs::path path = OldFile();
    m_ops.folderTakesNoNewFile = true;
    m_ops.writeLimit = 10;  // shorter than the old bytes too
    m_ops.failingWrites = 2;
    EXPECT_EQ(WriteFileReplacing(Utf8(path), kNew, m_ops), SaveResult::Damaged);
}

TEST_F(SaveFile, NewFileInAFolderTakingNoNewFileIsNotOpened)
{
    m_ops.folderTakesNoNewFile = true;
    EXPECT_EQ(WriteFileReplacing(Utf8(m_dir / "t.txt"), kNew, m_ops), SaveResult::NotOpened);
    EXPECT_TRUE(Entries().empty());
}

TEST_F(SaveFile, FailedWriteToADeviceIsReported)
{
#ifdef _WIN32
    GTEST_SKIP() << "no device files here";
#else
    m_ops.writeLimit = 100;
    m_ops.failingWrites = 1;
    EXPECT_EQ(WriteFileReplacing("/dev/null", kNew, m_ops), SaveResult::Incomplete);
    EXPECT_EQ(WriteFileReplacing("/dev/null", kNew), SaveResult::Written);
    if (fs::exists("/dev/full")) {
        EXPECT_EQ(WriteFileReplacing("/dev/full", kNew), SaveResult::Incomplete);
    }
    EXPECT_TRUE(fs::is_character_file("/dev/null"));  // written in place, never replaced
#endif
}

#ifndef _WIN32
// The bytes waiting in a pipe's read end (it must not block: O_NONBLOCK).
std::string Drain(int fd)
{
    std::string bytes;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, std::size_t(n));
    return bytes;
}

// "--output /dev/stdout | head" and "--output >(wc -c)" failed: the link
// /proc/self/fd/N reads as "pipe:[N]", which was then made a file name.
// A descriptor named as the shell names it is written where it points.
TEST_F(SaveFile, PipeBehindADescriptorNameIsWritten)
{
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ASSERT_EQ(::fcntl(ends[0], F_SETFL, O_NONBLOCK), 0);
    for (const std::string prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        if (!fs::exists(prefix))
            continue;
        EXPECT_EQ(WriteFileReplacing(prefix + std::to_string(ends[1]), "über die Pipe\n"), SaveResult::Written)
            << prefix;
        EXPECT_EQ(Drain(ends[0]), "über die Pipe\n") << prefix;
    }
    EXPECT_TRUE(Entries().empty());
    ::close(ends[0]);
    ::close(ends[1]);
}

// ">> log" then "--output /dev/stdout": the log keeps what it held and gets the
// bytes at its end, as "echo x > /dev/stdout >> log" gives; neither replaced
// nor overwritten from its start.
TEST_F(SaveFile, DescriptorOpenedForAppendingKeepsItsBytes)
{
    const fs::path log = OldFile("log.txt");
    const int fd = ::open(log.c_str(), O_WRONLY | O_APPEND);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(WriteFileReplacing("/dev/fd/" + std::to_string(fd), "+neu"), SaveResult::Written);
    ::close(fd);
    EXPECT_EQ(ReadFileBytes(log), kOld + "+neu");
    const SaveOutcome closed = WriteFileReplacing("/dev/fd/" + std::to_string(fd), "x");
    EXPECT_EQ(closed, SaveResult::NotOpened);
    EXPECT_EQ(closed.reason, SaveReason::NotOpen);
}

// A named pipe, directly and through a link, is written, never replaced.
TEST_F(SaveFile, NamedPipeIsWrittenDirectly)
{
    const fs::path fifo = m_dir / "rohr";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    EXPECT_EQ(WriteFileReplacing(Utf8(fifo), "eins"), SaveResult::Written);
    std::error_code ec;
    fs::create_symlink("rohr", m_dir / "verweis", ec);
    if (!ec) {
        EXPECT_EQ(WriteFileReplacing(Utf8(m_dir / "verweis"), "zwei"), SaveResult::Written);
    }
    EXPECT_EQ(Drain(reader), ec ? "eins" : "einszwei");
    ::close(reader);
    EXPECT_TRUE(fs::is_fifo(fifo));
}

// "sheet --output /dev/stdout.pdf" made a regular file among the devices.
TEST_F(SaveFile, NewFileInTheDeviceFolderIsRefused)
{
    const std::string slip = "/dev/stdout-crepulo-" + std::to_string(::getpid()) + ".pdf";
    const SaveOutcome outcome = WriteFileReplacing(slip, kNew);
    EXPECT_EQ(outcome, SaveResult::NotOpened);
    EXPECT_EQ(outcome.reason, SaveReason::DeviceFolder);
    EXPECT_FALSE(fs::exists(slip));
    std::error_code ignored;
    fs::remove(slip, ignored);  // should the old code have made it
    // The shared-memory folder is for files.
    if (::access("/dev/shm", W_OK) == 0) {
        const std::string shared = "/dev/shm/crepulo-" + std::to_string(::getpid()) + ".txt";
        EXPECT_EQ(WriteFileReplacing(shared, "x"), SaveResult::Written);
        fs::remove(shared, ignored);
    }
}

// Beyond the file-size limit (ulimit -f) a write raises a signal that ends the
// process: with the old file half overwritten where it was written in place.
TEST_F(SaveFile, FileSizeLimitLeavesTheOldFileWhole)
{
    const fs::path replaced = OldFile("ersetzt.txt");
    const fs::path inPlace = OldFile("vor-ort.txt");
    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    rlimit limit = previous;
    limit.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const SaveOutcome viaNewFile = WriteFileReplacing(Utf8(replaced), kNew);
    m_ops.folderTakesNoNewFile = true;
    const SaveOutcome writtenInPlace = WriteFileReplacing(Utf8(inPlace), kNew, m_ops);
    setrlimit(RLIMIT_FSIZE, &previous);
    EXPECT_EQ(viaNewFile, SaveResult::Unchanged);
    EXPECT_EQ(writtenInPlace, SaveResult::Unchanged);
    EXPECT_EQ(ReadFileBytes(replaced), kOld);
    EXPECT_EQ(ReadFileBytes(inPlace), kOld);
    EXPECT_EQ(Entries(), (Names{"ersetzt.txt", "vor-ort.txt"}));
}

TEST_F(SaveFile, ReplacementKeepsThePermissions)
{
    const fs::path path = OldFile();
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    ASSERT_EQ(WriteFileReplacing(Utf8(path), kNew), SaveResult::Written);
    struct stat status{};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
}
#endif

// -- Links

TEST_F(SaveFile, LinkKeepsPointingAtTheReplacedFile)
{
    const fs::path target = OldFile("target.txt");
    const fs::path link = m_dir / "link.txt";
    std::error_code ec;
    fs::create_symlink("target.txt", link, ec);
    if (ec)
        GTEST_SKIP() << "links cannot be made here: " << ec.message();
    ASSERT_EQ(WriteFileReplacing(Utf8(link), "new"), SaveResult::Written);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFileBytes(target), "new");
    EXPECT_EQ(Entries(), (Names{"link.txt", "target.txt"}));
}

// A dangling link was replaced by a regular file; like "echo x > link" the
// save makes the file the link names and keeps the link, also through a
// chain of links.
TEST_F(SaveFile, DanglingLinkGetsTheFileItNamesAndStays)
{
    const fs::path link = m_dir / "link.txt";
    const fs::path middle = m_dir / "zwischen.txt";
    std::error_code ec;
    fs::create_symlink("zwischen.txt", link, ec);
    if (!ec)
        fs::create_symlink(m_dir / "ziel.txt", middle, ec);
    if (ec)
        GTEST_SKIP() << "links cannot be made here: " << ec.message();
    ASSERT_EQ(WriteFileReplacing(Utf8(link), "neu"), SaveResult::Written);
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_TRUE(fs::is_symlink(middle));
    EXPECT_EQ(ReadFileBytes(m_dir / "ziel.txt"), "neu");
    EXPECT_EQ(Entries(), (Names{"link.txt", "ziel.txt", "zwischen.txt"}));
}

TEST_F(SaveFile, LoopOfLinksIsNotOpened)
{
    std::error_code ec;
    fs::create_symlink("b", m_dir / "a", ec);
    if (!ec)
        fs::create_symlink("a", m_dir / "b", ec);
    if (ec)
        GTEST_SKIP() << "links cannot be made here: " << ec.message();
    EXPECT_EQ(WriteFileReplacing(Utf8(m_dir / "a"), "x"), SaveResult::NotOpened);
    EXPECT_EQ(Entries(), (Names{"a", "b"}));
}

// The saved file is a new one: another name of the old file (a hard link)
// keeps the old bytes, as the user guide says.
TEST_F(SaveFile, HardLinkKeepsTheOldBytes)
{
    const fs::path path = OldFile();
    const fs::path other = m_dir / "anderer-name.txt";
    std::error_code ec;
    fs::create_hard_link(path, other, ec);
    if (ec)
        GTEST_SKIP() << "hard links cannot be made here: " << ec.message();
    ASSERT_EQ(WriteFileReplacing(Utf8(path), "neu"), SaveResult::Written);
    EXPECT_EQ(ReadFileBytes(path), "neu");
    EXPECT_EQ(ReadFileBytes(other), kOld);
}

// The temporary file must be new: it is made exclusively and no link is
// followed, so nothing already there, a planted link least of all, is written.
TEST_F(SaveFile, TemporaryFileIsMadeOnlyWhereNothingIs)
{
    const fs::path existing = OldFile("da.txt");
    FileOps ops;
    EXPECT_EQ(ops.CreateNew(existing), -1);
    EXPECT_EQ(errno, EEXIST);
    std::error_code ec;
    fs::create_symlink(existing, m_dir / "falle", ec);
    if (!ec) {
        EXPECT_EQ(ops.CreateNew(m_dir / "falle"), -1);
        fs::create_symlink(m_dir / "fehlt.txt", m_dir / "falle2", ec);
        EXPECT_EQ(ops.CreateNew(m_dir / "falle2"), -1);
        EXPECT_FALSE(fs::exists(m_dir / "fehlt.txt"));
    }
    EXPECT_EQ(ReadFileBytes(existing), kOld);
}

// -- Messages

struct MessageCase
{
    const char* name;
    SaveResult result;
    const char* what;
    const char* message;
};

void PrintTo(const MessageCase& c, std::ostream* os)
{
    *os << c.name;
}

class SaveMessage : public ::testing::TestWithParam<MessageCase>
{
};

TEST_P(SaveMessage, NamesThePathAndWhatWasSaved)
{
    const MessageCase& c = GetParam();
    EXPECT_EQ(SaveFailureMessage(c.result, "/x/y.txt", c.what), c.message);
}

const MessageCase kMessages[] = {
    {"NotOpened", SaveResult::NotOpened, "die Tabelle", "Konnte \"/x/y.txt\" nicht zum schreiben öffnen."},
    {"NotCreated", SaveResult::NotCreated, "das Bild",
     "Konnte \"/x/y.txt\" nicht vollständig schreiben; das Bild wurde nicht gespeichert."},
    {"Unchanged", SaveResult::Unchanged, "die Tabelle",
     "Konnte \"/x/y.txt\" nicht vollständig schreiben; die Tabelle wurde nicht gespeichert, die vorhandene Datei ist "
     "unverändert."},
    {"Damaged", SaveResult::Damaged, "die Tabelle",
     "Konnte \"/x/y.txt\" nicht vollständig schreiben, und der alte Inhalt ließ sich nicht zurückschreiben: die Datei "
     "ist unvollständig; die Tabelle wurde nicht gespeichert."},
    {"Incomplete", SaveResult::Incomplete, "das Bild",
     "Konnte \"/x/y.txt\" nicht vollständig schreiben; das Bild ist dort unvollständig."},
    {"Written", SaveResult::Written, "die Tabelle", ""},
};

INSTANTIATE_TEST_SUITE_P(Save, SaveMessage, ::testing::ValuesIn(kMessages),
                         [](const auto& info) { return std::string(info.param.name); });

// A folder given as file, a missing folder, a missing permission and a full
// disk all gave the same message: each failure names its reason.
struct ReasonCase
{
    const char* name;
    SaveOutcome (*save)(const fs::path& dir, FailingOps& ops);
    SaveReason reason;
    const char* said;  // the end of the message
};
void PrintTo(const ReasonCase& c, std::ostream* os) { *os << c.name; }

const ReasonCase kReasons[] = {
    {"FolderGivenAsFile", [](const fs::path& dir, FailingOps&) { return WriteFileReplacing(Utf8(dir), "x"); },
     SaveReason::IsFolder, "öffnen. Grund: Ist ein Ordner."},
    {"MissingFolder",
     [](const fs::path& dir, FailingOps&) { return WriteFileReplacing(Utf8(dir / "fehlt" / "t.txt"), "x"); },
     SaveReason::FolderMissing, "öffnen. Grund: Ordner fehlt."},
    {"FileGivenAsFolder",
     [](const fs::path& dir, FailingOps&) {
         WriteFileBytes(dir / "datei", "d");
         return WriteFileReplacing(Utf8(dir / "datei" / "t.txt"), "x");
     },
     SaveReason::FolderMissing, "öffnen. Grund: Ordner fehlt."},
    {"NoPermission",
     [](const fs::path& dir, FailingOps& ops) {
         ops.folderTakesNoNewFile = true;
         return WriteFileReplacing(Utf8(dir / "t.txt"), "x", ops);
     },
     SaveReason::NoPermission, "öffnen. Grund: Keine Berechtigung."},
    {"DiskFull",
     [](const fs::path& dir, FailingOps& ops) {
         ops.writeLimit = 10;
         ops.failingWrites = 1;
         return WriteFileReplacing(Utf8(dir / "t.txt"), kNew, ops);
     },
     SaveReason::DiskFull, "wurde nicht gespeichert. Grund: Datenträger voll."},
};
class SaveReasons : public SaveFile, public ::testing::WithParamInterface<ReasonCase>
{
};

TEST_P(SaveReasons, MessageSaysWhy)
{
    const ReasonCase& c = GetParam();
    const SaveOutcome outcome = c.save(m_dir, m_ops);
    EXPECT_EQ(outcome.reason, c.reason);
    const std::string message = SaveFailureMessage(outcome, "/x/t.txt", "die Tabelle");
    EXPECT_EQ(message.rfind("Konnte \"/x/t.txt\" nicht ", 0), 0u) << message;
    EXPECT_TRUE(message.ends_with(c.said)) << message;
}
INSTANTIATE_TEST_SUITE_P(Save, SaveReasons, ::testing::ValuesIn(kReasons),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SaveReason, FullDeviceSaysSo)
{
    if (!fs::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full here";
    const SaveOutcome outcome = WriteFileReplacing("/dev/full", kNew);
    EXPECT_EQ(outcome, SaveResult::Incomplete);
    EXPECT_EQ(SaveFailureMessage(outcome, "/dev/full", "das Bild"),
              "Konnte \"/dev/full\" nicht vollständig schreiben; das Bild ist dort unvollständig. Grund: Datenträger "
              "voll.");
}

} // namespace
