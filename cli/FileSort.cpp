#include "FileSort.h"

#include "BlankLineMend.h"
#include "DiagnoseSort.h"
#include "Diff.h"
#include "EngineError.h"
#include "OrderCheck.h"
#include "SafeOrder.h"
#include "ShownName.h"
#include "Sorting.h"
#include "UnitChange.h"
#include "base/Utf8Path.h"

#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <memory>
#include <new>
#include <optional>

namespace kelvane::cli {
namespace {

using diagnostics::Diagnostic;
using diagnostics::UnitFacts;

// The facts of the text that the analysis needs, and with --safe the order too: read on a
// second thread while the sort runs when a processor is spare, otherwise when first asked
// for. The order waits for them, as it comes before the file is assembled.
class FactsOfTheSort {
public:
    FactsOfTheSort(bool safe, bool beside)
        : safe_(safe), beside_(beside), ready_(promise_.get_future()),
          order_([this](const LineList& source) -> const UnitFacts& {
              if (beside_) {
                  ready_.get();
              } else {
                  facts_ = diagnostics::ReadOrderFacts(source);
                  read_ = true;
              }
              return facts_;
          }) {}

    SortSettings Settings() {
        SortSettings settings;
        if (beside_) {
            settings.Beside = [this](const LineList& source) { ReadBeside(source); };
        }
        settings.Reorder = safe_ ? &order_ : nullptr;
        return settings;
    }
    /// Once the sort is over: the facts read, or null when none were.
    const UnitFacts* Read() const { return beside_ || read_ ? &facts_ : nullptr; }

private:
    void ReadBeside(const LineList& source) {
        try {
            facts_ =
                safe_ ? diagnostics::ReadOrderFacts(source) : diagnostics::ReadUnitFacts(source);
            promise_.set_value();
        } catch (...) {
            promise_.set_exception(std::current_exception());
            throw;
        }
    }

    bool safe_;
    bool beside_;
    bool read_ = false;
    UnitFacts facts_;
    std::promise<void> promise_;
    std::future<void> ready_;
    diagnostics::SafeIndexOrder order_;
};

std::string IndexListing(const LineList& index) {
    std::string listing;
    for (int i = 0; i < index.Count(); ++i) {
        listing.append(index.View(i)).push_back('\n');
    }
    return listing;
}

// The input of a unit that --add-blank-lines mended, and the empty lines added to it; the
// run then holds the sort of the mended text.
struct Mend {
    LineList Input;
    std::vector<int> Added;       // input lines with an empty line added above each
    std::vector<int> InputLineOf; // for each line of the mended text: its input line, or -1
};

// After a refusal: the mend whose sort was written (or failed to write) replaces the run,
// and its facts those of the refused sort.
Mend MendIfRefused(SortRun& run, const std::string& name, SortedFileGoes goes,
                   const FileSortOptions& options, std::unique_ptr<FactsOfTheSort>& facts) {
    const bool refusedForTheText =
        run.Outcome ? *run.Outcome != SortOutcome::Written : run.ErrorFromTheText;
    if (!options.addBlankLines || !refusedForTheText) {
        return {};
    }
    std::unique_ptr<FactsOfTheSort> mendFacts;
    diagnostics::MendedSort mended = diagnostics::SortWithBlankLines(run.Source, name, goes, [&] {
        mendFacts = std::make_unique<FactsOfTheSort>(options.safe, options.spareProcessor);
        return mendFacts->Settings();
    });
    if (mended.Added.empty()) {
        return {};
    }
    facts = std::move(mendFacts);
    Mend mend{std::move(run.Source), std::move(mended.Added), std::move(mended.InputLineOf)};
    run = std::move(mended.Run);
    return mend;
}

std::string BlankLinesAdded(const Mend& mend) {
    const std::size_t count = mend.Added.size();
    return std::to_string(count) + (count == 1 ? " blank line added" : " blank lines added");
}

// A mended unit that goes out says so in its outcome.
void SayBlankLinesAdded(const Mend& mend, const std::string& path, FileSortResult& result) {
    if (mend.Added.empty() || result.status != FileStatus::Written) {
        return;
    }
    result.message = result.message.empty() ? ShownName(path) + ": " + BlankLinesAdded(mend)
                                            : result.message + " (" + BlankLinesAdded(mend) + ")";
}

// The findings of a mended sort name lines of the mended text; the programmer knows the
// input's. A line of its own that was added counts as the input line below it. Each added
// line is named first, where the unit passed.
std::vector<Diagnostic> InInputLines(std::vector<Diagnostic> diagnostics, const Mend& mend,
                                     const FileSortResult& result) {
    if (mend.Added.empty() || result.status != FileStatus::Written) {
        return diagnostics;
    }
    std::vector<Diagnostic> notes;
    for (const int line : mend.Added) {
        notes.push_back(Diagnostic{diagnostics::Severity::Note, line, -1,
                                   "added a blank line above this line"});
    }
    for (Diagnostic& diagnostic : diagnostics) {
        int line = diagnostic.Line;
        while (mend.InputLineOf[static_cast<std::size_t>(line)] < 0) {
            ++line;
        }
        diagnostic.Line = mend.InputLineOf[static_cast<std::size_t>(line)];
        notes.push_back(std::move(diagnostic));
    }
    return notes;
}

// Under --strict a written file waits for the analysis, so the sort itself writes nothing;
// the sort writes only "FILE - sorted", so a file sorted in place is written here too.
SortedFileGoes WhereTheFileGoes(const FileSortOptions& options) {
    switch (options.mode) {
    case OutputMode::File:
        return options.strict || options.inPlace ? SortedFileGoes::Nowhere : SortedFileGoes::ToFile;
    case OutputMode::Stdout:
        return SortedFileGoes::ToMemory;
    default:
        return SortedFileGoes::Nowhere;
    }
}

void AppendLine(std::string& message, const std::string& line) {
    if (!message.empty()) {
        message.push_back('\n');
    }
    message += line;
}

void AppendDiagnostics(std::string& message, const std::string& path,
                       const std::vector<Diagnostic>& diagnostics) {
    for (const Diagnostic& diagnostic : diagnostics) {
        AppendLine(message, diagnostics::FormatDiagnostic(ShownName(path), diagnostic));
    }
}

std::string InPlaceMessage(const std::string& path) {
    return "The file\n" + ShownName(path) + "\nhas been sorted in place.";
}

std::string StrictRefusal(const std::string& path, std::size_t warnings) {
    return ShownName(path) + ": not written (--strict): the sorted file may not compile, " +
           std::to_string(warnings) + (warnings == 1 ? " warning" : " warnings");
}

// The first line of a refusal's message, without its closing comma.
std::string RefusalReason(const std::string& message) {
    std::string reason = message.substr(0, message.find('\n'));
    if (!reason.empty() && reason.back() == ',') {
        reason.pop_back();
    }
    return reason;
}

std::string BytesOf(const std::string& path) {
    std::ifstream in(PathOfUtf8(path), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The input is read once more before it is replaced. A unit that sorting leaves byte for
// byte as it is keeps its file and time stamp, so that build tools see no change; and the
// text ends at a NUL byte, so a unit that holds one would lose all that follows it.
void SortInPlace(const std::string& path, const SortRun& run, FileSortResult& result) {
    const std::string bytes = BytesOf(path);
    if (bytes.find('\0') != std::string::npos) {
        result.status = FileStatus::CheckFailed;
        result.message = ShownName(path) +
                         ": not sorted in place: it holds a NUL byte, and what follows "
                         "it would be lost";
        return;
    }
    const std::string_view lineBreak = run.Source.WrittenLineBreak();
    if (!SameLines(run.Source, run.Sorted) || bytes != run.Sorted.Text(lineBreak)) {
        run.Sorted.SaveToFile(path, lineBreak, path);
    }
    result.message = InPlaceMessage(path);
}

// The outcome of a written sort: the file or standard output gets the text, unless
// --strict holds it back for its warnings.
void ReportWritten(const std::string& path, SortRun& run, const FileSortOptions& options,
                   const std::vector<Diagnostic>& warnings, FileSortResult& result) {
    const bool heldBack = options.strict && !warnings.empty();
    result.status = heldBack ? FileStatus::CheckFailed : FileStatus::Written;
    if (heldBack) {
        result.message = StrictRefusal(path, warnings.size());
        return;
    }
    if (options.mode == OutputMode::Stdout) {
        result.output = std::move(run.SortedText);
        return;
    }
    if (options.inPlace) {
        SortInPlace(path, run, result);
        return;
    }
    if (options.strict) {
        run.Sorted.SaveToFile(SortedFileName(path), run.Source.WrittenLineBreak(), path);
    }
    result.message = WithNameShown(run.Message, {SortedFileName(path)});
}

void ReportChecked(const std::string& path, const SortRun& run, const FileSortOptions& options,
                   const Change& change, const Mend& mend, FileSortResult& result) {
    const bool passed = run.Outcome == SortOutcome::Written;
    result.status = passed ? FileStatus::Written : FileStatus::CheckFailed;
    result.wouldChange = change.Listed();
    if (!passed) {
        if (options.mode == OutputMode::Check) {
            result.output =
                ShownName(path) + ": cannot be sorted: " + RefusalReason(run.Message) + "\n";
        } else {
            result.message = ShownName(path) + ": " + run.Message;
        }
        return;
    }
    if (options.mode == OutputMode::Diff) {
        const bool mended = !mend.Added.empty();
        result.output = change.Any()
                            ? UnifiedDiff(path, LoadedBytes(mended ? mend.Input : run.Source),
                                          run.Sorted.Text(run.Source.WrittenLineBreak()),
                                          mended ? std::vector<LineRun>{} : MovesOf(run))
                            : "";
        return;
    }
    if (!mend.Added.empty()) {
        const std::size_t count = mend.Added.size();
        result.output = ShownName(path) + ": can be sorted once " + std::to_string(count) +
                        (count == 1 ? " blank line is" : " blank lines are") + " added\n";
        return;
    }
    if (change.outOfOrder) {
        result.output =
            ShownName(path) + ": the code units are not in order by object, kind and name\n";
    } else if (change.Listed()) {
        result.output = ShownName(path) + ": " + BreaksChange(run.Source) + "\n";
    }
}

// A copy an earlier run left stays beside a unit refused for its text, or held back by
// --strict, and could be taken for this run's: the outcome says whose it is. A failed
// write says itself that nothing was written.
void NoteEarlierCopy(const std::string& path, const FileSortOptions& options,
                     FileSortResult& result) {
    if (options.mode != OutputMode::File || options.inPlace ||
        result.status == FileStatus::Written) {
        return;
    }
    const std::string copy = SortedFileName(path);
    std::error_code error;
    const std::filesystem::file_status status =
        std::filesystem::symlink_status(PathOfUtf8(copy), error);
    if (std::filesystem::exists(status) && !std::filesystem::is_directory(status)) {
        AppendLine(result.message,
                   ShownName(copy) + ": left from an earlier run, not this run's sorted copy");
    }
}

void Report(const std::string& path, SortRun& run, const FileSortOptions& options,
            const UnitFacts* factsRead, const Mend& mend, FileSortResult& result) {
    const bool passed = run.Outcome == SortOutcome::Written;
    const Change change = ChangeOf(run, options, !mend.Added.empty());
    // A unit left as it stands breaks nothing: only a new order is worth the analysis.
    const std::vector<Diagnostic> diagnostics = change.outOfOrder || (passed && change.moved)
                                                    ? diagnostics::DiagnoseSort(run, factsRead)
                                                    : std::vector<Diagnostic>{};
    if (options.mode == OutputMode::Check || options.mode == OutputMode::Diff) {
        ReportChecked(path, run, options, change, mend, result);
    } else if (passed) {
        ReportWritten(path, run, options, diagnostics, result);
        SayBlankLinesAdded(mend, path, result);
    } else {
        result.status = FileStatus::CheckFailed;
        result.message = ShownName(path) + ": " + run.Message;
    }
    if (result.status == FileStatus::CheckFailed) {
        NoteEarlierCopy(path, options, result);
    }
    AppendDiagnostics(result.message, path, InInputLines(diagnostics, mend, result));
}

FileSortResult OutOfMemory(const std::string& path) {
    FileSortResult result;
    result.status = FileStatus::Error;
    result.message = ShownName(path) + ": not enough memory to sort this file";
    return result;
}

// A folder names its units before it gets here; one that stands for itself has none, or
// could not be read. What is neither a folder nor a file (a named pipe, a device) is not
// opened at all: reading a pipe would wait for a writer, or take what one sends as a unit.
std::optional<std::string> NotAFile(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::file_status status = fs::status(PathOfUtf8(path), error);
    if (fs::is_directory(status)) {
        fs::directory_iterator listing(PathOfUtf8(path), error);
        return ShownName(path) + (error
                                      ? ": this folder cannot be read, so its units were not sorted"
                                      : ": No *.pas file was found in this folder");
    }
    if (fs::exists(status) && !fs::is_regular_file(status)) {
        return ShownName(path) +
               ": not a regular file (a named pipe, a device or a socket), so it is "
               "not read";
    }
    return std::nullopt; // a file, or nothing: opening it says why it cannot be read
}

FileSortResult SortOneFile(const std::string& path, const FileSortOptions& options) {
    FileSortResult result;
    if (std::optional<std::string> why = NotAFile(path)) {
        result.message = std::move(*why);
        return result;
    }
    auto facts = std::make_unique<FactsOfTheSort>(options.safe, options.spareProcessor);
    const SortedFileGoes goes = WhereTheFileGoes(options);
    SortRun run = kelvane::SortFile(path, goes, facts->Settings());
    const Mend mend = MendIfRefused(run, path, goes, options, facts);
    const UnitFacts* factsRead = facts->Read();
    if (!run.Outcome) {
        result.status = FileStatus::Error;
        result.message =
            ShownName(path) + ": " + WithNameShown(run.Error, {SortedFileName(path), path});
        if (run.ErrorFromTheText) {
            NoteEarlierCopy(path, options, result);
        }
        // A file refused for its layout gets the reasons the text shows; a failed write
        // or read is no fault of the text.
        if (run.ErrorFromTheText && run.Source.Count() > 0) {
            AppendDiagnostics(result.message, path, diagnostics::DiagnoseSort(run));
        }
        return result;
    }
    try {
        Report(path, run, options, factsRead, mend, result);
    } catch (const EngineError& error) {
        result.status = FileStatus::Error;
        result.message =
            ShownName(path) + ": " + WithNameShown(error.what(), {SortedFileName(path), path});
        return result;
    }
    if (options.printIndex) {
        result.output += IndexListing(run.Index);
    }
    return result;
}

FileSortResult SortInput(std::string_view input, const FileSortOptions& options) {
    FileSortResult result;
    const bool strict = options.strict;
    auto facts = std::make_unique<FactsOfTheSort>(options.safe, true);
    SortRun run = SortText(input, "-", SortedFileGoes::ToMemory, facts->Settings());
    const Mend mend = MendIfRefused(run, "-", SortedFileGoes::ToMemory, options, facts);
    const bool passed = run.Outcome == SortOutcome::Written;
    const bool explained = run.Source.Count() > 0 && (run.Outcome || run.ErrorFromTheText);
    const std::vector<Diagnostic> diagnostics =
        explained ? diagnostics::DiagnoseSort(run, facts->Read()) : std::vector<Diagnostic>{};
    if (passed && !(strict && !diagnostics.empty())) {
        result.status = FileStatus::Written;
        result.output = std::move(run.SortedText);
        SayBlankLinesAdded(mend, "-", result);
    } else {
        result.status = !passed && !run.Outcome ? FileStatus::Error : FileStatus::CheckFailed;
        result.message = passed ? StrictRefusal("-", diagnostics.size())
                                : "-: " + (run.Outcome ? run.Message : run.Error);
        // An editor that pipes its buffer through us must get the buffer back untouched.
        result.output = input;
    }
    AppendDiagnostics(result.message, "-", InInputLines(diagnostics, mend, result));
    return result;
}

} // namespace

// A file too large for the memory there is ends its own sort, not the whole run: the files
// after it are still sorted. Its memory is free again once the sort has unwound.
FileSortResult SortFile(const std::string& path, const FileSortOptions& options) {
    try {
        return SortOneFile(path, options);
    } catch (const std::bad_alloc&) {
        return OutOfMemory(path);
    }
}

FileSortResult SortStandardInput(std::string_view input, const FileSortOptions& options) {
    try {
        return SortInput(input, options);
    } catch (const std::bad_alloc&) {
        FileSortResult result = OutOfMemory("-");
        result.output = input;
        return result;
    }
}

} // namespace kelvane::cli
