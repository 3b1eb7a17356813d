// A console control handler runs on a thread of its own, not inside an interrupted one, so
// the list can be an ordinary one behind a lock. A file is made and listed under the lock,
// and none is made once an interrupt has come, so none is left that the handler missed.
#include "Temporaries.h"

#include "Utf8Path.h"

#include <fcntl.h>
#include <io.h>
#include <map>
#include <mutex>
#include <random>
#include <windows.h>

namespace kelvane {
namespace {

std::mutex gMutex;
std::map<int, std::wstring> gListed; // by slot
int gNextSlot = 0;
bool gInterrupted = false;

// A name no file in the folder has yet is taken when the file is created; a clash with
// another writer only costs another try. The file may be deleted while it is open (a
// handler deletes it by name while a job writes it): it then goes when the program ends.
int CreateUniqueFile(const std::filesystem::path& folder, std::filesystem::path& created) {
    constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device device;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = ".kelvane-sort-";
        for (int i = 0; i < 6; ++i) {
            name += kLetters[pick(device)];
        }
        created = folder / name;
        const HANDLE file = ::CreateFileW(created.c_str(), GENERIC_WRITE | DELETE,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                          nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            const int fd =
                ::_open_osfhandle(reinterpret_cast<intptr_t>(file), _O_WRONLY | _O_BINARY);
            if (fd < 0) {
                ::CloseHandle(file);
                ::DeleteFileW(created.c_str());
            }
            return fd;
        }
        if (::GetLastError() != ERROR_FILE_EXISTS) {
            return -1;
        }
    }
    return -1;
}

// Returning FALSE passes the event on to the default handler, which ends the program as
// it would have ended it.
BOOL WINAPI RemoveListed(DWORD /*event*/) {
    const std::lock_guard lock(gMutex);
    gInterrupted = true;
    for (const auto& [slot, name] : gListed) {
        ::DeleteFileW(name.c_str());
    }
    return FALSE;
}

} // namespace

ListedTemporary::ListedTemporary(const std::filesystem::path& folder) {
    const std::lock_guard lock(gMutex);
    if (gInterrupted) {
        return;
    }
    std::filesystem::path created;
    fd_ = CreateUniqueFile(folder, created);
    if (fd_ < 0) {
        return;
    }
    path_ = Utf8OfPath(created);
    slot_ = gNextSlot++;
    gListed.emplace(slot_, created.wstring());
}

ListedTemporary::~ListedTemporary() {
    if (slot_ >= 0) {
        const std::lock_guard lock(gMutex);
        gListed.erase(slot_);
    }
}

void RemoveTemporariesOnInterrupt() {
    ::SetConsoleCtrlHandler(RemoveListed, TRUE);
}

} // namespace kelvane
