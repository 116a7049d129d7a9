// Writing a drawing: the sections in file order, each object from its kept text when it can go out
// as read, else from its model; the file appears only once it is complete.
#include <algorithm>
#include <atomic>
#include <thread>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "brep/acis_error.h"
#include "core/atomic_file.h"
#include "db/entities.h"
#include "dxf/detail/acds_data.h"
#include "dxf/detail/carried_groups.h"
#include "dxf/detail/entity_type.h"
#include "dxf/detail/header.h"
#include "dxf/detail/ordered_pieces.h"
#include "dxf/detail/raw_rewrite.h"
#include "dxf/detail/table_records.h"
#include "dxf/detail/write_state.h"
#include "dxf/dxf_io.h"

namespace ozk::dxf {

using namespace detail;

namespace {

bool isPaperLayout(const AcDbBlockTableRecord& block)
{
    return ozkFoldSymbolName(block.name()).starts_with("*PAPER_SPACE");
}

bool isSpace(const AcDbBlockTableRecord& block, const char* name)
{
    return ozkFoldSymbolName(block.name()) == ozkFoldSymbolName(name);
}

// What the kept file text tells about how to write: its line ends, padding, byte order mark.
struct FileLook {
    TextStyle style;
    bool bom = false;
    bool newlineAfterEof = true;
};

FileLook lookOf(const AcDbDatabase& db)
{
    FileLook look;
    const auto& buffers = db.keptFileData().buffers;
    if (buffers.empty() || !buffers.front() || buffers.front()->empty())
        return look;
    std::string_view text = *buffers.front();
    if (text.starts_with("\xEF\xBB\xBF")) {
        look.bom = true;
        text.remove_prefix(3);
    }
    const std::size_t nl = text.find('\n');
    if (nl != std::string_view::npos && nl > 0 && text[nl - 1] == '\r')
        look.style.lineEnd = "\r\n";
    look.style.padded = !text.empty() && text.front() == ' ';
    look.newlineAfterEof = text.back() == '\n';
    return look;
}

std::string codePageOfHeader(std::string_view header)
{
    const std::string name;
    RawTagReader tags(header, name);
    RawTag tag;
    bool inVar = false;
    try {
        while (tags.next(tag)) {
            if (tag.code == 9)
                inVar = trimmedValue(tag.value) == "$DWGCODEPAGE";
            else if (inVar && tag.code == 3)
                return std::string(trimmedValue(tag.value));
        }
    } catch (const DxfError&) {
    }
    return "ANSI_1252";
}

std::unique_ptr<TextCodec> codecFor(AcDb::DwgVersion version, const std::string& codePage)
{
    if (version >= AcDb::DwgVersion::kR2007)
        return TextCodec::utf8();
    if (auto codec = TextCodec::forCodePage(codePage))
        return codec;
    return TextCodec::forCodePage("ANSI_1252");
}

// The code page to write a version before R2007 in: the drawing's own, unless the names of its
// records need characters it lacks (names in \U+ escapes are not read back by every reader); then
// the first Windows code page that has them all.
std::string codePageFor(const AcDbDatabase& db, AcDb::DwgVersion version, bool keepOwn)
{
    const std::string own = db.codePage().empty() ? std::string("ANSI_1252") : db.codePage();
    if (keepOwn || version >= AcDb::DwgVersion::kR2007)
        return own;
    std::vector<std::string> names;
    for (const AcDbObjectId& tableId : db.tableIds())
        if (const auto* table = AcDbSymbolTable::cast(tableId.stub()->object))
            for (const AcDbObjectId& id : table->recordIds())
                if (const auto* record = AcDbSymbolTableRecord::cast(id.stub()->object); record && !record->isErased())
                    names.push_back(record->name());
    const auto covers = [&names](const std::string& codePage) {
        const auto codec = TextCodec::forCodePage(codePage);
        return codec && std::all_of(names.begin(), names.end(), [&](const std::string& n) { return codec->canEncode(n); });
    };
    if (covers(own))
        return own;
    for (const char* candidate : {"ANSI_1251", "ANSI_1250", "ANSI_1253", "ANSI_1254", "ANSI_1257", "ANSI_1255",
                                  "ANSI_1256", "ANSI_1258", "ANSI_874", "ANSI_932", "ANSI_936", "ANSI_949", "ANSI_950"})
        if (covers(candidate))
            return candidate;
    return own;
}

bool notInR12(std::string_view dxfType)
{
    return dxfType == "LWPOLYLINE" || dxfType == "SPLINE" || dxfType == "ELLIPSE" || dxfType == "3DSOLID" ||
           dxfType == "REGION" || dxfType == "BODY";
}

// Entities are formatted on several threads once a block holds this many: below it, starting the
// threads costs more than they save.
constexpr std::size_t kParallelEntities = 8192;
// Entities formatted as one piece: big enough that handing pieces on is not the cost, small enough
// that the pieces made ahead hold little memory.
constexpr std::size_t kPieceEntities = 512;
// More formatting threads than this gain little: the pieces' text must still be written in order.
constexpr unsigned kMaxFormattingThreads = 8;

std::atomic<unsigned> g_formattingThreads{0};

unsigned formattingThreads(std::size_t entities)
{
    if (entities < kParallelEntities)
        return 1;
    const unsigned asked = g_formattingThreads.load();
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return std::min(asked ? asked : cores, kMaxFormattingThreads);
}

// Where an entity's text goes, with what writing it found out about the drawing's ACIS data.
struct EntityOut {
    TagWriter& out;
    SaveContext& ctx;
    const TextCodec& sourceCodec;
    std::vector<AsmData>& solids;
    bool& solidsRewritten;
};

// The text of a piece of a block's entities, formatted on a thread of its own.
struct EntityPiece {
    std::string text;
    std::vector<AsmData> solids;
    bool solidsRewritten = false;
};

class DrawingWriter {
public:
    DrawingWriter(const AcDbDatabase& db, std::optional<AcDb::DwgVersion> version, TextSink& sink,
                  const std::string& fileName)
        : m_db(db),
          m_fileName(fileName),
          m_version(version.value_or(db.originalFileVersion())),
          m_fromFile(!db.keptFileData().buffers.empty()),
          m_look(lookOf(db)),
          m_codePage(codePageFor(db, m_version, m_fromFile && m_version == db.originalFileVersion())),
          m_codec(codecFor(m_version, m_codePage)),
          m_sourceCodePage(codePageOfHeader(db.keptFileData().headerSection)),
          m_sourceCodec(codecFor(db.originalFileVersion(), m_sourceCodePage)),
          m_out(sink, m_look.style, *m_codec),
          m_ctx{m_out, m_version, m_version > AcDb::DwgVersion::kR12 || db.hasHandles(), db, m_fileName},
          m_recordCtx{m_out, m_version, m_version > AcDb::DwgVersion::kR12, db, m_fileName},
          m_ws{db,
               m_version,
               *m_codec,
               *m_sourceCodec,
               m_fromFile,
               m_fromFile && m_version == db.originalFileVersion() && m_sourceCodec->sameAs(*m_codec),
               m_ctx.handles,
               m_ctx,
               m_recordCtx,
               HandlePlan(db),
               {},
               {},
               {},
               {}}
    {
    }

    void write();

private:
    template <class F> void section(const char* name, F&& body)
    {
        m_out.tag(0, "SECTION");
        m_out.tag(2, name);
        body();
        m_out.tag(0, "ENDSEC");
    }
    const AcDbSymbolTable* blockTable() const
    {
        const AcDbObjectId id = m_db.blockTableId();
        return id.isNull() ? nullptr : AcDbSymbolTable::cast(id.stub()->object);
    }
    template <class F> void forEachBlock(F&& f) const
    {
        if (const AcDbSymbolTable* table = blockTable())
            for (const AcDbObjectId& id : table->recordIds())
                if (const auto* block = AcDbBlockTableRecord::cast(id.stub()->object); block && !block->isErased())
                    f(*block);
    }
    const AcDbBlockTableRecord* space(const char* name) const
    {
        const AcDbBlockTableRecord* found = nullptr;
        forEachBlock([&](const AcDbBlockTableRecord& b) {
            if (!found && isSpace(b, name))
                found = &b;
        });
        return found;
    }

    CarryTarget carryTarget(const TextCodec& sourceCodec) const
    {
        return {m_version, m_db.originalFileVersion(), sourceCodec, m_fileName};
    }
    void planBlockHandles();
    std::uint64_t highestEntityHandle() const;
    void writeHeader();
    void writeBlocks();
    void writeBlockEnds(const AcDbBlockTableRecord& block, bool begin);
    void writeEntities();
    void writeEntitiesOf(const AcDbBlockTableRecord& block);
    void formatPiece(const AcDbBlockTableRecord& block, std::size_t piece, bool paper, EntityPiece& text) const;
    // These read the drawing and the writer's settings only, and write to o: pieces of a block are
    // formatted side by side on several threads.
    void writeEntity(EntityOut& o, const AcDbEntity& e, AcDbHandle owner, bool paper) const;
    void addAsmData(EntityOut& o, const OzkModelerGeometry& model) const;
    void writeRawEntity(EntityOut& o, const OzkRawEntity& e, AcDbHandle owner) const;
    void writeModelEntity(EntityOut& o, const AcDbEntity& e, AcDbHandle owner, bool paper) const;
    void writeAcds();

    const AcDbDatabase& m_db;
    const std::string& m_fileName;
    AcDb::DwgVersion m_version;
    bool m_fromFile;
    FileLook m_look;
    std::string m_codePage;
    std::unique_ptr<TextCodec> m_codec;
    std::string m_sourceCodePage;
    std::unique_ptr<TextCodec> m_sourceCodec;
    TagWriter m_out;
    SaveContext m_ctx;
    SaveContext m_recordCtx;
    WriteState m_ws;
    std::vector<AsmData> m_solids;
    bool m_solidsRewritten = false;
};

void DrawingWriter::write()
{
    // Everything the writer adds gets its handle before the header, which carries the seed.
    planMissingTables(m_ws);
    planBlockHandles();
    planObjects(m_ws);

    const bool r12 = m_version == AcDb::DwgVersion::kR12;
    if (m_look.bom && m_codec->isUtf8())
        m_out.raw("\xEF\xBB\xBF");
    section("HEADER", [&] { writeHeader(); });
    if (!r12)
        section("CLASSES", [&] { writeClassesSection(m_ws); });
    section("TABLES", [&] { writeTablesSection(m_ws); });
    section("BLOCKS", [&] { writeBlocks(); });
    section("ENTITIES", [&] { writeEntities(); });
    if (!r12)
        section("OBJECTS", [&] { writeObjectsSection(m_ws); });
    if (m_version >= AcDb::DwgVersion::kR2013)
        writeAcds();
    const AcDbKeptFileData& kept = m_db.keptFileData();
    if (m_fromFile && m_version >= AcDb::DwgVersion::kR2000 && !kept.thumbnailSection.empty())
        section("THUMBNAILIMAGE", [&] { m_out.raw(kept.thumbnailSection); });
    if (m_fromFile && !r12)
        for (std::string_view other : kept.otherSections)
            writeReencoded(other, *m_sourceCodec, m_ctx);
    if (m_look.newlineAfterEof) {
        m_out.tag(0, "EOF");
    } else {
        // A file that ended right after EOF ends so again.
        m_out.raw(m_look.style.padded ? "  0" : "0");
        m_out.raw(m_look.style.lineEnd);
        m_out.raw("EOF");
    }
    m_out.flush();
}

void DrawingWriter::planBlockHandles()
{
    if (!m_recordCtx.markers())
        return;
    forEachBlock([&](const AcDbBlockTableRecord& block) {
        AcDbHandle begin = block.blockBeginHandle(), end = block.blockEndHandle();
        if (begin.isNull())
            begin = m_ws.plan.next();
        if (end.isNull())
            end = m_ws.plan.next();
        m_ws.blockHandles[block.objectId().stub()] = {begin, end};
    });
}

std::uint64_t DrawingWriter::highestEntityHandle() const
{
    std::uint64_t highest = 0;
    const auto note = [&highest](const AcDbObject& o) {
        if (!o.isErased())
            highest = std::max(highest, o.handle().value());
    };
    forEachBlock([&](const AcDbBlockTableRecord& block) {
        for (const AcDbObjectId& id : block.entityIds()) {
            const auto* e = AcDbEntity::cast(id.stub()->object);
            if (!e)
                continue;
            note(*e);
            if (const OzkSubObjectList* subs = e->subObjectList()) {
                for (std::size_t i = 0; i < subs->size(); ++i)
                    note(*subs->at(i));
                if (subs->sequenceEnd())
                    note(*subs->sequenceEnd());
            }
        }
    });
    return highest;
}

void DrawingWriter::writeHeader()
{
    const std::string_view kept = m_db.keptFileData().headerSection;
    const AcDbHandle seed = m_ws.plan.seed();
    if (!m_fromFile || kept.empty()) {
        writeNewHeader(m_db, m_codePage, seed, m_ctx);
        return;
    }
    // The kept seed stays unless a handle at or above it is written; the kept extents stay unless the
    // drawing's are others now (ZOOM Extents found them).
    HeaderUpdates updates;
    if (m_ctx.handles) {
        const std::optional<AcDbHandle> keptSeed = handseedOfHeader(kept);
        const std::uint64_t needed = m_version > AcDb::DwgVersion::kR12 ? seed.value() : highestEntityHandle() + 1;
        if (!keptSeed || keptSeed->value() < needed)
            updates.handseed = seed;
    }
    if (const std::optional<HeaderExtents> now = extentsOf(m_db); now && extentsOfHeader(kept) != now)
        updates.extents = now;
    if (m_db.look() != m_db.lookAsRead())
        updates.look = m_db.look();
    if (!updates.handseed && !updates.extents && !updates.look && m_ws.sameFormat) {
        m_out.raw(kept);
        return;
    }
    writeKeptHeader(kept, m_version, m_codePage, updates, *m_sourceCodec, m_ctx);
}

void DrawingWriter::writeBlockEnds(const AcDbBlockTableRecord& block, bool begin)
{
    const std::string_view raw = begin ? block.rawBlockBegin() : block.rawBlockEnd();
    if (m_ws.sameFormat && !block.isModified() && !raw.empty()) {
        m_out.raw(raw);
        return;
    }
    BlockBeginFields f;
    const KeptExtras extras = keptExtras(raw, m_fileName);
    Record rec;
    if (parseKeptRecord(raw, rec, m_fileName)) {
        const LoadContext c{m_fileName, *m_sourceCodec, m_db.originalFileVersion(), nullptr, nullptr};
        loadTableRecord(rec, begin ? blockBeginTable() : blockEndTable(), f, c);
    }
    const auto handles = m_ws.blockHandles.find(block.objectId().stub());
    const std::pair<AcDbHandle, AcDbHandle> h = handles == m_ws.blockHandles.end()
                                                    ? std::pair{block.blockBeginHandle(), block.blockEndHandle()}
                                                    : handles->second;
    f.handle = begin ? h.first : h.second;
    f.owner = block.handle();
    f.appGroups.text = extras.appGroups;
    f.layer = block.blockLayer().empty() ? std::string("0") : block.blockLayer();
    f.paperSpace = isPaperLayout(block) ? 1 : 0;
    f.name = blockNameForFile(block.name(), m_version);
    f.name2 = f.name;
    f.flags = block.blockFlags();
    f.base = block.origin();
    const Table<BlockBeginFields>& table = begin ? blockBeginTable() : blockEndTable();
    CarriedGroups carried = carriedRecordGroups(raw, table, carryTarget(*m_sourceCodec));
    m_out.tag(0, begin ? "BLOCK" : "ENDBLK");
    table.write(f, m_recordCtx, &carried);
    carried.writeRest(m_recordCtx);
    if (!extras.xdata.empty())
        writeReencoded(extras.xdata, *m_sourceCodec, m_recordCtx);
}

void DrawingWriter::writeBlocks()
{
    forEachBlock([&](const AcDbBlockTableRecord& block) {
        writeBlockEnds(block, true);
        if (!isSpace(block, ACDB_MODEL_SPACE) && !isSpace(block, ACDB_PAPER_SPACE))
            writeEntitiesOf(block);
        writeBlockEnds(block, false);
    });
}

void DrawingWriter::writeEntities()
{
    if (const AcDbBlockTableRecord* model = space(ACDB_MODEL_SPACE))
        writeEntitiesOf(*model);
    if (const AcDbBlockTableRecord* paper = space(ACDB_PAPER_SPACE))
        writeEntitiesOf(*paper);
}

void DrawingWriter::writeEntitiesOf(const AcDbBlockTableRecord& block)
{
    const bool paper = isPaperLayout(block);
    const std::vector<AcDbObjectId>& ids = block.entityIds();
    const unsigned threads = formattingThreads(ids.size());
    if (threads <= 1) {
        EntityOut o{m_out, m_ctx, *m_sourceCodec, m_solids, m_solidsRewritten};
        for (const AcDbObjectId& id : ids)
            if (const auto* e = AcDbEntity::cast(id.stub()->object))
                writeEntity(o, *e, block.handle(), paper);
        return;
    }
    const std::size_t pieces = (ids.size() + kPieceEntities - 1) / kPieceEntities;
    forEachPieceInOrder<EntityPiece>(
        pieces, threads, [&](std::size_t piece, EntityPiece& text) { formatPiece(block, piece, paper, text); },
        [&](EntityPiece& text) {
            m_out.raw(text.text);
            m_solids.insert(m_solids.end(), std::make_move_iterator(text.solids.begin()),
                            std::make_move_iterator(text.solids.end()));
            m_solidsRewritten = m_solidsRewritten || text.solidsRewritten;
        });
}

void DrawingWriter::formatPiece(const AcDbBlockTableRecord& block, std::size_t piece, bool paper,
                                EntityPiece& text) const
{
    // A codec caches what it looks up, so each piece has its own.
    const std::unique_ptr<TextCodec> codec = codecFor(m_version, m_codePage);
    const std::unique_ptr<TextCodec> source = codecFor(m_db.originalFileVersion(), m_sourceCodePage);
    StringSink sink;
    TagWriter out(sink, m_look.style, *codec);
    SaveContext ctx{out, m_version, m_ctx.handles, m_db, m_fileName};
    EntityOut o{out, ctx, *source, text.solids, text.solidsRewritten};
    const std::vector<AcDbObjectId>& ids = block.entityIds();
    const std::size_t end = std::min(ids.size(), (piece + 1) * kPieceEntities);
    for (std::size_t i = piece * kPieceEntities; i < end; ++i)
        if (const auto* e = AcDbEntity::cast(ids[i].stub()->object))
            writeEntity(o, *e, block.handle(), paper);
    out.flush();
    text.text = std::move(sink.text);
}

void DrawingWriter::writeEntity(EntityOut& o, const AcDbEntity& e, AcDbHandle owner, bool paper) const
{
    if (e.isErased())
        return;
    const auto* raw = dynamic_cast<const OzkRawEntity*>(&e);
    const EntityType* type = raw ? nullptr : entityTypeOf(e);
    if (!raw && !type)
        throw DxfError(m_fileName, 0, std::string(e.isA()->name()) + " " + e.handle().toHex() + " cannot be saved as DXF");
    const std::string_view dxfType = raw ? std::string_view(raw->dxfType()) : type->dxfType();
    if (m_version == AcDb::DwgVersion::kR12 && notInR12(dxfType))
        throw DxfError(m_fileName, 0, std::string(dxfType) + " cannot be saved as R12; save as R2000 or later");
    if (const auto* model = OzkModelerGeometry::cast(&e); model && savesModelerDataAsSab(*model, m_version))
        addAsmData(o, *model);
    // A viewport of a later version means nothing to R12 readers, which look for its settings in
    // extended data that only R12 viewports carry; the layout it shows is not part of an R12 file.
    if (raw && m_version == AcDb::DwgVersion::kR12 && dxfType == "VIEWPORT" &&
        m_db.originalFileVersion() > AcDb::DwgVersion::kR12)
        return;
    if (raw)
        writeRawEntity(o, *raw, owner);
    else if (m_ws.keepAsIs(e))
        o.out.raw(e.rawRecord());
    else
        writeModelEntity(o, e, owner, paper);

    // Vertices and attributes follow, then the sequence end.
    const OzkSubObjectList* subs = e.subObjectList();
    if (!subs || raw)
        return;
    std::size_t written = 0;
    for (std::size_t i = 0; i < subs->size(); ++i)
        if (const AcDbEntity* sub = subs->at(i); sub && !sub->isErased()) {
            writeEntity(o, *sub, e.handle(), paper);
            ++written;
        }
    const bool polyline = type->dxfType() == "POLYLINE";
    if (!polyline && written == 0)
        return;
    if (const AcDbSequenceEnd* seqend = subs->sequenceEnd()) {
        writeEntity(o, *seqend, e.handle(), paper);
    } else {
        AcDbSequenceEnd end;
        end.copyPropertiesFrom(e);
        writeModelEntity(o, end, e.handle(), paper);
    }
}

void DrawingWriter::writeRawEntity(EntityOut& o, const OzkRawEntity& e, AcDbHandle owner) const
{
    const std::string_view raw = e.rawRecord();
    if (raw.empty())
        throw DxfError(m_fileName, 0,
                       std::string(e.isA()->name()) + " " + e.handle().toHex() +
                           " has no DXF data of its own to save (a copy of an entity the database does not model)");
    RawPatch patch;
    patch.sourceCodec = &o.sourceCodec;
    patch.handle = e.handle();
    patch.owner = owner;
    CommonFields now;
    if (e.isModified()) {
        CommonFields before;
        Record rec;
        if (parseKeptRecord(raw, rec, m_fileName)) {
            RecordExtras extras;
            const LoadContext c{m_fileName, o.sourceCodec, m_db.originalFileVersion(), nullptr, nullptr};
            loadEntityRecord<NoFields>(rec, nullptr, nullptr, before, extras, c);
        }
        commonFieldsOf(e, now);
        const bool sameLinetype = ozkFoldSymbolName(before.linetype.empty() ? "ByLayer" : before.linetype) ==
                                  ozkFoldSymbolName(now.linetype.empty() ? "ByLayer" : now.linetype);
        if (before.layer != now.layer || !sameLinetype || before.color != now.color ||
            before.trueColor != now.trueColor || before.colorName != now.colorName ||
            before.transparency != now.transparency || before.lineweight != now.lineweight ||
            before.linetypeScale != now.linetypeScale)
            patch.common = &now;
    }
    writeRawRecord(raw, patch, o.ctx);
}

void DrawingWriter::writeModelEntity(EntityOut& o, const AcDbEntity& e, AcDbHandle owner, bool paper) const
{
    const EntityType* type = entityTypeOf(e);
    CommonFields common;
    commonFieldsOf(e, common);
    common.handle = e.handle();
    common.owner = owner;
    common.paperSpace = paper ? 1 : 0;
    const KeptExtras extras = keptExtras(e.rawRecord(), m_fileName);
    common.appGroups.text = extras.appGroups;
    // What the kept record holds beside what its tables took goes back out with it.
    CarriedGroups carried;
    Record kept;
    if (e.rawHasUnmodelledGroups() && parseKeptRecord(e.rawRecord(), kept, m_fileName)) {
        const LoadContext c{m_fileName, o.sourceCodec, m_db.originalFileVersion(), nullptr, nullptr};
        carried = CarriedGroups(kept, type->claims(kept, c), carryTarget(o.sourceCodec));
    }
    o.out.tag(0, type->dxfType());
    try {
        commonEntityTable().write(common, o.ctx, &carried);
        type->save(e, o.ctx, &carried);
        carried.writeRest(o.ctx);
    } catch (const NonFiniteReal& bad) {
        throw DxfError(m_fileName, 0,
                       std::string(type->dxfType()) + " " + e.handle().toHex() + ": " + bad.what() +
                           " (NaN or infinite); the drawing is not saved");
    }
    if (!extras.xdata.empty())
        writeReencoded(extras.xdata, o.sourceCodec, o.ctx);
}

// The SAB to save for a solid: the bytes as read, unless the solid was moved since or has none of its own.
void DrawingWriter::addAsmData(EntityOut& o, const OzkModelerGeometry& model) const
{
    AsmData data{model.handle(), nullptr, {}};
    if (!model.sabData().empty() && model.modelTransform() == AcGeMatrix3d()) {
        data.bytes = &model.sabData();
    } else {
        try {
            data.madeBytes = model.savedSabData();
        } catch (const ozk::brep::AcisError& err) {
            throw DxfError(m_fileName, 0,
                           std::string(model.isA()->name()) + " " + model.handle().toHex() +
                               ": its ACIS data cannot be saved: " + err.what());
        }
    }
    o.solids.push_back(std::move(data));
    o.solidsRewritten = o.solidsRewritten || !m_ws.keepAsIs(model);
}

void DrawingWriter::writeAcds()
{
    const AcDbKeptFileData& kept = m_db.keptFileData();
    const std::string_view keptBody =
        m_fromFile && m_db.originalFileVersion() >= AcDb::DwgVersion::kR2013 ? kept.acdsdataSection : std::string_view();
    if (!keptBody.empty() && (!m_solidsRewritten || m_solids.empty()) && m_ws.sameFormat) {
        section("ACDSDATA", [&] { m_out.raw(keptBody); });
        return;
    }
    if (m_solids.empty() && keptBody.empty())
        return;
    section("ACDSDATA", [&] { writeAcdsData(keptBody, m_solids, m_ctx); });
}

void writeDrawing(const AcDbDatabase& db, std::optional<AcDb::DwgVersion> version, TextSink& sink,
                  const std::string& fileName)
{
    try {
        DrawingWriter(db, version, sink, fileName).write();
    } catch (const NonFiniteReal& bad) {
        throw DxfError(fileName, 0, std::string(bad.what()) + " (NaN or infinite); the drawing is not saved");
    }
}

}  // namespace

void setWriterThreads(unsigned threads)
{
    g_formattingThreads = threads;
}

std::string writeDxfText(const AcDbDatabase& db, std::optional<AcDb::DwgVersion> version)
{
    StringSink sink;
    writeDrawing(db, version, sink, db.fileName().empty() ? std::string("<text>") : db.fileName());
    return std::move(sink.text);
}

void writeDxfFile(const AcDbDatabase& db, const std::string& path, std::optional<AcDb::DwgVersion> version)
{
    try {
        ozk::writeFileAtomically(path, [&](std::FILE* file) {
            FileSink sink(file);
            writeDrawing(db, version, sink, path);
            if (sink.failed())
                throw ozk::FileWriteError(path, std::string("cannot write: ") + std::strerror(errno));
        });
    } catch (const ozk::FileWriteError& e) {
        throw DxfError(ozk::printablePath(path), 0, e.reason());
    }
}

}  // namespace ozk::dxf
