/*
 * Maps a name to its keyword without regard to letter case, or to None when it is not in the word
 * list. The list is regrouped once, at program start, into buckets keyed by length and first
 * letter, and a lookup then compares the name only with the words of its own bucket. The builder
 * and the lookup must compute the bucket the same way, and the length limit has to cover the
 * longest listed word.
 */
#include "Keywords.h"

#include <array>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvane::diagnostics {
namespace {

// Several spellings may share one Keyword when the reader treats them alike. Forward and external
// stay apart from Directive because they mean that a header has no body, while "inline" is a
// Directive that ReadRoutineDirectives tells from the rest by its text. Were a word listed twice,
// its first entry would win.
constexpr std::pair<std::string_view, Keyword> kWords[] = {
    {"begin", Keyword::Begin},
    {"end", Keyword::End},
    {"asm", Keyword::Asm},
    {"case", Keyword::Case},
    {"try", Keyword::Try},
    {"record", Keyword::Record},
    {"object", Keyword::Object},
    {"class", Keyword::Class},
    {"interface", Keyword::Interface},
    {"dispinterface", Keyword::DispInterface},
    {"objcclass", Keyword::Class},
    {"objcprotocol", Keyword::Class},
    {"objccategory", Keyword::Class},
    {"cppclass", Keyword::Class},
    {"implementation", Keyword::Implementation},
    {"procedure", Keyword::Procedure},
    {"function", Keyword::Function},
    {"constructor", Keyword::Constructor},
    {"destructor", Keyword::Destructor},
    {"operator", Keyword::Operator},
    {"property", Keyword::Property},
    {"type", Keyword::Type},
    {"const", Keyword::Const},
    {"var", Keyword::Var},
    {"threadvar", Keyword::ThreadVar},
    {"resourcestring", Keyword::ResourceString},
    {"label", Keyword::Label},
    {"uses", Keyword::Uses},
    {"exports", Keyword::Exports},
    {"unit", Keyword::Unit},
    {"program", Keyword::Program},
    {"library", Keyword::Library},
    {"initialization", Keyword::Initialization},
    {"finalization", Keyword::Finalization},
    {"of", Keyword::Of},
    {"out", Keyword::Out},
    {"constref", Keyword::ConstRef},
    {"generic", Keyword::Generic},
    {"forward", Keyword::Forward},
    {"external", Keyword::External},
    {"overload", Keyword::Directive},
    {"inline", Keyword::Directive},
    {"noinline", Keyword::Directive},
    {"cdecl", Keyword::Directive},
    {"cppdecl", Keyword::Directive},
    {"stdcall", Keyword::Directive},
    {"register", Keyword::Directive},
    {"pascal", Keyword::Directive},
    {"safecall", Keyword::Directive},
    {"winapi", Keyword::Directive},
    {"mwpascal", Keyword::Directive},
    {"vectorcall", Keyword::Directive},
    {"oldfpccall", Keyword::Directive},
    {"ms_abi_default", Keyword::Directive},
    {"ms_abi_cdecl", Keyword::Directive},
    {"sysv_abi_default", Keyword::Directive},
    {"sysv_abi_cdecl", Keyword::Directive},
    {"assembler", Keyword::Directive},
    {"nostackframe", Keyword::Directive},
    {"interrupt", Keyword::Directive},
    {"iocheck", Keyword::Directive},
    {"noreturn", Keyword::Directive},
    {"public", Keyword::Directive},
    {"export", Keyword::Directive},
    {"alias", Keyword::Directive},
    {"local", Keyword::Directive},
    {"varargs", Keyword::Directive},
    {"compilerproc", Keyword::Directive},
    {"internproc", Keyword::Directive},
    {"internconst", Keyword::Directive},
    {"rtlproc", Keyword::Directive},
    {"saveregisters", Keyword::Directive},
    {"hardfloat", Keyword::Directive},
    {"softfloat", Keyword::Directive},
    {"syscall", Keyword::Directive},
    {"far", Keyword::Directive},
    {"near", Keyword::Directive},
    {"far16", Keyword::Directive},
    {"deprecated", Keyword::Directive},
    {"platform", Keyword::Directive},
    {"experimental", Keyword::Directive},
    {"unimplemented", Keyword::Directive},
    {"static", Keyword::Directive},
    {"virtual", Keyword::Directive},
    {"dynamic", Keyword::Directive},
    {"override", Keyword::Directive},
    {"reintroduce", Keyword::Directive},
    {"abstract", Keyword::Directive},
    {"final", Keyword::Directive},
    {"message", Keyword::Directive},
    {"weakexternal", Keyword::Directive},
    {"enumerator", Keyword::Directive},
};

// The length of "sysv_abi_default". A longer word added to the list needs a larger value here, or
// BuildTable passes over it without notice and its lookup gives None.
constexpr std::size_t kLongest = 16;

// On name bytes (letters, digits, "_") this folds the letters' case and maps no two other
// bytes together; the words are folded the same way, since "_" does not stay "_".
char Folded(char c) {
    // Setting bit 0x20 turns 'B' (0x42) into 'b' (0x62) and leaves digits as they are, since they
    // already have it; "_" (0x5F) becomes 0x7F.
    return static_cast<char>(c | 0x20);
}

// The words grouped by length and first letter, so that a name is compared with the one or
// two words of its shape at most: every name of a file is looked up here.
struct Table {
    // The views point at string literals, so copying them into the table leaves them valid for the
    // whole run.
    std::vector<std::pair<std::string_view, Keyword>> words;    // grouped by shape
    // One slot more than there are shapes, so that the end of a group can be read as the start of
    // the next, even for the last shape.
    std::array<std::uint16_t, (kLongest + 1) * 32 + 1> begin{}; // by shape: first in words
};

std::size_t Shape(std::size_t length, char first) {
    // The low five bits of a letter are the same in both cases, so "Const" and "const" both give 5
    // * 32 + 3 = 163, a group shared by "class", "const" and "cdecl". As those bits stay below 32,
    // names of different lengths never share a shape.
    return length * 32 + static_cast<std::size_t>(first & 31);
}

Table BuildTable() {
    Table table;
    // Shapes are visited in ascending order and each start is noted before its words are added,
    // which keeps every group contiguous. A shape without words gets the same start as the next
    // one, an empty range.
    for (std::size_t shape = 0; shape + 1 < table.begin.size(); ++shape) {
        table.begin[shape] = static_cast<std::uint16_t>(table.words.size());
        for (const auto& entry : kWords) {
            if (Shape(entry.first.size(), entry.first[0]) == shape) {
                table.words.push_back(entry);
            }
        }
    }
    // Closes the group of the last shape, 16 * 32 + 31 = 543, whose end is read from slot 544.
    table.begin.back() = static_cast<std::uint16_t>(table.words.size());
    return table;
}

// Filled during static initialization and constant from then on. A lookup from another file's
// static initializer could run before that.
const Table kTable = BuildTable();

} // namespace

Keyword KeywordOf(std::string_view name) {
    // Longer names would index past the end of begin, so they are turned away before their shape
    // is used.
    if (name.size() > kLongest) {
        return Keyword::None;
    }
    // The name must not be empty, as its first character helps to choose the group.
    const std::size_t shape = Shape(name.size(), name[0]);
    for (std::size_t at = kTable.begin[shape]; at < kTable.begin[shape + 1]; ++at) {
        const std::string_view word = kTable.words[at].first;
        std::size_t same = 0;
        // Words in this group have the length of the name, so one bound serves for both strings.
        while (same < name.size() && Folded(name[same]) == Folded(word[same])) {
            ++same;
        }
        // Reaching the full length means that every character matched; a mismatch stops the count
        // earlier and the next word of the group is tried.
        if (same == name.size()) {
            return kTable.words[at].second;
        }
    }
    return Keyword::None;
}

} // namespace kelvane::diagnostics
