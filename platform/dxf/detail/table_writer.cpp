// The TABLES section: table heads and records, kept as read or written from the model, and the
// default records a target needs that the drawing lacks.
#include <algorithm>
#include <cctype>

#include "dxf/detail/carried_groups.h"
#include "dxf/detail/entity_record.h"
#include "dxf/detail/raw_rewrite.h"
#include "dxf/detail/table_records.h"
#include "dxf/detail/write_state.h"

namespace ozk::dxf::detail {

namespace {

const char* recordSubclass(const std::string& table)
{
    if (table == "VPORT") return "AcDbViewportTableRecord";
    if (table == "LTYPE") return "AcDbLinetypeTableRecord";
    if (table == "LAYER") return "AcDbLayerTableRecord";
    if (table == "STYLE") return "AcDbTextStyleTableRecord";
    if (table == "VIEW") return "AcDbViewTableRecord";
    if (table == "UCS") return "AcDbUCSTableRecord";
    if (table == "APPID") return "AcDbRegAppTableRecord";
    if (table == "DIMSTYLE") return "AcDbDimStyleTableRecord";
    if (table == "BLOCK_RECORD") return "AcDbBlockTableRecord";
    return nullptr;
}

struct Required {
    const char* table;
    const char* name;
    bool r12;  // R12 drawings need it too
};

// The records every drawing of a version with tables has, as readers and the host expect them.
constexpr Required kRequired[] = {
    {"VPORT", "*Active", true},    {"LTYPE", "ByBlock", false},   {"LTYPE", "ByLayer", false},
    {"LTYPE", "Continuous", true}, {"STYLE", "Standard", true},   {"APPID", "ACAD", true},
    {"DIMSTYLE", "Standard", true},
};

const AcDbSymbolTable* tableOf(const AcDbDatabase& db, const std::string& name)
{
    const AcDbObjectId id = db.tableId(name);
    return id.isNull() ? nullptr : AcDbSymbolTable::cast(id.stub()->object);
}

void writeBody(const std::string& table, TagWriter& out, const WriteState& ws)
{
    if (table == "VPORT") {
        const AcGePoint3d mn = ws.db.extMin(), mx = ws.db.extMax();
        const bool hasExtents = mn.x <= mx.x && mn.y <= mx.y;
        const double cx = hasExtents ? (mn.x + mx.x) / 2 : 0.0, cy = hasExtents ? (mn.y + mx.y) / 2 : 0.0;
        const double aspect = 1.5;
        const double height = hasExtents ? std::max({mx.y - mn.y, (mx.x - mn.x) / aspect, 1e-6}) * 1.1 : 10.0;
        out.point2d(10, 0.0, 0.0);
        out.point2d(11, 1.0, 1.0);
        out.point2d(12, cx, cy);
        out.point2d(13, 0.0, 0.0);
        out.point2d(14, 0.5, 0.5);
        out.point2d(15, 0.5, 0.5);
        out.point(16, {0.0, 0.0, 1.0});
        out.point(17, {0.0, 0.0, 0.0});
        out.real(40, height);
        out.real(41, aspect);
        out.real(42, 50.0);
        out.real(43, 0.0);
        out.real(44, 0.0);
        out.real(50, 0.0);
        out.real(51, 0.0);
        out.integer(71, 0);
        out.integer(72, 1000);
        out.integer(73, 1);
        out.integer(74, 3);
        out.integer(75, 0);
        out.integer(76, 0);
        out.integer(77, 0);
        out.integer(78, 0);
        if (ws.version >= AcDb::DwgVersion::kR2000) {
            out.integer(281, 0);
            out.integer(65, 1);
            out.point(110, {0.0, 0.0, 0.0});
            out.point(111, {1.0, 0.0, 0.0});
            out.point(112, {0.0, 1.0, 0.0});
            out.integer(79, 0);
            out.real(146, 0.0);
        }
    } else if (table == "VIEW") {
        out.real(40, 1.0);
        out.point2d(10, 0.0, 0.0);
        out.real(41, 1.0);
        out.point(11, {0.0, 0.0, 1.0});
        out.point(12, {0.0, 0.0, 0.0});
        out.real(42, 50.0);
        out.real(43, 0.0);
        out.real(44, 0.0);
        out.real(50, 0.0);
        out.integer(71, 0);
    } else if (table == "UCS") {
        out.point(10, {0.0, 0.0, 0.0});
        out.point(11, {1.0, 0.0, 0.0});
        out.point(12, {0.0, 1.0, 0.0});
    }
}

// The name of a record the drawing did not read, as the file gets it: R12 has upper-case names only.
std::string newRecordName(const std::string& name, const SaveContext& ctx)
{
    std::string out = name;
    if (!ctx.markers())
        for (char& c : out)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

void writeLinetype(const AcDbLinetypeTableRecord& linetype, AcDbHandle handle, AcDbHandle owner, WriteState& ws);
void writeTextStyle(const AcDbTextStyleTableRecord& style, AcDbHandle handle, AcDbHandle owner, WriteState& ws);

// A record written from its name and flags alone (a record the drawing models no further); the
// linetypes and text styles a target needs from the defaults of their models.
void writeDefaultRecord(const std::string& table, const std::string& name, int flags, AcDbHandle handle, AcDbHandle owner,
                        WriteState& ws)
{
    SaveContext& ctx = ws.recordCtx;
    const std::string fileName = newRecordName(name, ctx);
    if (table == "LTYPE") {
        AcDbLinetypeTableRecord linetype;
        linetype.setName(name);
        linetype.setFlags(flags);
        if (ozkFoldSymbolName(name) == "CONTINUOUS")
            linetype.setComments("Solid line");
        writeLinetype(linetype, handle, owner, ws);
        return;
    }
    if (table == "STYLE") {
        AcDbTextStyleTableRecord style;
        style.setName(name);
        style.setFlags(flags);
        writeTextStyle(style, handle, owner, ws);
        return;
    }
    TagWriter& out = ctx.out;
    out.tag(0, table);
    if (ctx.markers()) {
        out.handle(table == "DIMSTYLE" ? 105 : 5, handle);
        out.handle(330, owner);
        out.tag(100, "AcDbSymbolTableRecord");
        if (const char* sub = recordSubclass(table))
            out.tag(100, sub);
    }
    out.text(2, fileName);
    out.integer(70, flags);
    writeBody(table, out, ws);
}

template <class S>
void loadKept(std::string_view raw, const Table<S>& table, S& s, const WriteState& ws)
{
    Record rec;
    const LoadContext c{ws.ctx.fileName, ws.sourceCodec, ws.db.originalFileVersion(), nullptr, nullptr};
    if (parseKeptRecord(raw, rec, ws.ctx.fileName))
        loadTableRecord(rec, table, s, c);
}

CarryTarget carryTarget(const WriteState& ws)
{
    return {ws.version, ws.db.originalFileVersion(), ws.sourceCodec, ws.ctx.fileName};
}

void writeXdata(std::string_view xdata, WriteState& ws)
{
    if (!xdata.empty())
        writeReencoded(xdata, ws.sourceCodec, ws.recordCtx);
}

// Writes a modelled record: its kept text's values, then its model's (fill), with the groups no
// table models carried after the sections they stood in. Gives the kept text's extended data,
// which the caller writes after the record.
template <class S, class Fill>
KeptExtras writeModelled(const AcDbObject& record, AcDbHandle handle, AcDbHandle owner, const Table<S>& table,
                         Fill&& fill, WriteState& ws)
{
    S f;
    const std::string_view raw = record.rawRecord();
    const KeptExtras extras = keptExtras(raw, ws.ctx.fileName);
    if (!raw.empty())
        loadKept(raw, table, f, ws);
    fill(f);
    f.handle = handle;
    f.owner = owner;
    f.appGroups.text = extras.appGroups;
    CarriedGroups carried = carriedRecordGroups(raw, table, carryTarget(ws));
    ws.recordCtx.out.tag(0, table.dxfType());
    table.write(f, ws.recordCtx, &carried);
    carried.writeRest(ws.recordCtx);
    return extras;
}

void writeLayer(const AcDbLayerTableRecord& layer, AcDbHandle owner, WriteState& ws)
{
    const KeptExtras extras = writeModelled(layer, layer.handle(), owner, layerTable(), [&](LayerFields& f) {
        fieldsFromLayer(layer, f);
        if (f.plotStyle.isNull())
            f.plotStyle = ws.objects.plotStyleNormal;
    }, ws);
    writeXdata(extras.xdata, ws);
}

// The same for a record whose fields all come from its model, a new record's name as the file takes it.
template <class S, class R>
KeptExtras writeFromModel(const R& record, AcDbHandle handle, AcDbHandle owner, const Table<S>& table,
                          void (*fields)(const R&, S&), WriteState& ws)
{
    return writeModelled(record, handle, owner, table, [&](S& f) {
        fields(record, f);
        if (record.rawRecord().empty())
            f.name = newRecordName(f.name, ws.recordCtx);
    }, ws);
}

void writeLinetype(const AcDbLinetypeTableRecord& linetype, AcDbHandle handle, AcDbHandle owner, WriteState& ws)
{
    writeXdata(writeFromModel(linetype, handle, owner, linetypeTable(), fieldsFromLinetype, ws).xdata, ws);
}

// A style's extended data as its model has it: the kept data while it names the model's face; else
// the kept data of the other applications as read, and the group of "ACAD" with the model's face
// (and whatever else that group held).
void writeStyleXdata(const AcDbTextStyleTableRecord& style, std::string_view raw, std::string_view xdata, WriteState& ws)
{
    const StyleFace model{style.typeface(), style.fontFlags()};
    Record rec;
    const LoadContext c{ws.ctx.fileName, ws.sourceCodec, ws.db.originalFileVersion(), nullptr, nullptr};
    const bool parsed = !xdata.empty() && parseKeptRecord(raw, rec, ws.ctx.fileName);
    const StyleFace kept = parsed ? styleFaceOf(rec, c) : StyleFace{};
    if (kept == model) {
        writeXdata(xdata, ws);
        return;
    }
    TagWriter& out = ws.recordCtx.out;
    const auto writeAcadGroup = [&](const std::vector<const RawTag*>& rest) {
        if (model.typeface.empty() && rest.empty())
            return;
        out.tag(1001, "ACAD");
        if (!model.typeface.empty()) {
            out.text(1000, model.typeface);
            out.integer(1071, model.flags);
        }
        for (const RawTag* tag : rest)
            writeReencodedTag(*tag, ws.sourceCodec, out);
    };
    bool acadWritten = false;
    std::size_t i = 0;
    while (parsed && i < rec.tags.size() && rec.tags[i].code != 1001)
        ++i;
    while (parsed && i < rec.tags.size()) {
        std::size_t end = i + 1;
        while (end < rec.tags.size() && rec.tags[end].code != 1001)
            ++end;
        if (trimmedValue(rec.tags[i].value) != "ACAD") {
            writeReencoded(rec.textOf(i, end), ws.sourceCodec, ws.recordCtx);
        } else {
            // The kept face's name and flags give way to the model's.
            std::vector<const RawTag*> rest;
            bool name = kept.typeface.empty(), flags = kept.typeface.empty();
            for (std::size_t k = i + 1; k < end; ++k) {
                const RawTag& tag = rec.tags[k];
                if (!name && tag.code == 1000)
                    name = true;
                else if (name && !flags && tag.code == 1071)
                    flags = true;
                else
                    rest.push_back(&tag);
            }
            writeAcadGroup(rest);
            acadWritten = true;
        }
        i = end;
    }
    if (!acadWritten)
        writeAcadGroup({});
}

void writeTextStyle(const AcDbTextStyleTableRecord& style, AcDbHandle handle, AcDbHandle owner, WriteState& ws)
{
    const KeptExtras extras = writeFromModel(style, handle, owner, textStyleTable(), fieldsFromTextStyle, ws);
    writeStyleXdata(style, style.rawRecord(), extras.xdata, ws);
}

void writeBlockRecord(const AcDbBlockTableRecord& block, AcDbHandle owner, WriteState& ws)
{
    const KeptExtras extras = writeModelled(block, block.handle(), owner, blockRecordTable(), [&](BlockRecordFields& f) {
        f.name = block.name();
        if (ws.objects.generate) {
            const auto it = ws.objects.layoutOfBlock.find(block.handle().value());
            f.layout = it == ws.objects.layoutOfBlock.end() ? AcDbHandle() : it->second;
        }
    }, ws);
    writeXdata(extras.xdata, ws);
}

void writeRecord(const AcDbSymbolTableRecord& record, const AcDbSymbolTable& table, WriteState& ws)
{
    if (record.isErased())
        return;
    const std::string& type = table.dxfName();
    // R12 has no by-block and by-layer linetype records: those names are built in there.
    if (!ws.recordCtx.markers() && type == "LTYPE" && record.rawRecord().empty()) {
        const std::string folded = ozkFoldSymbolName(record.name());
        if (folded == "BYBLOCK" || folded == "BYLAYER")
            return;
    }
    if (type == "BLOCK_RECORD" && !ws.recordCtx.markers())
        return;
    if (ws.keepAsIs(record)) {
        ws.recordCtx.out.raw(record.rawRecord());
        return;
    }
    if (const auto* layer = AcDbLayerTableRecord::cast(&record)) {
        writeLayer(*layer, table.handle(), ws);
        return;
    }
    if (const auto* block = AcDbBlockTableRecord::cast(&record)) {
        writeBlockRecord(*block, table.handle(), ws);
        return;
    }
    if (const auto* linetype = AcDbLinetypeTableRecord::cast(&record)) {
        writeLinetype(*linetype, linetype->handle(), table.handle(), ws);
        return;
    }
    if (const auto* style = AcDbTextStyleTableRecord::cast(&record)) {
        writeTextStyle(*style, style->handle(), table.handle(), ws);
        return;
    }
    if (!record.rawRecord().empty()) {
        RawPatch patch;
        patch.sourceCodec = &ws.sourceCodec;
        patch.handle = record.handle();
        patch.owner = table.handle();
        patch.name = &record.name();
        patch.flags = record.flags();
        patch.handleCode = type == "DIMSTYLE" ? 105 : 5;
        writeRawRecord(record.rawRecord(), patch, ws.recordCtx);
        return;
    }
    writeDefaultRecord(type, record.name(), record.flags(), record.handle(), table.handle(), ws);
}

std::size_t liveRecords(const AcDbSymbolTable& table)
{
    return static_cast<std::size_t>(std::count_if(table.recordIds().begin(), table.recordIds().end(),
                                                  [](const AcDbObjectId& id) { return !id.isErased(); }));
}

void writeTableHead(const std::string& name, AcDbHandle handle, std::size_t count, std::string_view raw, WriteState& ws)
{
    SaveContext& ctx = ws.recordCtx;
    TagWriter& out = ctx.out;
    if (!raw.empty() && ws.sameFormat) {
        out.raw(raw);
        return;
    }
    out.tag(0, "TABLE");
    out.tag(2, name);
    if (ctx.markers()) {
        out.handle(5, handle);
        const KeptExtras extras = keptExtras(raw, ctx.fileName);
        if (!extras.appGroups.empty())
            out.raw(extras.appGroups);
        out.handle(330, AcDbHandle());
        out.tag(100, "AcDbSymbolTable");
    }
    out.integer(70, static_cast<long long>(count));
    if (ctx.markers() && name == "DIMSTYLE") {
        out.tag(100, "AcDbDimStyleTable");
        out.integer(71, 0);
    }
}

void writeMissingRecords(const std::string& table, AcDbHandle tableHandle, WriteState& ws)
{
    for (const WriteState::MissingRecord& m : ws.missingRecords)
        if (m.table == table)
            writeDefaultRecord(table, m.name, 0, m.handle, tableHandle, ws);
}

std::size_t missingCount(const std::string& table, const WriteState& ws)
{
    return static_cast<std::size_t>(std::count_if(ws.missingRecords.begin(), ws.missingRecords.end(),
                                                  [&](const WriteState::MissingRecord& m) { return m.table == table; }));
}

void writeTable(const AcDbSymbolTable& table, WriteState& ws)
{
    const std::string& name = table.dxfName();
    writeTableHead(name, table.handle(), liveRecords(table) + missingCount(name, ws), table.rawRecord(), ws);
    for (const AcDbObjectId& id : table.recordIds())
        if (const auto* record = AcDbSymbolTableRecord::cast(id.stub()->object))
            writeRecord(*record, table, ws);
    writeMissingRecords(name, table.handle(), ws);
    ws.recordCtx.out.tag(0, "ENDTAB");
}

}  // namespace

const std::vector<std::string>& standardTables()
{
    static const std::vector<std::string> names{"VPORT", "LTYPE", "LAYER", "STYLE", "VIEW",
                                                "UCS",   "APPID", "DIMSTYLE", "BLOCK_RECORD"};
    return names;
}

bool parseKeptRecord(std::string_view raw, Record& rec, const std::string& fileName)
{
    if (raw.empty())
        return false;
    RawTagReader tags(raw, fileName);
    RecordReader records(tags);
    return records.next(rec);
}

KeptExtras keptExtras(std::string_view raw, const std::string& fileName)
{
    KeptExtras extras;
    // Most records have neither: a look for the two group codes spares parsing them.
    const auto hasCode = [raw](std::string_view code) {
        for (std::size_t at = raw.find(code); at != std::string_view::npos; at = raw.find(code, at + 1)) {
            const std::size_t end = at + code.size();
            if ((at == 0 || raw[at - 1] == '\n') && end < raw.size() && (raw[end] == '\n' || raw[end] == '\r'))
                return true;
        }
        return false;
    };
    if (raw.empty() || (!hasCode("102") && !hasCode("1001")))
        return extras;
    Record rec;
    if (!parseKeptRecord(raw, rec, fileName))
        return extras;
    for (std::size_t i = 0; i < rec.tags.size(); ++i) {
        const int code = rec.tags[i].code;
        if (code == 102 && extras.appGroups.empty()) {
            const std::size_t end = endOfAppGroups(rec, i);
            if (end > i) {
                extras.appGroups = rec.textOf(i, end);
                i = end - 1;
            }
        } else if (code == 1001) {
            extras.xdata = rec.textFrom(i);
            break;
        }
    }
    return extras;
}

void planMissingTables(WriteState& ws)
{
    if (ws.sameFormat)
        return;
    const bool r12 = ws.version == AcDb::DwgVersion::kR12;
    for (const std::string& name : standardTables()) {
        if (r12 && name == "BLOCK_RECORD")
            continue;
        if (!tableOf(ws.db, name))
            ws.missingTables[name] = r12 ? AcDbHandle() : ws.plan.next();
    }
    for (const Required& req : kRequired) {
        if (r12 && !req.r12)
            continue;
        const AcDbSymbolTable* table = tableOf(ws.db, req.table);
        if (!table || !table->has(req.name))
            ws.missingRecords.push_back({req.table, req.name, r12 ? AcDbHandle() : ws.plan.next()});
    }
}

void writeTablesSection(WriteState& ws)
{
    TagWriter& out = ws.recordCtx.out;
    for (const std::string& name : standardTables()) {
        if (name == "BLOCK_RECORD" && !ws.recordCtx.markers())
            continue;
        if (const AcDbSymbolTable* table = tableOf(ws.db, name)) {
            writeTable(*table, ws);
        } else if (const auto it = ws.missingTables.find(name); it != ws.missingTables.end()) {
            writeTableHead(name, it->second, missingCount(name, ws), {}, ws);
            writeMissingRecords(name, it->second, ws);
            out.tag(0, "ENDTAB");
        }
    }
    for (const AcDbObjectId& id : ws.db.tableIds()) {
        const auto* table = AcDbSymbolTable::cast(id.stub()->object);
        if (table && std::find(standardTables().begin(), standardTables().end(), table->dxfName()) == standardTables().end())
            writeTable(*table, ws);
    }
}

}  // namespace ozk::dxf::detail
