// Linear probing with backward-shift deletion, so lookups never wade through tombstones.
#include "db/detail/handle_map.h"

namespace ozk::db {

std::size_t HandleMap::slotOf(std::uint64_t handle) const
{
    if (handle == 0 || m_slots.empty())
        return kNone;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = home(handle);; i = (i + 1) & mask) {
        if (m_slots[i].handle == handle)
            return i;
        if (m_slots[i].handle == 0)
            return kNone;
    }
}

void HandleMap::set(std::uint64_t handle, AcDbStub* stub)
{
    if (handle == 0)
        return;
    if (const std::size_t slot = slotOf(handle); slot != kNone) {
        m_slots[slot].stub = stub;
        return;
    }
    // At most four fifths full: probe runs stay short.
    if ((m_size + 1) * 5 > m_slots.size() * 4)
        grow();
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = home(handle);
    while (m_slots[i].handle != 0)
        i = (i + 1) & mask;
    m_slots[i] = {handle, stub};
    ++m_size;
}

void HandleMap::erase(std::uint64_t handle)
{
    std::size_t hole = slotOf(handle);
    if (hole == kNone)
        return;
    const std::size_t mask = m_slots.size() - 1;
    // Pull back every later entry of the run whose home lies at or before the hole.
    for (std::size_t i = (hole + 1) & mask; m_slots[i].handle != 0; i = (i + 1) & mask) {
        const std::size_t h = home(m_slots[i].handle);
        const bool movable = hole <= i ? (h <= hole || h > i) : (h <= hole && h > i);
        if (movable) {
            m_slots[hole] = m_slots[i];
            hole = i;
        }
    }
    m_slots[hole] = Slot{};
    --m_size;
}

void HandleMap::grow()
{
    std::vector<Slot> old = std::move(m_slots);
    const std::size_t capacity = old.empty() ? 16 : old.size() * 2;
    m_slots.assign(capacity, Slot{});
    m_shift = 64;
    for (std::size_t c = capacity; c > 1; c >>= 1)
        --m_shift;
    m_size = 0;
    for (const Slot& s : old)
        if (s.handle != 0)
            set(s.handle, s.stub);
}

}  // namespace ozk::db
