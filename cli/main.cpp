// kelvane-sort: the Sort command of the desktop program, for any number of files at once.
#include "FileSort.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <csignal>
#include <iostream>

int main(int argc, char** argv) {
    // A write past a file-size limit must fail as a write, not kill the program.
    std::signal(SIGXFSZ, SIG_IGN);

    CLI::App app{"Sorts the code units of Object Pascal units by object, kind and name.\n"
                 "Each FILE is sorted as the desktop program's Sort command does and written "
                 "as \"FILE - sorted\", but only when the sorted text holds exactly the input's "
                 "lines; otherwise nothing is written for it.\n\n"
                 "Exit status: 0 when every file was written, 1 when a check failed for some "
                 "file, 2 when a file could not be read, sorted or written.",
                 "kelvane-sort"};
    std::vector<std::string> files;
    kelvane::cli::FileSortOptions options;
    app.add_option("FILE", files, "Pascal units to sort")->required();
    auto* toStdout = app.add_flag("--stdout", options.toStdout,
                                  "write the sorted text to standard output instead of the file "
                                  "(only when the checks pass)");
    app.add_flag("--index", options.printIndex,
                 "also print the final index entries (object, kind, name, first line, last "
                 "line, first line in the sorted file) to standard output")
        ->excludes(toStdout);
    CLI11_PARSE(app, argc, argv);

    int status = 0;
    for (const std::string& file : files) {
        const kelvane::cli::FileSortResult result = kelvane::cli::SortFile(file, options);
        std::cout << result.output << std::flush;
        if (!result.message.empty()) {
            std::cerr << result.message << '\n';
        }
        status = std::max(status, static_cast<int>(result.status));
    }
    return status;
}
