// The program file's own version record. It is linked into the program alone, so that
// the About window reads it from the file on disk, and a file without it can be told
// apart.
#include "VersionRecord.h"

namespace {

[[gnu::section(".kelvane_version"), gnu::used]] const kelvane::ui::VersionRecord kVersionRecord = {
    {'K', 'e', 'l', 'v', 'a', 'n', 'e', ' ', 'F', 'i', 'l', 'e', 'V', 'e', 'r', '\0'},
    {KELVANE_VERSION_MAJOR, KELVANE_VERSION_MINOR, KELVANE_VERSION_RELEASE, KELVANE_VERSION_BUILD},
};

} // namespace
