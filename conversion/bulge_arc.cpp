// Arc geometry from two vertices and a bulge.
#include "conversion/bulge_arc.h"

#include <cmath>

namespace ozkpro {

bool isStraightBulge(double bulge)
{
    return std::fabs(bulge) < kStraightBulge;
}

std::optional<AcGeCircArc3d> bulgeArc(const AcGePoint3d& start, const AcGePoint3d& end, double bulge,
                                      const AcGeVector3d& normal)
{
    const AcGeVector3d chord = end - start;
    const double chordLength = chord.length();
    if (chordLength <= AcGeContext::gTol.equalPoint())
        return std::nullopt;
    // A clockwise arc is the counter-clockwise arc about the reversed normal.
    const AcGeVector3d axis = bulge > 0.0 ? normal : -normal;
    const double b = std::fabs(bulge);
    // The centre lies on the chord's perpendicular bisector, to the left of the chord seen along axis,
    // at half the chord times cot(included angle / 2) = (1 - b^2) / (2 b).
    const AcGePoint3d chordMidpoint = start + chord * 0.5;
    const AcGeVector3d towardCenter = axis.crossProduct(chord / chordLength);
    const AcGePoint3d center = chordMidpoint + towardCenter * (0.5 * chordLength * (1.0 - b * b) / (2.0 * b));
    const AcGeVector3d toStart = start - center;
    const double includedAngle = 4.0 * std::atan(b);
    return AcGeCircArc3d(center, axis, toStart, toStart.length(), 0.0, includedAngle);
}

}  // namespace ozkpro
