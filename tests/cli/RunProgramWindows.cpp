/*
 * Joins the program and its arguments into one command line, since CreateProcessW takes a single
 * string and not an argv, and starts the program with its standard streams on files opened as
 * inheritable. The stream handles and the process handles all go into one Handles object, so each
 * way out of RunProgram closes them. The call blocks until the program ends.
 */
#include "RunProgram.h"

#include "base/Utf8Path.h"

#include <windows.h>

namespace kelvane::test {
namespace {

std::wstring Wide(const std::string& utf8) {
    return PathOfUtf8(utf8).native();
}

// One argument as the C library of the started program takes the command line apart:
// in quotes, with a quote escaped by a backslash and the backslashes before a quote or the
// closing quote doubled.
void AppendQuoted(std::wstring& line, const std::wstring& argument) {
    line += L'"';
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        // A run of backslashes is written once the character after it is known: in a\"b the one
        // before the quote becomes 2 * 1 + 1 = 3, in a\b it stays one.
        line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

HANDLE OpenInherited(const std::string& path, bool write) {
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    return ::CreateFileW(Wide(path).c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                         FILE_SHARE_READ | FILE_SHARE_WRITE, &inherited,
                         write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

class Handles {
public:
    ~Handles() {
        for (const HANDLE handle : handles_) {
            if (handle != INVALID_HANDLE_VALUE && handle != nullptr) {
                ::CloseHandle(handle);
            }
        }
    }
    HANDLE Keep(HANDLE handle) {
        handles_.push_back(handle);
        return handle;
    }

private:
    std::vector<HANDLE> handles_;
};

} // namespace

int RunProgram(const std::string& program, const std::vector<std::string>& arguments,
               const std::string& input, const std::string& out, const std::string& err) {
    Handles handles;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = handles.Keep(OpenInherited(input.empty() ? "NUL" : input, false));
    startup.hStdOutput = handles.Keep(OpenInherited(out, true));
    startup.hStdError = handles.Keep(OpenInherited(err, true));
    // Checked after all three are kept, so those that did open are closed on this return.
    for (const HANDLE handle : {startup.hStdInput, startup.hStdOutput, startup.hStdError}) {
        if (handle == INVALID_HANDLE_VALUE) {
            return -1;
        }
    }
    std::wstring line;
    AppendQuoted(line, Wide(program));
    for (const std::string& argument : arguments) {
        line += L' ';
        AppendQuoted(line, Wide(argument));
    }
    PROCESS_INFORMATION process{};
    // CreateProcessW may write into the command line, so it gets the string's own buffer.
    if (!::CreateProcessW(Wide(program).c_str(), line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                          nullptr, &startup, &process)) {
        return -1;
    }
    handles.Keep(process.hThread);
    handles.Keep(process.hProcess);
    DWORD status = 0;
    if (::WaitForSingleObject(process.hProcess, INFINITE) != WAIT_OBJECT_0 ||
        !::GetExitCodeProcess(process.hProcess, &status)) {
        return -1;
    }
    return static_cast<int>(status);
}

} // namespace kelvane::test
