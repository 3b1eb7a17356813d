// Sorts units as kelvane-sort does, writing nothing, and prints what each sorted copy would
// break (or, when the sort refuses a unit, why) in the compilers' FILE:LINE form.
//
//   kelvane-hazards FILE...
#include "DiagnoseSort.h"
#include "Sorting.h"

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
        const SortRun run = SortFile(argv[i], SortedFileGoes::Nowhere);
        // With no line to point at, the sort's own error is all there is to say.
        if (!run.Outcome && run.Source.Count() == 0) {
            std::cerr << argv[i] << ": " << run.Error << "\n";
            status = 1;
            continue;
        }
        for (const Diagnostic& diagnostic : DiagnoseSort(run)) {
            std::cout << FormatDiagnostic(argv[i], diagnostic) << "\n";
        }
    }
    return status;
}
