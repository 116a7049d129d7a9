// Dense handles in an array, the rest in linear probing with backward-shift deletion.
#include "db/detail/handle_map.h"

#include <algorithm>

namespace ozk::db {

namespace {
// The array may be at most this many times the entries plus a floor, so a drawing of few objects
// with one huge handle does not get a huge array.
constexpr std::uint64_t kDenseSlack = 2;
constexpr std::uint64_t kDenseFloor = 4096;
}  // namespace

AcDbStub* HandleMap::reservedMark()
{
    static AcDbStub mark;
    return &mark;
}

AcDbStub* const* HandleMap::lookup(std::uint64_t handle) const
{
    if (handle == 0)
        return nullptr;
    if (handle < m_dense.size())
        return m_dense[handle] ? &m_dense[handle] : nullptr;
    const std::size_t slot = slotOf(handle);
    return slot == kNone ? nullptr : &m_slots[slot].stub;
}

bool HandleMap::fitsDense(std::uint64_t handle) const
{
    return handle < kDenseSlack * (m_size + 1) + kDenseFloor;
}

void HandleMap::set(std::uint64_t handle, AcDbStub* stub)
{
    if (handle == 0)
        return;
    AcDbStub* const value = stub ? stub : reservedMark();
    if (handle >= m_dense.size() && fitsDense(handle))
        growDense(handle);
    if (handle < m_dense.size()) {
        if (!m_dense[handle])
            ++m_size;
        m_dense[handle] = value;
        return;
    }
    setSparse(handle, value);
}

void HandleMap::erase(std::uint64_t handle)
{
    if (handle == 0)
        return;
    if (handle < m_dense.size()) {
        if (m_dense[handle]) {
            m_dense[handle] = nullptr;
            --m_size;
        }
        return;
    }
    eraseSparse(handle);
}

void HandleMap::growDense(std::uint64_t handle)
{
    const std::size_t size = std::max<std::size_t>(static_cast<std::size_t>(handle) + 1, 2 * m_dense.size());
    m_dense.resize(std::min<std::size_t>(size, static_cast<std::size_t>(kDenseSlack * (m_size + 1) + kDenseFloor)), nullptr);
    // Entries of the far-out table that the array now covers move into it.
    std::vector<Slot> moved;
    for (const Slot& s : m_slots)
        if (s.handle != 0 && s.handle < m_dense.size())
            moved.push_back(s);
    for (const Slot& s : moved) {
        eraseSparse(s.handle);
        m_dense[s.handle] = s.stub;
        ++m_size;
    }
}

std::size_t HandleMap::slotOf(std::uint64_t handle) const
{
    if (m_slots.empty())
        return kNone;
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = home(handle);; i = (i + 1) & mask) {
        if (m_slots[i].handle == handle)
            return i;
        if (m_slots[i].handle == 0)
            return kNone;
    }
}

void HandleMap::setSparse(std::uint64_t handle, AcDbStub* stub)
{
    if (const std::size_t slot = slotOf(handle); slot != kNone) {
        m_slots[slot].stub = stub;
        return;
    }
    // At most half full: misses, the common lookup when handles are checked before use, stay short.
    if ((m_sparseSize + 1) * 2 > m_slots.size())
        growSparse();
    const std::size_t mask = m_slots.size() - 1;
    std::size_t i = home(handle);
    while (m_slots[i].handle != 0)
        i = (i + 1) & mask;
    m_slots[i] = {handle, stub};
    ++m_sparseSize;
    ++m_size;
}

void HandleMap::eraseSparse(std::uint64_t handle)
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
    --m_sparseSize;
    --m_size;
}

void HandleMap::growSparse()
{
    std::vector<Slot> old = std::move(m_slots);
    const std::size_t capacity = old.empty() ? 16 : old.size() * 2;
    m_slots.assign(capacity, Slot{});
    m_shift = 64;
    for (std::size_t c = capacity; c > 1; c >>= 1)
        --m_shift;
    m_size -= m_sparseSize;
    m_sparseSize = 0;
    for (const Slot& s : old)
        if (s.handle != 0)
            setSparse(s.handle, s.stub);
}

}  // namespace ozk::db
