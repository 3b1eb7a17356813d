// Sorts units as kelvane-sort does, writing nothing, and prints what each sorted copy would
// break (or, when the sort refuses a unit, why) in the compilers' FILE:LINE form.
//
//   kelvane-hazards FILE...
#include "DiagnoseSort.h"
#include "EngineError.h"

#include <iostream>

using namespace kelvane;
using namespace kelvane::diagnostics;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: kelvane-hazards FILE...\n";
        return 2;
    }
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        LineList source;
        try {
            source.LoadFromFile(argv[i]);
        } catch (const EngineError& error) {
            std::cerr << argv[i] << ": " << error.what() << "\n";
            status = 1;
            continue;
        }
        for (const Diagnostic& diagnostic : DiagnoseSort(source, argv[i])) {
            std::cout << FormatDiagnostic(argv[i], diagnostic) << "\n";
        }
    }
    return status;
}
