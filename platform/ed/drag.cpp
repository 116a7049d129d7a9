// Dragging a selection set: without a view the drag ends at the point the next answer gives.
#include "ed/editor.h"
#include "ed/editor_session.h"
#include "ed/prompts.h"
#include "ed/selection.h"

int acedDragGen(const ads_name& ss, const char* prompt, int cursor, AcEdDragCallback callback, ads_point result)
{
    (void)cursor;  // the cursor shape matters only where there is a cursor
    if (!ozkEditor().selections().members(ss) || !callback || !result)
        return RTERROR;
    AcGePoint3d picked;
    int rc = ozkGetPoint(prompt ? prompt : "", picked);
    if (rc != RTNORM)
        return rc;
    // The callback sees the point as it would see the final cursor position.
    ads_point p = {picked.x, picked.y, picked.z};
    ads_matrix m = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    callback(p, m);
    result[0] = picked.x;
    result[1] = picked.y;
    result[2] = picked.z;
    return RTNORM;
}
