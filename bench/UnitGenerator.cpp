/*
 * Builds a Pascal unit as one string in memory, then writes it to a file in one go. The head and
 * the closing sections are fixed text; between them come numbered code units whose comments,
 * headers and bodies are drawn at random. A single generator runs through all the draws, so adding
 * or dropping one changes everything after it for a given seed. The writer counts lines as it
 * appends them, and that count decides when the code units stop.
 */
#include "UnitGenerator.h"

#include <array>
#include <fstream>

namespace kelvane::bench {
namespace {

// splitmix64: the standard library's distributions differ between implementations, and the
// same seed must give the same file everywhere.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t Next() {
        // The step is odd and the addition wraps, so the state visits all 2^64 values before it
        // repeats; the lines below only mix a copy.
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // The bound must not be zero, as it is a divisor.
    std::size_t Below(std::size_t bound) { return static_cast<std::size_t>(Next() % bound); }
    // Percent(35) holds for draws 0 to 34 of 100.
    bool Percent(unsigned chance) { return Below(100) < chance; }
    template <typename T, std::size_t N> const T& Pick(const std::array<T, N>& items) {
        return items[Below(N)];
    }

private:
    std::uint64_t state_;
};

constexpr std::array<std::string_view, 6> kClasses = {
    "TShape", "TCircle", "TPolygon", "TLayer", "TCanvasView", "TDocument",
};
constexpr std::array<std::string_view, 12> kVerbs = {
    "Draw", "Load",  "Save",  "Update", "Reset", "Find",
    "Move", "Scale", "Paint", "Clear",  "Check", "Fill",
};
constexpr std::array<std::string_view, 10> kNouns = {
    "Frame", "Border", "Items", "Shape", "Layer", "Point", "Text", "Color", "Bounds", "Cache",
};
constexpr std::array<std::string_view, 5> kParameters = {
    "", "(Sender: TObject)", "(A, B: Integer)", "(const S: string)", "(X: Double)",
};
// The semicolon is part of the result type, so function headers add none; procedure headers add
// their own after the parameters.
constexpr std::array<std::string_view, 3> kResults = {": Integer;", ": Boolean;", ": string;"};
constexpr std::array<std::string_view, 14> kStatements = {
    "  Inc(FCount, Delta);",
    "  Result := Left + Right;",
    "  FItems.Delete(Index);",
    "  Value := Value * Scale;",
    "  Changed(Self);",
    "  Canvas.Refresh(Bounds);",
    "  Assert(FReady, 'not ready');",
    "  FreeAndNil(FList);",
    "  Writeln(Name, ': ', Text);",
    "  FLeft := ALeft;",
    "  InvalidateRect(Bounds);",
    "  FOwner.Notify(Self, opRemove);",
    "  FOwner := AOwner;",
    "  DoChange(Self);",
};

// Both the text and the line end are only referred to, so they must outlive the writer. Each call
// counts as one line, so a piece must not hold a line break itself.
class UnitWriter {
public:
    UnitWriter(std::string& text, std::string_view lineEnd) : text_(text), lineEnd_(lineEnd) {}
    void Line(std::string_view line) {
        text_.append(line).append(lineEnd_);
        ++lines_;
    }
    template <typename... Pieces> void Join(const Pieces&... pieces) {
        (text_.append(pieces), ...);
        text_.append(lineEnd_);
        ++lines_;
    }
    std::size_t Lines() const { return lines_; }

private:
    std::string& text_;
    std::string_view lineEnd_;
    std::size_t lines_ = 0;
};

// Always 48 lines: 8 at the top, 5 for each of the 6 classes and 10 after them.
void WriteInterface(UnitWriter& out) {
    out.Line("unit BenchUnit;");
    out.Line("");
    out.Line("interface");
    out.Line("");
    out.Line("uses");
    out.Line("  Classes, SysUtils;");
    out.Line("");
    out.Line("type");
    for (const std::string_view name : kClasses) {
        out.Join("  ", name, " = class(TObject)");
        out.Line("  public");
        out.Line("    procedure Draw;");
        out.Line("  end;");
        out.Line("");
    }
    // Declarations in column one: the scan must not take them for code units.
    out.Line("procedure Register;");
    out.Line("function Max(A, B: Integer): Integer;");
    out.Line("");
    out.Line("implementation");
    out.Line("");
    out.Line("uses");
    out.Line("  Math;");
    out.Line("");
    out.Line("{$R *.res}");
    out.Line("");
}

void WriteComment(UnitWriter& out, Random& random) {
    switch (random.Below(4)) {
    case 0:
        out.Line("// Keeps the frame in step");
        break;
    case 1:
        out.Line("{ Loads the settings.");
        out.Line("  Missing keys get defaults. }");
        break;
    case 2:
        out.Line("(* Called by the owner *)");
        break;
    default:
        out.Line("// Part one");
        out.Line("(* Part two *)");
        break;
    }
}

// The count is of statements, not lines: the conditional one takes two lines.
void WriteBody(UnitWriter& out, Random& random, std::size_t statements) {
    for (std::size_t i = 0; i < statements; ++i) {
        if (random.Percent(15)) {
            out.Line("  if Value > Limit then");
            out.Line("    Inc(Value, Step);");
        } else {
            out.Line(random.Pick(kStatements));
        }
    }
}

void WriteCodeUnit(UnitWriter& out, Random& random, std::size_t number) {
    if (random.Percent(35)) {
        WriteComment(out, random);
    }
    // The number at the end keeps names apart when the same verb and noun come up again, as in
    // DrawFrame7 and DrawFrame12.
    const std::string name = std::string(random.Pick(kVerbs)) + std::string(random.Pick(kNouns)) +
                             std::to_string(number);
    const std::string_view owner = random.Pick(kClasses);
    // Each limit below is the running total of the shares in percent: 30 for procedure methods, 20
    // for function methods, 4 for constructors and so on. A draw of 55 passes the limit of 54 and
    // stops at 57, giving a destructor.
    const std::size_t kind = random.Below(100);
    if (kind < 30) {
        out.Join("procedure ", owner, ".", name, random.Pick(kParameters), ";");
    } else if (kind < 50) {
        out.Join("function ", owner, ".", name, random.Pick(kParameters), random.Pick(kResults));
    } else if (kind < 54) {
        out.Join("constructor ", owner, ".Create", std::to_string(number), ";");
    } else if (kind < 57) {
        out.Join("destructor ", owner, ".Destroy", std::to_string(number), ";");
    } else if (kind < 60) {
        out.Join("class procedure ", owner, ".", name, ";");
    } else if (kind < 63) {
        out.Join("class function ", owner, ".", name, random.Pick(kResults));
    } else if (kind < 82) {
        out.Join("procedure ", name, random.Pick(kParameters), ";");
    } else {
        out.Join("function ", name, random.Pick(kParameters), random.Pick(kResults));
    }
    if (random.Percent(30)) {
        out.Line("var");
        out.Line("  I, Count: Integer;");
    }
    if (random.Percent(12)) {
        // A nested routine stands one space in, so the scan does not take it for a header.
        out.Line("");
        out.Join(" procedure Inner", std::to_string(number), ";");
        out.Line(" begin");
        out.Line("   Inc(I);");
        out.Line(" end;");
        out.Line("");
    }
    out.Line("begin");
    // Gives 2 to 13 statements, so at most 26 lines.
    WriteBody(out, random, 2 + random.Below(12));
    out.Line("end;");
    // This blank line parts the code unit from the next one's comment or header; the window bench
    // removes one such line to make a unit fail its check.
    out.Line("");
}

void WriteClosing(UnitWriter& out) {
    out.Line("initialization // register the shapes");
    out.Line("  Register;");
    out.Line("");
    out.Line("finalization // release the shapes");
    out.Line("  FreeAndNil(FList);");
    out.Line("");
    out.Line("end.");
}

} // namespace

std::string GenerateUnit(const UnitOptions& options) {
    // Must equal the number of lines WriteClosing writes, or the size comes out wrong.
    constexpr std::size_t kClosingLines = 7;
    std::string text;
    // An estimate from the average line length, to save regrowing; longer text still fits, as the
    // string grows.
    text.reserve(options.Lines * 21 + 1024);
    UnitWriter out(text, options.LineEnd);
    Random random(options.Seed);
    WriteInterface(out);
    // The size is tested before a code unit, not within it, so the last one may overshoot. For
    // 10000 lines a unit can still start at 9992; the longest has 40 lines, so with the closing
    // the file ends at 10039 at most. For 55 lines or fewer no code unit is written and the result
    // has 55.
    for (std::size_t number = 1; out.Lines() + kClosingLines < options.Lines; ++number) {
        WriteCodeUnit(out, random, number);
    }
    WriteClosing(out);
    return text;
}

bool WriteUnitFile(const std::string& path, const UnitOptions& options) {
    const std::string text = GenerateUnit(options);
    // Binary mode keeps the line ends exactly as given in the options.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes what is still buffered, so the result is read only afterwards; a failed
    // open, write or flush all show in it.
    file.close();
    return static_cast<bool>(file);
}

} // namespace kelvane::bench
