#include "Console.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <initializer_list>
#include <io.h>
#include <windows.h>

#include <shellapi.h>

namespace kelvane::cli {
namespace {

UINT gConsoleOutputPage = 0;

void RestoreConsoleOutputPage() {
    ::SetConsoleOutputCP(gConsoleOutputPage);
}

} // namespace

// Standard input and output carry units in both directions, as an editor's filter does: in
// text mode the C library would turn CR LF into LF on the way in, stop at a Ctrl+Z, and
// turn LF into CR LF on the way out. Messages keep the line breaks they have on Linux as
// well, which a console shows the same, so that a script reads the same bytes on both.
// They name files in UTF-8, so the console shows UTF-8 while the program runs and its own
// code page again afterwards.
// A closed standard stream needs no stand-in here, unlike on Linux: the C library keeps
// descriptors 0 to 2 taken whatever handles the program was given, marking one without a
// valid handle as a device that takes no bytes, so no file opened later can become one.
bool PrepareStandardStreams() {
    for (FILE* stream : {stdin, stdout, stderr}) {
        ::_setmode(::_fileno(stream), _O_BINARY);
    }
    gConsoleOutputPage = ::GetConsoleOutputCP();
    if (gConsoleOutputPage != 0 && gConsoleOutputPage != CP_UTF8 && ::SetConsoleOutputCP(CP_UTF8)) {
        std::atexit(RestoreConsoleOutputPage);
    }
    return true;
}

// The bar is redrawn with the terminal's escape sequences, which a console takes once it
// is asked to; a console that cannot gets no bar, and neither does a file or a pipe.
bool StandardErrorIsTerminal() {
    const HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
    DWORD mode = 0;
    if (error == INVALID_HANDLE_VALUE || !::GetConsoleMode(error, &mode)) {
        return false;
    }
    return (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0 ||
           ::SetConsoleMode(error, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
}

// The narrow arguments are in the system's code page, which cannot name every file: the
// wide command line is taken apart instead and each argument turned into UTF-8.
Utf8Arguments::Utf8Arguments(int argc, char** argv) {
    int count = 0;
    LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    if (wide == nullptr) {
        values_.assign(argv, argv + argc);
        return;
    }
    for (int i = 0; i < count; ++i) {
        const int size =
            ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
        std::string argument(size > 0 ? static_cast<std::size_t>(size - 1) : 0, '\0');
        if (size > 1) {
            ::WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, argument.data(), size, nullptr, nullptr);
        }
        converted_.push_back(std::move(argument));
    }
    ::LocalFree(wide);
    for (const std::string& argument : converted_) {
        values_.push_back(argument.c_str());
    }
}

} // namespace kelvane::cli
