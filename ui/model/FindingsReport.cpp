/*
 * Turns what a Sort found into a summary and rows to display, and works out the text that results
 * when missing blank lines are added. ReportFindings builds the report and asks SortedLineOf for a
 * row's place in the sorted list unless the finding brings its own. WithMissingBlankLines
 * alternates between asking diagnostics::MendBlankLines what is missing and inserting it through
 * WithBlankLinesAbove, renumbering earlier additions as it goes. Nothing is remembered between
 * calls.
 */
#include "FindingsReport.h"

#include "IndexEntry.h"

#include <algorithm>
#include <exception>

namespace kelvane::ui::model {
namespace {

using diagnostics::Diagnostic;
using diagnostics::Severity;

std::string Counted(std::size_t count, const char* one, const char* many) {
    return count == 1 ? std::string("1 ") + one : std::to_string(count) + " " + many;
}

// Warnings take precedence, so notes are not mentioned beside them. Two warnings and one added
// line in a written file give "2 warnings: the sorted file may not compile (1 blank line added
// before the sorted file was written)". With all counts at zero the result is empty, which hides
// the pane.
std::string SummaryOf(std::size_t warnings, std::size_t notes, bool written, std::size_t added) {
    std::string summary;
    if (warnings > 0) {
        summary = Counted(warnings, "warning", "warnings") + ": the sorted file may not compile";
    } else if (notes > 0) {
        summary =
            Counted(notes, "note", "notes") + (written ? ": why no code unit was put in order"
                                                       : ": why the sorted file was not written");
    }
    if (added > 0) {
        const std::string addedText = Counted(added, "blank line added", "blank lines added") +
                                      (written ? " before the sorted file was written" : "");
        summary = summary.empty() ? addedText : summary + " (" + addedText + ")";
    }
    return summary;
}

// A mend that went on adding lines would never end on a text it cannot mend: a unit has far
// fewer code units than this.
constexpr int kMendRounds = 1000;

} // namespace

int SortedLineOf(int line, const SortedLists& lists) {
    // Guards each computed row, so a place outside the sorted list becomes -1 instead of a bad row
    // number.
    const auto inSorted = [&lists](int sorted) {
        return sorted >= 0 && sorted < lists.SortedCount ? sorted : -1;
    };
    if (line < 0 || line >= lists.SourceCount) {
        return -1;
    }
    // Without code units the sorted list is the source list as it was.
    if (line < lists.State.FirstUnitStart || lists.Index.Count() == 0) {
        return inSorted(line);
    }
    if (lists.State.EndLine > 0 && line >= lists.State.EndLine) {
        return inSorted(lists.SortedCount - (lists.SourceCount - line));
    }
    for (int entry = 0; entry < lists.Index.Count(); ++entry) {
        try {
            const IndexEntry::PlacedLines placed =
                IndexEntry::PlacedLinesOf(lists.Index.View(entry));
            if (placed.first <= line && line <= placed.last) {
                return inSorted(placed.sortedFirst + (line - placed.first));
            }
        } catch (const std::exception&) {
            // An entry the assembly did not reach has no place in the sorted list.
        }
    }
    return -1;
}

FindingsReport ReportFindings(const std::vector<Diagnostic>& findings, bool written,
                              int blankLinesToAdd, const std::vector<int>& blankLinesAdded,
                              const SortedLists& lists) {
    FindingsReport report;
    const auto warnings = static_cast<std::size_t>(
        std::count_if(findings.begin(), findings.end(),
                      [](const Diagnostic& finding) { return finding.Kind == Severity::Warning; }));
    report.Summary =
        SummaryOf(warnings, findings.size() - warnings, written, blankLinesAdded.size());
    // The two offers exclude each other: a safe Sort needs a written file, blank lines a refused
    // one.
    report.OffersSafeSort = written && warnings > 0;
    report.BlankLinesToAdd = written ? 0 : blankLinesToAdd;
    report.Rows.reserve(blankLinesAdded.size() + findings.size());
    for (const int line : blankLinesAdded) {
        report.Rows.push_back(FindingRow{Severity::Note, line, SortedLineOf(line, lists),
                                         "a blank line was added here"});
    }
    for (const Diagnostic& finding : findings) {
        const int sorted =
            finding.SortedLine >= 0 ? finding.SortedLine : SortedLineOf(finding.Line, lists);
        report.Rows.push_back(
            FindingRow{finding.Kind, finding.Line, sorted, diagnostics::RenderText(finding, 0)});
    }
    return report;
}

LineList WithBlankLinesAbove(const LineList& source, const std::vector<int>& above) {
    LineList mended;
    int from = 0;
    for (const int line : above) {
        if (line > from) {
            mended.AddLines(source, from, line - 1);
        }
        mended.Add("");
        from = line;
    }
    if (from < source.Count()) {
        mended.AddLines(source, from, source.Count() - 1);
    }
    return mended;
}

LineList WithMissingBlankLines(const LineList& source, std::vector<int>& added) {
    added.clear();
    LineList mended;
    mended.AddLines(source, 0, source.Count() - 1);
    for (int round = 0; round < kMendRounds; ++round) {
        const std::vector<int> above = diagnostics::MendBlankLines(mended);
        if (above.empty()) {
            break;
        }
        // Lines added in earlier rounds move down by the ones added above them now.
        std::size_t next = 0;
        for (int& line : added) {
            while (next < above.size() && above[next] <= line) {
                ++next;
            }
            line += static_cast<int>(next);
        }
        // Each new blank is pushed down by those inserted before it in this round: above {2, 8}
        // puts them at 2 and 9.
        for (std::size_t i = 0; i < above.size(); ++i) {
            added.push_back(above[i] + static_cast<int>(i));
        }
        std::sort(added.begin(), added.end());
        mended = WithBlankLinesAbove(mended, above);
    }
    return mended;
}

} // namespace kelvane::ui::model
