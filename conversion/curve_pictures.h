// The picture of a piece of a 3D curve, drawn as its kind allows: a straight piece as a line, a
// circle or ellipse through the one conic picture, a spline by its projected control points, any
// other curve as a spline through sampled points.
#pragma once

#include <string>

#include "conversion/created_id_list.h"
#include "db/database.h"
#include "db/entity.h"
#include "ge/curve3d.h"
#include "projection/axonometry_type.h"

namespace ozkpro {

// How a picture is drawn: the entity whose colour, layer, lineweight and linetype scale it takes,
// and a linetype of its own when it is not the source's (the dashed line of hidden parts).
struct PictureStyle {
    const AcDbEntity* source = nullptr;
    const std::string* linetype = nullptr;
};

// The picture of curve between two of its parameters (from below to); on a closed curve to may run
// past its end, across its start. Returns the id of the last entity made, or the null id when nothing
// was made; every one made goes into ids.
void addCurvePicture(AcDbDatabase& target, CreatedIdList& ids, const PictureStyle& style, const AcGeCurve3d& curve,
                     double from, double to, AxonometryType type);

// Every circle, ellipse and conic outline of a solid comes out through here: an arc of an
// AcGeCircArc3d or AcGeEllipArc3d between two of its parameters, as a spline through the segment
// count of points at equal lengths of the arc, or as the exact ellipse of the picture when the curves
// option says so.
AcDbObjectId addConicPicture(AcDbDatabase& target, const PictureStyle& style, const AcGeCurve3d& conic, double from,
                             double to, AxonometryType type);

// The exact ellipse (or elliptical arc) that is the picture of an arc of an AcGeCircArc3d or
// AcGeEllipArc3d between two of its parameters, whatever the curves option; its normal is the picture
// plane's. The null id when the conic is seen edge-on (its picture is a line) or is no conic.
AcDbObjectId addExactConicPicture(AcDbDatabase& target, const PictureStyle& style, const AcGeCurve3d& conic,
                                  double from, double to, AxonometryType type);

}  // namespace ozkpro
