// Reading points out of kept groups.
#include "db/data_groups.h"

AcGePoint3d ozkPointAt(const OzkDataGroups& groups, std::size_t& i)
{
    AcGePoint3d p;
    const int x = groups[i].code;
    p.x = groups[i].real();
    for (int axis = 1; axis <= 2 && i + 1 < groups.size() && groups[i + 1].code == x + 10 * axis; ++axis)
        p[axis] = groups[++i].real();
    return p;
}
