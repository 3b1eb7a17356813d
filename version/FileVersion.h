#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <variant>

namespace kelvane::version {

/// The four parts of a file version: major, minor, release, build.
using FileVersion = std::array<std::uint16_t, 4>;

/// Reads the file version from the version record of the program file at path. On
/// failure gives the operating system's number for the reason.
std::variant<FileVersion, int> ReadFileVersion(const std::filesystem::path& path);

/// The file of the running program, for reading its own version record.
std::filesystem::path RunningProgramFile();

/// "Version 0.0  Release 1  Build 5": the version as the program shows it.
std::string VersionText(const FileVersion& version);

/// "0.0.1.5": the four numbers as command-line programs give their version.
std::string DottedVersion(const FileVersion& version);

/// What the program shows where its version record cannot be read.
inline constexpr char kVersionUnknown[] = "Version unknown";

} // namespace kelvane::version
