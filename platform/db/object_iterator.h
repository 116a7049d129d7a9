// Walks the sub-objects of an entity (polyline vertices, block reference attributes) in order.
#pragma once

#include <vector>

#include "db/object_id.h"

class AcDbEntity;

class AcDbObjectIterator {
public:
    // Starts at the first sub-object that is not erased.
    explicit AcDbObjectIterator(std::vector<AcDbObjectId> ids) : m_ids(std::move(ids)) { start(); }
    void start(bool atEnd = false);
    bool done() const;
    // Moves to the next (or, backwards, the previous) sub-object, passing erased ones when asked.
    bool step(bool backwards = false, bool skipErased = true);
    AcDbObjectId objectId() const;
    // The sub-object without opening it (for objects outside a database); null when done.
    AcDbEntity* entity() const;
    void setPosition(AcDbObjectId id);

private:
    void skipErasedForward();
    std::vector<AcDbObjectId> m_ids;
    std::ptrdiff_t m_pos = 0;
};
