#pragma once

#include <cstddef>

namespace kelvane {

/// Writes every byte to the open file fd, however few each call of the system takes; false
/// when a write failed.
bool WriteAll(int fd, const char* data, std::size_t length);

} // namespace kelvane
