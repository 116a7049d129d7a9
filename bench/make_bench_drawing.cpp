// Generates a drawing of N mixed entities (lines, circles, arcs, polylines with arc segments, texts)
// spread over a few layers, for the benchmarks. With --look the layers also have a dashed linetype
// and lineweights, every other polyline a width, some circles are hatches, some texts formatted
// multiline texts and some lines dimensions, and the drawing shows lineweights.
#include <chrono>
#include <cmath>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "db/database.h"
#include "db/entities.h"
#include "dxf/dxf_io.h"

int main(int argc, char** argv)
{
    const bool look = argc == 4 && std::string(argv[3]) == "--look";
    if (argc != 3 && !look) {
        std::fprintf(stderr, "usage: make_bench_drawing COUNT OUTPUT.dxf [--look]\n");
        return 2;
    }
    const long count = std::strtol(argv[1], nullptr, 10);
    AcDbDatabase db(true);
    if (look) {
        AcDbLinetypeTable* linetypes = nullptr;
        db.getLinetypeTable(linetypes, AcDb::kForWrite);
        auto* center = new AcDbLinetypeTableRecord;
        center->setName("CENTER2");
        center->setComments("Center ____ _ ____ _");
        const double dashes[] = {1.25, -0.25, 0.25, -0.25};
        center->setNumDashes(4);
        for (int i = 0; i < 4; ++i)
            center->setDashLengthAt(i, dashes[i]);
        center->setPatternLength(2.0);
        linetypes->add(center);
        center->close();
        linetypes->close();
        AcDbDatabase::LookVariables v = db.look();
        v.lineWeightDisplay = true;
        db.setLook(v);
    }
    const char* layers[] = {"Контур", "Оси", "Текст", "Штриховка"};
    {
        AcDbLayerTable* table = nullptr;
        db.getLayerTable(table, AcDb::kForWrite);
        for (int i = 0; i < 4; ++i) {
            auto* layer = new AcDbLayerTableRecord;
            layer->setName(layers[i]);
            AcCmColor c;
            c.setColorIndex(static_cast<std::uint16_t>(i + 1));
            layer->setColor(c);
            if (look) {
                layer->setLinetypeName(i == 1 ? "CENTER2" : "Continuous");
                layer->setLineWeight(i == 0 ? AcDb::kLnWt050 : AcDb::kLnWt025);
            }
            table->add(layer);
            layer->close();
        }
        table->close();
    }
    AcDbBlockTableRecord* space = nullptr;
    acdbOpenObject(space, db.modelSpaceId(), AcDb::kForWrite);
    for (long i = 0; i < count; ++i) {
        const double x = static_cast<double>(i % 1000) * 10.0, y = static_cast<double>(i / 1000) * 10.0;
        const double z = static_cast<double>(i % 7);
        AcDbEntity* e = nullptr;
        switch (i % 5) {
        case 0: e = new AcDbLine({x, y, z}, {x + 7.5, y + 3.25, z + 1.0}); break;
        case 1: e = new AcDbCircle({x, y, z}, AcGeVector3d::kZAxis, 2.5 + static_cast<double>(i % 3)); break;
        case 2: e = new AcDbArc({x, y, z}, AcGeVector3d::kZAxis, 3.0, 0.25, 2.5); break;
        case 3: {
            auto* p = new AcDbPolyline;
            p->addVertexAt(0, {x, y}, 0.0);
            p->addVertexAt(1, {x + 5, y}, 0.5);
            p->addVertexAt(2, {x + 5, y + 4}, 0.0);
            p->addVertexAt(3, {x, y + 4}, 0.0);
            p->setClosed(true);
            p->setElevation(z);
            if (look && i % 2 == 0)
                p->setConstantWidth(0.5);
            e = p;
            break;
        }
        default: e = new AcDbText({x, y, z}, "Деталь " + std::to_string(i), AcDbObjectId::kNull, 2.5, 0.0); break;
        }
        // The look's other kinds, in place of some of the above: a patterned or solid hatch, a
        // formatted multiline text, a dimension drawn from its points.
        if (look && i % 5 == 1 && i % 2 == 1) {
            delete e;
            auto* h = new AcDbHatch;
            OzkHatchLoop loop;
            loop.flags = OzkHatchLoop::kExternal | OzkHatchLoop::kPolylineLoop;
            for (const auto& [dx, dy] : {std::pair{0.0, 0.0}, {6.0, 0.0}, {6.0, 6.0}, {0.0, 6.0}})
                loop.vertices.push_back({AcGePoint2d(x + dx, y + dy), 0.0});
            h->appendLoop(loop);
            if (i % 4 == 3) {
                h->setSolidFill(false);
                h->setPattern(AcDbHatch::kPreDefined, "ANSI31");
                OzkHatchPatternLine family;
                family.angle = 0.7853981633974483;
                family.offset = AcGeVector2d(-0.5, 0.5);
                h->setPatternDefinitions({family});
            }
            h->setElevation(z);
            e = h;
        } else if (look && i % 5 == 4 && i % 2 == 0) {
            delete e;
            auto* m = new AcDbMText;
            m->setLocation({x, y + 3.0, z});
            m->setTextHeight(1.5);
            m->setContents("\\H1.5x;Поз. \\C1;" + std::to_string(i));
            e = m;
        } else if (look && i % 5 == 0 && i % 4 == 0) {
            delete e;
            auto* d = new AcDbRotatedDimension;
            d->setDefiningPoint(0, AcGePoint3d(x, y, z));
            d->setDefiningPoint(1, AcGePoint3d(x + 7.5, y, z));
            d->setDefinitionPoint(AcGePoint3d(x + 7.5, y - 2.0, z));
            d->setTextPosition(AcGePoint3d(x + 3.75, y - 1.5, z));
            e = d;
        }
        e->setLayer(layers[i % 4]);
        space->appendAcDbEntity(e);
        e->close();
    }
    space->close();
    // Every entity is new, so this write runs the writer from the model alone.
    const auto t0 = std::chrono::steady_clock::now();
    ozk::dxf::writeDxfFile(db, argv[2]);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double megabytes = static_cast<double>(std::filesystem::file_size(argv[2])) / 1e6;
    std::printf("wrote %ld entities from the model: %.1f MB in %.3f s (%.1f MB/s)\n", count, megabytes, seconds,
                megabytes / seconds);
    return 0;
}
