#pragma once

#include <string>
#include <vector>

namespace kelvane::test {

/// A unit laid out as expected: three code units, one with a comment above it.
inline const std::vector<std::string> kShapes = {
    "unit Shapes;",
    "",
    "interface",
    "",
    "implementation",
    "",
    "procedure TSquare.Draw;",
    "begin",
    "end;",
    "",
    "function Area(R: Integer): Integer;",
    "begin",
    "end;",
    "",
    "{ Makes a circle }",
    "constructor TCircle.Create;",
    "begin",
    "end;",
    "",
    "end.",
};

/// kShapes with its code units in index order: Area, TCircle.Create, TSquare.Draw.
inline const std::vector<std::string> kShapesSorted = {
    "unit Shapes;",
    "",
    "interface",
    "",
    "implementation",
    "",
    "function Area(R: Integer): Integer;",
    "begin",
    "end;",
    "",
    "{ Makes a circle }",
    "constructor TCircle.Create;",
    "begin",
    "end;",
    "",
    "procedure TSquare.Draw;",
    "begin",
    "end;",
    "",
    "end.",
};

inline const std::vector<std::string> kShapesIndex = {
    ". function Area 10 13 6",
    "TCircle constructor Create 14 18 10",
    "TSquare procedure Draw 6 9 15",
};

/// Sorting moves Alpha, which calls Zeta, above Zeta: the sorted copy no longer compiles.
inline const std::vector<std::string> kCallsBelow = {
    "unit W;",
    "",
    "interface",
    "",
    "implementation",
    "",
    "function Zeta: Integer;",
    "begin",
    "  Result := 1;",
    "end;",
    "",
    "function Alpha: Integer;",
    "begin",
    "  Result := Zeta;",
    "end;",
    "",
    "end.",
};

/// Alpha calls Zeta and Yeti, and sorting puts it above both: two warnings.
inline const std::vector<std::string> kTwoCallsBelow = {
    "unit W;",
    "",
    "interface",
    "",
    "implementation",
    "",
    "function Zeta: Integer;",
    "begin",
    "  Result := 1;",
    "end;",
    "",
    "function Yeti: Integer;",
    "begin",
    "  Result := 2;",
    "end;",
    "",
    "function Alpha: Integer;",
    "begin",
    "  Result := Zeta + Yeti;",
    "end;",
    "",
    "end.",
};

/// No blank line between two code units: the second one's walk goes back past the first
/// and takes in the comment at the top, so lines 6 and 7 come out twice.
inline const std::vector<std::string> kFailingLayout = {
    "unit Shapes;",
    "",
    "interface",
    "",
    "implementation",
    "",
    "{ Shapes }",
    "",
    "procedure TSquare.Draw;",
    "begin",
    "end;",
    "function Area: Integer;",
    "begin",
    "end;",
    "",
    "end.",
};

inline const std::string kFailingLayoutMessage =
    "The input and sorted file sizes are not the same,\r\n"
    "the output file will not be written out.\r\n"
    "The sorted file has 18 lines,\r\n"
    "The input file has 16 lines,\r\n"
    "The sorted file has 159 bytes,\r\n"
    "The input file has 145 bytes,";

} // namespace kelvane::test
