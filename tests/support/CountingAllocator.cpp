// The counting replacements of the global operator new and delete behind AllocationWatch, in
// every variant (plain, array, nothrow, aligned, sized), so that no allocation of the program
// passes uncounted and every pointer is freed by the allocator that made it.
#include "AllocationWatch.h"

#include <atomic>
#include <cstdlib>
#include <new>

// The replacements pair malloc with free on purpose; the compiler cannot see that
// operator new and operator delete here are one pair.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

// Shared by all allocating threads, hence atomic. Constant initialisation makes these usable by
// allocations that run before main, while other globals are being built.
std::atomic<bool> counting{false};
std::atomic<long> allocationCount{0};
std::atomic<long> deallocationCount{0};
std::atomic<std::size_t> largestAllocation{0};

constexpr std::size_t kPlainAlignment = alignof(std::max_align_t);

// Returns null on failure and leaves throwing to the caller. The attempt is counted before memory
// is requested, and the size recorded is the one asked for, before rounding.
void* countedAllocate(std::size_t size, std::size_t alignment)
{
    if (counting.load(std::memory_order_relaxed)) {
        allocationCount.fetch_add(1, std::memory_order_relaxed);
        std::size_t largest = largestAllocation.load(std::memory_order_relaxed);
        // A failed exchange reloads largest, so the loop ends once this size is stored or another
        // thread has stored one at least as large.
        while (size > largest && !largestAllocation.compare_exchange_weak(largest, size)) {
        }
    }
    // operator new must not return null for zero bytes, but malloc(0) may, and that would pass for
    // a failure.
    if (size == 0)
        size = 1;
    if (alignment <= kPlainAlignment)
        return std::malloc(size);
    // The size is rounded up to a multiple of the alignment: 100 bytes at alignment 64 become (100
    // + 63) / 64 * 64 = 128.
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}

void* countedAllocateOrThrow(std::size_t size, std::size_t alignment)
{
    if (void* pointer = countedAllocate(size, alignment))
        return pointer;
    throw std::bad_alloc();
}

// free takes memory from both malloc and aligned_alloc, so one function serves all the delete
// forms. Blocks made before the watch started count too, so deallocations can exceed allocations;
// deleting null is not counted.
void countedFree(void* pointer)
{
    if (pointer && counting.load(std::memory_order_relaxed))
        deallocationCount.fetch_add(1, std::memory_order_relaxed);
    std::free(pointer);
}

}  // namespace

AllocationWatch::AllocationWatch()
{
    // The counters are cleared before counting is switched on, so that no allocation of the new
    // watch is wiped.
    allocationCount = 0;
    deallocationCount = 0;
    largestAllocation = 0;
    counting = true;
}

// The counts stay readable after stopping, and the destructor's second stop changes nothing.
void AllocationWatch::stop() { counting = false; }
long AllocationWatch::allocations() const { return allocationCount.load(); }
long AllocationWatch::deallocations() const { return deallocationCount.load(); }
std::size_t AllocationWatch::largest() const { return largestAllocation.load(); }

void* operator new(std::size_t size) { return countedAllocateOrThrow(size, kPlainAlignment); }
void* operator new[](std::size_t size) { return countedAllocateOrThrow(size, kPlainAlignment); }
// The nothrow forms pass null on, since an exception leaving a noexcept function would end the
// program.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return countedAllocate(size, kPlainAlignment); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return countedAllocate(size, kPlainAlignment); }
void* operator new(std::size_t size, std::align_val_t a) { return countedAllocateOrThrow(size, static_cast<std::size_t>(a)); }
void* operator new[](std::size_t size, std::align_val_t a) { return countedAllocateOrThrow(size, static_cast<std::size_t>(a)); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return countedAllocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept
{
    return countedAllocate(size, static_cast<std::size_t>(a));
}
// Size and alignment arguments are dropped because free needs only the pointer.
void operator delete(void* p) noexcept { countedFree(p); }
void operator delete[](void* p) noexcept { countedFree(p); }
void operator delete(void* p, std::size_t) noexcept { countedFree(p); }
void operator delete[](void* p, std::size_t) noexcept { countedFree(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { countedFree(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { countedFree(p); }
void operator delete(void* p, std::align_val_t) noexcept { countedFree(p); }
void operator delete[](void* p, std::align_val_t) noexcept { countedFree(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { countedFree(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { countedFree(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { countedFree(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { countedFree(p); }
