#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <variant>

namespace kelvane::ui {

/// The version record the program file carries, in a section of its own
/// (kVersionSection): a marker, then the file version as four little-endian 16-bit
/// numbers, most significant first.
struct VersionRecord {
    char Marker[16];
    std::uint16_t FileVersion[4];
};

inline constexpr char kVersionSection[] = ".kelvane_version";
inline constexpr char kVersionMarker[16] = "Kelvane FileVer";

/// The four parts of a file version: major, minor, release, build.
using FileVersion = std::array<std::uint16_t, 4>;

/// Reads the version record from the program file at path. On failure gives the
/// operating system's number for the reason: the open or read error, ENOEXEC for a file
/// that is no ELF program, ENODATA for one without the record.
std::variant<FileVersion, int> ReadFileVersion(const QString& path);

} // namespace kelvane::ui
