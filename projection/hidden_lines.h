// Which parts of the lines of a set of solids the viewer sees: each line is cut where its picture
// crosses the picture of another line (and where a contour line ends on it), and each part is seen
// when no face of any solid lies between it and the viewer.
#pragma once

#include <memory>
#include <vector>

#include "projection/solid_shape.h"

namespace ozkpro {

struct SceneLine {
    std::shared_ptr<const AcGeCurve3d> curve;
    int solid = -1;                // index in the solids
    int faces[2] = {-1, -1};       // the faces of its solid it lies on
    std::vector<double> splits;    // parameters where it may change from seen to hidden unseen in the picture
};

struct LinePart {
    double from = 0.0, to = 0.0;
    bool visible = true;
};

// The parts of every line, in order along it, neighbours of the same visibility joined; on a closed
// line the part across its start runs past its end parameter (to the end of the first part plus one
// period). toViewer is a unit vector.
std::vector<std::vector<LinePart>> lineVisibility(const std::vector<std::shared_ptr<const SolidShape>>& solids,
                                                  const std::vector<SceneLine>& lines, const AcGeVector3d& toViewer);

}  // namespace ozkpro
