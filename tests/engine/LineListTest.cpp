#include "LineList.h"
#include "TestPlatform.h"
#include "TestSupport.h"
#include "TextForm.h"
#include "base/Tuning.h"
#include "base/Utf8Path.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace kelvane {
namespace {

using test::ErrorOf;
using test::LinesIn;
using test::LinesOf;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;
using Lines = std::vector<std::string>;

struct SplitCase {
    std::string bytes;
    Lines lines;
    int nulLine = -1; // the first line that holds a NUL byte
};

// The first line that holds a NUL byte, as FirstLineWithNul finds it; -1 when none does.
int FirstLineWithNul(const Lines& lines) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find('\0') != std::string::npos) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Every way a line can end. A NUL byte stays in its line wherever it stands, so that
// nothing after it is lost, and the list tells where the first one is.
TEST(LineListFileTest, SplitsBytesIntoLinesAndSavesThemWithCrLf) {
    using namespace std::string_literals;
    const std::vector<SplitCase> cases = {
        {""s, {}},
        {"\r\n"s, {""}},
        {"a\r\nb"s, {"a", "b"}},
        {"a\r\nb\r\n"s, {"a", "b"}},
        {"a\nb"s, {"a", "b"}},
        {"a\rb"s, {"a", "b"}},
        {"a\n\rb"s, {"a", "", "b"}},
        {"a\r\r\nb"s, {"a", "", "b"}},
        {"\n\n"s, {"", ""}},
        {"\r\r"s, {"", ""}},
        {"a\r\n\r\n"s, {"a", ""}},
        {"a\0b\r\nc"s, {"a\0b"s, "c"}, 0},
        {"a\r\n\0b\r\n"s, {"a", "\0b"s}, 1},
        {"\0abc"s, {"\0abc"s}, 0},
        {"a\r\0\n"s, {"a", "\0"s}, 1},
        {"a\tb  \r\n"s, {"a\tb  "}},
        {"\xe9t\xe9\x80\xff\r\n"s, {"\xe9t\xe9\x80\xff"}},
    };
    TempFolder folder;
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.bytes));
        WriteBytes(folder / "in.pas", c.bytes);
        LineList list = LinesOf({"left over"});
        list.LoadFromFile(folder / "in.pas");
        EXPECT_EQ(LinesIn(list), c.lines);
        EXPECT_EQ(list.FirstLineWithNul(), c.nulLine);

        const std::string text = test::CrLfText(c.lines);
        EXPECT_EQ(list.Text(), text);
        EXPECT_EQ(list.TextLength(), text.size());
        list.SaveToFile(folder / "out.pas");
        EXPECT_EQ(ReadBytes(folder / "out.pas"), text);
    }
}

// The rule of the table above, one byte at a time.
Lines SplitByteByByte(const std::string& bytes) {
    Lines lines;
    std::string line;
    bool open = false;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') {
            line.push_back(bytes[i]);
            open = true;
            continue;
        }
        lines.push_back(line);
        line.clear();
        open = false;
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            ++i;
        }
    }
    if (open) {
        lines.push_back(line);
    }
    return lines;
}

// Long texts are cut many bytes at a time: breaks, CR LF pairs and NULs land on every
// position of those blocks, and across their edges.
TEST(LineListFileTest, LongTextsSplitAsTheyDoByteByByte) {
    std::mt19937 random(20261217);
    const std::string alphabet = "ab \r\n";
    TempFolder folder;
    for (int round = 0; round < 400; ++round) {
        std::string bytes(random() % 300, 'x');
        for (char& byte : bytes) {
            byte = alphabet[random() % alphabet.size()];
        }
        if (round % 4 == 0 && !bytes.empty()) {
            bytes[random() % bytes.size()] = '\0';
        }
        SCOPED_TRACE(::testing::PrintToString(bytes));
        WriteBytes(folder / "in.pas", bytes);
        LineList list;
        list.LoadFromFile(folder / "in.pas");
        ASSERT_EQ(LinesIn(list), SplitByteByByte(bytes));
        ASSERT_EQ(list.FirstLineWithNul(), FirstLineWithNul(SplitByteByByte(bytes)));
    }
}

// A text of several megabytes is cut in two parts at once: whatever stands where the
// parts meet (a CR LF across them, a lone CR, a NUL before or after) splits as one text,
// and so do parts with more lines than the room set aside for them.
std::string Repeated(const std::string& text, std::size_t times) {
    std::string repeated;
    repeated.reserve(text.size() * times);
    for (std::size_t i = 0; i < times; ++i) {
        repeated += text;
    }
    return repeated;
}

TEST(LineListFileTest, LargeTextsSplitAsTheyDoByteByByte) {
    constexpr std::size_t kSize = (std::size_t{4} << 20) + 1000;
    std::string base(kSize, 'x');
    for (std::size_t at = 90; at < kSize; at += 97) {
        base[at] = at % 3 == 0 ? '\n' : '\r';
        if (at % 5 == 0) {
            base[at + 1] = '\n';
        }
    }
    const std::size_t half = kSize / 2;
    const std::vector<std::pair<std::size_t, std::string>> patches = {
        {half - 1, "\r\n"},
        {half, "\r\n"},
        {half, "\r"},
        {half - 1, "\n\n"},
        {half - 10, std::string(1, '\0')},
        {half + 300, std::string(1, '\0')},
        {0, Repeated("ab\r\n", 400000)},
        {half + 100, Repeated("ab\n", 500000)},
    };
    TempFolder folder;
    for (const auto& [at, patch] : patches) {
        std::string bytes = base;
        bytes.replace(at, patch.size(), patch);
        SCOPED_TRACE("patch at " + std::to_string(at));
        WriteBytes(folder / "in.pas", bytes);
        LineList list;
        list.LoadFromFile(folder / "in.pas");
        ASSERT_EQ(LinesIn(list), SplitByteByByte(bytes));
        EXPECT_EQ(list.TextLength(), test::CrLfText(SplitByteByByte(bytes)).size());
        EXPECT_EQ(list.FirstLineWithNul(), FirstLineWithNul(SplitByteByByte(bytes)));
    }
}

TEST(LineListTest, TextFormLengthsFollowEveryChange) {
    LineList list;
    EXPECT_EQ(list.Text(), "");
    EXPECT_EQ(list.TextLength(), 0u);
    list.Add("");
    EXPECT_EQ(list.TextLength(), 2u);
    list.Add("abc");
    list.Add("de");
    EXPECT_EQ(list.Text(), "\r\nabc\r\nde\r\n");
    EXPECT_EQ(list.TextLength(), 11u);
    list.Put(1, "a");
    EXPECT_EQ(list.Text(), "\r\na\r\nde\r\n");
    EXPECT_EQ(list.TextLength(), 9u);
    list.Put(2, "de 12");
    list.Put(0, "");
    EXPECT_EQ(list.Text(), "\r\na\r\nde 12\r\n");
    EXPECT_EQ(list.TextLength(), 12u);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.TextLength(), 0u);
}

// A list's own lines added or put back into it: its buffer grows under the line being
// copied, many times over.
TEST(LineListTest, OwnLinesCanBeAddedAndPutBack) {
    LineList list;
    list.Add("first line of the list");
    for (int i = 0; i < 2000; ++i) {
        list.Add(list.View(i / 2));
    }
    list.Put(1, list.View(0));
    for (int i = 0; i < list.Count(); ++i) {
        ASSERT_EQ(list.View(i), "first line of the list") << i;
    }
}

// Lines copied from a loaded file in runs, next to each other or apart, read and measure
// as their originals, also once the copy is changed line by line; for a file with CR LF
// breaks and one with mixed breaks and no break at its end.
TEST(LineListFileTest, LinesCopiedFromALoadedFileKeepTheirTextAndLengths) {
    using namespace std::string_literals;
    const std::string files[] = {
        "l0\r\nl1\r\n\r\nl3 x\r\nl4\r\nl5\r\nlong line 6\r\nl7\r\n\r\nl9\r\n"s,
        "l0\nl1\r\n\rl3 x\nl4\r\nl5\nlong line 6\rl7\n\nl9"s,
        "l0\r\nl1\r\n\r\nl3 x\r\nl4\r\nl5\r\nlong line 6\r\nl7\r\n\r\nl9"s,
    };
    const std::pair<int, int> ranges[] = {{2, 4}, {5, 6}, {0, 1}, {7, 9}, {3, 3}, {4, 5}};
    TempFolder folder;
    for (const std::string& bytes : files) {
        SCOPED_TRACE(::testing::PrintToString(bytes));
        WriteBytes(folder / "in.pas", bytes);
        LineList source;
        source.LoadFromFile(folder / "in.pas");
        const Lines lines = LinesIn(source);
        LineList copy;
        Lines expected;
        for (const auto& [first, last] : ranges) {
            const int at = copy.Count();
            copy.AddLines(source, first, last);
            expected.insert(expected.end(), lines.begin() + first, lines.begin() + last + 1);
            ASSERT_EQ(LinesIn(copy), expected);
            EXPECT_EQ(copy.TextLength(), test::CrLfText(expected).size());
            EXPECT_TRUE(copy.SameLines(at, source, first, last - first + 1));
        }
        EXPECT_FALSE(copy.SameLines(0, source, 0, 2));
        copy.SaveToFile(folder / "out.pas");
        EXPECT_EQ(ReadBytes(folder / "out.pas"), test::CrLfText(expected));

        copy.Put(1, "changed");
        copy.Add("added");
        expected[1] = "changed";
        expected.push_back("added");
        EXPECT_EQ(LinesIn(copy), expected);
        EXPECT_EQ(copy.TextLength(), test::CrLfText(expected).size());
        EXPECT_EQ(LinesIn(source), lines);
    }
}

// Ranges of a loaded text's lines streamed into a file on another thread come out as the
// text form of those lines in that order, with the smallest batches as with the usual.
TEST(LineListFileTest, StreamedRangesWriteTheirLinesInOrder) {
    TempFolder folder;
    // Mixed line breaks, and CR LF throughout with and without one after the last line.
    for (const char* bytes :
         {"a\r\nb\nc\r\n\r\ne", "a\r\nb\r\nc\r\n\r\ne", "a\r\nb\r\nc\r\n\r\ne\r\n"}) {
        for (const bool smallest : {false, true}) {
            SCOPED_TRACE(::testing::PrintToString(std::string(bytes)) +
                         (smallest ? ", smallest batches" : ""));
            const TuningOverride tuning(smallest ? TuningOverride::Smallest() : Tuning{});
            const int fd = test::OpenForWriting(PathOfUtf8(folder / "out.pas"));
            ASSERT_GE(fd, 0);
            {
                const auto stream = StreamedText::Start(LoadedText::FromBytes(bytes), fd);
                ASSERT_NE(stream, nullptr);
                stream->Add(3, 2);
                stream->Add(0, 1);
                stream->Add(1, 2);
                EXPECT_TRUE(stream->Finish());
            }
            test::CloseFile(fd);
            EXPECT_EQ(ReadBytes(folder / "out.pas"), "\r\ne\r\na\r\nb\r\nc\r\n");
        }
    }
}

TEST(LineListTest, PositionsOutsideTheListFailWithThePositionAsked) {
    LineList list = LinesOf({"a", "b"});
    for (const int position : {-1, 2, 3, -100}) {
        SCOPED_TRACE(position);
        const std::string expected = "List index out of bounds (" + std::to_string(position) + ")";
        EXPECT_EQ(ErrorOf([&] { list.Get(position); }), expected);
        EXPECT_EQ(ErrorOf([&] { list.Put(position, "x"); }), expected);
    }
    EXPECT_EQ(LinesIn(list), (Lines{"a", "b"}));
    EXPECT_EQ(ErrorOf([] { LineList().Get(0); }), "List index out of bounds (0)");
}

TEST(LineListTest, PutInSortedModeLeavesTheLineWhereItStands) {
    LineList index = LinesOf({"B 2", "A 1", "C 3"});
    index.SetSorted(true);
    ASSERT_EQ(LinesIn(index), (Lines{"A 1", "B 2", "C 3"}));
    index.Put(0, "A 1 57");
    index.Put(1, "Z 9");
    index.Put(2, "C 3 4");
    EXPECT_EQ(LinesIn(index), (Lines{"A 1 57", "Z 9", "C 3 4"}));
}

TEST(LineListFileTest, FailedLoadLeavesTheListAsItWas) {
    TempFolder folder;
    LineList list = LinesOf({"kept", "too"});
    const std::string missing = folder / "missing.pas";
    EXPECT_EQ(ErrorOf([&] { list.LoadFromFile(missing); }), "Cannot open file " + missing);
    const std::string aFolder = folder.Path().string();
    EXPECT_EQ(ErrorOf([&] { list.LoadFromFile(aFolder); }), "Cannot open file " + aFolder);
    EXPECT_EQ(LinesIn(list), (Lines{"kept", "too"}));
}

TEST(LineListFileTest, SaveReplacesALongerFileWholeAndAnEmptyListWritesNothing) {
    TempFolder folder;
    const std::string path = folder / "out.pas";
    WriteBytes(path, std::string(1000, 'x'));
    LinesOf({"a", "b"}).SaveToFile(path);
    EXPECT_EQ(ReadBytes(path), "a\r\nb\r\n");
    LineList().SaveToFile(path);
    EXPECT_EQ(ReadBytes(path), "");
    EXPECT_EQ(folder.Names(), (Lines{"out.pas"}));
}

TEST(LineListFileTest, SaveIntoAMissingFolderCannotCreateTheFile) {
    TempFolder folder;
    const std::string path = folder / "no such folder/out.pas";
    EXPECT_EQ(ErrorOf([&] { LinesOf({"a"}).SaveToFile(path); }), "Cannot create file " + path);
    EXPECT_TRUE(folder.Names().empty());
}

} // namespace
} // namespace kelvane
