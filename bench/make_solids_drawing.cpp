// Generates a drawing of N 3D solids of one kind on a grid, for the solids benchmark: cylinders,
// boxes, or flanges (a ring with a bore and eight bolt holes), each tilted a little differently; a
// grid of boxes and cylinders packed so close that in the picture each hides part of its neighbours;
// one prism of N sides; or, for the pictures compared with other programs, one sphere, torus,
// hemisphere or half cylinder.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "brep/model_assembly.h"
#include "bench/solid_shapes.h"
#include "brep/primitives.h"
#include "db/database.h"
#include "db/entities.h"
#include "dxf/dxf_io.h"

namespace {

using ozk::brep::ModelAssembly;

// A ring of outer radius 57.5 and bore 45, 10 thick, with eight holes of radius 3.3 on a circle of
// radius 51.25: two planar faces with ten circles each and ten cylindrical walls.
ozk::brep::SolidModel flange()
{
    constexpr double outer = 57.5, bore = 45.0, pitch = 51.25, hole = 3.3, thickness = 10.0;
    constexpr int holes = 8;
    ModelAssembly a;
    const AcGeVector3d up(0, 0, 1), down(0, 0, -1);
    struct Wall {
        AcGePoint3d centre;
        double radius;
        bool inward;  // a bore or a hole: the wall faces its axis
        int low = -1, high = -1;
    };
    std::vector<Wall> walls{{{0, 0, 0}, outer, false}, {{0, 0, 0}, bore, true}};
    for (int k = 0; k < holes; ++k) {
        const double t = 2 * 3.141592653589793 * k / holes;
        walls.push_back({{pitch * std::cos(t), pitch * std::sin(t), 0}, hole, true});
    }
    for (Wall& w : walls) {
        w.low = a.ellipse(w.centre, down, {w.radius, 0, 0});
        w.high = a.ellipse(w.centre + up * thickness, up, {w.radius, 0, 0});
    }
    std::vector<ozk::brep::Loop> bottom, top;
    for (const Wall& w : walls) {
        bottom.push_back(ModelAssembly::loop({ModelAssembly::use(w.low, w.inward)}));
        top.push_back(ModelAssembly::loop({ModelAssembly::use(w.high, w.inward)}));
    }
    a.face(ozk::brep::PlaneSurface{{0, 0, 0}, down}, bottom);
    a.face(ozk::brep::PlaneSurface{{0, 0, thickness}, up}, top);
    for (const Wall& w : walls)
        a.face(ozk::brep::ConeSurface{w.centre, up, {w.radius, 0, 0}, 1.0, 0.0, w.inward ? -1.0 : 1.0},
               {ModelAssembly::loop({ModelAssembly::use(w.low, !w.inward)}),
                ModelAssembly::loop({ModelAssembly::use(w.high, !w.inward)})});
    return a.take();
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4 || argc > 5) {
        std::fprintf(stderr, "usage: make_solids_drawing cylinders|boxes|flanges|grid|prism|sphere|torus|hemisphere|half-cylinder COUNT OUTPUT.dxf [R2010|R2018]\n");
        return 2;
    }
    const std::string kind = argv[1];
    const long count = std::strtol(argv[2], nullptr, 10);
    const bool sab = argc == 5 && std::strcmp(argv[4], "R2018") == 0;
    const bool single = kind == "sphere" || kind == "torus" || kind == "hemisphere" || kind == "half-cylinder";
    if ((kind != "cylinders" && kind != "boxes" && kind != "flanges" && kind != "grid" && kind != "prism" && !single) ||
        (kind == "prism" && count < 3)) {
        std::fprintf(stderr, "make_solids_drawing: unknown kind %s (or a prism of fewer than 3 sides)\n", kind.c_str());
        return 2;
    }
    const double spacing = kind == "flanges" ? 150.0 : kind == "grid" ? 9.0 : 15.0;
    const ozk::brep::SolidModel ring = kind == "flanges" ? flange() : ozk::brep::SolidModel{};
    const long solids = kind == "prism" || single ? 1 : count;
    AcDbDatabase db(true);
    AcDbBlockTableRecord* space = nullptr;
    acdbOpenObject(space, db.modelSpaceId(), AcDb::kForWrite);
    for (long i = 0; i < solids; ++i) {
        auto* solid = new AcDb3dSolid;
        if (kind == "cylinders" || (kind == "grid" && i % 2 == 1))
            solid->createFrustum(6.0, 2.0, 2.0, 2.0);
        else if (kind == "boxes" || kind == "grid")
            solid->createBox(8.0, 5.0, 3.0);
        else if (kind == "prism")
            solid->setModel(ozk::brep::prismModel(static_cast<int>(count), 50.0, 10.0));
        else if (kind == "sphere")
            solid->createSphere(30.0);
        else if (kind == "torus")
            solid->createTorus(40.0, 10.0);
        else if (kind == "hemisphere")
            solid->setModel(solid_shapes::hemisphere(30.0));
        else if (kind == "half-cylinder")
            solid->setModel(solid_shapes::halfCylinder(20.0, 60.0));
        else
            solid->setModel(ring);
        const double x = static_cast<double>(i % 100) * spacing, y = static_cast<double>(i / 100) * spacing;
        const AcGeMatrix3d tilt = AcGeMatrix3d::rotation(0.1 * static_cast<double>(i % 5), AcGeVector3d::kXAxis);
        solid->transformBy(AcGeMatrix3d::translation({x, y, 0.0}) * tilt);
        if (sab) {
            // R2013 and later keep the model as SAB in the ACDSDATA section.
            const std::string bytes = solid->savedSabData();
            solid->setSatLines({});
            solid->setSabData(bytes);
        }
        solid->setColorIndex(static_cast<std::uint16_t>(1 + i % 7));
        AcDbObjectId id;
        space->appendAcDbEntity(id, solid);
        solid->close();
    }
    space->close();
    ozk::dxf::writeDxfFile(db, argv[3], sab ? AcDb::DwgVersion::kR2018 : AcDb::DwgVersion::kR2010);
    return 0;
}
