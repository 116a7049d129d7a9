// The database's index from handle to stub. Drawings number their objects densely from 1, so most
// handles index a plain array; the few far-out ones (handles written by other programs, reserved
// ranges) go to an open-addressing table of (handle, stub) pairs. A million entities thus cost about
// eight bytes each here, and a lookup is one array access.
#pragma once

#include <cstdint>
#include <vector>

#include "db/object_id.h"

namespace ozk::db {

class HandleMap {
public:
    bool contains(std::uint64_t handle) const { return lookup(handle) != nullptr; }
    // The stub of a handle; null both for a reserved handle and for one not in the map.
    AcDbStub* find(std::uint64_t handle) const
    {
        AcDbStub* const* slot = lookup(handle);
        return slot && *slot != reservedMark() ? *slot : nullptr;
    }
    // A null stub reserves the handle: it counts as taken but finds nothing.
    void set(std::uint64_t handle, AcDbStub* stub);
    void erase(std::uint64_t handle);
    std::size_t size() const { return m_size; }
    template <class F> void forEach(F&& f) const
    {
        for (std::size_t h = 1; h < m_dense.size(); ++h)
            if (m_dense[h])
                f(std::uint64_t(h), m_dense[h] == reservedMark() ? nullptr : m_dense[h]);
        for (const Slot& s : m_slots)
            if (s.handle != 0)
                f(s.handle, s.stub == reservedMark() ? nullptr : s.stub);
    }

private:
    struct Slot {
        std::uint64_t handle = 0;  // 0: empty (the null handle is never stored)
        AcDbStub* stub = nullptr;
    };
    static constexpr std::size_t kNone = ~std::size_t(0);

    static AcDbStub* reservedMark();
    AcDbStub* const* lookup(std::uint64_t handle) const;
    std::size_t home(std::uint64_t handle) const
    {
        // Fibonacci hashing spreads the runs of handles that the far-out range still has.
        return static_cast<std::size_t>((handle * 0x9E3779B97F4A7C15ull) >> m_shift);
    }
    std::size_t slotOf(std::uint64_t handle) const;
    bool fitsDense(std::uint64_t handle) const;
    void growDense(std::uint64_t handle);
    void setSparse(std::uint64_t handle, AcDbStub* stub);
    void eraseSparse(std::uint64_t handle);
    void growSparse();

    std::vector<AcDbStub*> m_dense;  // index = handle; null = absent
    std::vector<Slot> m_slots;
    std::size_t m_sparseSize = 0;
    std::size_t m_size = 0;
    unsigned m_shift = 64;
};

}  // namespace ozk::db
