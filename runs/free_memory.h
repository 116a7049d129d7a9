// How much memory a run may still take, as the system tells it.
#pragma once

#include <cstdint>

namespace ozkpro {

// The least of: the memory the system has available (free, and the caches it would give up), the
// room left under this process's limit on its address space, and the room left in its memory control
// group. Whatever of these the system does not tell does not bound it.
std::uint64_t availableMemoryBytes();

}  // namespace ozkpro
