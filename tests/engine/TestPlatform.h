// The few calls into the system that the tests make, for Linux and for Windows.
#pragma once

#include <filesystem>

namespace kelvane::test {

/// A new, empty folder under the system's temporary folder.
std::filesystem::path CreateTemporaryFolder();

/// A file created or emptied for writing bytes as they are; negative on failure.
int OpenForWriting(const std::filesystem::path& path);
void CloseFile(int fd);

/// Sets the environment variable name for this process and the programs it starts;
/// nullptr removes it.
void SetVariable(const char* name, const char* value);

} // namespace kelvane::test
