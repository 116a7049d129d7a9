// Polylines of the three kinds, drawn segment by segment as projected lines and sampled arcs.
#pragma once

#include <vector>

#include "conversion/created_id_list.h"
#include "db/database.h"
#include "db/entities/lw_polyline.h"
#include "db/entities/polyline2d.h"
#include "db/entities/polyline3d.h"
#include "projection/axonometry_type.h"

namespace ozkpro {

struct PolylineVertex {
    AcGePoint3d position;
    double bulge = 0.0;
};

// The vertices a 2D or 3D polyline is drawn through, in order: the frame control vertices of a
// spline-fit polyline are skipped, and 2D vertices are taken to world coordinates. A vertex that
// cannot be opened is passed over: the chain joins its neighbours.
std::vector<PolylineVertex> drawnVertices(const AcDb2dPolyline& polyline);
std::vector<PolylineVertex> drawnVertices(const AcDb3dPolyline& polyline);

// One output per segment by its kind: a line, a spline for an arc, nothing for a coincident, point or
// empty segment; the closing segment of a closed polyline by its own kind.
void convertLightweightPolyline(AcDbDatabase& target, CreatedIdList& ids, const AcDbPolyline& polyline,
                                AxonometryType type);

// Lines between consecutive drawn vertices, with the closing segment of a closed polyline. The frame
// control vertices of a spline-fit polyline are not part of the drawn curve and are skipped.
void convert3dPolyline(AcDbDatabase& target, CreatedIdList& ids, const AcDb3dPolyline& polyline,
                       AxonometryType type);

// As the 3D polyline, with vertices taken to world coordinates, and a vertex with a bulge starting an
// arc segment that is sampled like a lightweight polyline's.
void convert2dPolyline(AcDbDatabase& target, CreatedIdList& ids, const AcDb2dPolyline& polyline,
                       AxonometryType type);

}  // namespace ozkpro
