// The pool of shared names that entities point at for their layer and linetype.
#include "db/entity.h"

#include <mutex>
#include <string>
#include <unordered_set>

const std::string* ozkInternName(const std::string& name)
{
    static std::mutex mutex;
    static std::unordered_set<std::string> names;
    std::lock_guard lock(mutex);
    return &*names.insert(name).first;
}
