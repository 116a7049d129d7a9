// ZOOM Extents: the extents of everything drawn in model space, kept in the drawing's header.
#pragma once

#include "db/database.h"
#include "db/extents.h"

// The box of every entity of model space that is drawn (entities on frozen layers are not), stored as
// the drawing's extents ($EXTMIN/$EXTMAX). eOk with the box; eDegenerateGeometry when nothing is drawn,
// and the drawing's extents stay as they were.
Acad::ErrorStatus ozkZoomExtents(AcDbDatabase& db, AcDbExtents* extents = nullptr);
