/*
 * Carries the Sort tests: it turns lines into lists and files and back, keeps a temporary folder,
 * and records what a Sort reports. A test calls Open, which fills the lists from a file it has
 * just written, then Sort or SortError, and compares lists, files and recorded events. Files are
 * read and written in binary mode, so line ends are compared as they are on disk.
 */
#include "TestSupport.h"

#include "TestPlatform.h"
#include "base/Utf8Path.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace kelvane::test {

LineList LinesOf(std::initializer_list<std::string_view> lines) {
    LineList list;
    for (const std::string_view line : lines) {
        list.Add(line);
    }
    return list;
}

LineList LinesOf(const std::vector<std::string>& lines) {
    LineList list;
    for (const std::string& line : lines) {
        list.Add(line);
    }
    return list;
}

std::vector<std::string> LinesIn(const LineList& list) {
    std::vector<std::string> lines;
    for (int i = 0; i < list.Count(); ++i) {
        lines.push_back(list.Get(i));
    }
    return lines;
}

std::string CrLfText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::filesystem::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path.string());
    }
}

TempFolder::TempFolder() : path_(CreateTemporaryFolder()) {}

std::string TempFolder::operator/(std::string_view name) const {
    return Utf8OfPath(path_ / PathOfUtf8(name));
}

TempFolder::~TempFolder() {
    // With an error code remove_all reports a failed removal there instead of throwing, which in a
    // destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> TempFolder::Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
        names.push_back(Utf8OfPath(entry.path().filename()));
    }
    // The directory iterator gives entries in no set order, so they are sorted to compare with a
    // fixed list.
    std::sort(names.begin(), names.end());
    return names;
}

void RecordingReporter::ListReset(SortedListId list) {
    events.push_back(list == SortedListId::Index ? "index reset" : "sorted reset");
}

// The count is read from the list at the time of the call, so it shows whether the entry was
// already in when it was reported.
void RecordingReporter::EntryAdded(int topRow) {
    const std::string count = index ? std::to_string(index->Count()) + " in the index, " : "";
    events.push_back("entry added, " + count + "top row " + std::to_string(topRow));
}

void RecordingReporter::SelectSourceLine(int line) {
    events.push_back("select source line " + std::to_string(line));
}

void RecordingReporter::SetUnitCountText(const std::string& text) {
    events.push_back("index label: " + text);
}

void RecordingReporter::SetSortedCountText(const std::string& text) {
    events.push_back("sorted label: " + text);
}

void RecordingReporter::ShowMessage(MessageKind kind, const std::string& text) {
    events.push_back((kind == MessageKind::Information ? "information: " : "error: ") + text);
}

// Leaves other files in the folder alone, so an output from an earlier Sort is still there after a
// second Open.
void SortTest::Open(const std::vector<std::string>& lines, const std::string& name) {
    const std::string path = folder / name;
    WriteBytes(path, CrLfText(lines));
    lists.Source.Clear();
    lists.Index.Clear();
    lists.Sorted.Clear();
    lists.Source.LoadFromFile(path);
    lists.SourceFileName = path;
    ResetScanState(lists.State);
    lists.Reporter.events.clear();
}

SortOutcome SortTest::Sort() {
    SortJob job = lists.Job();
    return SortCommand(job);
}

std::string SortTest::SortError() {
    // The outcome is dropped: Written and CheckFailed both give "no error". Exceptions other than
    // EngineError pass through to the test.
    return ErrorOf([this] { Sort(); });
}

} // namespace kelvane::test
