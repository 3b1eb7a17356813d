/*
 * Checks the text of an index entry from both sides: ParseUnitHeader writes its opening part from
 * a header line, and the IndexEntry readers take line numbers back out of finished entries. The
 * opening part is object, kind, name and start line with one space between them, which puts the
 * start line in field 4. The combined readers are held to NumberField, called field by field, in
 * their numbers and in their error messages.
 */
#include "EngineError.h"
#include "IndexEntry.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvane {
namespace {

// The expected values fit a name part that ends at the first "(" or, without one, at the first
// ";". So in "procedure DoIt; // rev 1.2" the dot lies behind the cut and the object is ".", while
// in "procedure TFoo.Bar; // see (1)" the cut falls at the "(" and the name keeps its semicolon.
// The first dot alone parts object from name, as "TOuter" and "TInner.Run" show. An empty name
// leaves two spaces in a row, as in ". end.  12".
TEST(ParseUnitHeaderTest, BuildsObjectKindNameAndFirstLine) {
    const struct {
        std::string header;
        std::string kind;
        std::string object;
        std::string name;
        std::string entry;
    } cases[] = {
        {"procedure TFoo.Bar(x: Integer);", "procedure", "TFoo", "Bar", "TFoo procedure Bar 12"},
        {"procedure DoIt;", "procedure", ".", "DoIt", ". procedure DoIt 12"},
        {"function Max(A, B: Integer): Integer;", "function", ".", "Max", ". function Max 12"},
        {"function TFoo.GetCount: Integer;", "function", "TFoo", "GetCount",
         "TFoo function GetCount 12"},
        {"constructor TFoo.Create(AOwner: TComponent);", "constructor", "TFoo", "Create",
         "TFoo constructor Create 12"},
        {"destructor TFoo.Destroy;", "destructor", "TFoo", "Destroy", "TFoo destructor Destroy 12"},
        {"Procedure TFoo.Paint;", "Procedure", "TFoo", "Paint", "TFoo Procedure Paint 12"},
        {"PROCEDURE TFoo.Bar;", "PROCEDURE", "TFoo", "Bar", "TFoo PROCEDURE Bar 12"},
        {"initialization ", ",", ".", "initialization", ". , initialization 12"},
        {"finalization // clean up", ",", ".", "finalization", ". , finalization 12"},
        {"Initialization  { set up (defaults) }", ",", ".", "Initialization",
         ". , Initialization 12"},
        {"finalization // free Foo.Bar", ",", "finalization", "//", "finalization , // 12"},
        {"class procedure TFoo.Register;", "class", "procedure", "TFoo", "procedure class TFoo 12"},
        {"class function TFoo.New: TFoo;", "class", "function", "TFoo", "function class TFoo 12"},
        {"procedure TOuter.TInner.Run;", "procedure", "TOuter", "TInner.Run",
         "TOuter procedure TInner.Run 12"},
        {"procedure DoIt; // rev 1.2", "procedure", ".", "DoIt", ". procedure DoIt 12"},
        {"procedure TFoo.Bar; // see (1)", "procedure", "TFoo", "Bar;", "TFoo procedure Bar; 12"},
        {"function TFoo.Bar: Integer; // rev 1.2 (new)", "function", "TFoo",
         "Bar:", "TFoo function Bar: 12"},
        {"procedure Scale(F: Real = 1.5);", "procedure", ".", "Scale", ". procedure Scale 12"},
        {"procedure TFoo.Bar", "procedure", ".", "", ". procedure  12"},
        {"end.", "end.", ".", "", ". end.  12"},
        // Longer than 64 bytes, and exactly 64 with the cut at its last byte.
        {"procedure TDocumentWindowController.RefreshEveryPanel(const AReason: string);",
         "procedure", "TDocumentWindowController", "RefreshEveryPanel",
         "TDocumentWindowController procedure RefreshEveryPanel 12"},
        {"finalization // the shared caches and the log are released here, in this order", ",", ".",
         "finalization", ". , finalization 12"},
        {"procedure TDocumentWindowController.RefreshEveryPanelOnTheForms;", "procedure",
         "TDocumentWindowController", "RefreshEveryPanelOnTheForms",
         "TDocumentWindowController procedure RefreshEveryPanelOnTheForms 12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("header '" + c.header + "'");
        // A new state for each row keeps fields of the previous header from hiding one that was
        // not set.
        ScanState state;
        // Must be set before the call, because the pending entry ends with this number.
        state.UnitStart = 12;
        ParseUnitHeader(state, c.header);
        EXPECT_EQ(state.UnitKind, c.kind);
        EXPECT_EQ(state.ObjectName, c.object);
        EXPECT_EQ(state.UnitName, c.name);
        EXPECT_EQ(state.PendingEntry, c.entry);
    }
}

// What a field reader gives, or the message it throws.
template <typename Read> std::string Outcome(Read read) {
    // Read has to return something that converts to std::string, so that a value and a message can
    // be compared as the same type.
    try {
        return read();
    } catch (const EngineError& error) {
        return error.what();
    }
}

// The entries include missing fields, signs, leading zeros and text in place of a number. "TFoo
// procedure 12 30 7" is one word short, so field 4 is 30, field 5 is 7 and field 6 is absent.
TEST(IndexEntryTest, LineFieldsAreTheNumberFieldsFourToSix) {
    for (const std::string entry :
         {"TFoo procedure Bar 12 30 7", ". , initialization 900 912 100", "A  b   c 1 2 3 extra",
          "TFoo procedure Bar 12 30", "TFoo procedure Bar 12 x 7", "TFoo procedure 12 30 7",
          "TFoo procedure Bar +12 30 -7", "short", "TFoo procedure Bar 007 123456789 2147483647",
          "TFoo procedure Bar 1 2 21474836470", "TFoo procedure Bar 1 3x 2"}) {
        SCOPED_TRACE(entry);
        const std::string twoByTwo = Outcome([&] {
            // Read into a variable first because C++ does not fix the order in which the operands
            // of + are evaluated. If fields 4 and 5 are both bad, the message compared must be the
            // one for field 4.
            const int first = IndexEntry::NumberField(entry, 4);
            return std::to_string(first) + " " + std::to_string(IndexEntry::NumberField(entry, 5));
        });
        EXPECT_EQ(Outcome([&] {
                      const IndexEntry::UnitLines lines = IndexEntry::LinesOf(entry);
                      return std::to_string(lines.first) + " " + std::to_string(lines.last);
                  }),
                  twoByTwo);
        // Fields 4 and 5 are read ahead of field 6 for the same reason. An entry such as "TFoo
        // procedure Bar 12 30" can thus have an outcome here that differs from that of the
        // two-field read above.
        const std::string oneByOne = Outcome([&] {
            const int first = IndexEntry::NumberField(entry, 4);
            const int last = IndexEntry::NumberField(entry, 5);
            return std::to_string(first) + " " + std::to_string(last) + " " +
                   std::to_string(IndexEntry::NumberField(entry, 6));
        });
        const std::string atOnce = Outcome([&] {
            const IndexEntry::PlacedLines lines = IndexEntry::PlacedLinesOf(entry);
            return std::to_string(lines.first) + " " + std::to_string(lines.last) + " " +
                   std::to_string(lines.sortedFirst);
        });
        EXPECT_EQ(atOnce, oneByOne);
    }
}

} // namespace
} // namespace kelvane
