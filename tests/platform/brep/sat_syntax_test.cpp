// SAT as files spell it: the versions' record layouts, records that wrap or share lines, counted
// strings, sequence numbers; and data that are not SAT, refused with a reason that names the record.
#include <gtest/gtest.h>

#include <sstream>

#include "brep/acis_error.h"
#include "brep/sat_reader.h"
#include "brep/solid_model.h"

namespace ozk::brep::test {
namespace {

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A right triangle in the XY plane, as version 4.0 writes it: no ids, edges without parameters.
const char* const kTriangle400 =
    "400 0 1 0\n"
    "12 Hand written 12 ACIS 4.00 NT 0\n"
    "1 9.9999999999999995e-007 1e-010\n"
    "body $-1 $1 $-1 $-1 #\n"
    "lump $-1 $-1 $2 $0 #\n"
    "shell $-1 $-1 $-1 $3 $-1 $1 #\n"
    "face $-1 $-1 $4 $2 $-1 $5 forward single #\n"
    "loop $-1 $-1 $6 $3 #\n"
    "plane-surface $-1 0 0 0 0 0 1 1 0 0 forward_v I I I I #\n"
    "coedge $-1 $7 $8 $-1 $9 forward $4 $-1 #\n"
    "coedge $-1 $8 $6 $-1 $10 forward $4 $-1 #\n"
    "coedge $-1 $6 $7 $-1 $11 reversed $4 $-1 #\n"
    "edge $-1 $12 $13 $6 $15 forward #\n"
    "edge $-1 $13 $14 $7 $16 forward #\n"
    "edge $-1 $12 $14 $8 $17 forward #\n"
    "vertex $-1 $9 $18 #\n"
    "vertex $-1 $10 $19 #\n"
    "vertex $-1 $11 $20 #\n"
    "straight-curve $-1 0 0 0 1 0 0 I I #\n"
    "straight-curve $-1 1 0 0 -1 1 0 I I #\n"
    "straight-curve $-1 0 0 0 0 1 0 I I #\n"
    "point $-1 0 0 0 #\n"
    "point $-1 1 0 0 #\n"
    "point $-1 0 1 0 #\n"
    "End-of-ACIS-data\n";

// The same triangle as version 7.0 writes it: ids and the further pointer, edge parameters and a
// convexity string.
const char* const kTriangle700 =
    "700 0 1 0\n"
    "@12 Hand written @12 ACIS 32.0 NT @24 Thu Jan 01 00:00:00 1970\n"
    "1 9.9999999999999995e-007 1e-010\n"
    "body $-1 -1 $-1 $1 $-1 $-1 #\n"
    "lump $-1 -1 $-1 $-1 $2 $0 #\n"
    "shell $-1 -1 $-1 $-1 $-1 $3 $-1 $1 #\n"
    "face $-1 -1 $-1 $-1 $4 $2 $-1 $5 forward single #\n"
    "loop $-1 -1 $-1 $-1 $6 $3 #\n"
    "plane-surface $-1 -1 $-1 0 0 0 0 0 1 1 0 0 forward_v I I I I #\n"
    "coedge $-1 -1 $-1 $7 $8 $-1 $9 forward $4 $-1 #\n"
    "coedge $-1 -1 $-1 $8 $6 $-1 $10 forward $4 $-1 #\n"
    "coedge $-1 -1 $-1 $6 $7 $-1 $11 reversed $4 $-1 #\n"
    "edge $-1 -1 $-1 $12 0 $13 1 $6 $15 forward @7 unknown #\n"
    "edge $-1 -1 $-1 $13 0 $14 1.4142135623730951 $7 $16 forward @7 unknown #\n"
    "edge $-1 -1 $-1 $12 0 $14 1 $8 $17 forward @7 unknown #\n"
    "vertex $-1 -1 $-1 $9 $18 #\n"
    "vertex $-1 -1 $-1 $10 $19 #\n"
    "vertex $-1 -1 $-1 $11 $20 #\n"
    "straight-curve $-1 -1 $-1 0 0 0 1 0 0 I I #\n"
    "straight-curve $-1 -1 $-1 1 0 0 -1 1 0 I I #\n"
    "straight-curve $-1 -1 $-1 0 0 0 0 1 0 I I #\n"
    "point $-1 -1 $-1 0 0 0 #\n"
    "point $-1 -1 $-1 1 0 0 #\n"
    "point $-1 -1 $-1 0 1 0 #\n"
    "End-of-ACIS-data\n";

std::string replaced(std::string s, const std::string& from, const std::string& to)
{
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

// The triangle's shape, whatever the spelling: one face of one loop of three coedges, and its corners
// visited in the loop's order.
void expectTriangle(const SolidModel& m)
{
    ASSERT_EQ(m.faces.size(), 1u);
    ASSERT_EQ(m.faces[0].loops.size(), 1u);
    const Loop& loop = m.faces[0].loops[0];
    ASSERT_EQ(loop.coedges.size(), 3u);
    EXPECT_TRUE(loop.coedges[2].reversed);
    ASSERT_EQ(m.vertices.size(), 3u);
    EXPECT_TRUE(m.vertices[1].point.isEqualTo({1, 0, 0}));
    EXPECT_TRUE(m.vertices[2].point.isEqualTo({0, 1, 0}));
    ASSERT_EQ(m.curves.size(), 3u);
    EXPECT_TRUE(std::get<StraightCurve>(m.curves[1]).direction.isEqualTo(AcGeVector3d(-1, 1, 0).normal()));
    EXPECT_TRUE(std::holds_alternative<PlaneSurface>(m.surfaces.at(0)));
}

TEST(SatSyntax, EverySpellingOfTheTriangleReadsAsTheTriangle)
{
    const std::string v700 = kTriangle700;
    const std::string header700 = v700.substr(0, v700.find("body"));
    const std::string records700 = v700.substr(header700.size());
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"version 4.0", kTriangle400},
        {"version 7.0", v700},
        {"ASM versions give vertices a use count", replaced(replaced(v700, "700 0 1 0", "21500 0 1 0"),
                                                            "vertex $-1 -1 $-1 $9 $18", "vertex $-1 -1 $-1 $9 0 $18")},
        {"all records on one line", header700 + replaced(records700, " #\n", " #")},
        {"a record wraps", header700 + replaced(records700, " $-1 I I #", "\n$-1\nI I #")},
        {"records run into each other", header700 + replaced(records700, " #\n", "#")},
        {"records carry their sequence numbers", header700 + replaced(records700, "\nedge ", "\n-12 edge ")},
        {"a counted string holds '#' and spaces", replaced(v700, "@7 unknown", "@9 un # kown")},
        {"a counted header without '@'", replaced(v700, "@12 Hand written @12 ACIS 32.0 NT @24 Thu Jan 01 00:00:00 1970",
                                                  "12 Hand written 12 ACIS 32.0 NT 0")},
        {"the history marker ends the model", replaced(v700, "End-of-ACIS-data", "Begin-of-ACIS-History-data\nnot SAT")},
        {"no end marker", replaced(v700, "End-of-ACIS-data\n", "")},
        {"exponents and signs", replaced(v700, "point $-1 -1 $-1 1 0 0", "point $-1 -1 $-1 +1.0e+00 -0 0")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SolidModel m;
        ASSERT_NO_THROW(m = readSatModel(linesOf(c.text)));
        expectTriangle(m);
    }
}

TEST(SatSyntax, DataThatAreNotSatAreRefusedWithTheirReason)
{
    const std::string v700 = kTriangle700;
    const struct {
        const char* what;
        std::string text;
        const char* reason;
    } cases[] = {
        {"two lines", "700 0 1 0\n@1 x @1 y @1 z\n", "header of three lines"},
        {"a version before 400", replaced(v700, "700 0 1 0", "300 0 1 0"), "older than 400"},
        {"a header line of words", replaced(v700, "700 0 1 0", "seven hundred"), "not a list of numbers"},
        // Used to be cast to an integer unchecked, which is undefined for a number this size.
        {"a version beyond any integer", replaced(v700, "700 0 1 0", "7e300 0 1 0"), "version is not a whole number"},
        {"a unit that is not finite", replaced(v700, "1 9.9999999999999995e-007 1e-010", "inf 1 1"),
         "not a list of numbers"},
        {"a record without its '#'", replaced(v700, "0 1 0 #\nEnd-of-ACIS-data\n", "0 1 0\n"), "before the record's '#'"},
        {"a pointer past the end", replaced(v700, "$20 #", "$99 #"), "record 14 (vertex): pointer $99 is past the last record"},
        {"a pointer to the wrong kind", replaced(v700, "$-1 $-1 $4 $2 $-1 $5", "$-1 $-1 $18 $2 $-1 $5"),
         "a pointer to loop names record 18, a point"},
        {"a coedge ring that never closes", replaced(v700, "coedge $-1 -1 $-1 $6 $7", "coedge $-1 -1 $-1 $7 $7"),
         "a second time"},
        {"a word for a number", replaced(v700, "point $-1 -1 $-1 0 1 0", "point $-1 -1 $-1 0 one 0"),
         "record 20 (point): a number was expected, not a word \"one\""},
        {"a wrong sense word", replaced(v700, "$4 $2 $-1 $5 forward", "$4 $2 $-1 $5 sideways"), "\"forward\" or \"reversed\""},
        {"a string cut short", replaced(v700, "0 1 0 #\nEnd", "0 1 0 @900 x #\nEnd"), "cut short"},
        {"an unclosed brace", replaced(v700, "0 0 0 1 0 0 I I #", "0 0 0 1 0 0 { I I #"), "not closed"},
        {"a stray '$'", replaced(v700, "$17 forward", "$x forward"), "is not a record pointer"},
        {"no body", replaced(v700, "body $-1 -1 $-1 $1 $-1 $-1 #", "bodx $-1 -1 $-1 $1 $-1 $-1 #"), "no body record"},
        {"a face chain in a circle", replaced(v700, "face $-1 -1 $-1 $-1 $4", "face $-1 -1 $-1 $3 $4"), "a second time"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            readSatModel(linesOf(c.text));
            ADD_FAILURE() << "read";
        } catch (const AcisError& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
        }
    }
}

TEST(SatSyntax, ABodysTransformPlacesItWhetherItsRowsCarryTheScaleOrNot)
{
    // Rows are the images of the axes. Whether they include the scale is not documented: unit rows
    // are scaled by the factor, rows of another length are the whole map. Both spellings below
    // double the triangle and move it by (10, 0, 0).
    const std::string v700 = kTriangle700;
    for (const char* transform : {"transform $-1 -1 0 1 0 -1 0 0 0 0 1 10 0 0 2 rotate no_reflect no_shear #",
                                  "transform $-1 -1 0 2 0 -2 0 0 0 0 2 10 0 0 2 rotate no_reflect no_shear #"}) {
        SCOPED_TRACE(transform);
        std::string text = replaced(v700, "body $-1 -1 $-1 $1 $-1 $-1 #", "body $-1 -1 $-1 $1 $-1 $21 #");
        text = replaced(text, "End-of-ACIS-data", std::string(transform) + "\nEnd-of-ACIS-data");
        const SolidModel m = readSatModel(linesOf(text));
        ASSERT_EQ(m.vertices.size(), 3u);
        // (1, 0, 0) goes to twice the image of the X axis, (0, 1) rotated: (0, 2, 0), then moved.
        EXPECT_TRUE(m.vertices[0].point.isEqualTo({10, 0, 0}));
        EXPECT_TRUE(m.vertices[1].point.isEqualTo({10, 2, 0}));
        EXPECT_TRUE(m.vertices[2].point.isEqualTo({8, 0, 0}));
    }
}

TEST(SatSyntax, AnInterpolatedCurveGivesTheSplineStoredWithIt)
{
    // A cubic Bezier from (0,0,0) to (3,0,0) as the approximation of an exact intcurve; the second
    // curve shares the first one's subtype by reference and runs the other way.
    const std::string curves =
        "intcurve-curve $-1 -1 $-1 forward { exact_int_cur 20900 full nubs 3 open 2 0 3 1 3 "
        "0 0 0 1 1 0 2 1 0 3 0 0 1e-06 nullbs nullbs 0 0 F 0 F 1 0 0 0 } I I #\n"
        "intcurve-curve $-1 -1 $-1 reversed { ref 0 } I I #\n";
    std::string v700 = kTriangle700;
    v700 = replaced(v700, "straight-curve $-1 -1 $-1 0 0 0 1 0 0 I I #\n", "");
    v700 = replaced(v700, "straight-curve $-1 -1 $-1 1 0 0 -1 1 0 I I #\n", "");
    v700 = replaced(v700, "straight-curve $-1 -1 $-1 0 0 0 0 1 0 I I #\n",
                    curves + "straight-curve $-1 -1 $-1 0 0 0 0 1 0 I I #\n");
    const SolidModel m = readSatModel(linesOf(v700));
    ASSERT_EQ(m.curves.size(), 3u);
    const auto& first = std::get<IntCurve>(m.curves[0]);
    EXPECT_EQ(first.subtype, "exact_int_cur");
    ASSERT_TRUE(first.spline);
    EXPECT_EQ(first.spline->degree(), 3);
    EXPECT_EQ(first.spline->numControlPoints(), 4);
    EXPECT_TRUE(first.spline->evalPoint(first.spline->endParam()).isEqualTo({3, 0, 0}));
    EXPECT_NEAR(first.spline->evalPoint(0.5).y, 0.75, 1e-12);
    const auto& second = std::get<IntCurve>(m.curves[1]);
    EXPECT_TRUE(second.reversed);
    ASSERT_TRUE(second.spline);
    EXPECT_EQ(second.spline->numControlPoints(), 4);
}

TEST(SatSyntax, ASplineSurfaceGivesTheSplineStoredWithIt)
{
    // The triangle's plane written as a bilinear spline surface over [0, 2] x [0, 1] (control points
    // along u first), and a second face's surface sharing it by reference.
    std::string v700 = kTriangle700;
    v700 = replaced(v700, "plane-surface $-1 -1 $-1 0 0 0 0 0 1 1 0 0 forward_v I I I I #",
                    "spline-surface $-1 -1 $-1 forward { exactsur full nubs 1 1 open open none none 2 2 "
                    "0 1 2 1 0 1 1 1 "
                    "0 0 0 2 0 0 0 1 0 2 1 3 "
                    "0 F 1 F 1 nullbs nullbs } I I I I #");
    const SolidModel m = readSatModel(linesOf(v700));
    ASSERT_EQ(m.surfaces.size(), 1u);
    const auto* s = std::get_if<SplineSurface>(&m.surfaces[0]);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->subtype, "exactsur");
    ASSERT_TRUE(s->spline);
    EXPECT_EQ(s->spline->numControlPointsInU(), 2);
    EXPECT_EQ(s->spline->numControlPointsInV(), 2);
    EXPECT_TRUE(s->spline->evalPoint({2, 1}).isEqualTo({2, 1, 3}));
    EXPECT_TRUE(s->spline->evalPoint({1, 0.5}).isEqualTo({1, 0.5, 0.75}));
    // A layout not known here keeps the face, without a shape.
    const std::string odd = replaced(v700, "exactsur full nubs", "exactsur full wiggly");
    const SolidModel unknown = readSatModel(linesOf(odd));
    ASSERT_TRUE(std::holds_alternative<SplineSurface>(unknown.surfaces[0]));
    EXPECT_FALSE(std::get<SplineSurface>(unknown.surfaces[0]).spline);
}

}  // namespace
}  // namespace ozk::brep::test
