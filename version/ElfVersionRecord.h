#pragma once

#include <cstdint>

namespace kelvane::version {

/// The version record an ELF program file carries, in a section of its own
/// (kVersionSection): a marker, then the file version as four little-endian 16-bit
/// numbers, most significant first.
struct VersionRecord {
    char Marker[16];
    std::uint16_t FileVersion[4];
};

inline constexpr char kVersionSection[] = ".kelvane_version";
inline constexpr char kVersionMarker[16] = "Kelvane FileVer";

} // namespace kelvane::version
