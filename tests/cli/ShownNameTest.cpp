// File names as kelvane-sort prints them: a control character in a name must not break a
// line of the output or forge one, so such a name is quoted with C escapes.
#include "ShownName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelvane::cli {
namespace {

TEST(ShownNameTest, QuotesAndEscapesOnlyNamesWithControlCharacters) {
    const struct {
        std::string name;
        std::string shown;
    } cases[] = {
        {"src/Shapes.pas", "src/Shapes.pas"},
        {"C:\\Src\\Forms \"old\".pas", "C:\\Src\\Forms \"old\".pas"},
        {"src/F\xc3\xa4rben.pas", "src/F\xc3\xa4rben.pas"}, // UTF-8 is a name, not control
        {"a\nb.pas", "\"a\\nb.pas\""},
        {"a\r\tb\a\b\v\f.pas", "\"a\\r\\tb\\a\\b\\v\\f.pas\""},
        {"\x1b[31mred.pas", "\"\\033[31mred.pas\""},
        {"del\x7f.pas", "\"del\\177.pas\""},
        {std::string("nul\0.pas", 8), "\"nul\\000.pas\""},
        {"q\"\\\n.pas", "\"q\\\"\\\\\\n.pas\""}, // inside quotes, quote and backslash too
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ShownName(row.name), row.shown);
    }
}

TEST(ShownNameTest, EngineMessagesShowTheNameWhereTheyNameIt) {
    const std::string name = "a\nb.pas";
    const std::string copy = name + " - sorted";
    const struct {
        std::string message;
        std::vector<std::string> names;
        std::string shown;
    } cases[] = {
        {"Cannot open file " + name, {copy, name}, "Cannot open file \"a\\nb.pas\""},
        {"Cannot create file " + copy, {copy, name}, "Cannot create file \"a\\nb.pas - sorted\""},
        {"The sorted file\n" + copy + "\nhas been written out.",
         {copy},
         "The sorted file\n\"a\\nb.pas - sorted\"\nhas been written out."},
        // The message's own line breaks stay, even where the name is a line break itself.
        {"The sorted file\n\n - sorted\nhas been written out.",
         {"\n - sorted"},
         "The sorted file\n\"\\n - sorted\"\nhas been written out."},
        {"Stream write error", {copy, name}, "Stream write error"},
        {"Cannot open file b.pas", {name}, "Cannot open file b.pas"},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.message);
        EXPECT_EQ(WithNameShown(row.message, row.names), row.shown);
    }
}

} // namespace
} // namespace kelvane::cli
