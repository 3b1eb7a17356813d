#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kelvane {

/// The path that a UTF-8 file name stands for. File names travel through the program as
/// UTF-8; a path made from a plain string would read it in the system's code page on
/// Windows, where that is not UTF-8.
inline std::filesystem::path PathOfUtf8(std::string_view name) {
    return std::filesystem::path(
        std::u8string_view(reinterpret_cast<const char8_t*>(name.data()), name.size()));
}

/// The UTF-8 name of a path, the form file names travel in.
inline std::string Utf8OfPath(const std::filesystem::path& path) {
    const std::u8string name = path.u8string();
    return std::string(name.begin(), name.end());
}

} // namespace kelvane
