#include "Keywords.h"

#include "PascalTokens.h"

#include <array>
#include <string_view>
#include <utility>

namespace kelvane::diagnostics {
namespace {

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

// Open addressing on the hash's low bits: every name of a file is looked up here.
constexpr std::size_t kSlots = 512;

struct Table {
    std::array<std::uint64_t, kSlots> hashes{};
    std::array<Keyword, kSlots> words{};
};

Table BuildTable() {
    Table table;
    for (const auto& [word, keyword] : kWords) {
        const std::uint64_t hash = NameHash(word);
        std::size_t slot = hash % kSlots;
        while (table.words[slot] != Keyword::None) {
            slot = (slot + 1) % kSlots;
        }
        table.hashes[slot] = hash;
        table.words[slot] = keyword;
    }
    return table;
}

} // namespace

Keyword KeywordOf(std::uint64_t hash) {
    static const Table table = BuildTable();
    for (std::size_t slot = hash % kSlots;; slot = (slot + 1) % kSlots) {
        if (table.words[slot] == Keyword::None) {
            return Keyword::None;
        }
        if (table.hashes[slot] == hash) {
            return table.words[slot];
        }
    }
}

} // namespace kelvane::diagnostics
