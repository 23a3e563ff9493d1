// Buffers handed from one thread to another in order (internal to platform/crush): a fixed ring of
// slots, each a buffer of a fixed capacity, so the memory of a pipeline stays bounded whatever
// passes through it. One thread fills: it takes a free slot, fills it and publishes it. One
// thread drains: it takes the published slots in turn and releases each when done with it.
//
// A waiting side is woken only once there is a batch for it (half the ring free for the filler,
// a quarter of it published for the drainer, or the end), so two stages that run at different
// speeds do not wake each other for every slot.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace crush {

struct Slot {
    std::vector<unsigned char> data;            // capacity bytes
    size_t size = 0;                            // bytes filled
    bool last = false;                          // the filler's mark: the last slot of its stream
};

class SlotRing {
public:
    SlotRing(size_t count, size_t capacity);
    SlotRing(const SlotRing&) = delete;
    SlotRing& operator=(const SlotRing&) = delete;

    // Filler: the next free slot, once there is one; NULL once the ring is stopped.
    Slot* Free();
    // Filler: hands the slot of the last Free() to the drainer.
    void Publish();
    // Filler: no more slots come; the drainer takes those published, then Next() gives NULL.
    void Close();

    // Drainer: the next published slot, once there is one; NULL when the ring is closed and every
    // slot taken, or when it is stopped.
    Slot* Next();
    // Drainer: gives the slot of the last Next() back.
    void Release();

    // Either side gives up: the waits of both end at once and give NULL from then on.
    void Stop();

private:
    // Waits until `ready` holds or the ring is stopped; `waiting` is the flag of the side that waits.
    template <class Ready>
    void WaitFor(std::atomic<bool>& waiting, Ready ready);
    // Wakes the side whose flag is `waiting`, when it sleeps.
    void Wake(const std::atomic<bool>& waiting);

    std::vector<Slot> m_slots;
    std::atomic<uint64_t> m_published{0};
    std::atomic<uint64_t> m_released{0};
    std::atomic<bool> m_closed{false};
    std::atomic<bool> m_stopped{false};
    std::atomic<bool> m_fillerWaits{false};
    std::atomic<bool> m_drainerWaits{false};
    std::mutex m_mutex;
    std::condition_variable m_wake;
};

} // namespace crush
