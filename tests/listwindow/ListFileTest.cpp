#include "mainwindow/ListFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace std::string_literals;
using Lines = std::vector<std::string>;

struct DecodeCase {
    const char* name;
    std::string bytes;
    Lines lines;
};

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

TEST(ListFileCodec, EncodeEndsEveryLineWithCrLf)
{
    EXPECT_EQ(EncodeListLines({}), "");
    EXPECT_EQ(EncodeListLines({""}), "\r\n");
    std::string twoLines = EncodeListLines({"x^2", "sin(x)"});
    EXPECT_EQ(twoLines, "x^2\r\nsin(x)\r\n");
    EXPECT_EQ(twoLines.size(), 13u);

    const Lines lines = {"x^2", "", "  ", "  x^2  ", "f(x)=\xB7\xE4", "-x [-1;1]"};
    EXPECT_EQ(DecodeListLines(EncodeListLines(lines)), lines);
}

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
        char tmpl[] = "/tmp/sb-listfile-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const std::string& name) const { return dir_ + "/" + name; }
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
        std::string back = "stale";
        ASSERT_TRUE(ReadFileBytes(Path("liste.txt"), back, error)) << error;
        EXPECT_EQ(back, bytes);
    }
    EXPECT_EQ(Entries(), std::vector<std::string>{"liste.txt"});
}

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
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"a.txt", "link.txt"}));
}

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
        std::string bytes = "kept", error;
        bool tooLarge = true;
        EXPECT_FALSE(ReadFileBytes(c.path, bytes, error, 100, &tooLarge)) << c.path;
        EXPECT_EQ(error, c.reason) << c.path;
        EXPECT_FALSE(tooLarge);
        EXPECT_EQ(bytes, "kept");
    }
}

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
        bool tooLarge = c.ok;
        EXPECT_EQ(ReadFileBytes(Path("nul.txt"), bytes, error, limit, &tooLarge), c.ok) << c.name;
        EXPECT_EQ(tooLarge, !c.ok) << c.name;
        EXPECT_EQ(bytes, c.text) << c.name;
    }

    // Nothing after the NUL is read: a sparse file of 64 GiB is done at once.
    std::ofstream(Path("sparse.txt"), std::ios::binary) << "x^2\r\n";
    fs::resize_file(Path("sparse.txt"), std::uintmax_t(64) << 30);
    std::string bytes, error;
    EXPECT_TRUE(ReadFileBytes(Path("sparse.txt"), bytes, error, kMaxListBytes)) << error;
    EXPECT_EQ(bytes, "x^2\r\n");
    EXPECT_TRUE(ReadFileBytes(Path("sparse.txt"), bytes, error)) << error;  // no limit at all
    EXPECT_EQ(bytes, "x^2\r\n");
}
