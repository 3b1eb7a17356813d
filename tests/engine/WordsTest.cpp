#include "Words.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace kelvane {
namespace {

struct WordsCase {
    std::string text;
    std::array<std::string, 6> words; // words 1 to 6
};

TEST(GetWordTest, SpacesAloneSeparateWords) {
    const WordsCase cases[] = {
        {"procedure TFoo.Bar(x: Integer);", {"procedure", "TFoo.Bar(x:", "Integer);"}},
        {"   abc   def  ", {"abc", "def"}},
        {". function Baz 12 20", {".", "function", "Baz", "12", "20"}},
        {". , initialization 3 9", {".", ",", "initialization", "3", "9"}},
        {"a\tb c", {"a\tb", "c"}},
        {"\t", {"\t"}},
        {"", {}},
        {"    ", {}},
        {std::string(70, ' ') + "far  out " + std::string(60, 'x'),
         {"far", "out", std::string(60, 'x')}},
    };
    for (const WordsCase& c : cases) {
        SCOPED_TRACE("text '" + c.text + "'");
        for (int n = 1; n <= 6; ++n) {
            SCOPED_TRACE(n);
            EXPECT_EQ(GetWord(c.text, n), c.words[static_cast<std::size_t>(n - 1)]);
            EXPECT_EQ(GetWordView(c.text, n), c.words[static_cast<std::size_t>(n - 1)]);
        }
        for (const int n : {0, -1, -2147483647 - 1}) {
            EXPECT_EQ(GetWord(c.text, n), "") << "n = " << n;
        }
    }
}

// Two words at once, with one more byte read as a space: the same words as GetWordView
// gives of the text with a space written there, for texts short and long, and for a text
// read together with the words that follow it.
TEST(GetWordTest, TwoWordsAtOnceWithOneMoreSpace) {
    const std::string texts[] = {
        "procedure TFoo.Bar(x: Integer);",
        "class function TA.B.C",
        ". , initialization 3 9",
        " a.b  .c. ",
        "",
        std::string(66, 'q') + ".name tail",
    };
    for (const std::string& text : texts) {
        for (std::size_t at = 0; at <= text.size(); ++at) {
            std::string spaced = text;
            if (at < text.size()) {
                spaced[at] = ' ';
            }
            for (int n = 1; n <= 4; ++n) {
                SCOPED_TRACE("text '" + text + "', space at " + std::to_string(at) +
                             ", n = " + std::to_string(n));
                const auto [first, second] = TwoWordsView(text, n, at);
                EXPECT_EQ(first, GetWordView(spaced, n));
                EXPECT_EQ(second, GetWordView(spaced, n + 1));
            }
        }
    }
}

TEST(IsBlankLineTest, OnlyEmptyOrAllSpacesIsBlank) {
    const struct {
        std::string text;
        bool blank;
        std::size_t indent;
    } cases[] = {
        {"", true, 0},
        {"    ", true, 4},
        {" ", true, 1},
        {"x", false, 0},
        {"}", false, 0},
        {"   }", false, 3},
        {"\t", false, 0},
        {"   \t", false, 3},
        {"\t  ", false, 0},
        {"\r", false, 0},
        {" x ", false, 1},
        // Spaces are counted eight at a time where there are eight bytes to read.
        {std::string(8, ' '), true, 8},
        {std::string(17, ' '), true, 17},
        {std::string(7, ' ') + "x", false, 7},
        {std::string(8, ' ') + "x", false, 8},
        {std::string(15, ' ') + "\xa0" + std::string(8, ' '), false, 15},
        {"x" + std::string(15, ' '), false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("text '" + c.text + "'");
        EXPECT_EQ(IsBlankLine(c.text), c.blank);
        EXPECT_EQ(LeadingSpaces(c.text), c.indent);
    }
}

} // namespace
} // namespace kelvane
