// The CLASSES and OBJECTS sections: kept as read, or made for drawings that have none (a new drawing,
// or an R12 drawing saved as a later version): the root dictionary, groups, plot styles and one
// layout per model or paper space, linked both ways with the block records.
#include "dxf/detail/raw_rewrite.h"
#include "dxf/detail/write_state.h"

namespace ozk::dxf::detail {

namespace {

void reactors(TagWriter& out, AcDbHandle owner)
{
    out.tag(102, "{ACAD_REACTORS");
    out.handle(330, owner);
    out.tag(102, "}");
    out.handle(330, owner);
}

void classRecord(TagWriter& out, const WriteState& ws, const char* dxfName, const char* cppName, long long instances)
{
    out.tag(0, "CLASS");
    out.tag(1, dxfName);
    out.tag(2, cppName);
    out.tag(3, "ObjectDBX Classes");
    out.integer(90, 0);
    if (ws.version >= AcDb::DwgVersion::kR2004)
        out.integer(91, instances);
    out.integer(280, 0);
    out.integer(281, 0);
}

void writeLayout(TagWriter& out, const WriteState& ws, const ObjectsPlan::Layout& layout)
{
    const bool model = layout.tabOrder == 0;
    out.tag(0, "LAYOUT");
    out.handle(5, layout.handle);
    reactors(out, ws.objects.layouts);
    out.tag(100, "AcDbPlotSettings");
    out.tag(1, "");
    out.tag(2, "none_device");
    out.tag(4, "");
    out.tag(6, "");
    for (int code = 40; code <= 49; ++code)
        out.real(code, 0.0);
    out.real(140, 0.0);
    out.real(141, 0.0);
    out.real(142, 1.0);
    out.real(143, 1.0);
    out.integer(70, model ? 1712 : 688);
    out.integer(72, 1);
    out.integer(73, 0);
    out.integer(74, 5);
    out.tag(7, "");
    out.integer(75, 16);
    out.real(147, 1.0);
    if (ws.version >= AcDb::DwgVersion::kR2004) {
        out.integer(76, 0);
        out.integer(77, 2);
        out.integer(78, 300);
        out.real(148, 0.0);
        out.real(149, 0.0);
    }
    out.tag(100, "AcDbLayout");
    out.text(1, layout.name);
    out.integer(70, 1);
    out.integer(71, layout.tabOrder);
    out.point2d(10, 0.0, 0.0);
    out.point2d(11, 420.0, 297.0);
    out.point(12, {0.0, 0.0, 0.0});
    out.point(14, {1e20, 1e20, 1e20});
    out.point(15, {-1e20, -1e20, -1e20});
    out.real(146, 0.0);
    out.point(13, {0.0, 0.0, 0.0});
    out.point(16, {1.0, 0.0, 0.0});
    out.point(17, {0.0, 1.0, 0.0});
    out.integer(76, 0);
    out.handle(330, layout.block);
}

}  // namespace

void planObjects(WriteState& ws)
{
    if (ws.version == AcDb::DwgVersion::kR12)
        return;
    const bool keptObjects = ws.fromFile && ws.db.originalFileVersion() > AcDb::DwgVersion::kR12 &&
                             !ws.db.keptFileData().objectsSection.empty();
    if (keptObjects)
        return;
    ObjectsPlan& p = ws.objects;
    p.generate = true;
    p.root = ws.plan.next();
    p.groups = ws.plan.next();
    p.layouts = ws.plan.next();
    p.plotStyles = ws.plan.next();
    p.plotStyleNormal = ws.plan.next();
    const AcDbObjectId tableId = ws.db.blockTableId();
    const auto* table = tableId.isNull() ? nullptr : AcDbSymbolTable::cast(tableId.stub()->object);
    if (!table)
        return;
    int paperLayouts = 0;
    for (const AcDbObjectId& id : table->recordIds()) {
        const auto* block = AcDbBlockTableRecord::cast(id.stub()->object);
        if (!block || block->isErased() || !block->isLayout())
            continue;
        const bool model = ozkFoldSymbolName(block->name()) == ozkFoldSymbolName(ACDB_MODEL_SPACE);
        ObjectsPlan::Layout layout;
        layout.handle = ws.plan.next();
        layout.block = block->handle();
        layout.tabOrder = model ? 0 : ++paperLayouts;
        layout.name = model ? std::string("Model") : "Layout" + std::to_string(paperLayouts);
        p.layoutOfBlock[block->handle().value()] = layout.handle;
        p.layoutObjects.push_back(std::move(layout));
    }
}

void writeClassesSection(WriteState& ws)
{
    const AcDbKeptFileData& kept = ws.db.keptFileData();
    if (!ws.objects.generate) {
        if (ws.fromFile && ws.db.originalFileVersion() > AcDb::DwgVersion::kR12)
            writeReencoded(kept.classesSection, ws.sourceCodec, ws.ctx);
        return;
    }
    TagWriter& out = ws.ctx.out;
    classRecord(out, ws, "ACDBDICTIONARYWDFLT", "AcDbDictionaryWithDefault", 1);
    classRecord(out, ws, "ACDBPLACEHOLDER", "AcDbPlaceHolder", 1);
    classRecord(out, ws, "LAYOUT", "AcDbLayout", static_cast<long long>(ws.objects.layoutObjects.size()));
}

void writeObjectsSection(WriteState& ws)
{
    if (!ws.objects.generate) {
        writeReencoded(ws.db.keptFileData().objectsSection, ws.sourceCodec, ws.ctx);
        return;
    }
    const ObjectsPlan& p = ws.objects;
    TagWriter& out = ws.ctx.out;
    out.tag(0, "DICTIONARY");
    out.handle(5, p.root);
    out.handle(330, AcDbHandle());
    out.tag(100, "AcDbDictionary");
    out.integer(281, 1);
    out.tag(3, "ACAD_GROUP");
    out.handle(350, p.groups);
    out.tag(3, "ACAD_LAYOUT");
    out.handle(350, p.layouts);
    out.tag(3, "ACAD_PLOTSTYLENAME");
    out.handle(350, p.plotStyles);

    out.tag(0, "DICTIONARY");
    out.handle(5, p.groups);
    reactors(out, p.root);
    out.tag(100, "AcDbDictionary");
    out.integer(281, 1);

    out.tag(0, "DICTIONARY");
    out.handle(5, p.layouts);
    reactors(out, p.root);
    out.tag(100, "AcDbDictionary");
    out.integer(281, 1);
    for (const ObjectsPlan::Layout& layout : p.layoutObjects) {
        out.text(3, layout.name);
        out.handle(350, layout.handle);
    }

    out.tag(0, "ACDBDICTIONARYWDFLT");
    out.handle(5, p.plotStyles);
    reactors(out, p.root);
    out.tag(100, "AcDbDictionary");
    out.integer(281, 1);
    out.tag(3, "Normal");
    out.handle(350, p.plotStyleNormal);
    out.tag(100, "AcDbDictionaryWithDefault");
    out.handle(340, p.plotStyleNormal);

    out.tag(0, "ACDBPLACEHOLDER");
    out.handle(5, p.plotStyleNormal);
    reactors(out, p.plotStyles);

    for (const ObjectsPlan::Layout& layout : p.layoutObjects)
        writeLayout(out, ws, layout);
}

}  // namespace ozk::dxf::detail
