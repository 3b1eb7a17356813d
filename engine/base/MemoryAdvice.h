#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace kelvane {

/// Hands out large blocks backed by huge pages where the system allows it, and ordinary
/// memory otherwise. A large file's buffers then cost a few page faults instead of tens of
/// thousands, which on some virtual machines is most of a Sort's time. A block of 256 KB or
/// more is rounded up to whole 2 MB pages; only the pages touched count as memory in use.
/// Elements that a resize adds without a value are left uninitialised, so that a buffer
/// about to be filled from a file is not written twice.
template <typename T> class HugePageAllocator {
public:
    using value_type = T;

    HugePageAllocator() = default;
    template <typename U> HugePageAllocator(const HugePageAllocator<U>& /*other*/) noexcept {}

    T* allocate(std::size_t count) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        if (IsLarge(count)) {
            if (count > std::size_t(-1) / sizeof(T) - kHugePage) {
                throw std::bad_array_new_length();
            }
            const std::size_t bytes = Rounded(count);
            void* block = ::operator new (bytes, std::align_val_t{kHugePage});
            ::madvise(block, bytes, MADV_HUGEPAGE);
            return static_cast<T*>(block);
        }
#endif
        return std::allocator<T>{}.allocate(count);
    }

    void deallocate(T* block, std::size_t count) noexcept {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        if (IsLarge(count)) {
            ::operator delete (block, Rounded(count), std::align_val_t{kHugePage});
            return;
        }
#endif
        std::allocator<T>{}.deallocate(block, count);
    }

    template <typename U>
    void construct(U* at) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(at)) U;
    }
    template <typename U, typename... Args> void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }

    template <typename U> bool operator==(const HugePageAllocator<U>& /*other*/) const noexcept {
        return true;
    }

private:
    static constexpr std::size_t kHugePage = std::size_t{2} << 20;
    static bool IsLarge(std::size_t count) {
        return count >= (std::size_t{256} << 10) / sizeof(T);
    }
    static std::size_t Rounded(std::size_t count) {
        return (count * sizeof(T) + kHugePage - 1) / kHugePage * kHugePage;
    }
};

} // namespace kelvane
