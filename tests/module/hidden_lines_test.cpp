// Hidden lines across the solids of a run: a box with a cylinder standing in front of it, whose
// parts seen and hidden are checked against an independent ray test on the two shapes' own
// equations, and the dashed linetype of the picture.
#include <algorithm>
#include <cmath>
#include <functional>

#include "brep/primitives.h"
#include "conversion/entity_dispatcher.h"
#include "conversion/solid_pictures.h"
#include "db/linetype_table.h"
#include "module_test_support.h"
#include "projection/module_options.h"
#include "projection/project_point.h"

using namespace ozkpro;

namespace {

constexpr AxonometryType kIso = AxonometryType::kIsometric;
const AcGeVector3d kToViewer = AcGeVector3d(1, 1, 1).normal();

// The box [-5, 5]^3, and an upright cylinder of radius 1.5 on the axis x = y = 7 from z = -5 to 5,
// between the box and the viewer.
constexpr double kHalf = 5.0, kRadius = 1.5, kAxis = 7.0;

// Where the ray from p toward the viewer runs inside the box [-h, h]^3 (an empty range when it misses).
std::pair<double, double> boxRange(const AcGePoint3d& p, const AcGeVector3d& half)
{
    double lo = -1e300, hi = 1e300;
    for (int i = 0; i < 3; ++i) {
        const double a = (-half[i] - p[i]) / kToViewer[i], b = (half[i] - p[i]) / kToViewer[i];
        lo = std::max(lo, std::min(a, b));
        hi = std::min(hi, std::max(a, b));
    }
    return {lo, hi};
}

// Where the ray runs inside the upright cylinder of radius r about the axis x = ax, y = ay.
std::pair<double, double> cylinderRange(const AcGePoint3d& p, double r, double ax, double ay)
{
    const double ox = p.x - ax, oy = p.y - ay, dx = kToViewer.x, dy = kToViewer.y;
    const double qa = dx * dx + dy * dy, qb = 2 * (ox * dx + oy * dy), qc = ox * ox + oy * oy - r * r;
    const double disc = qb * qb - 4 * qa * qc;
    if (disc <= 0)
        return {0, -1};
    return {(-qb - std::sqrt(disc)) / (2 * qa), (-qb + std::sqrt(disc)) / (2 * qa)};
}

// Whether the ray from p toward the viewer passes through either solid beyond a tiny distance: slabs
// for the box, the quadric and its caps for the cylinder.
bool covered(const AcGePoint3d& p)
{
    const double eps = 1e-9;
    if (const auto [lo, hi] = boxRange(p, {kHalf, kHalf, kHalf}); hi > 1e-7 && hi > lo)
        return true;
    const double ox = p.x - kAxis, oy = p.y - kAxis, dx = kToViewer.x, dy = kToViewer.y;
    const double qa = dx * dx + dy * dy, qb = 2 * (ox * dx + oy * dy), qc = ox * ox + oy * oy - kRadius * kRadius;
    const double disc = qb * qb - 4 * qa * qc;
    if (disc > 0) {
        for (double t : {(-qb - std::sqrt(disc)) / (2 * qa), (-qb + std::sqrt(disc)) / (2 * qa)})
            if (t > eps && std::abs(p.z + t * kToViewer.z) <= kHalf)
                return true;
    }
    for (double z : {-kHalf, kHalf}) {
        const double t = (z - p.z) / kToViewer.z;
        if (t > eps && std::hypot(p.x + t * kToViewer.x - kAxis, p.y + t * kToViewer.y - kAxis) <= kRadius)
            return true;
    }
    return false;
}

// Whether the ray from p toward the viewer passes through the block [-5, 5] x [-5, 5] x [-2, 2] with
// an upright hole of radius 2 through its middle: it runs inside the block longer than inside the hole.
bool coveredByPlate(const AcGePoint3d& p)
{
    const auto [lo, hi] = boxRange(p, {5, 5, 2});
    const double from = std::max(lo, 1e-7);
    if (!(hi > from))
        return false;
    const auto [hlo, hhi] = cylinderRange(p, 2, 0, 0);
    const double inHole = std::max(0.0, std::min(hi, hhi) - std::max(from, hlo));
    return hi - from - inHole > 1e-7;
}

struct BoxEdge {
    AcGePoint3d a, b;
};

std::vector<BoxEdge> boxEdges(const AcGeVector3d& half = {kHalf, kHalf, kHalf})
{
    std::vector<BoxEdge> edges;
    for (int axis = 0; axis < 3; ++axis)
        for (double u : {-1.0, 1.0})
            for (double v : {-1.0, 1.0}) {
                AcGePoint3d a, b;
                a[axis] = -half[axis];
                b[axis] = half[axis];
                a[(axis + 1) % 3] = b[(axis + 1) % 3] = u * half[(axis + 1) % 3];
                a[(axis + 2) % 3] = b[(axis + 2) % 3] = v * half[(axis + 2) % 3];
                edges.push_back({a, b});
            }
    return edges;
}

// The box edge a drawn line lies on, and the line's ends as parameters along it (0 at a, 1 at b).
bool onBoxEdge(const AcDbLine& line, BoxEdge& edge, double& from, double& to,
               const std::vector<BoxEdge>& edges = boxEdges())
{
    for (const BoxEdge& e : edges) {
        const AcGePoint3d pa = projectByType(e.a, kIso), pb = projectByType(e.b, kIso);
        const AcGeVector3d d = pb - pa;
        const auto param = [&](const AcGePoint3d& p) { return (p - pa).dotProduct(d) / d.lengthSqrd(); };
        const auto off = [&](const AcGePoint3d& p) { return ((p - pa) - d * param(p)).length(); };
        const AcGePoint3d mid = line.startPoint() + (line.endPoint() - line.startPoint()) * 0.5;
        if (off(line.startPoint()) < 1e-9 && off(line.endPoint()) < 1e-9 && param(mid) > 0 && param(mid) < 1) {
            edge = e;
            from = std::min(param(line.startPoint()), param(line.endPoint()));
            to = std::max(param(line.startPoint()), param(line.endPoint()));
            return true;
        }
    }
    return false;
}

AcGePoint3d along(const BoxEdge& e, double t) { return e.a + (e.b - e.a) * t; }

// The seen length of each box edge, as a fraction of the edge, measured on the drawn lines; each
// drawn part is checked seen in its middle and near its ends, and a part that ends inside its edge
// ends where seeing ends, to 1e-6 of the size.
std::vector<double> seenLengths(const std::vector<std::unique_ptr<AcDbEntity>>& all, const std::vector<BoxEdge>& edges,
                                const std::function<bool(const AcGePoint3d&)>& hidden, double size, int& parts)
{
    std::vector<double> drawn(edges.size(), 0.0);
    parts = 0;
    for (const AcDbLine* line : ofClass<AcDbLine>(all)) {
        BoxEdge edge;
        double from = 0, to = 0;
        if (!onBoxEdge(*line, edge, from, to, edges))
            continue;
        ++parts;
        for (double f : {0.01, 0.5, 0.99})
            EXPECT_FALSE(hidden(along(edge, from + (to - from) * f))) << "a drawn part is seen";
        const double step = 1e-6 * size / edge.a.distanceTo(edge.b);
        for (const double end : {from, to}) {
            if (end > 1e-12 && end < 1 - 1e-12) {
                EXPECT_NE(hidden(along(edge, end - step)), hidden(along(edge, end + step))) << "a part ends where seeing ends";
            }
        }
        for (std::size_t k = 0; k < edges.size(); ++k)
            if (edges[k].a == edge.a && edges[k].b == edge.b)
                drawn[k] += to - from;
    }
    for (std::size_t k = 0; k < edges.size(); ++k) {
        int seen = 0;
        constexpr int kSamples = 20000;
        for (int s = 0; s < kSamples; ++s)
            seen += hidden(along(edges[k], (s + 0.5) / kSamples)) ? 0 : 1;
        EXPECT_NEAR(drawn[k], static_cast<double>(seen) / kSamples, 2.0 / kSamples) << "edge " << k;
    }
    return drawn;
}

class HiddenLinesTest : public ModuleTest {
protected:
    void TearDown() override
    {
        resetOptions();
        discardSolidPictures();
        ModuleTest::TearDown();
    }
    void convertScene()
    {
        AcDb3dSolid box, cylinder;
        ASSERT_EQ(box.createBox(2 * kHalf, 2 * kHalf, 2 * kHalf), Acad::eOk);
        ASSERT_EQ(cylinder.createFrustum(2 * kHalf, kRadius, kRadius, kRadius), Acad::eOk);
        ASSERT_EQ(cylinder.transformBy(AcGeMatrix3d::translation({kAxis, kAxis, 0})), Acad::eOk);
        EXPECT_EQ(convertEntity(target, ids, box, kIso), 1);
        EXPECT_EQ(convertEntity(target, ids, cylinder, kIso), 1);
        EXPECT_TRUE(output().empty()) << "drawn at the run's end";
        drawSolidPictures(target, ids, kIso);
    }
};

TEST_F(HiddenLinesTest, SeenPartsOfTheBoxAreExactlyThoseNoSolidCovers)
{
    ASSERT_TRUE(setOptionValue(OptionId::kHidden, "hide"));
    convertScene();
    int parts = 0;
    const std::vector<double> drawn = seenLengths(output(), boxEdges(), covered, 2 * std::sqrt(3.0) * kHalf, parts);
    EXPECT_EQ(parts, 9) << "one part for each of the box's seen edges";
    // The three edges at the far corner are hidden whole, and the cylinder hides parts of the near ones.
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), 0.0), 3);
    EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(), [](double d) { return d > 0.0 && d < 0.99; }), 3);
}

TEST_F(HiddenLinesTest, DashedPartsAreDrawnOnThePicturesDashedLinetype)
{
    ASSERT_TRUE(setOptionValue(OptionId::kHidden, "dashed"));
    convertScene();
    const auto all = output();
    int dashedParts = 0, seenParts = 0;
    for (const auto& e : all) {
        if (e->linetype() == "GOST2303_DASHED")
            ++dashedParts;
        else
            ++seenParts;
        EXPECT_TRUE(e->linetype() == "GOST2303_DASHED" || e->linetype() == "ByLayer") << e->linetype();
    }
    EXPECT_GE(dashedParts, 4) << "the far corner's three edges and the cylinder's hidden half circle";
    EXPECT_GT(seenParts, dashedParts);
    // Every edge of the box is drawn whole, seen and hidden parts together.
    std::vector<double> drawn(12, 0.0);
    for (const AcDbLine* line : ofClass<AcDbLine>(all)) {
        BoxEdge edge;
        double from = 0, to = 0;
        if (!onBoxEdge(*line, edge, from, to))
            continue;
        const auto edges = boxEdges();
        for (std::size_t k = 0; k < edges.size(); ++k)
            if (edges[k].a == edge.a && edges[k].b == edge.b)
                drawn[k] += to - from;
        EXPECT_EQ(line->linetype() == "GOST2303_DASHED", covered(along(edge, 0.5 * (from + to))));
    }
    for (double length : drawn)
        EXPECT_NEAR(length, 1.0, 1e-12);
    AcDbLinetypeTable* table = nullptr;
    ASSERT_EQ(target.getLinetypeTable(table, AcDb::kForRead), Acad::eOk);
    AcDbLinetypeTableRecord* record = nullptr;
    ASSERT_EQ(table->getAt("GOST2303_DASHED", record, AcDb::kForRead), Acad::eOk);
    table->close();
    ASSERT_EQ(record->numDashes(), 2);
    EXPECT_GT(record->dashLengthAt(0), 0.0);
    EXPECT_LT(record->dashLengthAt(1), 0.0);
    EXPECT_TRUE(record->hasGaps());
    record->close();
}

TEST_F(HiddenLinesTest, AFaceWithAHoleHidesWhatLiesBehindItsMaterialOnly)
{
    // A block with an upright hole: its back edges show through the hole and nowhere else. The faces'
    // bounds used to take crossings of the loops that lay off the line they were sought on.
    ASSERT_TRUE(setOptionValue(OptionId::kHidden, "hide"));
    ozk::brep::SolidModel m = ozk::brep::boxModel(10, 10, 4);
    const auto circle = [&](double z, const AcGeVector3d& normal) {
        m.vertices.push_back({AcGePoint3d(2, 0, z)});
        m.curves.push_back(ozk::brep::EllipseCurve{{0, 0, z}, normal, {2, 0, 0}, 1.0});
        ozk::brep::Edge e;
        e.start = e.end = static_cast<int>(m.vertices.size()) - 1;
        e.curve = static_cast<int>(m.curves.size()) - 1;
        m.edges.push_back(e);
        return static_cast<int>(m.edges.size()) - 1;
    };
    const int low = circle(-2, {0, 0, 1}), high = circle(2, {0, 0, -1});
    m.faces[0].loops.push_back({{ozk::brep::Coedge{low, false}}});
    m.faces[1].loops.push_back({{ozk::brep::Coedge{high, false}}});
    m.surfaces.push_back(ozk::brep::ConeSurface{{0, 0, -2}, {0, 0, 1}, {2, 0, 0}, 1.0, 0.0, -1.0});
    ozk::brep::Face wall;
    wall.surface = static_cast<int>(m.surfaces.size()) - 1;
    wall.loops = {{{ozk::brep::Coedge{low, true}}}, {{ozk::brep::Coedge{high, true}}}};
    m.faces.push_back(wall);
    AcDb3dSolid plate;
    ASSERT_EQ(plate.setModel(std::move(m)), Acad::eOk);
    EXPECT_EQ(convertEntity(target, ids, plate, kIso), 1);
    drawSolidPictures(target, ids, kIso);
    int parts = 0;
    const auto edges = boxEdges({5, 5, 2});
    const std::vector<double> drawn = seenLengths(output(), edges, coveredByPlate, std::hypot(10, 10, 4), parts);
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), 0.0), 3) << "the far corner's edges";
}

}  // namespace
