// The B-rep traversal interface: faces, loops, edges once, surfaces and curves as geometry objects,
// and the refusals of entities without a shape.
#include <gtest/gtest.h>

#include <set>

#include "br/traversers.h"
#include "brep/model_assembly.h"
#include "brep/primitives.h"
#include "db/entities.h"
#include "ge/circ_arc3d.h"
#include "ge/cone.h"
#include "ge/line_seg3d.h"
#include "ge/plane.h"
#include "ge/sphere.h"

namespace {

AcDb3dSolid solidOf(ozk::brep::SolidModel model)
{
    AcDb3dSolid solid;
    EXPECT_EQ(solid.setFacesOf(std::make_shared<const ozk::brep::SolidModel>(std::move(model)), {}, AcGeMatrix3d()),
              Acad::eOk);
    return solid;
}

TEST(BrepTraversal, ABoxHasSixFacesOfOneLoopAndTwelveEdgesEachUsedTwiceBothWays)
{
    AcDb3dSolid box;
    ASSERT_EQ(box.createBox(4, 2, 1), Acad::eOk);
    AcBrBrep brep;
    ASSERT_EQ(brep.set(box), AcBr::eOk);
    std::map<std::size_t, std::vector<bool>> uses;
    std::vector<AcBrLoop> outerLoops;
    int faces = 0;
    AcBrBrepFaceTraverser ft;
    for (ft.setBrep(brep); !ft.done(); ft.next()) {
        AcBrFace face;
        ASSERT_EQ(ft.getFace(face), AcBr::eOk);
        ++faces;
        std::unique_ptr<AcGeSurface> surface;
        ASSERT_EQ(face.getSurface(surface), AcBr::eOk);
        const auto* plane = dynamic_cast<const AcGePlane*>(surface.get());
        ASSERT_TRUE(plane);
        bool along = false;
        ASSERT_EQ(face.getOrientToSurface(along), AcBr::eOk);
        int loops = 0;
        AcBrFaceLoopTraverser lt;
        for (lt.setFace(face); !lt.done(); lt.next()) {
            AcBrLoop loop;
            ASSERT_EQ(lt.getLoop(loop), AcBr::eOk);
            AcBrFace owner;
            ASSERT_EQ(loop.getFace(owner), AcBr::eOk);
            EXPECT_TRUE(owner.isEqualTo(face));
            outerLoops.push_back(loop);
            ++loops;
            AcBrLoopEdgeTraverser et;
            int edges = 0;
            for (et.setLoop(loop); !et.done(); et.next(), ++edges) {
                AcBrEdge edge;
                bool forward = false;
                ASSERT_EQ(et.getEdge(edge), AcBr::eOk);
                ASSERT_EQ(et.getEdgeOrientToLoop(forward), AcBr::eOk);
                uses[edge.subentIndex()].push_back(forward);
                std::unique_ptr<AcGeCurve3d> curve;
                ASSERT_EQ(edge.getCurve(curve), AcBr::eOk);
                const auto* line = dynamic_cast<const AcGeLineSeg3d*>(curve.get());
                ASSERT_TRUE(line);
                // The edge lies on its face's plane, whose normal is the face's outward one here.
                EXPECT_NEAR((line->startPoint() - plane->pointOnPlane()).dotProduct(plane->normal()), 0.0, 1e-12);
            }
            EXPECT_EQ(edges, 4);
        }
        EXPECT_EQ(loops, 1);
    }
    EXPECT_EQ(faces, 6);
    ASSERT_EQ(outerLoops.size(), 6u);
    for (std::size_t i = 0; i < outerLoops.size(); ++i)
        for (std::size_t j = 0; j < outerLoops.size(); ++j)
            EXPECT_EQ(outerLoops[i].isEqualTo(outerLoops[j]), i == j) << "the loops of faces " << i << " and " << j;
    ASSERT_EQ(uses.size(), 12u);
    for (const auto& [index, senses] : uses) {
        ASSERT_EQ(senses.size(), 2u);
        EXPECT_NE(senses[0], senses[1]) << "neighbouring faces run a shared edge opposite ways";
    }
    std::set<std::size_t> once;
    AcBrBrepEdgeTraverser all;
    for (all.setBrep(brep); !all.done(); all.next()) {
        AcBrEdge edge;
        ASSERT_EQ(all.getEdge(edge), AcBr::eOk);
        EXPECT_TRUE(once.insert(edge.subentIndex()).second) << "each edge once";
    }
    EXPECT_EQ(once.size(), 12u);
}

TEST(BrepTraversal, SurfacesAndCurvesAreTheirKindsAndFacesKnowTheirOutside)
{
    // A cone and a sphere: each surface's normal at a point of the face, turned by the orientation,
    // points out of the material.
    const auto outward = [](const AcDb3dSolid& solid, const AcGePoint3d& inside) {
        AcBrBrep brep;
        EXPECT_EQ(brep.set(solid), AcBr::eOk);
        AcBrBrepFaceTraverser ft;
        for (ft.setBrep(brep); !ft.done(); ft.next()) {
            AcBrFace face;
            ft.getFace(face);
            std::unique_ptr<AcGeSurface> s;
            ASSERT_EQ(face.getSurface(s), AcBr::eOk);
            bool along = false;
            face.getOrientToSurface(along);
            const AcGePoint2d uv(0.3, dynamic_cast<const AcGeSphere*>(s.get()) ? 0.4 : 0.5);
            const AcGePoint3d p = s->evalPoint(uv);
            const AcGeVector3d n = s->normal(uv) * (along ? 1.0 : -1.0);
            if (!dynamic_cast<const AcGePlane*>(s.get())) {
                EXPECT_GT(n.dotProduct(p - inside), 0.0) << "the outward normal points away from the inside";
            }
            EXPECT_TRUE(s->paramOf(p).x == uv.x || std::abs(s->paramOf(p).x - uv.x) < 1e-12);
        }
    };
    AcDb3dSolid cone, sphere;
    ASSERT_EQ(cone.createFrustum(4, 2, 2, 1), Acad::eOk);
    ASSERT_EQ(sphere.createSphere(3), Acad::eOk);
    outward(cone, AcGePoint3d(0, 0, 0));
    outward(sphere, AcGePoint3d(0, 0, 0));
    AcBrBrep brep;
    ASSERT_EQ(brep.set(cone), AcBr::eOk);
    AcBrBrepFaceTraverser ft;
    ft.setBrep(brep);
    AcBrFace lateral;
    ft.getFace(lateral);
    std::unique_ptr<AcGeSurface> s;
    ASSERT_EQ(lateral.getSurface(s), AcBr::eOk);
    EXPECT_TRUE(dynamic_cast<const AcGeCone*>(s.get()));
    AcBrBrepEdgeTraverser et;
    et.setBrep(brep);
    AcBrEdge rim;
    et.getEdge(rim);
    std::unique_ptr<AcGeCurve3d> c;
    ASSERT_EQ(rim.getCurve(c), AcBr::eOk);
    EXPECT_TRUE(dynamic_cast<const AcGeCircArc3d*>(c.get()));
    EXPECT_TRUE(rim.isClosed());
}

TEST(BrepTraversal, EntitiesWithoutAShapeAreRefused)
{
    AcBrBrep brep;
    const AcDbLine line({0, 0, 0}, {1, 0, 0});
    EXPECT_EQ(brep.set(line), AcBr::eNotApplicable);
    const AcDb3dSolid empty;
    EXPECT_EQ(brep.set(empty), AcBr::eMissingGeometry);
    AcDb3dSolid broken;
    ASSERT_EQ(broken.setSatLines({"700 0 1 0", "junk"}), Acad::eOk);
    EXPECT_EQ(brep.set(broken), AcBr::eBrepChanged);
    EXPECT_FALSE(brep.reason().empty());
    AcBrBrepFaceTraverser ft;
    EXPECT_EQ(ft.setBrep(brep), AcBr::eNullObject);
    EXPECT_TRUE(ft.done());
    // A face on a surface kind that is only recognised has no surface to give; a cone's apex edge no
    // curve.
    ozk::brep::ModelAssembly a;
    a.face(ozk::brep::RecognisedSurface{"helix_spl_sur"}, {});
    const AcDb3dSolid odd = solidOf(a.take());
    ASSERT_EQ(brep.set(odd), AcBr::eOk);
    ft.setBrep(brep);
    AcBrFace face;
    ASSERT_EQ(ft.getFace(face), AcBr::eOk);
    std::unique_ptr<AcGeSurface> s;
    EXPECT_EQ(face.getSurface(s), AcBr::eUnsuitableGeometry);
    AcDb3dSolid cone;
    ASSERT_EQ(cone.createFrustum(4, 2, 2, 0), Acad::eOk);
    ASSERT_EQ(brep.set(cone), AcBr::eOk);
    int withoutCurve = 0;
    AcBrBrepEdgeTraverser et;
    for (et.setBrep(brep); !et.done(); et.next()) {
        AcBrEdge edge;
        et.getEdge(edge);
        std::unique_ptr<AcGeCurve3d> c;
        if (!edge.hasCurve()) {
            ++withoutCurve;
            EXPECT_EQ(edge.getCurve(c), AcBr::eMissingGeometry);
        }
    }
    EXPECT_EQ(withoutCurve, 1);
}

}  // namespace
