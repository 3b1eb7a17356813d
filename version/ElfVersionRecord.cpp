// The program file's own version record. It is linked into the programs alone (the
// window and kelvane-sort), so that About and --version read it from the file on disk, and
// a file without it can be told apart.
#include "ElfVersionRecord.h"

namespace {

[[gnu::section(".kelvane_version"),
  gnu::used]] const kelvane::version::VersionRecord kVersionRecord = {
    {'K', 'e', 'l', 'v', 'a', 'n', 'e', ' ', 'F', 'i', 'l', 'e', 'V', 'e', 'r', '\0'},
    {KELVANE_VERSION_MAJOR, KELVANE_VERSION_MINOR, KELVANE_VERSION_RELEASE, KELVANE_VERSION_BUILD},
};

} // namespace
