// kelvane-gen-unit LINES OUT [SEED]: writes a synthetic Pascal unit of about LINES lines.
#include "UnitGenerator.h"

#include <charconv>
#include <cstdio>
#include <string_view>

namespace {

// from_chars skips no blanks and takes no plus sign, and the test on end turns down trailing text,
// so "10k" fails instead of reading as 10. An empty or overflowing number fails as well.
template <typename T> bool ParseNumber(std::string_view text, T& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

} // namespace

int main(int argc, char** argv) {
    kelvane::bench::UnitOptions options;
    // ParseNumber fills the options in place; without SEED the default of 1 stands.
    if ((argc != 3 && argc != 4) || !ParseNumber(argv[1], options.Lines) ||
        (argc == 4 && !ParseNumber(argv[3], options.Seed))) {
        std::fprintf(stderr, "usage: kelvane-gen-unit LINES OUT [SEED]\n");
        return 2;
    }
    if (!kelvane::bench::WriteUnitFile(argv[2], options)) {
        std::fprintf(stderr, "kelvane-gen-unit: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
