// brep -> faces -> loops -> edges: each edge once, by its subentity number, with the faces that use it.
#include "conversion/solid_shape_reader.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "br/traversers.h"
#include "db/entity.h"

namespace ozkpro {

namespace {

// The box of points, for the shape's size.
struct Box {
    AcGePoint3d lo{1e300, 1e300, 1e300}, hi{-1e300, -1e300, -1e300};
    void add(const AcGePoint3d& p)
    {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    double diagonal() const { return hi.x >= lo.x ? lo.distanceTo(hi) : 0.0; }
};

constexpr int kSizeSamples = 8;

int edgeOf(const AcBrEdge& edge, SolidShape& shape, std::unordered_map<std::size_t, int>& seen, Box& box)
{
    const auto [it, fresh] = seen.try_emplace(edge.subentIndex(), static_cast<int>(shape.edges.size()));
    if (!fresh)
        return it->second;
    ShapeEdge e;
    std::unique_ptr<AcGeCurve3d> curve;
    const AcBr::ErrorStatus es = edge.getCurve(curve);
    if (es == AcBr::eOk) {
        for (int k = 0; k <= kSizeSamples; ++k)
            box.add(curve->evalPoint(curve->startParam() + (curve->endParam() - curve->startParam()) * k / kSizeSamples));
        e.curve = std::move(curve);
    } else {
        e.evaluable = !edge.hasCurve() || es != AcBr::eUnsuitableGeometry;
        AcBrVertex v;
        AcGePoint3d p;
        if (edge.getVertex1(v) == AcBr::eOk && v.getPoint(p) == AcBr::eOk)
            box.add(p);
    }
    shape.edges.push_back(std::move(e));
    return it->second;
}

void noteFace(ShapeEdge& edge, int face)
{
    if (edge.faces[0] < 0)
        edge.faces[0] = face;
    else if (edge.faces[1] < 0)
        edge.faces[1] = face;
}

}  // namespace

bool readSolidShape(const AcDbEntity& entity, SolidShape& shape, std::string& why)
{
    AcBrBrep brep;
    switch (brep.set(entity)) {
    case AcBr::eOk:
        break;
    case AcBr::eBrepChanged:
        why = "данные не читаются (" + brep.reason() + ")";
        return false;
    case AcBr::eMissingGeometry:
    case AcBr::eNotApplicable:
    case AcBr::eUnsuitableGeometry:
    case AcBr::eNullObject:
        why = "нет данных формы";
        return false;
    }
    if (brep.isEmpty()) {
        why = "нет ни одной грани";
        return false;
    }
    std::unordered_map<std::size_t, int> seen;
    Box box;
    AcBrBrepFaceTraverser faces;
    for (faces.setBrep(brep); !faces.done(); faces.next()) {
        AcBrFace face;
        faces.getFace(face);
        ShapeFace f;
        std::unique_ptr<AcGeSurface> surface;
        if (face.getSurface(surface) == AcBr::eOk) {
            f.surface = std::move(surface);
            face.getOrientToSurface(f.outwardAlong);
        }
        const int faceIndex = static_cast<int>(shape.faces.size());
        AcBrFaceLoopTraverser loops;
        for (loops.setFace(face); !loops.done(); loops.next()) {
            AcBrLoop loop;
            loops.getLoop(loop);
            std::vector<EdgeUse> uses;
            AcBrLoopEdgeTraverser edges;
            for (edges.setLoop(loop); !edges.done(); edges.next()) {
                AcBrEdge edge;
                edges.getEdge(edge);
                EdgeUse use;
                use.edge = edgeOf(edge, shape, seen, box);
                edges.getEdgeOrientToLoop(use.along);
                noteFace(shape.edges[static_cast<std::size_t>(use.edge)], faceIndex);
                uses.push_back(use);
            }
            f.loops.push_back(std::move(uses));
        }
        shape.faces.push_back(std::move(f));
    }
    // Faces reach past their edges (a whole sphere or torus has none).
    AcDbExtents extents;
    if (entity.getGeomExtents(extents) == Acad::eOk) {
        box.add(extents.minPoint());
        box.add(extents.maxPoint());
    }
    shape.size = box.diagonal();
    if (!(shape.size > 0.0)) {
        why = "у формы нет размера";
        return false;
    }
    return true;
}

}  // namespace ozkpro
