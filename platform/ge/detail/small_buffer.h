// Scratch arrays for one evaluation: inline storage for the usual small sizes, the heap beyond.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace ozk::ge {

// Spline evaluation runs millions of times per drawing; its few dozen scratch values must not cost
// an allocation each time. Elements start value-initialised.
template <typename T, size_t InlineCount>
class SmallBuffer {
public:
    explicit SmallBuffer(size_t count) : m_count(count)
    {
        if (count > InlineCount) {
            m_heap.assign(count, T());
            m_data = m_heap.data();
        } else {
            std::fill(m_inline, m_inline + count, T());
            m_data = m_inline;
        }
    }
    SmallBuffer(const SmallBuffer&) = delete;
    SmallBuffer& operator=(const SmallBuffer&) = delete;

    T* data() { return m_data; }
    T& operator[](size_t i) { return m_data[i]; }
    const T& operator[](size_t i) const { return m_data[i]; }
    size_t size() const { return m_count; }

private:
    size_t m_count;
    T m_inline[InlineCount];
    std::vector<T> m_heap;
    T* m_data;
};

}  // namespace ozk::ge
