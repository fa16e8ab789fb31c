// AllocationWatch: counts the heap allocations of one stretch of code. A test program that links
// CountingAllocator.cpp runs with counting replacements of every global operator new and
// delete (for the whole program, the plug-in module it loads included); they count only while
// a watch is running. One watch at a time; any thread may allocate meanwhile.
#pragma once

#include <cstddef>

class AllocationWatch {
public:
    // Starts counting from zero.
    AllocationWatch();
    ~AllocationWatch() { stop(); }
    AllocationWatch(const AllocationWatch&) = delete;
    AllocationWatch& operator=(const AllocationWatch&) = delete;

    void stop();
    long allocations() const;
    long deallocations() const;
    // The largest single allocation seen, in bytes.
    std::size_t largest() const;
};
