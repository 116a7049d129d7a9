// The tables of block references: INSERT, INSERT with rows and columns (a multiple insert), and
// ACAD_TABLE, a table drawn by its block.
#include "db/block_table.h"
#include "db/database.h"
#include "db/entities/block_reference.h"
#include "db/entities/table.h"
#include "dxf/detail/entity_type.h"
#include "dxf/detail/ocs.h"

namespace ozk::dxf::detail {

namespace {

struct InsertFields {
    int attributesFollow = 0;
    std::string block;
    AcGePoint3d position;  // object coordinates
    double scaleX = 1.0, scaleY = 1.0, scaleZ = 1.0;
    double rotation = 0.0;  // degrees
    int columns = 1, rows = 1;
    double columnSpacing = 0.0, rowSpacing = 0.0;
    AcGeVector3d normal = AcGeVector3d::kZAxis;
};

const char* insertMarker(const InsertFields& f)
{
    return f.columns > 1 || f.rows > 1 ? "AcDbMInsertBlock" : "AcDbBlockReference";
}

const Table<InsertFields> kInsertTable{"INSERT", {{nullptr, {
    {.code = 66, .member = &InsertFields::attributesFollow, .omitDefault = true},
    {.code = 2, .member = &InsertFields::block},
    {.code = 10, .member = &InsertFields::position},
    {.code = 41, .member = &InsertFields::scaleX, .omitDefault = true},
    {.code = 42, .member = &InsertFields::scaleY, .omitDefault = true},
    {.code = 43, .member = &InsertFields::scaleZ, .omitDefault = true},
    {.code = 50, .member = &InsertFields::rotation, .omitDefault = true},
    {.code = 70, .member = &InsertFields::columns, .omitDefault = true},
    {.code = 71, .member = &InsertFields::rows, .omitDefault = true},
    {.code = 44, .member = &InsertFields::columnSpacing, .omitDefault = true},
    {.code = 45, .member = &InsertFields::rowSpacing, .omitDefault = true},
    {.code = 210, .member = &InsertFields::normal, .omitDefault = true},
}, insertMarker}}};

std::unique_ptr<AcDbEntity> buildInsert(const InsertFields& f, BuildInput& in)
{
    std::unique_ptr<AcDbBlockReference> ref;
    if (f.columns > 1 || f.rows > 1) {
        auto grid = std::make_unique<AcDbMInsertBlock>();
        grid->setColumns(std::max(f.columns, 1));
        grid->setRows(std::max(f.rows, 1));
        grid->setColumnSpacing(f.columnSpacing);
        grid->setRowSpacing(f.rowSpacing);
        ref = std::move(grid);
    } else {
        ref = std::make_unique<AcDbBlockReference>();
    }
    const AcGeVector3d n = fileNormal(f.normal);
    ref->setNormal(n);
    ref->setPosition(ocsToWorld(n, f.position));
    ref->setScaleFactors({f.scaleX, f.scaleY, f.scaleZ});
    ref->setRotation(degreesToRadians(f.rotation));
    const AcDbObjectId block = in.ctx.names ? in.ctx.names->record("BLOCK_RECORD", f.block) : AcDbObjectId();
    if (block.isNull())
        in.blockName = f.block;
    else
        ref->setBlockTableRecord(block);
    return ref;
}

void extractInsert(const AcDbEntity& e, InsertFields& f, const SaveContext&)
{
    const auto& ref = static_cast<const AcDbBlockReference&>(e);
    const AcDbObjectId block = ref.blockTableRecord();
    if (const auto* record = block.isValid() ? AcDbSymbolTableRecord::cast(block.stub()->object) : nullptr)
        f.block = record->name();
    f.normal = ref.normal();
    f.position = worldToOcs(f.normal, ref.position());
    const AcGeVector3d s = ref.scaleFactors();
    f.scaleX = s.x;
    f.scaleY = s.y;
    f.scaleZ = s.z;
    f.rotation = radiansToDegrees(ref.rotation());
    for (std::size_t i = 0; i < ref.subObjects().size(); ++i)
        if (!ref.subObjects().at(i)->isErased())
            f.attributesFollow = 1;
    if (const auto* grid = AcDbMInsertBlock::cast(&e)) {
        f.columns = grid->columns();
        f.rows = grid->rows();
        f.columnSpacing = grid->columnSpacing();
        f.rowSpacing = grid->rowSpacing();
    }
}

// ---- ACAD_TABLE: a reference placed along its direction; its own description as the drawing gives it.
struct TableFields {
    std::string block;
    AcGePoint3d position;  // object coordinates
    double scaleX = 1.0, scaleY = 1.0, scaleZ = 1.0;
    AcGeVector3d normal = AcGeVector3d::kZAxis;
    std::optional<int> version;
    AcDbHandle style, blockRecord;
    AcGeVector3d direction = AcGeVector3d::kXAxis;
    GroupRun data;
};

const Table<TableFields> kTableTable{"ACAD_TABLE", {
    {"AcDbBlockReference", {
        {.code = 2, .member = &TableFields::block},
        {.code = 10, .member = &TableFields::position},
        {.code = 41, .member = &TableFields::scaleX, .omitDefault = true},
        {.code = 42, .member = &TableFields::scaleY, .omitDefault = true},
        {.code = 43, .member = &TableFields::scaleZ, .omitDefault = true},
        {.code = 210, .member = &TableFields::normal, .omitDefault = true},
    }},
    {"AcDbTable", {
        {.code = 280, .member = &TableFields::version},
        {.code = 342, .member = &TableFields::style},
        {.code = 343, .member = &TableFields::blockRecord},
        {.code = 11, .member = &TableFields::direction},
        {.code = 90, .member = &TableFields::data},
    }},
}};

std::unique_ptr<AcDbEntity> buildTable(const TableFields& f, BuildInput& in)
{
    auto table = std::make_unique<AcDbTable>();
    const AcGeVector3d n = fileNormal(f.normal);
    table->setNormal(n);
    table->setPosition(ocsToWorld(n, f.position));
    table->setScaleFactors({f.scaleX, f.scaleY, f.scaleZ});
    if (table->setDirection(f.direction) != Acad::eOk)
        in.ctx.fix(in.line, "table direction along its normal; its plane's X axis is used");
    table->setTableStyleHandle(f.style);
    table->setBlockRecordHandle(f.blockRecord);
    table->setTableData(f.data.groups);
    const AcDbObjectId block = in.ctx.names ? in.ctx.names->record("BLOCK_RECORD", f.block) : AcDbObjectId();
    if (block.isNull())
        in.blockName = f.block;
    else
        table->setBlockTableRecord(block);
    return table;
}

void extractTable(const AcDbEntity& e, TableFields& f, const SaveContext& ctx)
{
    const auto& table = static_cast<const AcDbTable&>(e);
    InsertFields placement;
    extractInsert(e, placement, ctx);
    f.block = placement.block;
    f.position = placement.position;
    f.scaleX = placement.scaleX;
    f.scaleY = placement.scaleY;
    f.scaleZ = placement.scaleZ;
    f.normal = placement.normal;
    if (ctx.version >= AcDb::DwgVersion::kR2010)
        f.version = 0;
    f.style = table.tableStyleHandle();
    f.blockRecord = table.blockRecordHandle();
    f.direction = table.direction();
    f.data = {table.tableData()};
}

}  // namespace

std::vector<const EntityType*> insertEntityTypes()
{
    static const TableEntityType<InsertFields> insert(kInsertTable, {AcDbBlockReference::desc(), AcDbMInsertBlock::desc()},
                                                      buildInsert, extractInsert);
    static const TableEntityType<TableFields> table(kTableTable, {AcDbTable::desc()}, buildTable, extractTable);
    return {&insert, &table};
}

}  // namespace ozk::dxf::detail
