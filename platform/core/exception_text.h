// What an exception says to a user: its own text, but for running out of memory, whose text is only
// the type's name ("std::bad_alloc").
#pragma once

#include <exception>
#include <new>
#include <string>

namespace ozk {

// The words every message of the host uses for memory that ran out.
inline constexpr const char* kOutOfMemory = "out of memory";

inline std::string exceptionText(const std::exception& e)
{
    return dynamic_cast<const std::bad_alloc*>(&e) ? kOutOfMemory : e.what();
}

}  // namespace ozk
