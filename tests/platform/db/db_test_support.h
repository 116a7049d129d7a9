// What the database's tests share: point comparison and the pieces of an explode, deleted with the test.
#pragma once

#include <gtest/gtest.h>

#include "db/entity.h"

namespace ozk::db::test {

inline void expectNear(const AcGePoint3d& a, const AcGePoint3d& b, double tol = 1e-9)
{
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

struct Pieces {
    AcDbVoidPtrArray list;
    ~Pieces()
    {
        for (AcDbEntity* e : list)
            delete e;
    }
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
