// The database's index from handle to stub: an open-addressing table of (handle, stub) pairs.
// A drawing of a million entities keeps a million entries, so the index holds them flat rather than
// in one heap node each.
#pragma once

#include <cstdint>
#include <vector>

#include "db/object_id.h"

namespace ozk::db {

class HandleMap {
public:
    bool contains(std::uint64_t handle) const { return slotOf(handle) != kNone; }
    // The stub of a handle; null both for a reserved handle and for one not in the map.
    AcDbStub* find(std::uint64_t handle) const
    {
        const std::size_t slot = slotOf(handle);
        return slot == kNone ? nullptr : m_slots[slot].stub;
    }
    void set(std::uint64_t handle, AcDbStub* stub);
    void erase(std::uint64_t handle);
    std::size_t size() const { return m_size; }
    template <class F> void forEach(F&& f) const
    {
        for (const Slot& s : m_slots)
            if (s.handle != 0)
                f(s.handle, s.stub);
    }

private:
    struct Slot {
        std::uint64_t handle = 0;  // 0: empty (the null handle is never stored)
        AcDbStub* stub = nullptr;
    };
    static constexpr std::size_t kNone = ~std::size_t(0);

    std::size_t home(std::uint64_t handle) const
    {
        // Fibonacci hashing spreads the dense runs of handles that drawings use.
        return static_cast<std::size_t>((handle * 0x9E3779B97F4A7C15ull) >> m_shift);
    }
    std::size_t slotOf(std::uint64_t handle) const;
    void grow();

    std::vector<Slot> m_slots;
    std::size_t m_size = 0;
    unsigned m_shift = 64;
};

}  // namespace ozk::db
