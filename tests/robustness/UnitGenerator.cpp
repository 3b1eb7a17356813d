/*
 * Builds a random Pascal unit from a seed and records, while writing it, what a reader of that
 * unit should find: its lines, its joined bytes, and one entry for each code unit. Text is
 * appended line by line, and the number of lines so far serves as the zero-based index of the next
 * one. A code unit is opened with its first line and closed only when the next one starts or the
 * final "end." is due, because its last line is not known earlier. The lines are joined into bytes
 * last, once nothing more will be added.
 */
#include "UnitGenerator.h"

#include <array>
#include <random>
#include <set>
#include <string_view>

namespace kelvane::robustness {
namespace {

class Writer {
public:
    explicit Writer(std::uint32_t seed) : random_(seed) {}

    // Works once per Writer, since the result is moved out at the end. A negative codeUnits draws
    // a count from 0 to 24; 0 writes no routines, though the two closing sections may still
    // appear.
    GeneratedUnit Write(int codeUnits) {
        WritePreamble();
        const int count = codeUnits >= 0 ? codeUnits : Pick(0, 24);
        for (int i = 0; i < count; ++i) {
            WriteCodeUnit();
        }
        if (Chance(3)) {
            WriteSection("initialization");
        }
        if (Chance(3)) {
            WriteSection("finalization");
        }
        // Has to come before "end." is added, or that line would be counted into the last code
        // unit.
        CloseLastUnit();
        unit_.endLine = Line();
        // With no code unit at all, the first start falls on the "end." line, so the range of code
        // units is empty.
        if (unit_.firstUnitStart == 0) {
            unit_.firstUnitStart = unit_.endLine;
        }
        Add("end.");
        for (int i = Pick(0, 2); i > 0; --i) {
            Add(Chance(2) ? "// kept after the end" : "{ history }");
        }
        Join();
        return std::move(unit_);
    }

private:
    // Both ends are included. Every draw advances the same generator, so adding, dropping or
    // moving one changes the rest of the unit for a given seed.
    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    bool Chance(int oneIn) { return Pick(1, oneIn) == 1; }
    template <std::size_t N> std::string_view OneOf(const std::array<std::string_view, N>& items) {
        return items[static_cast<std::size_t>(Pick(0, static_cast<int>(N) - 1))];
    }
    int Line() const { return static_cast<int>(unit_.lines.size()); }
    void Add(std::string line) { unit_.lines.push_back(std::move(line)); }
    // A blank line is empty or spaces only; both separate code units alike.
    void Blank() { Add(Chance(5) ? std::string(static_cast<std::size_t>(Pick(1, 3)), ' ') : ""); }

    std::string Identifier() {
        static constexpr std::array<std::string_view, 12> kParts = {
            "Draw", "Area",  "Load", "Save", "Count", "Item",
            "x",    "Paint", "_Tmp", "Get",  "Set",   "2"};
        std::string name(OneOf(kParts));
        // Only the first part needs this: "2" then "Draw" gives "A2Draw", while "x" then "2" stays
        // "x2".
        if (name == "2") {
            name = "A2"; // identifiers may hold digits, never start with one
        }
        for (int i = Pick(0, 2); i > 0; --i) {
            name += OneOf(kParts);
        }
        return name;
    }
    std::string ClassName() {
        static constexpr std::array<std::string_view, 6> kClasses = {
            "TSquare", "TCircle", "tshape", "TFoo", "TForm1", "TÄrger"};
        return std::string(OneOf(kClasses));
    }
    // The header keyword in one of the letter cases people write.
    std::string Keyword(std::string_view word) {
        std::string text(word);
        // One case in six is all capitals, one has a capital first letter, and the other four keep
        // the word as passed. The arithmetic holds for the letters a to z only, so word must be
        // non-empty lower case.
        switch (Pick(0, 5)) {
        case 0:
            for (char& c : text) {
                c = static_cast<char>(c - 'a' + 'A');
            }
            break;
        case 1:
            text[0] = static_cast<char>(text[0] - 'a' + 'A');
            break;
        default:
            break;
        }
        return text;
    }

    // Writes at least 14 lines, so the first code unit starts at index 14 or later and a start of
    // 0 can mean "none yet".
    void WritePreamble() {
        Add("unit " + Identifier() + ";");
        Blank();
        Add("interface");
        Blank();
        if (Chance(2)) {
            Add("uses SysUtils, Classes;");
            Blank();
        }
        // Declarations in column one before the implementation line are not code units.
        Add("type");
        Add("  TFoo = class");
        Add("    procedure Bar;");
        Add("  end;");
        Blank();
        Add("procedure " + Identifier() + ";");
        Add("function Max(A, B: Integer): Integer;");
        Blank();
        Add("implementation");
        Blank();
        if (Chance(2)) {
            Add("uses Math;");
            Blank();
        }
        if (Chance(3)) {
            Add("{$R *.DFM}");
            Blank();
        }
    }

    // Leaves no blank line after the comment, so it stands directly on the header that follows and
    // belongs to that code unit.
    void WriteComment() {
        switch (Pick(0, 5)) {
        case 0:
            Add("// " + Identifier());
            break;
        case 1:
            for (int i = Pick(2, 3); i > 0; --i) {
                Add("// line " + std::to_string(i));
            }
            break;
        case 2:
            Add("{ Makes a " + Identifier() + " }");
            break;
        case 3:
            Add("{ Loads the settings.");
            Add("  Missing keys get defaults. }");
            break;
        case 4:
            Add("(* " + Identifier() + " *)");
            Add("// and more");
            break;
        default:
            Add(Chance(2) ? "{$IFDEF DEBUG}" : "   // indented comment");
            break;
        }
    }

    // Object, kind, name and header line of a random routine.
    struct Header {
        std::string object, kind, name, text;
    };
    Header RoutineHeader() {
        static constexpr std::array<std::string_view, 4> kKinds = {"procedure", "function",
                                                                   "constructor", "destructor"};
        Header header;
        const std::string name = Identifier();
        // Two of the four values fall to the default, so about half the routines are methods.
        switch (Pick(0, 3)) {
        case 0: { // plain routine
            header.kind = Keyword(OneOf(kKinds));
            // A period stands for "no class". The 1.5 in the parameter list puts a period in the
            // header that must not be taken for one after a class name.
            header.object = ".";
            header.name = name;
            header.text = header.kind + " " + name + (Chance(2) ? "(A: Integer = 1.5);" : ";");
            break;
        }
        case 1: { // class method: filed under its keyword, named after its class
            const std::string keyword = Keyword(Chance(2) ? "procedure" : "function");
            header.kind = Keyword("class");
            header.object = keyword;
            // "class function TFoo.Load: Integer;" is filed as object "function", kind "class",
            // name "TFoo". Load is left out, so a second class function of TFoo has the same key
            // and is drawn again.
            header.name = ClassName();
            header.text = header.kind + " " + keyword + " " + header.name + "." + name +
                          (Chance(2) ? ";" : ": Integer;");
            break;
        }
        default: { // method
            header.kind = Keyword(OneOf(kKinds));
            header.object = ClassName();
            header.name = name;
            header.text = header.kind + " " + header.object + "." + name +
                          (Chance(2) ? "(Sender: TObject);" : ": Boolean; // see 1.2");
            break;
        }
        }
        return header;
    }

    void WriteBody() {
        if (Chance(3)) {
            Add("var");
            Add("  I: Integer;");
        }
        // Nested routines are indented, so they stay inside the code unit.
        for (int i = Pick(0, 2) == 2 ? Pick(1, 2) : 0; i > 0; --i) {
            Add("  " + Keyword("procedure") + " " + Identifier() + ";");
            Add("  begin");
            Add("  end;");
        }
        Add("begin");
        for (int i = Pick(0, 4); i > 0; --i) {
            switch (Pick(0, 5)) {
            case 0:
                Add("  {$IFDEF DEBUG} Log('x'); {$ENDIF}");
                break;
            case 1:
                // Indented and inside a comment, so it must not be taken for the end of the unit.
                Add("  // end. of a thought");
                break;
            case 2:
                Add("");
                break;
            case 3:
                // The tab and the trailing spaces are part of the line and have to survive
                // sorting.
                Add("\tResult := 1;  ");
                break;
            default:
                Add("  I := " + std::to_string(Pick(0, 99)) + ";");
                break;
            }
        }
        Add("end;");
    }

    void StartUnit(const Header& header, int firstLine) {
        // The entry still lacks its last line: a method Draw of TFoo starting at 14 gives "TFoo
        // procedure Draw 14".
        pending_ =
            header.object + " " + header.kind + " " + header.name + " " + std::to_string(firstLine);
        if (unit_.firstUnitStart == 0) {
            unit_.firstUnitStart = firstLine;
        }
    }

    void CloseLastUnit() {
        if (!pending_.empty()) {
            // The last line is the one just written, trailing blank included: with 20 lines so
            // far, an entry starting at 14 ends in "14 19".
            unit_.entries.push_back(pending_ + " " + std::to_string(Line() - 1));
            // Emptying it keeps a further call from recording the same code unit twice.
            pending_.clear();
        }
    }

    // Code units whose object, kind and name match (letter case aside) are ordered by
    // their first line as text, so their order can change when a unit moves across a
    // power of ten; the properties here want one place for each code unit.
    Header UniqueRoutineHeader() {
        // Ends only while unused keys remain, so the count asked for must stay below the tens of
        // thousands of distinct headers.
        for (;;) {
            Header header = RoutineHeader();
            std::string key = header.object + " " + header.kind + " " + header.name;
            for (char& c : key) {
                // Only a to z are folded; the bytes of the "Ä" in a class name pass unchanged.
                c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
            }
            if (keys_.insert(key).second) {
                return header;
            }
        }
    }

    void WriteCodeUnit() {
        CloseLastUnit();
        // Taken before the comment, which makes the comment the start of the code unit.
        const int first = Line();
        if (Chance(2)) {
            WriteComment();
        }
        const Header header = UniqueRoutineHeader();
        StartUnit(header, first);
        Add(header.text);
        WriteBody();
        Blank();
    }

    // Initialization and finalization need a space after the keyword to count as code units.
    void WriteSection(std::string_view keyword) {
        CloseLastUnit();
        const int first = Line();
        const std::string word = Keyword(keyword);
        static constexpr std::array<std::string_view, 3> kTails = {" ", " // start-up",
                                                                   "  { set up defaults }"};
        // The kind "," occurs in no routine header and each section is written at most once, so
        // these entries need no check against keys_.
        StartUnit({".", ",", word, ""}, first);
        Add(word + std::string(OneOf(kTails)));
        Add("  Register" + Identifier() + ";");
        Blank();
    }

    void Join() {
        static constexpr std::array<std::string_view, 3> kEnds = {"\r\n", "\n", "\r"};
        const std::string_view end = OneOf(kEnds);
        // One unit in four ends without a break after its last line.
        const bool lastBreak = !Chance(4);
        for (std::size_t i = 0; i < unit_.lines.size(); ++i) {
            unit_.bytes += unit_.lines[i];
            if (i + 1 < unit_.lines.size() || lastBreak) {
                unit_.bytes += end;
            }
        }
    }

    std::mt19937 random_;
    GeneratedUnit unit_;
    // Empty whenever no code unit is open.
    std::string pending_;
    std::set<std::string> keys_;
};

} // namespace

GeneratedUnit GenerateUnit(std::uint32_t seed, int codeUnits) {
    return Writer(seed).Write(codeUnits);
}

} // namespace kelvane::robustness
