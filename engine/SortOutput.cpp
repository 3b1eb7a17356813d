#include "SortOutput.h"

#include "EngineError.h"
#include "ReplacementFile.h"
#include "TextForm.h"
#include "base/Tuning.h"

namespace kelvane {
namespace {

class SavedOutput : public SortOutput {
public:
    SavedOutput(std::string path, std::string_view lineBreak, std::string sourcePath)
        : path_(std::move(path)), lineBreak_(lineBreak), sourcePath_(std::move(sourcePath)) {}
    void Commit(const LineList& sorted) override {
        sorted.SaveToFile(path_, lineBreak_, sourcePath_);
    }

private:
    std::string path_;
    std::string_view lineBreak_;
    std::string sourcePath_;
};

// The lines go to the file on a thread of their own as assembly copies them; the file
// replaces the old output only at the commit, and is removed otherwise.
class StreamedOutput : public SortOutput {
public:
    StreamedOutput(const std::string& path, const std::string& sourcePath, std::size_t base)
        : file_(path, sourcePath), base_(base) {}
    bool Start(std::shared_ptr<const LoadedText> text) {
        const std::string_view lineBreak = text->WrittenLineBreak();
        stream_ = StreamedText::Start(std::move(text), file_.Descriptor(), lineBreak);
        return stream_ != nullptr;
    }
    void AddRange(int first, int last) override {
        if (first <= last) {
            stream_->Add(base_ + static_cast<std::size_t>(first),
                         static_cast<std::size_t>(last - first + 1));
        }
    }
    void Commit(const LineList& /*sorted*/) override { file_.Commit(stream_->Finish()); }
    void Abandon() override { stream_.reset(); }

private:
    ReplacementFile file_;
    std::size_t base_;                     // the text's line that is the source's first
    std::unique_ptr<StreamedText> stream_; // goes before the file it writes
};

} // namespace

std::unique_ptr<SortOutput> OutputToFile(const LineList& source, const std::string& path,
                                         const std::string& sourcePath) {
    std::size_t base = 0;
    std::shared_ptr<const LoadedText> text = source.LoadedRun(base);
    if (text && source.Count() >= CurrentTuning().streamOutputFrom) {
        try {
            auto streamed = std::make_unique<StreamedOutput>(path, sourcePath, base);
            if (streamed->Start(std::move(text))) {
                return streamed;
            }
        } catch (const EngineError&) {
            // The save after the checks meets the same failure in its turn.
        }
    }
    return std::make_unique<SavedOutput>(path, source.WrittenLineBreak(), sourcePath);
}

void CapturedOutput::Commit(const LineList& sorted) {
    committed_ = true;
    if (keepText_) {
        text_ = sorted.Text(lineBreak_);
    }
}

} // namespace kelvane
