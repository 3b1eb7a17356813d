#include "UnitChange.h"

#include "OrderCheck.h"

#include <memory>

namespace kelvane::cli {
namespace {

// The text a list was loaded from whole (a file, standard input); null for an empty one.
std::shared_ptr<const LoadedText> LoadedOf(const LineList& list) {
    std::size_t first = 0;
    return list.LoadedRun(first);
}

} // namespace

bool SameLines(const LineList& a, const LineList& b) {
    return a.Count() == b.Count() && a.SameLines(0, b, 0, a.Count());
}

Change ChangeOf(const SortRun& run, const FileSortOptions& options, bool mended) {
    if (run.Outcome != SortOutcome::Written || mended) {
        return {true, false, true};
    }
    // A written copy ends every line, the last too, with one line break: a unit in order
    // still changes when it mixes line breaks or its last line has none.
    const std::shared_ptr<const LoadedText> loaded = LoadedOf(run.Source);
    Change change;
    change.breaks = loaded && !loaded->WrittenAsLoaded();
    change.moved = !SameLines(run.Source, run.Sorted);
    // The safe order puts code units that share object, kind and name in input order
    // itself: any move counts.
    change.outOfOrder = options.mode == OutputMode::Check && !options.safe
                            ? change.moved && !StandsInOrder(run.Source, run.Index, run.State)
                            : change.moved;
    return change;
}

std::string_view LoadedBytes(const LineList& list) {
    const std::shared_ptr<const LoadedText> text = LoadedOf(list);
    return text ? text->Whole() : std::string_view();
}

// How the sort made its text from the input: the lines before the first code unit, the
// code units in the order written, the lines from "end." on. Given only where the lines
// are the lines patch reads, one line break throughout, LF or CR LF, which the copy keeps.
std::vector<LineRun> MovesOf(const SortRun& run) {
    const std::shared_ptr<const LoadedText> loaded = LoadedOf(run.Source);
    if (!loaded || (loaded->LineBreak() != "\n" && loaded->LineBreak() != "\r\n")) {
        return {};
    }
    std::size_t written =
        run.Placed.empty() ? 0 : static_cast<std::size_t>(run.Placed[0].sortedFirst);
    std::vector<LineRun> runs{{0, written}};
    for (const IndexEntry::PlacedLines& placed : run.Placed) {
        if (placed.last >= placed.first) {
            const auto count = static_cast<std::size_t>(placed.last - placed.first + 1);
            runs.push_back({static_cast<std::size_t>(placed.first), count});
            written += count;
        }
    }
    const auto sorted = static_cast<std::size_t>(run.Sorted.Count());
    const auto source = static_cast<std::size_t>(run.Source.Count());
    if (written > sorted || sorted - written > source) {
        return {};
    }
    runs.push_back({source - (sorted - written), sorted - written});
    return runs;
}

std::string BreaksChange(const LineList& source) {
    const std::shared_ptr<const LoadedText> loaded = LoadedOf(source);
    return loaded && loaded->LineBreak().empty() && loaded->LineCount() > 1
               ? "the lines end with more than one kind of line break, which the sorted file "
                 "makes CR LF"
               : "the last line has no line break, which the sorted file adds";
}

} // namespace kelvane::cli
