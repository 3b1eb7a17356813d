// Drives a whole Sort from raw bytes, the way a user's file reaches it: written to disk,
// loaded, scanned, ordered, assembled, checked and written beside itself. Aborts when an
// invariant breaks, not only on crashes:
// - every failure is one of the engine's messages, and a failed Sort leaves no file;
// - a written file holds exactly the input's lines rearranged, each followed by the input's
//   own line break when it used one throughout, by CR LF otherwise;
// - a refused file really is refused for the reason its message gives;
// - a file holding a NUL byte is refused, whatever else it holds;
// - the index entries' line fields point into the source and sorted lists;
// - the boundary walk's shortcut agrees with the plain walk, errors included;
// - sorting the same input again, in fresh lists or in the same ones, with the threaded
//   paths taken for a few lines, or from memory, gives the same result.
#include "EngineError.h"
#include "LineCheck.h"
#include "LineList.h"
#include "LineMarks.h"
#include "SortCommand.h"
#include "Sorting.h"
#include "UnitBoundaries.h"
#include "Words.h"
#include "base/Tuning.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

using namespace kelvane;

namespace {

[[noreturn]] void Fail(const std::string& what) {
    std::fprintf(stderr, "invariant broken: %s\n", what.c_str());
    std::abort();
}

void Require(bool condition, const std::string& what) {
    if (!condition) {
        Fail(what);
    }
}

struct Folder {
    std::string path;
    Folder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base ? base : "/tmp") + "/kelvane-fuzz-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) {
            Fail("cannot create a temporary folder");
        }
        path = pattern;
    }
    ~Folder() {
        ::unlink(Input().c_str());
        ::unlink(SortedFileName(Input()).c_str());
        ::rmdir(path.c_str());
    }
    std::string Input() const { return path + "/unit.pas"; }
};

Folder& WorkFolder() {
    static Folder folder;
    return folder;
}

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::vector<std::string> FolderEntries(const std::string& path) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(path.c_str())) {
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") {
                names.push_back(name);
            }
        }
        ::closedir(dir);
    }
    return names;
}

// Remembers what the Sort showed, and checks the order of its effects as they come.
class Recorder : public SortReporter {
public:
    explicit Recorder(std::string output) : output_(std::move(output)) {}
    void BeginBusy() override { Log("busy"); }
    void EndBusy() override { Log("idle"); }
    void SetUnitCountText(const std::string& text) override { Log("units " + text); }
    void SetSortedCountText(const std::string& text) override { Log("sorted " + text); }
    void SelectSourceLine(int line) override { Log("select " + std::to_string(line)); }
    void ShowMessage(MessageKind kind, const std::string& text) override {
        // The file must be on disk before the success message, and absent for a refusal.
        const bool exists = ::access(output_.c_str(), F_OK) == 0;
        Require(exists == (kind == MessageKind::Information), "file presence at the message");
        Log((kind == MessageKind::Information ? "info " : "error ") + text);
        message = text;
    }
    void ShowEmptyUnitViewer() override { Log("viewer"); }
    void ShowInstructionLabels() override { Log("labels"); }

    std::string events;
    std::string message;

private:
    void Log(const std::string& event) { events.append(event).push_back('\n'); }
    std::string output_;
};

struct Result {
    std::string failure; // the engine's message, empty when the Sort ran through
    std::optional<SortOutcome> outcome;
    std::vector<std::string> entries;
    std::string sortedText;
    std::optional<std::string> written;
    std::string events;
    std::string message;

    bool operator==(const Result&) const = default;
};

void CheckEntries(const LineList& index, const LineList& source, const LineList& sorted,
                  bool completed) {
    for (int i = 0; i < index.Count(); ++i) {
        const std::string entry = index.Get(i);
        for (int field = 4; field <= 6; ++field) {
            const std::string_view word = GetWordView(entry, field);
            const std::string_view digits = word.starts_with('-') ? word.substr(1) : word;
            if (digits.empty() || digits.size() > 10 ||
                digits.find_first_not_of("0123456789") != std::string_view::npos) {
                Require(!completed, "entry without numeric field " + std::to_string(field) +
                                        " after a completed Sort: " + entry);
                continue;
            }
            const long long value = std::stoll(std::string(word));
            // Field 6 of an empty unit followed by a failing one can equal the sorted count.
            const long long limit =
                field == 6 ? sorted.Count() + (completed ? 0 : 1) : source.Count();
            Require(value >= 0 && value < limit,
                    "field " + std::to_string(field) + " outside its list: " + entry);
        }
    }
}

Result SortOnce(LineList& source, LineList& index, LineList& sorted, ScanState& state) {
    const std::string input = WorkFolder().Input();
    const std::string output = SortedFileName(input);
    ::unlink(output.c_str());
    Recorder recorder(output);
    SortJob job{source, index, sorted, state, input, recorder};
    Result result;
    try {
        result.outcome = SortCommand(job);
    } catch (const EngineError& error) {
        result.failure = error.what();
        Require(check::IsEngineFailure(result.failure, input, output),
                "not an engine message: " + result.failure);
    }
    Require(check::StartsWith(recorder.events, "busy\n") &&
                check::EndsWith(recorder.events, "idle\n"),
            "busy cursor not around the whole Sort:\n" + recorder.events);
    result.events = recorder.events;
    result.message = recorder.message;
    for (int i = 0; i < index.Count(); ++i) {
        result.entries.push_back(index.Get(i));
    }
    result.sortedText = sorted.Text(source.WrittenLineBreak());
    result.written = ReadFile(output);
    CheckEntries(index, source, sorted, result.outcome.has_value());

    for (const std::string& name : FolderEntries(WorkFolder().path)) {
        Require(name == "unit.pas" || (name == "unit.pas - sorted" && result.written),
                "left behind in the folder: " + name);
    }
    if (!result.outcome || *result.outcome == SortOutcome::CheckFailed) {
        Require(!result.written, "a file was written although the Sort did not pass");
    }
    return result;
}

void CheckOutcome(const Result& result, const std::string& bytes, const LineList& source,
                  const LineList& sorted) {
    if (bytes.find('\0') != std::string::npos) {
        Require(result.outcome == SortOutcome::CheckFailed &&
                    result.message == "The input file holds a NUL byte,\r\n"
                                      "the output file will not be written out.",
                "a file holding a NUL byte was not refused for it: " + result.message);
        return;
    }
    if (!result.outcome) {
        return;
    }
    const bool sameSize =
        sorted.Count() == source.Count() && sorted.TextLength() == source.TextLength();
    const std::string problem = check::RearrangementProblem(bytes, result.sortedText);
    if (*result.outcome == SortOutcome::Written) {
        Require(result.written && *result.written == result.sortedText,
                "the file differs from the sorted list");
        Require(problem.empty(), "written file is not the input rearranged: " + problem);
        return;
    }
    // A refusal must be for a real reason: different sizes, or the same sizes with lines
    // lost and doubled in balance.
    Require(!problem.empty(), "a sound sorted list was refused");
    const std::string_view expected =
        sameSize ? "The sorted file does not hold the same lines as the input file,"
                 : "The input and sorted file sizes are not the same,";
    Require(check::StartsWith(result.message, expected), "refused with: " + result.message);
}

// The boundary walk's remembered shortcut must answer exactly as the plain walk does.
void CheckBoundaries(const LineList& source) {
    const LineMarks marks(source);
    UnitBoundaries boundaries(source, marks);
    for (int line = 1; line < source.Count(); ++line) {
        const std::string_view text = source.View(line);
        if (!IsUnitHeader(text) && !IsEndLine(text)) {
            continue;
        }
        std::string fast;
        std::string plain;
        try {
            fast = std::to_string(boundaries.FindUnitStart(line));
        } catch (const EngineError& error) {
            fast = error.what();
        }
        try {
            plain = std::to_string(WalkToUnitStart(source, line));
        } catch (const EngineError& error) {
            plain = error.what();
        }
        Require(fast == plain, "walk shortcut " + fast + " but walk " + plain + " at line " +
                                   std::to_string(line));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::string input = WorkFolder().Input();
    {
        std::ofstream out(input, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        Require(static_cast<bool>(out.flush()), "cannot write the input file");
    }

    LineList source;
    source.LoadFromFile(input);
    const std::vector<std::string_view> expected = check::SplitLines(bytes);
    Require(source.Count() == static_cast<int>(expected.size()), "line count after loading");
    for (int i = 0; i < source.Count(); ++i) {
        Require(source.View(i) == expected[static_cast<std::size_t>(i)], "line after loading");
    }
    CheckBoundaries(source);

    LineList index;
    LineList sorted;
    ScanState state;
    const Result first = SortOnce(source, index, sorted, state);
    CheckOutcome(first, bytes, source, sorted);

    LineList freshIndex;
    LineList freshSorted;
    ScanState freshState;
    Require(SortOnce(source, freshIndex, freshSorted, freshState) == first,
            "a second Sort in fresh lists differs");
    // Again in the lists the first Sort left, the index list still in its sorted mode.
    Require(SortOnce(source, index, sorted, state) == first,
            "a second Sort in the same lists differs");
    {
        const TuningOverride smallest(TuningOverride::Smallest());
        LineList threadedIndex;
        LineList threadedSorted;
        ScanState threadedState;
        Require(SortOnce(source, threadedIndex, threadedSorted, threadedState) == first,
                "a Sort on the threaded paths differs");
    }
    const SortRun fromMemory = SortText(bytes, input, SortedFileGoes::ToMemory);
    Require(fromMemory.Outcome == first.outcome && fromMemory.Error == first.failure,
            "a Sort from memory ends otherwise");
    Require(fromMemory.Outcome != SortOutcome::Written || fromMemory.SortedText == first.sortedText,
            "a Sort from memory gives another text");
    return 0;
}
