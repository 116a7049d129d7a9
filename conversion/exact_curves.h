// With the curves option exact, circles, arcs, ellipses and elliptical arcs come out as the exact
// ellipses (and elliptical arcs) that are their pictures instead of sampled splines.
#pragma once

#include <optional>

#include "db/database.h"
#include "db/entities/curve.h"
#include "ge/circ_arc3d.h"
#include "projection/axonometry_type.h"

namespace ozkpro {

// The picture of a circle, arc, ellipse or elliptical arc entity; nothing when the curves are sampled,
// when the entity is none of these, or when its plane is seen edge-on (then it is sampled).
std::optional<AcDbObjectId> exactCurvePicture(AcDbDatabase& target, const AcDbCurve& curve, AxonometryType type);

// The picture of a polyline's arc segment from its vertex start to its vertex end; source gives the
// properties. Nothing as above.
std::optional<AcDbObjectId> exactArcPicture(AcDbDatabase& target, const AcDbEntity& source, const AcGeCircArc3d& arc,
                                            const AcGePoint3d& start, const AcGePoint3d& end, AxonometryType type);

}  // namespace ozkpro
