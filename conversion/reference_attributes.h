// Walking the attributes a block reference holds, each open for read while it is looked at.
#pragma once

#include <memory>

#include "db/entities/block_reference.h"
#include "db/object_pointer.h"

namespace ozkpro {

// Calls f with each attribute of the reference that opens, in order, skipping erased ones.
template <class F> void forEachAttribute(const AcDbBlockReference& reference, F&& f)
{
    std::unique_ptr<AcDbObjectIterator> it(reference.attributeIterator());
    for (; !it->done(); it->step(false, true)) {
        AcDbAttribute* opened = nullptr;
        if (reference.openAttribute(opened, it->objectId(), AcDb::kForRead) != Acad::eOk)
            continue;
        AcDbObjectPointer<AcDbAttribute> attribute;
        attribute.acquire(opened);
        f(*attribute);
    }
}

}  // namespace ozkpro
