// What the database's tests share: point comparison, entities put in model space or in a new block,
// and the pieces of an explode, deleted with the test.
#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "db/block_table.h"
#include "db/database.h"
#include "db/entity.h"

namespace ozk::db::test {

inline void expectNear(const AcGePoint3d& a, const AcGePoint3d& b, double tol = 1e-9)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Appends an entity to model space and closes both; returns its id.
inline AcDbObjectId addToModelSpace(AcDbDatabase& db, AcDbEntity* entity)
{
    AcDbBlockTableRecord* ms = nullptr;
    EXPECT_EQ(acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    EXPECT_EQ(ms->appendAcDbEntity(id, entity), Acad::eOk);
    entity->close();
    ms->close();
    return id;
}

// A new block of the entities, all closed.
inline AcDbObjectId addBlock(AcDbDatabase& db, const std::string& name, std::vector<AcDbEntity*> entities,
                             const AcGePoint3d& origin = AcGePoint3d::kOrigin)
{
    AcDbBlockTable* table = nullptr;
    EXPECT_EQ(db.getBlockTable(table, AcDb::kForWrite), Acad::eOk);
    auto* block = new AcDbBlockTableRecord();
    block->setName(name);
    block->setOrigin(origin);
    AcDbObjectId id;
    EXPECT_EQ(table->add(id, block), Acad::eOk);
    table->close();
    for (AcDbEntity* e : entities) {
        EXPECT_EQ(block->appendAcDbEntity(e), Acad::eOk);
        e->close();
    }
    block->close();
    return id;
}

struct Pieces {
    AcDbVoidPtrArray list;
    ~Pieces()
    {
        for (AcDbEntity* e : list)
            delete e;
    }
    // The piece at i as a T, null when it is of another class.
    template <class T> T* at(std::size_t i) const { return T::cast(list.at(i)); }
    template <class T> std::vector<T*> of() const
    {
        std::vector<T*> result;
        for (AcDbEntity* e : list)
            if (T* t = T::cast(e))
                result.push_back(t);
        return result;
    }
};

}  // namespace ozk::db::test
