// Texts in the picture of their own planes: the four shape values, the mirror flags, and the box of the
// picture text against the projected box of the source, over planes, rotations, kinds and mirrors.
#include <cmath>
#include <numbers>
#include <string>

#include "conversion/entity_dispatcher.h"
#include "conversion/explode_conversion.h"
#include "conversion/text_conversion.h"
#include "module_test_support.h"
#include "projection/module_options.h"
#include "projection/project_point.h"

using namespace ozkpro;

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180.0;
// Boxes are laid out as if every text ran this many heights at width factor 1: the same for a source
// and its picture, since both show the same string.
constexpr double kRunInHeights = 4.0;

AcGeVector3d picture(const AcGeVector3d& v, AxonometryType type)
{
    const AcGePoint3d p = projectByType(AcGePoint3d(v.x, v.y, v.z), type);
    return {p.x, p.y, 0.0};
}

struct Frame {
    AcGeVector3d x, y;
};

// The text's own axes, from its normal and rotation by the arbitrary axis rule.
Frame frameOf(const AcDbText& t)
{
    const AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(t.normal());
    const AcGeVector3d x = toWorld.apply(AcGeVector3d(std::cos(t.rotation()), std::sin(t.rotation()), 0.0));
    return {x, t.normal().crossProduct(x)};
}

// The four corners of a text's slanted box, laid out as a host lays a text: glyphs slanted over their
// baseline, then the run moved straight by its alignment, mirrored about the placing point and
// turned into the text's plane.
std::vector<AcGePoint3d> boxCorners(const AcDbText& t)
{
    const Frame f = frameOf(t);
    const double h = t.height();
    const bool twoPoint = t.horizontalMode() == AcDb::kTextAlign || t.horizontalMode() == AcDb::kTextFit;
    const bool byPosition = twoPoint || t.isDefaultAlignment();
    double run = kRunInHeights * h * t.widthFactor(), tall = h;
    if (twoPoint) {
        const double stretch = (t.alignmentPoint() - t.position()).length() / run;
        run *= stretch;
        if (t.horizontalMode() == AcDb::kTextAlign)
            tall *= stretch;
    }
    double shiftX = 0.0, shiftY = 0.0;
    if (t.horizontalMode() == AcDb::kTextCenter || t.horizontalMode() == AcDb::kTextMid)
        shiftX = -run / 2.0;
    if (t.horizontalMode() == AcDb::kTextRight)
        shiftX = -run;
    if (t.horizontalMode() == AcDb::kTextMid || (!twoPoint && t.verticalMode() == AcDb::kTextVertMid))
        shiftY = -h / 2.0;
    else if (!twoPoint && t.verticalMode() == AcDb::kTextTop)
        shiftY = -h;
    const double sx = t.isMirroredInX() ? -1.0 : 1.0, sy = t.isMirroredInY() ? -1.0 : 1.0;
    const AcGePoint3d anchor = byPosition ? t.position() : t.alignmentPoint();
    std::vector<AcGePoint3d> corners;
    for (double v : {0.0, tall})
        for (double u : {0.0, run})
            corners.push_back(anchor + f.x * (sx * (shiftX + u + std::tan(t.oblique()) * v)) + f.y * (sy * (shiftY + v)));
    return corners;
}

// The rotation about normal that turns a text's own X axis to x (a direction in its plane).
double rotationFor(const AcGeVector3d& normal, const AcGeVector3d& x)
{
    const AcGeMatrix3d toWorld = AcGeMatrix3d::planeToWorld(normal);
    return std::atan2(x.dotProduct(toWorld.apply(AcGeVector3d::kYAxis)), x.dotProduct(toWorld.apply(AcGeVector3d::kXAxis)));
}

struct Plane {
    const char* name;
    AcGeVector3d normal;
};

struct Alignment {
    AcDb::TextHorzMode horizontal;
    AcDb::TextVertMode vertical;
};

std::string describe(AxonometryType type, const Plane& plane, double rotation, int mirror, int flags, double oblique,
                     const Alignment& a)
{
    return "kind " + std::to_string(static_cast<int>(type)) + ", plane " + plane.name + ", rotation " +
           std::to_string(rotation / kDegree) + ", mirror " + std::to_string(mirror) + ", flags " +
           std::to_string(flags) + ", oblique " + std::to_string(oblique / kDegree) + ", alignment " +
           std::to_string(a.horizontal) + "/" + std::to_string(a.vertical);
}

class TextPlaneTest : public ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        ASSERT_TRUE(setOptionValue(OptionId::kTexts, "plane"));
    }

    // The one text convertText wrote into a fresh target.
    std::unique_ptr<AcDbText> convertAlone(const AcDbText& text, AxonometryType type)
    {
        AcDbDatabase db(true);
        EXPECT_FALSE(convertText(db, text, text.textString(), type).isNull());
        auto copies = modelSpaceCopies(db);
        EXPECT_EQ(copies.size(), 1u);
        if (copies.size() != 1 || !AcDbText::cast(copies[0].get()))
            return nullptr;
        return std::unique_ptr<AcDbText>(static_cast<AcDbText*>(copies[0].release()));
    }
};

}  // namespace

TEST_F(TextPlaneTest, PictureTextIsTheImageOfTheSourceTextInItsPlane)
{
    const AxonometryType kinds[] = {AxonometryType::kIsometric,          AxonometryType::kDimetric,
                                    AxonometryType::kFrontalIsometric,   AxonometryType::kHorizontalIsometric,
                                    AxonometryType::kFrontalDimetric,    AxonometryType::kCustomAngles};
    const Plane planes[] = {{"XY", {0, 0, 1}},  {"XY seen from below", {0, 0, -1}}, {"XZ front", {0, -1, 0}},
                            {"XZ back", {0, 1, 0}}, {"YZ", {1, 0, 0}},                 {"tilted", {0.3, -0.5, 0.8}}};
    const Alignment alignments[] = {{AcDb::kTextLeft, AcDb::kTextBase}, {AcDb::kTextCenter, AcDb::kTextTop},
                                    {AcDb::kTextRight, AcDb::kTextVertMid}, {AcDb::kTextMid, AcDb::kTextBase},
                                    {AcDb::kTextAlign, AcDb::kTextBase}};
    projectionSettings.axisAngles = {200.0, 320.0, 80.0};
    int checked = 0;
    for (const AxonometryType type : kinds)
        for (const Plane& plane : planes)
            for (const double rotation : {0.0, 30 * kDegree, 250 * kDegree})
                for (const int mirror : {1, -1})
                    for (const int flags : {0, 2, 4, 6})
                        for (const double oblique : {0.0, 15 * kDegree})
                            for (const Alignment& alignment : alignments) {
                                const std::string what = describe(type, plane, rotation, mirror, flags, oblique, alignment);
                                projectionSettings.mirrorSign = mirror;
                                AcDbText text({10, -20, 30}, "Фланец", AcDbObjectId::kNull, 2.5, rotation);
                                text.setNormal(plane.normal);
                                text.setWidthFactor(0.8);
                                text.setOblique(oblique);
                                text.setGenerationFlags(flags);
                                text.setHorizontalMode(alignment.horizontal);
                                text.setVerticalMode(alignment.vertical);
                                const Frame f = frameOf(text);
                                text.setAlignmentPoint(text.position() + f.x * 9.0 + f.y * 0.0);
                                const auto out = convertAlone(text, type);
                                ASSERT_TRUE(out) << what;

                                // The four values by the formulas, written with the cross and dot products of
                                // the pictures a and b of the text's own axes.
                                const AcGeVector3d a = picture(f.x, type), b = picture(f.y, type);
                                const double cross = a.x * b.y - a.y * b.x;
                                const double sign = (flags == 2 || flags == 4) ? -1.0 : 1.0;
                                EXPECT_NEAR(std::cos(out->rotation()), a.x / a.length(), 1e-12) << what;
                                EXPECT_NEAR(std::sin(out->rotation()), a.y / a.length(), 1e-12) << what;
                                EXPECT_NEAR(out->height(), 2.5 * std::abs(cross) / a.length(), 1e-12) << what;
                                EXPECT_GT(out->height(), 0.0) << what;
                                EXPECT_NEAR(out->widthFactor(), 0.8 * a.lengthSqrd() / std::abs(cross), 1e-12) << what;
                                EXPECT_NEAR(std::tan(out->oblique()),
                                            (std::tan(oblique) * a.lengthSqrd() + sign * a.dotProduct(b)) / std::abs(cross),
                                            1e-9) << what;
                                EXPECT_EQ(out->isMirroredInX(), (flags & 2) != 0) << what;
                                EXPECT_EQ(out->isMirroredInY(), ((flags & 4) != 0) != (cross < 0.0)) << what;
                                EXPECT_EQ(out->normal(), AcGeVector3d::kZAxis) << what;

                                // Every corner of the picture's box is the projection of the source's corner.
                                const auto expected = boxCorners(text), got = boxCorners(*out);
                                ASSERT_EQ(expected.size(), 4u);
                                ASSERT_EQ(got.size(), 4u);
                                for (std::size_t i = 0; i < 4; ++i)
                                    EXPECT_TRUE(near(got[i], projectByType(expected[i], type), 1e-9)) << what << ", corner " << i;
                                ++checked;
                            }
    EXPECT_EQ(checked, 6 * 6 * 3 * 2 * 4 * 2 * 5);
}

TEST_F(TextPlaneTest, IsometricLetteringOnTheThreeFacesIsTurnedAndSlantedByThirtyDegrees)
{
    // The classic hand lettering of isometric views: on each face the letters run along one axis and
    // stand slanted by 30 degrees along the other, at full height times cos 30.
    struct Case {
        const char* face;
        AcGeVector3d normal;
        double rotation;
        double pictureRotation, oblique;
    };
    const Case cases[] = {
        {"top, along Y", {0, 0, 1}, kPi / 2, 330 * kDegree, 30 * kDegree},
        {"front (normal +Y), along -X", {0, 1, 0}, 0.0, 30 * kDegree, 30 * kDegree},
        {"side (normal +X), along Y", {1, 0, 0}, 0.0, 330 * kDegree, -30 * kDegree},
    };
    for (const Case& c : cases) {
        AcDbText text({0, 0, 0}, "A", AcDbObjectId::kNull, 10.0, c.rotation);
        text.setNormal(c.normal);
        const auto out = convertAlone(text, AxonometryType::kIsometric);
        ASSERT_TRUE(out) << c.face;
        EXPECT_NEAR(out->rotation(), c.pictureRotation, 1e-12) << c.face;
        EXPECT_NEAR(out->oblique(), c.oblique, 1e-12) << c.face;
        EXPECT_NEAR(out->height(), 10.0 * std::cos(30 * kDegree), 1e-12) << c.face;
        EXPECT_NEAR(out->widthFactor(), 1.0 / std::cos(30 * kDegree), 1e-12) << c.face;
        EXPECT_FALSE(out->isMirroredInX() || out->isMirroredInY()) << c.face;
    }
}

TEST_F(TextPlaneTest, PlaneSeenEdgeOnGivesTheUprightTextConvertedInPart)
{
    // The isometric view looks along (1, 1, 1): a text whose plane holds that direction has no picture.
    const AcGeVector3d x = AcGeVector3d(1, -1, 0).normal(), y = AcGeVector3d(1, 1, 1).normal();
    AcDbText text({5, 5, 5}, "ребро", AcDbObjectId::kNull, 3.0, 0.0);
    text.setNormal(x.crossProduct(y));
    text.setRotation(rotationFor(text.normal(), x));
    ASSERT_TRUE(near(frameOf(text).x, x, 1e-12));

    EXPECT_EQ(convertEntity(target, ids, text, AxonometryType::kIsometric), 0);
    const auto copies = output();
    ASSERT_EQ(ofClass<AcDbText>(copies).size(), 1u);
    const AcDbText& out = *ofClass<AcDbText>(copies)[0];
    EXPECT_EQ(out.height(), 3.0);
    EXPECT_EQ(out.rotation(), text.rotation());
    EXPECT_EQ(out.widthFactor(), 1.0);
    EXPECT_EQ(out.position(), projectByType({5, 5, 5}, AxonometryType::kIsometric));
    EXPECT_EQ(ids.size(), 1u);

    // The same plane in another kind has a picture.
    EXPECT_EQ(convertEntity(target, ids, text, AxonometryType::kFrontalDimetric), 1);
}

TEST_F(TextPlaneTest, MultilineTextLiesInItsPlaneLineByLine)
{
    // Two lines on the front face (normal +Y), centred on their middle.
    AcDbMText note;
    note.setLocation({40, 60, 20});
    note.setNormal({0, 1, 0});
    note.setDirection({-1, 0, 0});
    note.setContents("Фланец\\PДу 50");
    note.setTextHeight(5.0);
    note.setAttachment(AcDbMText::kMiddleCenter);
    const std::vector<OzkShownTextLine> lines = note.shownLines();
    ASSERT_EQ(lines.size(), 2u);

    EXPECT_EQ(convertEntity(target, ids, note, AxonometryType::kIsometric), 1);
    const auto copies = output();
    const auto texts = ofClass<AcDbText>(copies);
    ASSERT_EQ(texts.size(), 2u) << "a single-line text for each line it shows";
    for (std::size_t i = 0; i < 2; ++i) {
        // The line as a single-line text in the source's plane, boxed as the picture is.
        AcDbText line(lines[i].position, lines[i].text, AcDbObjectId::kNull, lines[i].height,
                      rotationFor(note.normal(), lines[i].direction));
        line.setNormal(note.normal());
        line.setHorizontalMode(lines[i].horizontal);
        line.setAlignmentPoint(lines[i].position);
        EXPECT_EQ(texts[i]->textString(), lines[i].text);
        EXPECT_EQ(texts[i]->horizontalMode(), AcDb::kTextCenter);
        const auto expected = boxCorners(line), got = boxCorners(*texts[i]);
        ASSERT_EQ(got.size(), 4u);
        for (std::size_t k = 0; k < 4; ++k)
            EXPECT_TRUE(near(got[k], projectByType(expected[k], AxonometryType::kIsometric), 1e-9)) << i << ", " << k;
    }
    EXPECT_NEAR(texts[0]->rotation(), 30 * kDegree, 1e-12);
    EXPECT_NEAR(texts[0]->oblique(), 30 * kDegree, 1e-12);

    // Upright, it stays one multiline text.
    ASSERT_TRUE(setOptionValue(OptionId::kTexts, "upright"));
    EXPECT_EQ(convertEntity(target, ids, note, AxonometryType::kIsometric), 1);
    EXPECT_EQ(ofClass<AcDbMText>(output()).size(), 1u);
}

TEST_F(TextPlaneTest, DimensionLiesInItsPlaneWholeAndAnEdgeOnMultilineTextStandsUpright)
{
    // A dimension drawn on the side face (normal +X): its block, drawn in the block's XY plane, is
    // placed there by the dimension's block transform.
    AcDbMText number;
    number.setLocation({5, 1, 0});
    number.setContents("10");
    number.setTextHeight(2.5);
    number.setAttachment(AcDbMText::kBottomCenter);
    const AcDbObjectId drawn = addBlock(source, "*D1", {new AcDbLine({0, 0, 0}, {10, 0, 0}),
                                                        static_cast<AcDbEntity*>(number.clone())});
    AcDbRotatedDimension dimension;
    dimension.setDimBlockId(drawn);
    AcGeMatrix3d onSide;  // block X to world Y, block Y to world Z
    onSide(0, 0) = 0; onSide(1, 0) = 1; onSide(2, 0) = 0;
    onSide(0, 1) = 0; onSide(1, 1) = 0; onSide(2, 1) = 1;
    onSide(0, 2) = 1; onSide(1, 2) = 0; onSide(2, 2) = 0;
    dimension.setBlockTransform(onSide);
    EXPECT_EQ(convertEntity(target, ids, dimension, AxonometryType::kIsometric), 1);
    const auto copies = output();
    ASSERT_EQ(ofClass<AcDbLine>(copies).size(), 1u);
    EXPECT_TRUE(near(ofClass<AcDbLine>(copies)[0]->endPoint(), projectByType({0, 10, 0}, AxonometryType::kIsometric)));
    const auto texts = ofClass<AcDbText>(copies);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->textString(), "10");
    EXPECT_NEAR(texts[0]->rotation(), 330 * kDegree, 1e-12) << "along the picture of Y, as the line";
    EXPECT_NEAR(texts[0]->oblique(), -30 * kDegree, 1e-12) << "its strokes upright, along Z";
    EXPECT_NEAR(texts[0]->height(), 2.5 * std::cos(30 * kDegree), 1e-12);

    // A multiline text whose plane holds the direction of view stands upright, converted in part.
    AcDbMText edgeOn;
    edgeOn.setNormal(AcGeVector3d(1, -1, 0).crossProduct(AcGeVector3d(1, 1, 1)).normal());
    edgeOn.setDirection(AcGeVector3d(1, -1, 0).normal());
    edgeOn.setContents("ребро");
    edgeOn.setTextHeight(3.0);
    EXPECT_EQ(convertEntity(target, ids, edgeOn, AxonometryType::kIsometric), 0);
    EXPECT_EQ(ofClass<AcDbMText>(output()).size(), 1u);
}
