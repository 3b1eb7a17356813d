#pragma once

#include "MainWindowModel.h"
#include "WindowTexts.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace kelvane::ui::model::test {

/// A face without a window: it writes down what the model asks of it, one line each, and
/// answers the open dialog from a queue (an empty answer cancels it).
class RecordingFace : public WindowFace {
public:
    void Show(Parts parts) override { shown |= parts; }
    std::optional<std::string> ChooseUnit() override {
        calls.push_back("open dialog");
        if (answers.empty() || answers.front().empty()) {
            if (!answers.empty()) {
                answers.pop_front();
            }
            return std::nullopt;
        }
        std::string answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::filesystem::path ProgramFile() override { return programFile; }
    void ShowHelp() override { calls.push_back("help"); }
    void ShowAbout(const AboutText& about) override {
        calls.push_back("about: " + about.VersionLine);
    }
    void BeginBusy() override {
        calls.push_back("busy on");
        busy = true;
    }
    void EndBusy() override {
        calls.push_back("busy off");
        busy = false;
    }
    void LetEventsRun() override {
        ++eventsRun;
        if (duringEvents) {
            std::exchange(duringEvents, nullptr)();
        }
    }
    void ShowOutcome(MessageKind kind, const std::string& text) override {
        calls.push_back((kind == MessageKind::Information ? "Information: " : "Error: ") + text +
                        (busy ? " (busy)" : ""));
        if (duringMessage) {
            std::exchange(duringMessage, nullptr)();
        }
    }
    void ShowFailure(const std::string& text) override { calls.push_back("failure: " + text); }
    void ShowSimpleMessage(const std::string& text) override {
        calls.push_back("message: " + text);
    }
    void CloseWindow() override {
        calls.push_back("close window");
        if (model != nullptr && model->MayClose()) {
            closed = true;
        }
    }

    std::vector<std::string> calls;
    std::deque<std::string> answers;
    std::filesystem::path programFile;
    Parts shown;
    int eventsRun = 0;
    bool busy = false;
    bool closed = false;
    MainWindowModel* model = nullptr;
    /// Run once, the next time events run or an outcome is shown: the user at work mid-Sort.
    std::function<void()> duringEvents;
    std::function<void()> duringMessage;
};

} // namespace kelvane::ui::model::test
