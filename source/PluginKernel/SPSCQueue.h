// SPSCQueue: a lock-free first-in first-out queue of fixed capacity between one producer thread
// and one consumer thread, for data that the plug-in's processing side hands to a view.
// The slots are allocated once, by the constructor, and reused for the queue's whole life: push
// never allocates, locks or waits. A push onto a full queue drops that (the newest) value,
// answers false and counts the drop. The queue owns its slots.
//
// Threads: push (and droppedCount) on the producer's thread, pop and empty on the consumer's;
// one thread at a time on each side. The producer only writes the tail, the consumer only the
// head; a slot's contents are published by the release store of the index that hands it over.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

template <class T>
class SPSCQueue {
public:
    // Room for capacity values at once (at least one).
    explicit SPSCQueue(size_t capacity)
        : slotCount((capacity > 0 ? capacity : 1) + 1), slots(new T[slotCount])
    {
    }
    SPSCQueue(const SPSCQueue&) = delete;
    SPSCQueue& operator=(const SPSCQueue&) = delete;

    size_t capacity() const { return slotCount - 1; }

    // Producer: appends value; false (value dropped) when the queue is full.
    bool push(const T& value)
    {
        const size_t t = tail.load(std::memory_order_relaxed);
        const size_t next = advance(t);
        if (next == head.load(std::memory_order_acquire)) {
            dropped.store(dropped.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
            return false;
        }
        slots[t] = value;
        tail.store(next, std::memory_order_release);
        return true;
    }

    // Consumer: takes the oldest value; false (value untouched) when the queue is empty.
    bool pop(T& value)
    {
        const size_t h = head.load(std::memory_order_relaxed);
        if (h == tail.load(std::memory_order_acquire))
            return false;
        value = slots[h];
        head.store(advance(h), std::memory_order_release);
        return true;
    }

    // Consumer: true when nothing is waiting.
    bool empty() const
    {
        return head.load(std::memory_order_relaxed) == tail.load(std::memory_order_acquire);
    }

    // Values dropped on a full queue so far. Exact on the producer's thread; elsewhere a recent count.
    uint64_t droppedCount() const { return dropped.load(std::memory_order_relaxed); }

private:
    size_t advance(size_t index) const { return index + 1 == slotCount ? 0 : index + 1; }

    const size_t slotCount; // one slot stays free to tell a full queue from an empty one
    std::unique_ptr<T[]> slots;
    alignas(64) std::atomic<size_t> head{0};
    alignas(64) std::atomic<size_t> tail{0};
    alignas(64) std::atomic<uint64_t> dropped{0};
};
