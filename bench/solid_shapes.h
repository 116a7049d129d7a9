// Hand-written solids for the tests of solid conversion and the pictures compared with other programs,
// each assembled face by face with its loops running counter-clockwise seen from outside.
#pragma once

#include <cmath>
#include <map>
#include <numbers>

#include "brep/model_assembly.h"
#include "brep/primitives.h"

namespace solid_shapes {

using ozk::brep::ModelAssembly;
using ozk::brep::SolidModel;

// Straight edges between vertices, each made once and used either way.
class Lines {
public:
    explicit Lines(ModelAssembly& a) : m_a(a) {}
    ozk::brep::Coedge operator()(int from, int to)
    {
        if (const auto it = m_edges.find({to, from}); it != m_edges.end())
            return ModelAssembly::use(it->second, true);
        return ModelAssembly::use(m_edges[{from, to}] = m_a.line(from, to));
    }

private:
    ModelAssembly& m_a;
    std::map<std::pair<int, int>, int> m_edges;
};

// A hemisphere on the XY plane: its dome and its base disc share the base circle.
inline SolidModel hemisphere(double r)
{
    ModelAssembly a;
    const int rim = a.ellipse(AcGePoint3d::kOrigin, {0, 0, -1}, {r, 0, 0});
    a.face(ozk::brep::SphereSurface{AcGePoint3d::kOrigin, r}, {ModelAssembly::loop({ModelAssembly::use(rim, true)})});
    a.face(ozk::brep::PlaneSurface{AcGePoint3d::kOrigin, {0, 0, -1}}, {ModelAssembly::loop({ModelAssembly::use(rim)})});
    return a.take();
}

// The half x >= 0 of an upright cylinder of radius r from z = 0 to z = h.
inline SolidModel halfCylinder(double r, double h)
{
    ModelAssembly a;
    Lines line(a);
    const int a0 = a.vertex({0, -r, 0}), a1 = a.vertex({0, r, 0}), b0 = a.vertex({0, -r, h}), b1 = a.vertex({0, r, h});
    const AcGeVector3d z(0, 0, 1);
    const int bottom = a.ellipseArc(a0, a1, {0, 0, 0}, z, {r, 0, 0});
    const int top = a.ellipseArc(b0, b1, {0, 0, h}, z, {r, 0, 0});
    a.face(ozk::brep::ConeSurface{{0, 0, 0}, z, {r, 0, 0}, 1, 0, 1},
           {ModelAssembly::loop({ModelAssembly::use(bottom), line(a1, b1), ModelAssembly::use(top, true), line(b0, a0)})});
    a.face(ozk::brep::PlaneSurface{{0, 0, 0}, {-1, 0, 0}}, {ModelAssembly::loop({line(a0, b0), line(b0, b1), line(b1, a1), line(a1, a0)})});
    a.face(ozk::brep::PlaneSurface{{0, 0, 0}, {0, 0, -1}}, {ModelAssembly::loop({ModelAssembly::use(bottom, true), line(a0, a1)})});
    a.face(ozk::brep::PlaneSurface{{0, 0, h}, z}, {ModelAssembly::loop({ModelAssembly::use(top), line(b1, b0)})});
    return a.take();
}

// An upright cylinder of radius r from z = 0 to z = h whose bottom is one whole circle and whose top
// is cut into arcs at the given angles; the arcs are elliptical edges when asEllipse is set.
inline SolidModel cylinderWithSplitTop(double r, double h, std::vector<double> cuts, bool asEllipse = false)
{
    ModelAssembly a;
    const AcGeVector3d z(0, 0, 1);
    const int bottom = a.ellipse({0, 0, 0}, -z, {r, 0, 0});
    std::vector<int> vertices, arcs;
    for (double t : cuts)
        vertices.push_back(a.vertex({r * std::cos(t), r * std::sin(t), h}));
    for (std::size_t i = 0; i < cuts.size(); ++i)
        arcs.push_back(a.ellipseArc(vertices[i], vertices[(i + 1) % cuts.size()], {0, 0, h}, z,
                                    asEllipse ? AcGeVector3d(0, r, 0) : AcGeVector3d(r, 0, 0), asEllipse ? 1.0 - 1e-9 : 1.0));
    ozk::brep::Loop wallTop, topLoop;
    for (auto it = arcs.rbegin(); it != arcs.rend(); ++it)
        wallTop.coedges.push_back(ModelAssembly::use(*it, true));
    for (int arc : arcs)
        topLoop.coedges.push_back(ModelAssembly::use(arc));
    a.face(ozk::brep::ConeSurface{{0, 0, 0}, z, {r, 0, 0}, 1, 0, 1}, {ModelAssembly::loop({ModelAssembly::use(bottom, true)}), wallTop});
    a.face(ozk::brep::PlaneSurface{{0, 0, 0}, -z}, {ModelAssembly::loop({ModelAssembly::use(bottom)})});
    a.face(ozk::brep::PlaneSurface{{0, 0, h}, z}, {topLoop});
    return a.take();
}

// An upright cylinder of radius r from z = 0 to z = h with a hemispherical cap: the circle where the
// wall meets the cap is a smooth edge.
inline SolidModel capsule(double r, double h)
{
    ModelAssembly a;
    const AcGeVector3d z(0, 0, 1);
    const int bottom = a.ellipse({0, 0, 0}, -z, {r, 0, 0});
    const int rim = a.ellipse({0, 0, h}, z, {r, 0, 0});
    a.face(ozk::brep::ConeSurface{{0, 0, 0}, z, {r, 0, 0}, 1, 0, 1},
           {ModelAssembly::loop({ModelAssembly::use(bottom, true)}), ModelAssembly::loop({ModelAssembly::use(rim, true)})});
    a.face(ozk::brep::PlaneSurface{{0, 0, 0}, -z}, {ModelAssembly::loop({ModelAssembly::use(bottom)})});
    a.face(ozk::brep::SphereSurface{{0, 0, h}, r}, {ModelAssembly::loop({ModelAssembly::use(rim)})});
    return a.take();
}

}  // namespace solid_shapes
