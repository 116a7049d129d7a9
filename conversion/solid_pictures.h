// The run's picture of solids when hidden parts are dashed or left out: the lines of every solid
// converted, kept until the run's end, when their visibility against all the solids decides how each
// part is drawn.
#pragma once

#include <memory>
#include <vector>

#include "conversion/created_id_list.h"
#include "db/database.h"
#include "db/entity.h"
#include "ge/vector3d.h"
#include "projection/axonometry_type.h"
#include "projection/solid_shape.h"

namespace ozkpro {

struct SolidCurve {
    std::shared_ptr<const AcGeCurve3d> curve;
    int edge = -1;                 // the shape's edge, -1 for a contour line
    int faces[2] = {-1, -1};       // the faces it lies on
    std::vector<double> splits;    // where a contour line ends on it
};

struct SolidLines {
    std::shared_ptr<const SolidShape> shape;
    std::vector<SolidCurve> curves;
};

// Keeps the lines of one solid, drawn later with source's colour, layer, lineweight and linetype
// scale.
void addToSolidPictures(SolidLines lines, const AcDbEntity& source, const AcGeVector3d& toViewer);

// Draws every kept solid: seen parts on the source's linetype, hidden ones on the picture's dashed
// linetype or not at all, as the hidden option says; then forgets them.
void drawSolidPictures(AcDbDatabase& target, CreatedIdList& ids, AxonometryType type);

// Forgets the kept solids without drawing them (a run given up).
void discardSolidPictures();

}  // namespace ozkpro
