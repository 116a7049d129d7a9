// Shared steps of entities that own vertices: appending, opening by id, walking the live ones.
#pragma once

#include <vector>

#include "db/entities/sub_objects.h"

namespace ozk::db {

// Appends a new vertex (outside any database) to an entity's list. The entity must be open for
// write when it is database-resident; the vertex takes the entity's display properties.
Acad::ErrorStatus appendSubEntity(AcDbEntity& parent, OzkSubObjectList& list, AcDbEntity* vertex, AcDbObjectId& id);
// Opens one of the list's sub-objects by id; eInvalidInput for an id that is not in the list.
Acad::ErrorStatus openSubEntity(const OzkSubObjectList& list, AcDbObject*& object, AcDbObjectId id,
                                AcDb::OpenMode mode, bool openErased);
// Opens one of the list's sub-objects as class T; eNotThatKindOfClass leaves it closed.
template <class T>
Acad::ErrorStatus openSubEntityAs(const OzkSubObjectList& list, T*& item, AcDbObjectId id, AcDb::OpenMode mode,
                                  bool openErased)
{
    item = nullptr;
    AcDbObject* object = nullptr;
    const Acad::ErrorStatus es = openSubEntity(list, object, id, mode, openErased);
    if (es != Acad::eOk)
        return es;
    item = T::cast(object);
    if (!item) {
        object->close();
        return Acad::eNotThatKindOfClass;
    }
    return Acad::eOk;
}
// Moves every vertex of class T by the matrix (the vertices of meshes and 3D polylines are world points).
template <class T>
void transformVertexPositions(OzkSubObjectList& list, const AcGeMatrix3d& m)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (auto* v = T::cast(list.at(i)))
            v->setPosition(m.apply(v->position()));
}
// The sub-objects of class T that are not erased, in order.
template <class T>
std::vector<const T*> liveSubEntities(const OzkSubObjectList& list)
{
    std::vector<const T*> result;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (const T* item = T::cast(list.at(i)); item && !item->isErased())
            result.push_back(item);
    return result;
}

}  // namespace ozk::db
