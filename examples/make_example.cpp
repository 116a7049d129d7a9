// Writes the bundled example drawing: a small bracket in 3D with every entity kind the module draws.
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "db/database.h"
#include "db/entities.h"
#include "dxf/dxf_io.h"

namespace {

constexpr double kPi = 3.141592653589793;

struct Drawing {
    AcDbDatabase& db;
    AcDbBlockTableRecord* space;

    void add(AcDbEntity* e, const char* layer, std::uint16_t color = 256)
    {
        e->setLayer(layer);
        e->setColorIndex(color);
        space->appendAcDbEntity(e);
        e->close();
    }
    void line(AcGePoint3d a, AcGePoint3d b, const char* layer) { add(new AcDbLine(a, b), layer); }
};

void addLayer(AcDbDatabase& db, const char* name, std::uint16_t color, bool frozen, bool off, AcDb::LineWeight lw)
{
    AcDbLayerTable* table = nullptr;
    db.getLayerTable(table, AcDb::kForWrite);
    auto* layer = new AcDbLayerTableRecord;
    layer->setName(name);
    AcCmColor c;
    c.setColorIndex(color);
    layer->setColor(c);
    layer->setIsFrozen(frozen);
    layer->setIsOff(off);
    layer->setLineWeight(lw);
    table->add(layer);
    layer->close();
    table->close();
}

AcDbBlockTableRecord* addBlock(AcDbDatabase& db, const char* name, AcDbObjectId& id)
{
    AcDbBlockTable* table = nullptr;
    db.getBlockTable(table, AcDb::kForWrite);
    auto* block = new AcDbBlockTableRecord;
    block->setName(name);
    table->add(id, block);
    table->close();
    return block;
}

AcDbObjectId openSpace(AcDbDatabase& db, AcDbBlockTableRecord*& space)
{
    AcDbObjectId id = db.modelSpaceId();
    acdbOpenObject(space, id, AcDb::kForWrite);
    return id;
}

// A hexagon of the given across-corners radius as a closed lightweight polyline.
AcDbPolyline* hexagon(double radius)
{
    auto* p = new AcDbPolyline;
    for (unsigned i = 0; i < 6; ++i)
        p->addVertexAt(i, AcGePoint2d(radius * std::cos(i * kPi / 3), radius * std::sin(i * kPi / 3)));
    p->setClosed(true);
    return p;
}

void drawBracket(Drawing& d)
{
    const double L = 100, W = 60, H = 40;
    const AcGePoint3d c[8] = {{0, 0, 0}, {L, 0, 0}, {L, W, 0}, {0, W, 0}, {0, 0, H}, {L, 0, H}, {L, W, H}, {0, W, H}};
    const int edges[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6}, {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    for (const auto& e : edges)
        d.line(c[e[0]], c[e[1]], "Контур");

    // A hole through the top, a boss on the front face and a fillet arc on the right face.
    d.add(new AcDbCircle({50, 30, H}, AcGeVector3d::kZAxis, 15), "Контур");
    d.add(new AcDbCircle({50, 0, 20}, -AcGeVector3d::kYAxis, 10), "Контур");
    d.add(new AcDbArc({L, 30, 20}, AcGeVector3d::kXAxis, 12, 0, kPi), "Контур");
    d.add(new AcDbEllipse({20, 30, H}, AcGeVector3d::kZAxis, {8, 0, 0}, 0.5), "Контур");

    // A slot with rounded ends on the bottom plane.
    auto* slot = new AcDbPolyline;
    slot->addVertexAt(0, {30, 10}, 0.0);
    slot->addVertexAt(1, {70, 10}, 1.0);
    slot->addVertexAt(2, {70, 20}, 0.0);
    slot->addVertexAt(3, {30, 20}, 1.0);
    slot->setClosed(true);
    d.add(slot, "Контур");

    d.add(new AcDbSolid({-20, 0, 0}, {-10, 0, 0}, {-15, 8, 0}, {-15, 8, 0}), "Оси", 1);
    d.add(new AcDbFace({0, 0, 0}, {0, W, 0}, {0, W, H}, {0, 0, H}), "Контур", 3);

    // Axis lines, and construction lines on a frozen and on a switched-off layer.
    d.line({-10, 30, H}, {L + 10, 30, H}, "Оси");
    d.line({0, 0, -20}, {L, W, -20}, "Скрытые");
    d.line({0, 0, -30}, {L, W, -30}, "Размеры");

    auto* title = new AcDbText({0, -25, 0}, "Кронштейн: изометрия по ГОСТ 2.317-69", AcDbObjectId::kNull, 5.0, 0.0);
    d.add(title, "Текст");
    auto* note = new AcDbText({L, W + 5, H}, "Ø30", AcDbObjectId::kNull, 3.5, kPi / 6);
    note->setHorizontalMode(AcDb::kTextCenter);
    note->setAlignmentPoint({L, W + 5, H});
    d.add(note, "Текст", 2);
}

void drawFlange(AcDbDatabase& db, Drawing& d)
{
    AcDbObjectId boltId, flangeId;
    AcDbBlockTableRecord* bolt = addBlock(db, "Болт", boltId);
    Drawing b{db, bolt};
    b.add(hexagon(4), "0");
    b.add(new AcDbCircle({0, 0, 0}, AcGeVector3d::kZAxis, 2.5), "0");
    bolt->close();

    AcDbBlockTableRecord* flange = addBlock(db, "Фланец", flangeId);
    Drawing f{db, flange};
    f.add(new AcDbCircle({0, 0, 0}, AcGeVector3d::kZAxis, 20), "Контур");
    f.add(new AcDbBlockReference({-12, 0, 0}, boltId), "Контур");
    f.add(new AcDbBlockReference({12, 0, 0}, boltId), "Контур");
    auto* tag = new AcDbAttributeDefinition;
    tag->setPosition({0, -25, 0});
    tag->setHeight(3);
    tag->setTag("НОМЕР");
    tag->setPrompt("Номер фланца");
    tag->setTextString("Ф-1");
    f.add(tag, "Текст");
    flange->close();

    auto* ref = new AcDbBlockReference({50, 30, 60}, flangeId);
    ref->setScaleFactors({0.8, 0.8, 0.8});
    d.add(ref, "Контур");
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_example OUTPUT.dxf\n");
        return 2;
    }
    AcDbDatabase db(true);
    addLayer(db, "Контур", 7, false, false, AcDb::kLnWt050);
    addLayer(db, "Оси", 1, false, false, AcDb::kLnWt018);
    addLayer(db, "Текст", 3, false, false, AcDb::kLnWt025);
    addLayer(db, "Скрытые", 8, true, false, AcDb::kLnWt025);
    addLayer(db, "Размеры", 4, false, true, AcDb::kLnWt018);

    AcDbBlockTableRecord* space = nullptr;
    openSpace(db, space);
    Drawing d{db, space};
    drawBracket(d);
    space->close();

    acdbOpenObject(space, db.modelSpaceId(), AcDb::kForWrite);
    d.space = space;
    drawFlange(db, d);
    space->close();

    try {
        ozk::dxf::writeDxfFile(db, argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_example: %s\n", e.what());
        return 1;
    }
    std::printf("Wrote %s\n", argv[1]);
    return 0;
}
