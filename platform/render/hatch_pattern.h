// The lines of a hatch pattern inside its boundary: each family of parallel dashed lines cut by the
// boundary's loops, inside being where a line has crossed the loops an odd number of times (holes
// and islands alternate, as the host fills them).
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "render/geometry2d.h"

namespace ozk::render {

// One family of a pattern, in world units and directions, scaled and turned as the hatch draws it:
// lines along angle through base, base + offset, base + 2 offset, ...; dashes as a linetype's
// (positive dash, negative gap, zero dot; none: continuous).
struct PatternLine {
    double angle = 0.0;  // radians
    Point2 base, offset;
    std::vector<double> dashes;
};

struct PatternSegments {
    std::vector<Point2> ends;  // pairs: the segments of every family
    double spacing = 0.0;      // the narrowest distance between two lines of a family
    bool complete = true;      // false when the limit stopped it
};

// The segments of the families inside the loops (closed rings of points), at most maxSegments of
// them: past that, complete is false and what was made is kept.
PatternSegments patternSegments(std::span<const std::vector<Point2>> loops, std::span<const PatternLine> families,
                                std::size_t maxSegments);

}  // namespace ozk::render
