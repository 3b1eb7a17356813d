// The list is a fixed table, so that a signal handler can read it without allocating or
// taking a lock: a slot's state says whether its name may be read. A file is made inside
// its slot (mkstemp on the name held there) with the interrupts blocked on that thread, so
// that no interrupt finds a file that is made but not yet listed, and a handler that meets
// a slot being filled waits the few instructions until its name is there.
#include "Temporaries.h"

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <unistd.h>

namespace kelvane {
namespace {

enum SlotState : int { kFree, kFilling, kListed };

constexpr int kSlots = 1024;             // one file written at a time per job, -j at most 1024
constexpr std::size_t kNameBytes = 4096; // PATH_MAX; a longer name is made but not listed
constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<int> gState[kSlots];
char gName[kSlots][kNameBytes];
std::atomic<bool> gInterrupted{false};
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);

sigset_t Interrupts() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : kSignals) {
        sigaddset(&set, signal);
    }
    return set;
}

// Async-signal-safe throughout: atomics, unlink, sigaction and raise.
void RemoveListedAndEnd(int signal) {
    gInterrupted.store(true);
    for (int slot = 0; slot < kSlots; ++slot) {
        int state = gState[slot].load();
        while (state == kFilling) {
            state = gState[slot].load();
        }
        if (state == kListed) {
            ::unlink(gName[slot]);
        }
    }
    // Ended as the signal ends a program that does not catch it, so the caller sees it.
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    ::sigaction(signal, &plain, nullptr);
    ::raise(signal); // delivered when the handler returns and the signal is unblocked
}

// A free slot, taken for filling; -1 when there is none or an interrupt is under way.
int TakeSlot() {
    for (int slot = 0; slot < kSlots; ++slot) {
        int expected = kFree;
        if (gState[slot].compare_exchange_strong(expected, kFilling)) {
            // After the take: a handler that began before it will not read this slot's
            // name again, nor one that waits for it, as it finds the slot free.
            if (gInterrupted.load()) {
                gState[slot].store(kFree);
                return -1;
            }
            return slot;
        }
    }
    return -1;
}

// The interrupts blocked on this thread while it lives.
class InterruptsHeld {
public:
    InterruptsHeld() {
        const sigset_t interrupts = Interrupts();
        ::pthread_sigmask(SIG_BLOCK, &interrupts, &before_);
    }
    ~InterruptsHeld() { ::pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
    InterruptsHeld(const InterruptsHeld&) = delete;
    InterruptsHeld& operator=(const InterruptsHeld&) = delete;

private:
    sigset_t before_;
};

} // namespace

ListedTemporary::ListedTemporary(const std::filesystem::path& folder) {
    std::string name = (folder / ".kelvane-sort-XXXXXX").string();
    const InterruptsHeld held;
    slot_ = name.size() < kNameBytes ? TakeSlot() : -1;
    if (slot_ < 0) {
        if (!gInterrupted.load()) {
            fd_ = ::mkstemp(name.data());
        }
        path_ = name;
        return;
    }
    std::memcpy(gName[slot_], name.c_str(), name.size() + 1);
    fd_ = ::mkstemp(gName[slot_]);
    path_ = gName[slot_];
    gState[slot_].store(fd_ >= 0 ? kListed : kFree);
    if (fd_ < 0) {
        slot_ = -1;
    }
}

ListedTemporary::~ListedTemporary() {
    if (slot_ >= 0) {
        gState[slot_].store(kFree);
    }
}

void RemoveTemporariesOnInterrupt() {
    for (const int signal : kSignals) {
        struct sigaction before {};
        ::sigaction(signal, nullptr, &before);
        if (before.sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction handler {};
        handler.sa_handler = RemoveListedAndEnd;
        handler.sa_mask = Interrupts();
        ::sigaction(signal, &handler, nullptr);
    }
}

} // namespace kelvane
