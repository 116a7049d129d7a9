// Exploding polylines into lines and arcs.
#include "db/detail/polyline_pieces.h"

#include "db/detail/plane.h"
#include "db/entities/arc.h"
#include "db/entities/line.h"

namespace ozk::db {

void explodeChain(const PolylineChain& chain, const AcGeVector3d& normal, double thickness, const AcDbEntity& source,
                  AcDbVoidPtrArray& entitySet)
{
    for (const PolylineChain::Segment& s : chain.segments()) {
        AcDbEntity* piece = nullptr;
        if (s.arc) {
            // The arc entity runs counter-clockwise about the polyline's normal, so a clockwise
            // segment becomes the arc from its end to its start.
            const AcGePoint3d& c = s.arc->center();
            const bool ccw = s.arc->normal().dotProduct(normal) > 0.0;
            const double a0 = normalizeAngle(angleInPlane((ccw ? s.start : s.end) - c, normal));
            const double a1 = normalizeAngle(angleInPlane((ccw ? s.end : s.start) - c, normal));
            auto* arc = new AcDbArc(c, normal, s.arc->radius(), a0, a1);
            arc->setThickness(thickness);
            piece = arc;
        } else if (!s.start.isEqualTo(s.end)) {
            auto* line = new AcDbLine(s.start, s.end);
            line->setNormal(normal);
            line->setThickness(thickness);
            piece = line;
        }
        if (piece) {
            piece->copyPropertiesFrom(source);
            entitySet.push_back(piece);
        }
    }
}

}  // namespace ozk::db
