/*
 * Checks the list file from its bytes up to its place on disk: splitting and joining lines,
 * reading with a limit, replacing a file as a whole, cleaning up after broken saves, wording
 * messages and choosing the folder. The codec, message and location cases are tables that call one
 * function per row. The file cases run in a fixture that gives each test a temporary folder of its
 * own, and they compare the complete listing of a folder so that a stray file shows. A derived
 * fixture adds small mounted file systems and a change of user, for failures that file modes alone
 * cannot produce for root. Expected messages are German text in code page 1252, hence the hex
 * escapes in the literals.
 */
#include "platform/Cp1252.h"
#include "platform/ListFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::string_literals;
using Lines = std::vector<std::string>;

// The bytes are a std::string because some rows hold a NUL: with the s suffix the literal keeps
// its full length, where a conversion from const char* would stop at the NUL.
struct DecodeCase {
    const char* name;
    std::string bytes;
    Lines lines;
};

// CR LF counts as one end, while a CR or LF that is not part of such a pair ends a line by itself.
// So "a\r\r\nb" is a, then CR, then an empty line ended by CR LF, then b. An end at the close of
// the text starts no further line, which is why "\r\n" gives one empty line and not two.
TEST(ListFileCodec, DecodeSplitsAtEveryKindOfLineEndAndStopsAtNul)
{
    const DecodeCase cases[] = {
        {"empty file", "", {}},
        {"two lines with CR LF", "x^2\r\nsin(x)\r\n", {"x^2", "sin(x)"}},
        {"empty lines in between", "x^2\r\n\r\n\r\nsin(x)\r\n", {"x^2", "", "", "sin(x)"}},
        {"blank line keeps its blanks", "  x^2  \r\n  \r\n", {"  x^2  ", "  "}},
        {"last line without end", "x^2\r\nsin(x)", {"x^2", "sin(x)"}},
        {"single line without end", "x", {"x"}},
        {"lone LF", "x^2\nsin(x)\n", {"x^2", "sin(x)"}},
        {"lone CR", "x^2\rsin(x)\r", {"x^2", "sin(x)"}},
        {"LF CR is two ends", "a\n\rb", {"a", "", "b"}},
        {"CR CR LF", "a\r\r\nb", {"a", "", "b"}},
        {"only a line end", "\r\n", {""}},
        {"NUL ends the text", "x^2\r\nsin\0(x)\r\ncos(x)\r\n"s, {"x^2", "sin"}},
        {"NUL right after a line end", "x^2\r\n\0sin(x)\r\n"s, {"x^2"}},
        {"NUL first", "\0x^2\r\n"s, {}},
        {"8-bit bytes pass", "\xE4\xF6\xFC\xDF\xB7x\r\n", {"\xE4\xF6\xFC\xDF\xB7x"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeListLines(c.bytes), c.lines) << c.name;
}

// An empty list and a list of one empty line stay distinct: no bytes against a single CR LF. The
// 13 bytes are 3 + 2 for "x^2" and 6 + 2 for "sin(x)".
TEST(ListFileCodec, EncodeEndsEveryLineWithCrLf)
{
    EXPECT_EQ(EncodeListLines({}), "");
    EXPECT_EQ(EncodeListLines({""}), "\r\n");
    std::string twoLines = EncodeListLines({"x^2", "sin(x)"});
    EXPECT_EQ(twoLines, "x^2\r\nsin(x)\r\n");
    EXPECT_EQ(twoLines.size(), 13u);

    // The round trip holds for lines without CR, LF or NUL; empty lines, blanks at either side and
    // 8-bit characters must come back unchanged.
    const Lines lines = {"x^2", "", "  ", "  x^2  ", "f(x)=\xB7\xE4", "-x [-1;1]"};
    EXPECT_EQ(DecodeListLines(EncodeListLines(lines)), lines);
}

// The list file never holds what the next start or "Einlesen" would refuse.
TEST(ListFileCodec, TheListFileKeepsTheNewestLinesThatFit)
{
    // The line limit is inclusive and applies to the line without its CR LF. The line with one
    // byte more is left out by itself; the lines after it are still written.
    const std::string longest(kMaxLineBytes, 'l');
    const std::string tooLong(kMaxLineBytes + 1, 'p');
    EXPECT_EQ(EncodeListFile({"neu", tooLong, longest, "x^2"}), "neu\r\n" + longest + "\r\nx^2\r\n");
    // One line more than fits, with the newest in front. With a limit of 12 bytes, say, this would
    // be 12 / 5 + 1 = 3 lines or 15 bytes, of which two lines or 12 - 12 % 5 = 10 bytes stay. The
    // "neu" put in front also takes 5 bytes, so the sum still holds, and it must survive because
    // lines are dropped from the back.
    std::vector<std::string> many(kMaxListBytes / 5 + 1, "x^2");  // 5 bytes each with CR LF
    many.front() = "neu";
    const std::string file = EncodeListFile(many);
    EXPECT_TRUE(FitsAList(file));
    EXPECT_EQ(file.size(), kMaxListBytes - kMaxListBytes % 5);
    EXPECT_EQ(file.substr(0, 5), "neu\r\n");
    // The lone CR has to count as an end here too, otherwise "abcd\rabc" would be taken as one
    // line of 8 bytes.
    EXPECT_EQ(LongestLine("ab\r\nabcd\rabc\nx"), 4u);
    // The size is that of the text once it is stored, so a missing last CR LF is added: 3 + 2 = 5
    // with or without it. Empty text has no line and needs no end.
    EXPECT_EQ(ListSize("x^2"), 5u);
    EXPECT_EQ(ListSize("x^2\r\n"), 5u);
    EXPECT_EQ(ListSize(""), 0u);
}

// Unlike decoding and encoding again, this keeps the difference between a last line with an end
// and one without. In "a\n\rb\r\r\n" there are four ends, LF, CR, CR and CR LF, and each becomes
// one CR LF. Text from the first NUL on is dropped.
TEST(ListFileCodec, NormalizeTurnsLoneEndsIntoCrLfAndKeepsTheLastEndOrItsLack)
{
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"x^2\r\nsin(x)\r\n", "x^2\r\nsin(x)\r\n"},
        {"x^2\r\nsin(x)", "x^2\r\nsin(x)"},
        {"x^2\nsin(x)\n", "x^2\r\nsin(x)\r\n"},
        {"x^2\rsin(x)", "x^2\r\nsin(x)"},
        {"a\n\rb\r\r\n", "a\r\n\r\nb\r\n\r\n"},
        {"x^2\r\nsin\0(x)"s, "x^2\r\nsin"},
        {"\xB7\xE4\r", "\xB7\xE4\r\n"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(NormalizeLineEnds(in), out) << in;
}

class ListFileIo : public ::testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp writes the generated name over the six X, so this must be a writable array and
        // not a pointer to a literal.
        char tmpl[] = "/tmp/sb-listfile-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const std::string& name) const { return dir_ + "/" + name; }
    // Reads with the standard stream instead of ReadFileBytes, so that a check of what was written
    // does not depend on the reader under test. A file that cannot be opened gives an empty
    // string.
    static std::string Slurp(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Everything in the folder, so a leftover temporary file shows.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_))
            names.push_back(e.path().filename().string());
        // A directory iterator returns names in no particular order, so they are sorted before a
        // comparison with a fixed list. Names with a leading dot are included.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string dir_;
};

TEST_F(ListFileIo, WriteThenReadGivesTheSameBytes)
{
    const std::string contents[] = {
        "", "x^2\r\nsin(x)\r\n", "x^2\r\nsin(x)", "\xE4\xF6\xFC\xC4\xD6\xDC\xDF \xB7 \x80\r\n",
        std::string(200000, 'x') + "\r\n",
    };
    for (const auto& bytes : contents) {
        std::string error;
        ASSERT_TRUE(WriteFileAtomically(Path("liste.txt"), bytes, error)) << error;
        // Filled beforehand, so a read that appends to the string or leaves it alone is noticed,
        // above all for the empty file.
        std::string back = "stale";
        ASSERT_TRUE(ReadFileBytes(Path("liste.txt"), back, error)) << error;
        EXPECT_EQ(back, bytes);
    }
    EXPECT_EQ(Entries(), std::vector<std::string>{"liste.txt"});
}

// Replacing a file by renaming a new one over it could lose two things: the old mode, and the link
// if the rename hit the link itself. The mode 0640 is set by hand to have something to lose, and
// the write goes through the link.
TEST_F(ListFileIo, ReplacingKeepsModeAndWritesThroughASymbolicLink)
{
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(Path("a.txt"), "old\r\n", error)) << error;
    ASSERT_EQ(::chmod(Path("a.txt").c_str(), 0640), 0);
    ASSERT_EQ(::symlink("a.txt", Path("link.txt").c_str()), 0);

    ASSERT_TRUE(WriteFileAtomically(Path("link.txt"), "new\r\n", error)) << error;
    EXPECT_TRUE(fs::is_symlink(Path("link.txt")));
    EXPECT_EQ(Slurp(Path("a.txt")), "new\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(Path("a.txt").c_str(), &st), 0);
    // The mask 07777 leaves the permission bits and cuts off the file type that st_mode also
    // holds.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"a.txt", "link.txt"}));
}

// A failed write must give a reason and leave no temporary file, neither beside the target nor
// inside the folder that was named as the target. The name of 300 characters exceeds the 255 bytes
// that the usual Linux file systems allow.
TEST_F(ListFileIo, WriteErrorsNameTheReasonAndLeaveNothingBehind)
{
    ASSERT_TRUE(fs::create_directory(Path("folder")));
    struct Case {
        std::string path;
        std::string reason;
    } cases[] = {
        {Path("missing/liste.txt"), "Die Datei oder ein Ordner im Pfad ist nicht vorhanden"},
        {Path("folder"), "Der Name bezeichnet einen Ordner"},
        {Path("folder/"), "Der Name bezeichnet einen Ordner"},
        {Path(std::string(300, 'n')), "Der Dateiname ist zu lang"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(WriteFileAtomically(c.path, "x^2\r\n", error)) << c.path;
        EXPECT_EQ(error, c.reason) << c.path;
    }
    EXPECT_EQ(Entries(), std::vector<std::string>{"folder"});
    EXPECT_TRUE(fs::is_empty(Path("folder")));
}

// Opening a pipe for reading normally waits for a writer, and there is none here, so the kind of
// file has to be found out without such a wait.
TEST_F(ListFileIo, ReadErrorsNameTheReason)
{
    ASSERT_TRUE(fs::create_directory(Path("folder")));
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    struct Case {
        std::string path;
        std::string reason;
    } cases[] = {
        {Path("missing.txt"), "Die Datei oder ein Ordner im Pfad ist nicht vorhanden"},
        {Path("folder"), "Der Name bezeichnet einen Ordner"},
        {Path("fifo"), "Das ist keine gew\xF6hnliche Datei"},  // must not hang
    };
    for (const auto& c : cases) {
        // Both outputs start with values that expose a mistake: the bytes must be left as they
        // were on failure, and the flag must be set to false, since these failures have nothing to
        // do with size.
        std::string bytes = "kept", error;
        bool tooLarge = true;
        EXPECT_FALSE(ReadFileBytes(c.path, bytes, error, 100, &tooLarge)) << c.path;
        EXPECT_EQ(error, c.reason) << c.path;
        EXPECT_FALSE(tooLarge);
        EXPECT_EQ(bytes, "kept");
    }
}

// The limit is inclusive: ten bytes pass with a limit of 10 and are refused with 9. A refused read
// leaves the caller's string as it was, not filled with the first part of the file.
TEST_F(ListFileIo, ReadRefusesMoreThanTheLimit)
{
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(Path("ten.txt"), "0123456789", error));
    std::string bytes = "kept";
    bool tooLarge = false;
    EXPECT_TRUE(ReadFileBytes(Path("ten.txt"), bytes, error, 10, &tooLarge));
    EXPECT_FALSE(tooLarge);
    EXPECT_EQ(bytes, "0123456789");

    bytes = "kept";
    EXPECT_FALSE(ReadFileBytes(Path("ten.txt"), bytes, error, 9, &tooLarge));
    EXPECT_TRUE(tooLarge);
    EXPECT_EQ(bytes, "kept");
}

// The limit applies to the text before the NUL, not to the size of the file. With 1000 characters
// the NUL is byte 1001, so the reader has to look one byte past the limit before it may refuse;
// with 1001 characters the text itself is too long.
TEST_F(ListFileIo, ReadStopsAtTheFirstNulAndCountsOnlyTheTextBeforeIt)
{
    const std::size_t limit = 1000;
    struct Case {
        const char* name;
        std::string bytes;
        bool ok;
        std::string text;
    } cases[] = {
        {"much after the NUL", "x^3\r\n\0"s + std::string(17u << 20, 'A'), true, "x^3\r\n"},
        {"NUL right after the limit", std::string(limit, 'a') + '\0' + std::string(5000, 'b'), true,
         std::string(limit, 'a')},
        {"NUL one byte too late", std::string(limit + 1, 'a') + '\0', false, "kept"},
        {"NUL first", "\0x^2\r\n"s, true, ""},
    };
    for (const auto& c : cases) {
        std::string error;
        ASSERT_TRUE(WriteFileAtomically(Path("nul.txt"), c.bytes, error)) << error;
        std::string bytes = "kept";
        // Starts as the opposite of the expected result, so the call has to write the flag in both
        // directions.
        bool tooLarge = c.ok;
        EXPECT_EQ(ReadFileBytes(Path("nul.txt"), bytes, error, limit, &tooLarge), c.ok) << c.name;
        EXPECT_EQ(tooLarge, !c.ok) << c.name;
        EXPECT_EQ(bytes, c.text) << c.name;
    }

    // Nothing after the NUL is read: a sparse file of 64 GiB is done at once.
    std::ofstream(Path("sparse.txt"), std::ios::binary) << "x^2\r\n";
    // The added length reads as zeros, so the byte after the five of "x^2\r\n" is the NUL that
    // ends the text. The stream above is a temporary and is closed at the end of its statement, so
    // its bytes are in the file before it grows.
    fs::resize_file(Path("sparse.txt"), std::uintmax_t(64) << 30);
    std::string bytes, error;
    EXPECT_TRUE(ReadFileBytes(Path("sparse.txt"), bytes, error, kMaxListBytes)) << error;
    EXPECT_EQ(bytes, "x^2\r\n");
    EXPECT_TRUE(ReadFileBytes(Path("sparse.txt"), bytes, error)) << error;  // no limit at all
    EXPECT_EQ(bytes, "x^2\r\n");
}

// A rename over the pipe would succeed and turn it into an ordinary file, so the target's kind
// must be checked first. For the dangling link the file is created where the link points, and the
// link stays a link.
TEST_F(ListFileIo, WritingRefusesAPipeAndCreatesTheTargetOfADanglingLink)
{
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(Path("fifo"), "x^2\r\n", error));
    EXPECT_EQ(error, "Das ist keine gew\xF6hnliche Datei");
    EXPECT_TRUE(fs::is_fifo(Path("fifo")));

    ASSERT_TRUE(fs::create_directory(Path("sub")));
    ASSERT_EQ(::symlink("sub/liste.txt", Path("link.txt").c_str()), 0);
    ASSERT_TRUE(WriteFileAtomically(Path("link.txt"), "x^2\r\n", error)) << error;
    EXPECT_TRUE(fs::is_symlink(Path("link.txt")));
    EXPECT_EQ(Slurp(Path("sub/liste.txt")), "x^2\r\n");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"fifo", "link.txt", "sub"}));
}

// SIGKILL cannot be caught, so the child gets no chance to tidy up: whatever name the save has in
// the folder at that moment stays there. Only the finished list, or nothing at all if no save was
// completed, may be found after the ten rounds.
TEST_F(ListFileIo, SavesKilledHalfWayLeaveNothingBehind)
{
    // A list of 16 MiB takes long enough to write and sync that most kills land in the middle.
    std::string big;
    // The running size in each line makes the lines differ, so a file with a part missing or
    // misplaced cannot equal the whole text.
    while (big.size() < (16u << 20))
        big += "1/3*x^3-3*x+" + std::to_string(big.size()) + "\r\n";
    const std::string path = Path("schaubild.ini");
    // The fixed seed repeats the same delays on every run, each below 60 ms; where in a save the
    // kill lands still depends on the machine.
    std::mt19937 random(7);
    for (int round = 0; round < 10; ++round) {
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child must not leave this loop, or it would carry on with the test run as a second
        // process.
        if (child == 0) {
            std::string error;
            for (;;)
                WriteFileAtomically(path, big, error);
        }
        ::usleep(useconds_t(random() % 60000));
        ::kill(child, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so that it no longer writes when the next round
        // starts or the folder is listed.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
    }
    auto names = Entries();
    // The message is built only when the check fails, and then the list is not empty, so front()
    // is valid there.
    EXPECT_TRUE(names.empty() || names == std::vector<std::string>{"schaubild.ini"})
        << names.size() << " files, the first " << names.front();
    if (fs::exists(path)) {
        std::string now = Slurp(path);
        // Compared inside EXPECT_TRUE because EXPECT_EQ would print both texts of 16 MiB on a
        // mismatch.
        EXPECT_TRUE(now == big) << "a list of " << now.size() << " bytes";
    }
}

// A file goes only if its name is ".schaubild-" with exactly six letters or digits after it and it
// is older than the given age. The rows that stay each break one condition: too young, five or
// seven characters, a hyphen among the six, no leading dot, a capital S, or another name
// altogether.
TEST_F(ListFileIo, StaleTemporaryFilesOfThisProgramAreRemoved)
{
    ASSERT_TRUE(fs::create_directory(Path(".schaubild-Dir123")));
    // The link points to schaubild.ini, which is set back by an hour below, so a check that
    // followed the link would take it for an old regular file.
    ASSERT_EQ(::symlink("schaubild.ini", Path(".schaubild-Lnk123").c_str()), 0);
    struct Case {
        std::string name;
        bool old;
        bool removed;
    } cases[] = {
        {".schaubild-a1B2c3", true, true},
        {".schaubild-XyZ789", true, true},
        {".schaubild-q1w2e3", false, false},   // another copy may be saving right now
        {".schaubild-a1B2c", true, false},
        {".schaubild-a1B2c3d", true, false},
        {".schaubild-a1B-c3", true, false},
        {"schaubild-a1B2c3", true, false},
        {".Schaubild-a1B2c3", true, false},
        {"schaubild.ini", true, false},
    };
    const std::time_t hourAgo = std::time(nullptr) - 3600;
    for (const auto& c : cases) {
        std::ofstream(Path(c.name)) << "x^2\r\n";
        // The stream above is already closed, so no later write can renew the time set here. The
        // pair holds the access time first, then the modification time.
        if (c.old) {
            timespec times[2] = {{hourAgo, 0}, {hourAgo, 0}};
            ASSERT_EQ(::utimensat(AT_FDCWD, Path(c.name).c_str(), times, 0), 0);
        }
    }
    // The age is in seconds: files from an hour ago, 3600, are past the 600, and the one just
    // written is not.
    RemoveStaleTemporaryFiles(Path("schaubild.ini"), 600);
    for (const auto& c : cases)
        EXPECT_EQ(fs::exists(Path(c.name)), !c.removed) << c.name;
    EXPECT_TRUE(fs::is_directory(Path(".schaubild-Dir123")));
    EXPECT_TRUE(fs::is_symlink(Path(".schaubild-Lnk123")));
}

// The temporary files of a save through a symbolic link lie beside the file it points to.
TEST_F(ListFileIo, StaleTemporaryFilesBesideTheTargetOfALinkAreRemoved)
{
    ASSERT_TRUE(fs::create_directory(Path("ziel")));
    std::ofstream(Path("ziel/liste.ini")) << "x^2\r\n";
    ASSERT_EQ(::symlink("ziel/liste.ini", Path("schaubild.ini").c_str()), 0);
    std::ofstream(Path("ziel/.schaubild-a1B2c3")) << "x^2\r\n";
    // 660 seconds is a little more than the 600 passed below, so the file counts as stale.
    const std::time_t elevenMinutesAgo = std::time(nullptr) - 660;
    timespec times[2] = {{elevenMinutesAgo, 0}, {elevenMinutesAgo, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, Path("ziel/.schaubild-a1B2c3").c_str(), times, 0), 0);
    RemoveStaleTemporaryFiles(Path("schaubild.ini"), 600);
    EXPECT_FALSE(fs::exists(Path("ziel/.schaubild-a1B2c3")));
    EXPECT_EQ(Slurp(Path("ziel/liste.ini")), "x^2\r\n");
    EXPECT_EQ(ResolvedPath(Path("schaubild.ini")), Path("ziel/liste.ini"));
}

// Whoever runs the program, root included, a list file made read-only is not replaced.
TEST_F(ListFileIo, AFileReadOnlyForEverybodyIsKept)
{
    std::string error;
    ASSERT_TRUE(WriteFileAtomically(Path("liste.ini"), "alt\r\n", error)) << error;
    // Root may write despite the mode, and a rename asks only for rights on the folder, so the
    // system itself would let the file be replaced. The refusal needs a look at the mode of the
    // file, and through the link at the mode of its target.
    ASSERT_EQ(::chmod(Path("liste.ini").c_str(), 0444), 0);
    ASSERT_EQ(::symlink("liste.ini", Path("link.ini").c_str()), 0);
    for (const char* name : {"liste.ini", "link.ini"}) {
        EXPECT_FALSE(WriteFileAtomically(Path(name), "neu\r\n", error)) << name;
        EXPECT_EQ(error, "Zugriff verweigert") << name;
    }
    EXPECT_EQ(Slurp(Path("liste.ini")), "alt\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(Path("liste.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"link.ini", "liste.ini"}));
}

// A path that leads nowhere, be it a missing file, a missing folder or a dangling link, counts as
// Missing. Something that exists but cannot serve as a list gets another state and a reason, so a
// caller can avoid taking it for a first start.
TEST_F(ListFileIo, LoadingTellsAMissingFileFromOneThatExistsButIsNotLoaded)
{
    ASSERT_TRUE(fs::create_directory(Path("folder")));
    ASSERT_EQ(::mkfifo(Path("fifo").c_str(), 0600), 0);
    ASSERT_EQ(::symlink("nowhere.ini", Path("dangling.ini").c_str()), 0);
    std::ofstream(Path("list.ini"), std::ios::binary) << "x^2\r\n\r\nsin(x)";
    std::ofstream(Path("large.ini"), std::ios::binary) << std::string(kMaxListBytes + 1, 'x');
    // The literal for the large file is split after \xDF because a hex escape takes in all hex
    // digits that follow, and the e of "er" would be one of them.
    struct Case {
        std::string name;
        ListFileState state;
        Lines lines;
        std::string error;
    } cases[] = {
        {"list.ini", ListFileState::Loaded, {"x^2", "", "sin(x)"}, ""},
        {"missing.ini", ListFileState::Missing, {}, ""},
        {"dangling.ini", ListFileState::Missing, {}, ""},
        {"missing/list.ini", ListFileState::Missing, {}, ""},
        {"fifo", ListFileState::Unreadable, {}, "Das ist keine gew\xF6hnliche Datei"},
        {"folder", ListFileState::Unreadable, {}, "Der Name bezeichnet einen Ordner"},
        {"large.ini", ListFileState::TooLarge, {},
         "Die Datei ist gr\xF6\xDF" "er als " + SizeText(kMaxListBytes)},
    };
    for (const auto& c : cases) {
        ListFileLoad load = LoadListFile(Path(c.name));
        EXPECT_EQ(load.state, c.state) << c.name;
        EXPECT_EQ(load.lines, c.lines) << c.name;
        // The error text is compared only for the states that carry a reason; for Loaded and
        // Missing the column is a filler.
        if (c.state != ListFileState::Loaded && c.state != ListFileState::Missing) {
            EXPECT_EQ(load.error, c.error) << c.name;
        }
    }
}

// A file name in a message shows as it is, also with characters that code page 1252 lacks.
TEST(ListFileMessage, NamesTheFileWithEveryCharacterOfItsName)
{
    struct Case { const char* path; const char* shown; } cases[] = {
        {"/home/u/\u03A9-Bild f\u00FCr \u00DCbung.png", "/home/u/\u03A9-Bild f\u00FCr \u00DCbung.png"},
        {"/tmp/\U0001F600 \u20AC \u0416.txt", "/tmp/\U0001F600 \u20AC \u0416.txt"},
        {"/tmp/\u0081;41;", "/tmp/\u0081;41;"},          // the escape byte itself in a name
        {"/tmp/kaputt\xFF.txt", "/tmp/kaputt?.txt"},    // not UTF-8 at all
    };
    for (const Case& c : cases) {
        // The path goes in as UTF-8, but the message around it is code page 1252. Characters
        // outside that code page must survive the way through FileMessage and back through
        // MessageToUtf8, and a byte that is not valid UTF-8 turns into a question mark.
        // FileMessage adds the quotes, the full stops and the CR between the two sentences.
        const std::string message = FileMessage(c.path, "kann nicht gespeichert werden", "Zugriff verweigert");
        EXPECT_EQ(MessageToUtf8(message), std::string("Die Datei \"") + c.shown +
                                              "\" kann nicht gespeichert werden.\rZugriff verweigert.")
            << c.path;
    }
    // The texts around a name stay code page 1252.
    EXPECT_EQ(FileMessage("/tmp/a.txt", "kann nicht ge\xF6" "ffnet werden", "Gr\xF6\xDF" "e"),
              "Die Datei \"/tmp/a.txt\" kann nicht ge\xF6" "ffnet werden.\rGr\xF6\xDF" "e.");
    // In code page 1252 the byte 0x80 is the euro sign and 0xB7 the middle dot. The 0x81 is
    // followed by "zz", which forms no escape, so it passes as the character U+0081 and the rest
    // stays as it is.
    EXPECT_EQ(MessageToUtf8("\x80 \xB7 \x81zz;"), "\u20AC \u00B7 \u0081zz;");
}

// The unit is the largest that divides the size without a rest: 1536 KiB is one and a half MiB and
// therefore stays in KiB, and 1000 is no multiple of 1024 and stays in bytes.
TEST(ListFileSize, TextNamesTheLargestUnit)
{
    EXPECT_EQ(SizeText(16u << 20), "16 MiB");
    EXPECT_EQ(SizeText(1536u << 10), "1536 KiB");
    EXPECT_EQ(SizeText(1000), "1000 Bytes");
}

// A null pointer stands for a variable that is not set, as getenv reports it. An empty path is the
// expected answer when there is no place for the list.
struct LocationCase {
    const char* name;
    const char* exe;
    bool writable;
    const char* xdgConfigHome;
    const char* home;
    const char* path;
};

// Beside the executable the list takes the executable's name with .ini; in the configuration
// folder it is schaubild.ini whatever the program is called. XDG_CONFIG_HOME counts only if it is
// an absolute path, otherwise .config under HOME is used. Without either, the executable's own
// folder is named even if read-only, unless it is a system folder. These are matched by whole path
// components, so /optional is not /opt. Writability and variables come in as arguments, so any
// user can run the rows.
TEST(ListFileLocation, BesideAWritableExecutableElseInTheConfigurationFolder)
{
    const LocationCase cases[] = {
        {"writable folder", "/home/u/sb/schaubild", true, "/home/u/cfg", "/home/u", "/home/u/sb/schaubild.ini"},
        {"extension replaced", "/media/stick/schaubild.exe", true, nullptr, nullptr, "/media/stick/schaubild.ini"},
        {"dot only in the folder", "/srv/sb.d/schaubild", true, nullptr, nullptr, "/srv/sb.d/schaubild.ini"},
        {"hidden name keeps its dot", "/tmp/.schaubild", true, nullptr, nullptr, "/tmp/.schaubild.ini"},
        {"a name that only begins like a system folder", "/optional/schaubild", true, nullptr, nullptr,
         "/optional/schaubild.ini"},
        {"build tree", "/work/schaubild/build/schaubild", true, "/root/cfg", "/root",
         "/work/schaubild/build/schaubild.ini"},
        // Writable for root, but folders of the system, at any depth.
        {"/usr/bin for root", "/usr/bin/schaubild", true, nullptr, "/root", "/root/.config/schaubild/schaubild.ini"},
        {"/usr/local/bin for root", "/usr/local/bin/schaubild", true, nullptr, "/root",
         "/root/.config/schaubild/schaubild.ini"},
        {"/opt for root", "/opt/sb/schaubild", true, "/home/u/cfg", "/home/u", "/home/u/cfg/schaubild/schaubild.ini"},
        {"/bin for root", "/bin/schaubild", true, nullptr, "/root", "/root/.config/schaubild/schaubild.ini"},
        {"/sbin for root", "/sbin/schaubild", true, nullptr, "/root", "/root/.config/schaubild/schaubild.ini"},
        {"/snap for root", "/snap/schaubild/12/usr/bin/schaubild", true, nullptr, "/root",
         "/root/.config/schaubild/schaubild.ini"},
        {"a system folder and no home", "/usr/bin/schaubild", true, nullptr, nullptr, ""},
        {"read-only folder", "/usr/bin/schaubild", false, "/home/u/cfg", "/home/u",
         "/home/u/cfg/schaubild/schaubild.ini"},
        {"trailing slashes", "/usr/bin/schaubild", false, "/home/u/cfg//", "/home/u",
         "/home/u/cfg/schaubild/schaubild.ini"},
        {"no variable", "/usr/bin/schaubild", false, nullptr, "/home/u",
         "/home/u/.config/schaubild/schaubild.ini"},
        {"empty variable", "/usr/bin/schaubild", false, "", "/home/u",
         "/home/u/.config/schaubild/schaubild.ini"},
        {"relative variable", "/usr/bin/schaubild", false, "cfg", "/home/u",
         "/home/u/.config/schaubild/schaubild.ini"},
        {"another name, the same file", "/usr/bin/sb", false, "/c", "/home/u", "/c/schaubild/schaubild.ini"},
        {"no home at all", "/usr/bin/schaubild", false, nullptr, nullptr, ""},
        {"no home, own read-only folder", "/media/cd/schaubild", false, nullptr, nullptr,
         "/media/cd/schaubild.ini"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ListFileLocation(c.exe, c.writable, c.xdgConfigHome, c.home), c.path) << c.name;
}

// Read-only and full file systems, mounted by the test itself in a mount namespace of this
// process, so that nothing stays mounted when it ends. Root ignores file modes, so the case of
// an ordinary user runs with the effective ids of "nobody".
class ListFileOnOwnMounts : public ListFileIo {
protected:
    // A new mount namespace needs root, so a failure here only makes the tests skip. Making all
    // mounts private matters as well: where they are shared, as on many systems, the mounts of the
    // tests would otherwise spread to the rest of the machine.
    static void SetUpTestSuite()
    {
        canMount_ = ::unshare(CLONE_NEWNS) == 0 &&
                    ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    }
    void SetUp() override
    {
        ListFileIo::SetUp();
        if (!canMount_)
            GTEST_SKIP() << "mounting needs root";
        // mkdtemp creates the folder with mode 0700, and "nobody" could not reach anything below
        // it.
        ASSERT_EQ(::chmod(dir_.c_str(), 0755), 0);
    }
    void TearDown() override
    {
        // Unmounted in reverse order, so a mount inside another goes first, and before the base
        // class deletes the folder, because nothing can be deleted on a read-only mount.
        // MNT_DETACH works even if something still uses the mount.
        for (auto it = mounts_.rbegin(); it != mounts_.rend(); ++it)
            ::umount2(it->c_str(), MNT_DETACH);
        ListFileIo::TearDown();
    }
    void MountTmpfs(const std::string& at, const std::string& options)
    {
        fs::create_directories(at);
        ASSERT_EQ(::mount("tmpfs", at.c_str(), "tmpfs", 0, options.c_str()), 0) << std::strerror(errno);
        mounts_.push_back(at);
    }
    // A remount ignores source and type, hence the null pointers. It is refused while a file on
    // the mount is open for writing, so whatever was written there must be closed first, as FillUp
    // does.
    static void MakeReadOnly(const std::string& at)
    {
        ASSERT_EQ(::mount(nullptr, at.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0)
            << std::strerror(errno);
    }
    // Only the effective ids change; the real ones stay root, which is what permits the way back.
    // The group has to change first, since after giving up the user id the process may no longer
    // choose a foreign group.
    static void BecomeNobody(bool nobody)
    {
        if (nobody) {
            ASSERT_EQ(::setegid(65534), 0);
            ASSERT_EQ(::seteuid(65534), 0);
        } else {
            ASSERT_EQ(::seteuid(0), 0);
            ASSERT_EQ(::setegid(0), 0);
        }
    }
    static std::string ListOf(int lines)
    {
        std::string text;
        for (int i = 0; i < lines; ++i)
            text += "x^2+" + std::to_string(i) + "*x\r\n";
        return text;
    }
    // Whole blocks are written until that fails, then single bytes use up any rest, so not even a
    // short file finds room afterwards.
    static void FillUp(const std::string& path)
    {
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        std::string block(4096, 'f');
        while (::write(fd, block.data(), block.size()) > 0) {}
        while (::write(fd, block.data(), 1) > 0) {}
        ::close(fd);
    }

    // Static because SetUpTestSuite runs once, before any object of the fixture exists.
    static inline bool canMount_ = false;
    std::vector<std::string> mounts_;
};

// In the first row the user may write the list file but can create nothing in its folder. Writing
// straight into the old file would be permitted, yet on the full disk it would destroy the old
// list, so the save has to give up with the folder's reason.
TEST_F(ListFileOnOwnMounts, ANewListThatDoesNotFitLeavesTheOldFileByteForByte)
{
    struct Case {
        const char* name;
        bool folderReadOnlyForUser;  // mode 555, the list file itself the user's and writable
        bool asUser;
        bool mediumReadOnly;
        std::string reason;
    } cases[] = {
        {"full disk, folder 555", true, true, false, "Zugriff verweigert"},
        {"full disk", false, false, false, "Auf dem Datentr\xE4ger ist nicht gen\xFCgend Speicherplatz"},
        {"read-only medium", false, false, true, "Der Datentr\xE4ger ist schreibgesch\xFCtzt"},
    };
    // The lists take 22890 and 34890 bytes, together 57780 and thus less than the 64 KiB of the
    // mount; it is the fill file that leaves no room for the new one.
    const std::string oldList = ListOf(2000), newList = ListOf(3000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = Path(c.name);
        MountTmpfs(folder, "size=64k,mode=0755");
        const std::string list = folder + "/schaubild.ini";
        std::string error;
        ASSERT_TRUE(WriteFileAtomically(list, oldList, error)) << error;
        // Handed to "nobody", so that in the first row only the folder's mode stands in the way,
        // not the owner of the file.
        ASSERT_EQ(::chown(list.c_str(), 65534, 65534), 0);
        FillUp(folder + "/fill");
        if (c.folderReadOnlyForUser) {
            ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
        }
        if (c.mediumReadOnly)
            MakeReadOnly(folder);

        // Only the save runs as the user. Root is back before the checks and before the next row
        // mounts its file system; for rows without a user both calls change nothing.
        BecomeNobody(c.asUser);
        bool written = WriteFileAtomically(list, newList, error);
        BecomeNobody(false);

        EXPECT_FALSE(written);
        EXPECT_EQ(error, c.reason);
        std::string now = Slurp(list);
        EXPECT_TRUE(now == oldList) << "the old list of " << oldList.size() << " bytes is now "
                                    << now.size() << " bytes";
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"fill", "schaubild.ini"}));
    }
}

TEST_F(ListFileOnOwnMounts, ReadOnlyExecutableFolderPutsTheListIntoTheConfigurationFolder)
{
    MountTmpfs(Path("bin"), "size=64k,mode=0755");
    MakeReadOnly(Path("bin"));
    ASSERT_TRUE(fs::create_directory(Path("writable")));
    const char* savedXdg = std::getenv("XDG_CONFIG_HOME");
    const char* savedHome = std::getenv("HOME");
    // Copied, because a later setenv may invalidate the pointers from getenv. The pointers
    // themselves are used further down only to tell a variable that was set from one that was not.
    std::string xdg = savedXdg ? savedXdg : "", home = savedHome ? savedHome : "";

    ::setenv("XDG_CONFIG_HOME", Path("config").c_str(), 1);
    ::setenv("HOME", Path("home").c_str(), 1);
    // This overload finds out by itself whether the folder is writable and reads the two
    // variables. The executable need not exist; only its folder does.
    EXPECT_EQ(ListFileLocation(Path("writable/schaubild")), Path("writable/schaubild.ini"));
    const std::string path = ListFileLocation(Path("bin/schaubild"));
    EXPECT_EQ(path, Path("config/schaubild/schaubild.ini"));
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(ListFileLocation(Path("bin/schaubild")), Path("home/.config/schaubild/schaubild.ini"));

    // The first save creates the folders, for their owner only.
    std::string error;
    ASSERT_TRUE(CreateParentFolders(path, error)) << error;
    ASSERT_TRUE(WriteFileAtomically(path, "x^2\r\n", error)) << error;
    EXPECT_EQ(Slurp(path), "x^2\r\n");
    for (const char* folder : {"config", "config/schaubild"}) {
        struct stat st {};
        ASSERT_EQ(::stat(Path(folder).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0700u) << folder;
    }
    // Creating a folder fails on the read-only mount, and the reason names the medium, not missing
    // rights.
    EXPECT_FALSE(CreateParentFolders(Path("bin/sub/schaubild.ini"), error));
    EXPECT_EQ(error, "Der Datentr\xE4ger ist schreibgesch\xFCtzt");

    // The environment belongs to the whole process, so it is put back for the tests that follow; a
    // variable that was not set is removed rather than set to an empty text.
    savedXdg ? ::setenv("XDG_CONFIG_HOME", xdg.c_str(), 1) : ::unsetenv("XDG_CONFIG_HOME");
    savedHome ? ::setenv("HOME", home.c_str(), 1) : ::unsetenv("HOME");
}

// Mode 0200 lets the owner write but not read. Reported as Missing, such a file could be taken for
// a first start and overwritten by the next save, so it must come out as Unreadable. Loading runs
// as "nobody" because root could read it.
TEST_F(ListFileOnOwnMounts, AFileTheUserMayWriteButNotReadIsNotLoaded)
{
    std::ofstream(Path("schaubild.ini"), std::ios::binary) << "x^2\r\n";
    ASSERT_EQ(::chown(Path("schaubild.ini").c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(Path("schaubild.ini").c_str(), 0200), 0);
    BecomeNobody(true);
    ListFileLoad load = LoadListFile(Path("schaubild.ini"));
    BecomeNobody(false);
    EXPECT_EQ(load.state, ListFileState::Unreadable);
    EXPECT_EQ(load.error, "Zugriff verweigert");
}

TEST_F(ListFileOnOwnMounts, AnOrdinaryUserReplacesTheListKeepingItsModeAndLeavingNothing)
{
    ASSERT_TRUE(fs::create_directory(Path("home")));
    // The user needs rights on the folder and not only on the file, since replacing creates a new
    // entry there.
    ASSERT_EQ(::chown(Path("home").c_str(), 65534, 65534), 0);
    const std::string list = Path("home/schaubild.ini");
    std::string error;
    BecomeNobody(true);
    bool first = WriteFileAtomically(list, "x^2\r\n", error);
    ::chmod(list.c_str(), 0600);
    // The second save meets a file with mode 0600 and must keep it. Both results are stored first
    // and checked only when the process is root again.
    bool second = WriteFileAtomically(list, "sin(x)\r\n", error);
    BecomeNobody(false);

    EXPECT_TRUE(first && second) << error;
    EXPECT_EQ(Slurp(list), "sin(x)\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(list.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(st.st_uid, 65534u);
    // The first entry is the list and the count is one, so together these show that no temporary
    // file is left.
    EXPECT_EQ(fs::directory_iterator(Path("home"))->path().filename(), "schaubild.ini");
    EXPECT_EQ(std::distance(fs::directory_iterator(Path("home")), fs::directory_iterator()), 1);
}
