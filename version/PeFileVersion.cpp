// The version record of a Windows program file: its version resource, read with the
// system's version-information functions.
#include "FileVersion.h"

#include <memory>
#include <windows.h>

namespace kelvane::version {

// Failures are the system's error numbers (GetLastError). The wide forms of the functions
// are used so that a program file under any folder name can be read.
std::variant<FileVersion, int> ReadFileVersion(const std::filesystem::path& path) {
    const DWORD size = ::GetFileVersionInfoSizeW(path.c_str(), nullptr);
    if (size == 0) {
        return static_cast<int>(::GetLastError());
    }
    const auto block = std::make_unique<unsigned char[]>(size);
    if (!::GetFileVersionInfoW(path.c_str(), 0, size, block.get())) {
        return static_cast<int>(::GetLastError());
    }
    void* fixedPart = nullptr;
    UINT length = 0;
    if (!::VerQueryValueW(block.get(), L"\\", &fixedPart, &length) ||
        length < sizeof(VS_FIXEDFILEINFO)) {
        return ERROR_RESOURCE_DATA_NOT_FOUND;
    }
    const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(fixedPart);
    return FileVersion{HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS),
                       HIWORD(fixed->dwFileVersionLS), LOWORD(fixed->dwFileVersionLS)};
}

std::filesystem::path RunningProgramFile() {
    std::wstring name(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            ::GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) {
            return {};
        }
        if (length < name.size()) {
            name.resize(length);
            return name;
        }
        name.resize(name.size() * 2); // cut short: the folder's name is long
    }
}

} // namespace kelvane::version
