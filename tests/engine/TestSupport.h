#pragma once

#include "EngineError.h"
#include "IndexOrder.h"
#include "LineList.h"
#include "ScanState.h"
#include "SortCommand.h"
#include "SortJob.h"
#include "SortReporter.h"
#include "UnitScan.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace kelvane::test {

/// A list filled line by line, for fixtures written as one string per line.
LineList LinesOf(std::initializer_list<std::string_view> lines);
LineList LinesOf(const std::vector<std::string>& lines);
std::vector<std::string> LinesIn(const LineList& list);

/// The lines joined the way a saved file holds them: each followed by CR LF.
std::string CrLfText(const std::vector<std::string>& lines);

std::string ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, std::string_view bytes);

/// The text of the EngineError that call throws, or "no error" when it returns.
template <typename Call> std::string ErrorOf(Call&& call) {
    try {
        call();
    } catch (const EngineError& error) {
        return error.what();
    }
    return "no error";
}

/// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    /// The UTF-8 name of the file name in the folder.
    std::string operator/(std::string_view name) const;
    /// The names of the folder's entries, sorted, hidden ones included.
    std::vector<std::string> Names() const;

private:
    std::filesystem::path path_;
};

/// Writes down every effect a Sort reports, one line of text each, in the order they come.
class RecordingReporter : public SortReporter {
public:
    void BeginBusy() override { events.push_back("busy on"); }
    void EndBusy() override { events.push_back("busy off"); }
    void ListReset(SortedListId list) override;
    void EntryAdded(int topRow) override;
    void Yield() override { events.push_back("yield"); }
    void SelectSourceLine(int line) override;
    void SetUnitCountText(const std::string& text) override;
    void SetSortedCountText(const std::string& text) override;
    void ShowMessage(MessageKind kind, const std::string& text) override;
    void ShowEmptyUnitViewer() override { events.push_back("unit viewer shown empty"); }
    void ShowInstructionLabels() override { events.push_back("instruction labels shown"); }

    std::vector<std::string> events;
    /// When set, each added entry is recorded with the number of entries then in the list.
    const LineList* index = nullptr;
};

/// The scan alone, its entries added to the index list as they come.
inline void Scan(SortJob& job) {
    SortAhead index(job.Index, 0);
    ScanUnits(job, index);
}

/// The lists and state one Sort works on, as the window holds them between commands.
struct SortLists {
    SortLists() { Reporter.index = &Index; }
    SortLists(const SortLists&) = delete;
    SortLists& operator=(const SortLists&) = delete;

    LineList Source;
    LineList Index;
    LineList Sorted;
    ScanState State;
    RecordingReporter Reporter;
    std::string SourceFileName;

    SortJob Job() { return SortJob{Source, Index, Sorted, State, SourceFileName, Reporter}; }
};

/// A Sort of files written into a fresh folder, on lists that live for the whole test.
class SortTest : public ::testing::Test {
protected:
    /// What the Open command does: the lines (CR LF after each) are written as name in the
    /// folder and loaded as the source, the other lists emptied and the scan state reset.
    void Open(const std::vector<std::string>& lines, const std::string& name = "Shapes.pas");
    SortOutcome Sort();
    /// The text of the EngineError the Sort ends with, or "no error".
    std::string SortError();
    std::string OutputPath() const { return SortedFileName(lists.SourceFileName); }

    TempFolder folder;
    SortLists lists;
};

} // namespace kelvane::test
