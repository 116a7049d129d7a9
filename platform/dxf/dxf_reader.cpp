// Reading a drawing: the file's sections in order, each record loaded into the database and kept as
// read, then the repairs that make the drawing whole.
#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "db/entities.h"
#include "dxf/detail/acds_data.h"
#include "dxf/detail/arrow_sizes.h"
#include "dxf/detail/entity_type.h"
#include "dxf/detail/header.h"
#include "dxf/detail/raw_extents.h"
#include "dxf/detail/input_file.h"
#include "dxf/detail/mline_styles.h"
#include "dxf/detail/table_records.h"
#include "dxf/dxf_io.h"

namespace ozk::dxf {

using namespace detail;

namespace {

bool hasRecordHandles(AcDb::DwgVersion v) { return v > AcDb::DwgVersion::kR12; }

// The reader keeps a drawing's whole text beside its database (about three times the file at the
// peak) and numbers lines in 32 bits: 2 GiB is the most it reads. A FIFO gets half a minute for
// its writer to start.
constexpr InputFileLimits kDrawingFileLimits{std::size_t{2} << 30, std::chrono::seconds(30)};

// Completes an object already in the drawing with what the file says further on (a block's origin
// from its BLOCK record, a reference's block, binary ACIS data). It is opened for write for the
// change, as every change needs; what comes from the file leaves an unchanged object unchanged.
template <class T, class F>
void completeLoaded(T& object, F&& apply)
{
    const std::string_view kept = object.rawRecord();
    const bool wasModified = object.isModified();
    AcDbObject* opened = nullptr;
    if (acdbOpenAcDbObject(opened, object.objectId(), AcDb::kForWrite) != Acad::eOk)
        return;
    apply(object);
    opened->close();
    if (!wasModified)
        object.setRawRecord(kept);
}

class DrawingReader {
public:
    DrawingReader(std::shared_ptr<const std::string> buffer, const std::string& name, ReadReport* report)
        : m_buffer(std::move(buffer)),
          m_name(name),
          m_report(report),
          m_text(withoutByteOrderMark(*m_buffer)),
          m_tags(m_text, m_name),
          m_records(m_tags),
          m_db(std::make_unique<AcDbDatabase>(false)),
          m_names(m_db.get()),
          m_codec(TextCodec::forCodePage("ANSI_1252"))
    {
    }

    std::unique_ptr<AcDbDatabase> read();

private:
    LoadContext ctx() { return {m_name, *m_codec, m_version, m_report, &m_names}; }
    void fix(std::uint32_t line, const std::string& what) { ctx().fix(line, what); }
    [[noreturn]] void fail(std::uint32_t line, const std::string& what) const { throw DxfError(m_name, line, what); }

    // Reads the next record of a section; the end of the text there means the file was cut short.
    void nextInSection(Record& rec, std::string_view section)
    {
        if (!m_records.next(rec))
            fail(m_lastLine, "unexpected end of file in the " + std::string(section) + " section (ENDSEC missing)");
        m_lastLine = rec.line;
        if (rec.type == "EOF" || rec.type == "SECTION")
            fail(rec.line, std::string(rec.type) + " inside the " + std::string(section) + " section (ENDSEC missing)");
    }
    std::string_view bodyFrom(std::size_t start, const Record& endsec) const
    {
        return m_text.substr(start, endsec.offset - start);
    }
    std::size_t bodyStart(const Record& section) const
    {
        return section.tags.size() > 1 ? section.tags[1].offset : m_records.offset();
    }

    void readHeader(const Record& section);
    void keepSection(const Record& section, std::string_view name, std::string_view& slot);
    void readTables(const Record& section);
    void readTable(Record& rec);
    void readTableRecord(const Record& rec, AcDbSymbolTable& table);
    void readBlocks(const Record& section);
    void readEntities(const Record& section);
    void readAcdsData(const Record& section);
    void finish();

    // Entities.
    void readEntity(Record& rec, AcDbBlockTableRecord* container, bool paperBlock);
    std::unique_ptr<AcDbEntity> makeEntity(const Record& rec, const AcDbEntity* parent, CommonFields& common,
                                           std::string* blockName, bool& unmodelled);
    void applyCommon(AcDbEntity& e, const CommonFields& common, std::uint32_t line);
    AcDbHandle usableHandle(AcDbHandle h, std::uint32_t line, std::unordered_set<std::uint64_t>* local = nullptr);
    // Whether the record gives a handle (in the group of the code) that no object may have: 0, or the
    // top of the range. Such records get new handles, said in one line at the end.
    bool givesUnusableHandle(const Record& rec, int code);
    AcDbObjectId addObject(AcDbObject* object, AcDbObjectId owner, AcDbHandle handle, std::uint32_t line);

    AcDbSymbolTable* tableNamed(const std::string& dxfName, bool create);
    AcDbBlockTableRecord* blockRecord(const std::string& name, bool create, std::uint32_t line);
    AcDbBlockTableRecord* beginBlock(const Record& rec, AcDbHandle& handle, std::string_view& raw);

    std::shared_ptr<const std::string> m_buffer;
    const std::string& m_name;
    ReadReport* m_report;
    std::string_view m_text;
    RawTagReader m_tags;
    RecordReader m_records;
    std::unique_ptr<AcDbDatabase> m_db;
    NameLookup m_names;
    std::unique_ptr<TextCodec> m_codec;
    AcDbBlockTableRecord* m_modelSpace = nullptr;
    AcDbBlockTableRecord* m_paperSpace = nullptr;
    AcDb::DwgVersion m_version = AcDb::DwgVersion::kR12;
    std::uint32_t m_lastLine = 0;

    std::unordered_set<std::uint64_t> m_reserved;  // BLOCK and ENDBLK handles
    std::unordered_set<std::string> m_layersUsed;
    std::string m_lastLayer;
    std::unordered_map<std::string, const AcRxClass*> m_rawClasses;
    // Block references and dimensions whose block comes later in the file.
    struct PendingInsert {
        AcDbEntity* entity;
        std::string block;
        std::uint32_t line;
    };
    std::vector<PendingInsert> m_pendingInserts;
    void resolvePendingBlocks(const LoadContext& c);
    // What entities name by handle in records read after them (multilines' styles in the OBJECTS
    // section, multileaders' blocks and styles), bound once everything is read.
    std::vector<MlineStyle> m_mlineStyles;
    std::vector<AcDbMline*> m_mlines;
    std::vector<AcDbMLeader*> m_mleaders;
    std::vector<AcDbLeader*> m_leaders;
    void bindByHandles();
    std::vector<std::pair<AcDbHandle, std::string>> m_sab;
    std::uint32_t m_sabLine = 0;
    struct ReadModeler {
        const OzkModelerGeometry* entity;
        std::uint32_t line;
    };
    std::vector<ReadModeler> m_modelers;
    void checkModelers(const LoadContext& c) const;
    void checkMeshGrid(const AcDbPolygonMesh& mesh, AcDbHandle handle, std::uint32_t line);
    // Linetypes whose shapes and texts name text styles, by handle: styles come in a later table.
    struct LinetypeStyles {
        AcDbLinetypeTableRecord* linetype;
        std::vector<AcDbHandle> styles;  // one per dash; null where a dash names none
        std::uint32_t line;
    };
    std::vector<LinetypeStyles> m_linetypeStyles;
    void resolveLinetypeStyles(const LoadContext& c);
    std::size_t m_unusableHandles = 0;
    std::uint32_t m_firstUnusableHandleLine = 0;
};

std::unique_ptr<AcDbDatabase> DrawingReader::read()
{
    checkLooksLikeAsciiDxf(*m_buffer, m_name);
    m_db->keptFileData().buffers.push_back(m_buffer);
    m_db->setFileName(m_name);
    m_db->setOriginalFileVersion(AcDb::DwgVersion::kR12);
    Record rec;
    bool seenEof = false;
    while (m_records.next(rec)) {
        m_lastLine = rec.line;
        if (rec.type == "EOF") {
            seenEof = true;
            break;
        }
        if (rec.type != "SECTION")
            fail(rec.line, "SECTION expected, found '" + std::string(rec.type) + "'");
        const RawTag* nameTag = rec.tags.empty() || rec.tags[0].code != 2 ? nullptr : &rec.tags[0];
        if (!nameTag)
            fail(rec.line, "SECTION without a name (group 2)");
        // A drawing without a header reads as R12 in the default code page.
        const std::string_view name = trimmedValue(nameTag->value);
        AcDbKeptFileData& kept = m_db->keptFileData();
        if (name == "HEADER") {
            readHeader(rec);
        } else if (name == "CLASSES") {
            keepSection(rec, name, kept.classesSection);
        } else if (name == "TABLES") {
            readTables(rec);
        } else if (name == "BLOCKS") {
            readBlocks(rec);
        } else if (name == "ENTITIES") {
            readEntities(rec);
        } else if (name == "OBJECTS") {
            keepSection(rec, name, kept.objectsSection);
        } else if (name == "ACDSDATA") {
            readAcdsData(rec);
        } else if (name == "THUMBNAILIMAGE") {
            keepSection(rec, name, kept.thumbnailSection);
        } else {
            const std::size_t start = rec.offset;
            std::string_view body;
            keepSection(rec, name, body);
            kept.otherSections.push_back(m_text.substr(start, m_records.offset() - start));
        }
    }
    if (!seenEof)
        fail(m_lastLine, "unexpected end of file (EOF missing)");
    finish();
    return std::move(m_db);
}

void DrawingReader::readHeader(const Record& section)
{
    const HeaderInfo info = readHeaderInfo(section, m_name);
    if (!info.acadver.empty()) {
        if (const auto v = versionOfAcadver(info.acadver)) {
            m_version = *v;
        } else if (info.acadver > "AC1032" && info.acadver.starts_with("AC")) {
            m_version = AcDb::DwgVersion::kR2018;
            fix(info.acadverLine, "version " + info.acadver + " is newer than R2018; read as R2018");
        } else {
            m_version = AcDb::DwgVersion::kR12;
            fix(info.acadverLine, "version " + info.acadver + " is older than R12; read as R12");
        }
    }
    m_db->setOriginalFileVersion(m_version);
    const std::string codePage = info.codePage.empty() ? std::string("ANSI_1252") : info.codePage;
    m_db->setCodePage(codePage);
    if (m_version >= AcDb::DwgVersion::kR2007) {
        m_codec = TextCodec::utf8();
    } else if (auto codec = TextCodec::forCodePage(codePage)) {
        m_codec = std::move(codec);
    } else {
        fix(section.line, "code page " + codePage + " is not known; read as ANSI_1252");
    }
    if (info.handseed)
        m_db->setHandseed(*info.handseed);
    m_db->setHasHandles(m_version > AcDb::DwgVersion::kR12 ||
                        (info.handling ? *info.handling != 0 : info.handseed.has_value()));
    if (info.extMin && info.extMax)
        m_db->setExtents(*info.extMin, *info.extMax);
    if (info.insUnits)
        m_db->setInsUnits(*info.insUnits);
    m_db->setLookAsRead(info.look);
    Record end;
    if (!m_records.next(end) || end.type != "ENDSEC")
        fail(end.line ? end.line : m_lastLine, "the HEADER section has no ENDSEC");
    m_lastLine = end.line;
    m_db->keptFileData().headerSection = bodyFrom(bodyStart(section), end);
}

void DrawingReader::keepSection(const Record& section, std::string_view name, std::string_view& slot)
{
    const std::size_t start = bodyStart(section);
    Record rec;
    const bool objects = name == "OBJECTS";
    do {
        nextInSection(rec, name);
        // Kept objects keep their handles: new objects must not take them.
        if (objects && rec.type != "ENDSEC")
            if (const RawTag* h = rec.find(5)) {
                const AcDbHandle handle = parseHandle(*h, m_name);
                if (!handle.isNull() && m_db->reserveHandle(handle))
                    m_reserved.insert(handle.value());
            }
        if (objects)
            if (std::optional<MlineStyle> style = mlineStyleOf(rec, ctx()))
                m_mlineStyles.push_back(std::move(*style));
    } while (rec.type != "ENDSEC");
    slot = bodyFrom(start, rec);
}

AcDbSymbolTable* DrawingReader::tableNamed(const std::string& dxfName, bool create)
{
    if (AcDbSymbolTable* known = m_names.table(dxfName))
        return known;
    if (!create)
        return nullptr;
    AcDbSymbolTable* table = AcDbSymbolTable::create(dxfName);
    AcDbObjectId tableId;
    if (m_db->addTable(tableId, table) != Acad::eOk) {
        delete table;
        fail(0, "table " + dxfName + " cannot be added");
    }
    m_names.tableAdded();
    table->setRawRecord({});
    return table;
}

void DrawingReader::readTables(const Record& section)
{
    (void)section;
    Record rec;
    for (;;) {
        nextInSection(rec, "TABLES");
        if (rec.type == "ENDSEC")
            return;
        if (rec.type != "TABLE")
            fail(rec.line, "TABLE expected in the TABLES section, found '" + std::string(rec.type) + "'");
        readTable(rec);
    }
}

void DrawingReader::readTable(Record& rec)
{
    const RawTag* nameTag = rec.find(2);
    if (!nameTag)
        fail(rec.line, "TABLE without a name (group 2)");
    std::string name(trimmedValue(nameTag->value));
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    AcDbSymbolTable* table = tableNamed(name, false);
    if (!table) {
        AcDbHandle handle;
        const bool rehandled = givesUnusableHandle(rec, 5);
        if (const RawTag* h = rec.find(5); h && !rehandled)
            handle = usableHandle(parseHandle(*h, m_name), valueLine(*h));
        AcDbSymbolTable* fresh = AcDbSymbolTable::create(name);
        AcDbObjectId id;
        if (m_db->addTable(id, fresh, handle) != Acad::eOk && m_db->addTable(id, fresh) != Acad::eOk) {
            delete fresh;
            fail(rec.line, "table " + name + " cannot be added");
        }
        table = fresh;
        m_names.tableAdded();
        table->setRawRecord(rehandled ? std::string_view() : rec.text);
    } else {
        fix(rec.line, "table " + name + " appears twice; its records are merged into the first");
    }
    const std::string tableName = name;
    for (;;) {
        nextInSection(rec, "TABLES");
        if (rec.type == "ENDTAB")
            return;
        if (rec.type == "TABLE" || rec.type == "ENDSEC")
            fail(rec.line, "table " + tableName + " has no ENDTAB");
        readTableRecord(rec, *table);
    }
}

void DrawingReader::readTableRecord(const Record& rec, AcDbSymbolTable& table)
{
    const LoadContext c = ctx();
    AcDbSymbolTableRecord* record = nullptr;
    AcDbHandle handle;
    std::string name;
    // The modelled tables hold only their own records: the database finds layers, blocks, linetypes
    // and text styles there.
    const std::string& type = table.dxfName();
    if (AcDbSymbolTable::isModelled(type) && rec.type != type) {
        c.error(rec.line, std::string(rec.type) + " in the " + type + " table is left out");
        return;
    }
    if (type == "LTYPE") {
        LinetypeFields f;
        loadTableRecord(rec, linetypeTable(), f, c);
        auto* linetype = new AcDbLinetypeTableRecord();
        std::vector<AcDbHandle> styles = linetypeFromFields(f, *linetype);
        if (std::any_of(styles.begin(), styles.end(), [](AcDbHandle h) { return !h.isNull(); }))
            m_linetypeStyles.push_back({linetype, std::move(styles), rec.line});
        record = linetype;
        handle = f.handle;
        name = f.name;
    } else if (type == "STYLE") {
        TextStyleFields f;
        loadTableRecord(rec, textStyleTable(), f, c);
        auto* style = new AcDbTextStyleTableRecord();
        textStyleFromFields(f, *style);
        if (const StyleFace face = styleFaceOf(rec, c); !face.typeface.empty()) {
            style->setFont(face.typeface, false, false, 0, 0);
            style->setFontFlags(face.flags);
        }
        record = style;
        handle = f.handle;
        name = f.name;
    } else if (type == "LAYER") {
        LayerFields f;
        loadTableRecord(rec, layerTable(), f, c);
        auto* layer = new AcDbLayerTableRecord();
        layerFromFields(f, *layer);
        record = layer;
        handle = f.handle;
        name = f.name;
    } else if (type == "BLOCK_RECORD") {
        BlockRecordFields f;
        loadTableRecord(rec, blockRecordTable(), f, c);
        auto* block = new AcDbBlockTableRecord();
        block->setName(f.name);
        record = block;
        handle = f.handle;
        name = f.name;
    } else {
        SymbolRecordFields f;
        loadTableRecord(rec, symbolRecordTable(), f, c);
        record = AcDbSymbolTableRecord::createGeneric(std::string(rec.type));
        if (!f.name.empty())
            record->setName(f.name);
        record->setFlags(f.flags);
        handle = rec.type == "DIMSTYLE" && !f.dimstyleHandle.isNull() ? f.dimstyleHandle : f.handle;
        name = f.name;
    }
    // A DIMSTYLE record's handle is its group 105: its group 5 is a dimension variable (DIMBLK).
    const bool rehandled = givesUnusableHandle(rec, rec.type == "DIMSTYLE" ? 105 : 5);
    const AcDbHandle usable = rehandled ? AcDbHandle() : usableHandle(handle, rec.line);
    const AcDbObjectId id = addObject(record, table.objectId(), usable, rec.line);
    table.indexRecord(id, name);
    // A record whose handle changed is written from its model, with its text for the rest.
    record->setRawRecord(rec.text, !rehandled && usable == handle);
}

AcDbBlockTableRecord* DrawingReader::blockRecord(const std::string& name, bool create, std::uint32_t line)
{
    AcDbSymbolTable* table = tableNamed("BLOCK_RECORD", true);
    AcDbObjectId id;
    if (table->getAt(name, id, true) == Acad::eOk)
        return AcDbBlockTableRecord::cast(id.stub()->object);
    if (!create)
        return nullptr;
    auto* block = new AcDbBlockTableRecord();
    block->setName(name);
    const AcDbObjectId newId = addObject(block, table->objectId(), {}, line);
    table->indexRecord(newId, name);
    // The file has no record of its own for it (R12 has no block records): nothing to keep.
    block->setRawRecord({});
    return block;
}

AcDbBlockTableRecord* DrawingReader::beginBlock(const Record& rec, AcDbHandle& handle, std::string_view& raw)
{
    BlockBeginFields f;
    loadTableRecord(rec, blockBeginTable(), f, ctx());
    std::string name = blockNameFromFile(f.name.empty() ? f.name2 : f.name);
    if (name.empty())
        fail(rec.line, "BLOCK without a name");
    AcDbBlockTableRecord* block = nullptr;
    if (!f.owner.isNull()) {
        AcDbObjectId id;
        if (m_db->getAcDbObjectId(id, f.owner) == Acad::eOk)
            block = AcDbBlockTableRecord::cast(id.stub()->object);
    }
    if (!block) {
        block = blockRecord(name, false, rec.line);
        if (!block && hasRecordHandles(m_version))
            fix(rec.line, "block " + name + " has no block record; one was created");
        if (!block)
            block = blockRecord(name, true, rec.line);
    }
    // Origin and flags belong to the BLOCK record, which is kept apart: the block record stays as read.
    completeLoaded(*block, [&f](AcDbBlockTableRecord& b) {
        b.setOrigin(f.base);
        b.setBlockFlags(f.flags);
        b.setBlockLayer(f.layer.empty() ? "0" : f.layer);
    });
    raw = rec.text;
    handle = {};
    if (givesUnusableHandle(rec, 5)) {
        raw = {};
    } else if (!f.handle.isNull()) {
        if (m_db->reserveHandle(f.handle)) {
            handle = f.handle;
            m_reserved.insert(f.handle.value());
        } else {
            fix(rec.line, "BLOCK " + name + " has handle " + f.handle.toHex() + " of another object; it gets a new one");
            raw = {};
        }
    }
    return block;
}

void DrawingReader::readBlocks(const Record& section)
{
    (void)section;
    Record rec;
    for (;;) {
        nextInSection(rec, "BLOCKS");
        if (rec.type == "ENDSEC")
            return;
        if (rec.type != "BLOCK")
            fail(rec.line, "BLOCK expected in the BLOCKS section, found '" + std::string(rec.type) + "'");
        AcDbHandle beginHandle;
        std::string_view beginRaw;
        AcDbBlockTableRecord* block = beginBlock(rec, beginHandle, beginRaw);
        const std::string blockName = block->name();
        const bool paperBlock = ozkFoldSymbolName(blockName).starts_with("*PAPER_SPACE");
        const std::uint32_t blockLine = rec.line;
        for (;;) {
            nextInSection(rec, "BLOCKS");
            if (rec.type == "ENDBLK")
                break;
            if (rec.type == "BLOCK" || rec.type == "ENDSEC")
                fail(blockLine, "block " + blockName + " has no ENDBLK");
            readEntity(rec, block, paperBlock);
        }
        AcDbHandle endHandle;
        std::string_view endRaw = rec.text;
        if (givesUnusableHandle(rec, 5)) {
            endRaw = {};
        } else if (const RawTag* h = rec.find(5)) {
            const AcDbHandle wanted = parseHandle(*h, m_name);
            if (!wanted.isNull() && m_db->reserveHandle(wanted)) {
                endHandle = wanted;
                m_reserved.insert(wanted.value());
            } else if (!wanted.isNull()) {
                fix(rec.line, "ENDBLK of " + blockName + " has handle " + wanted.toHex() + " of another object; it gets a new one");
                endRaw = {};
            }
        }
        block->setRawBlockRecords(beginRaw, endRaw);
        block->setBlockRecordHandles(beginHandle, endHandle);
    }
}

void DrawingReader::readEntities(const Record& section)
{
    (void)section;
    Record rec;
    for (;;) {
        nextInSection(rec, "ENTITIES");
        if (rec.type == "ENDSEC")
            return;
        readEntity(rec, nullptr, false);
    }
}

void DrawingReader::readAcdsData(const Record& section)
{
    const std::size_t start = bodyStart(section);
    Record rec;
    const LoadContext c = ctx();
    for (;;) {
        nextInSection(rec, "ACDSDATA");
        if (rec.type == "ENDSEC")
            break;
        AcDbHandle owner;
        std::string bytes;
        if (readAsmRecord(rec, owner, bytes, c)) {
            if (!m_sabLine)
                m_sabLine = rec.line;
            m_sab.emplace_back(owner, std::move(bytes));
        }
    }
    m_db->keptFileData().acdsdataSection = bodyFrom(start, rec);
}

bool DrawingReader::givesUnusableHandle(const Record& rec, int code)
{
    const RawTag* tag = rec.find(code);
    if (!tag || parseHandle(*tag, m_name).isUsable())
        return false;
    if (m_unusableHandles++ == 0)
        m_firstUnusableHandleLine = valueLine(*tag);
    return true;
}

AcDbHandle DrawingReader::usableHandle(AcDbHandle h, std::uint32_t line, std::unordered_set<std::uint64_t>* local)
{
    if (h.isNull())
        return h;
    AcDbObjectId existing;
    const bool taken = m_db->getAcDbObjectId(existing, h) == Acad::eOk || m_reserved.contains(h.value()) ||
                       (local && !local->insert(h.value()).second);
    if (!taken)
        return h;
    fix(line, "handle " + h.toHex() + " is used twice; the object gets a new one");
    return {};
}

AcDbObjectId DrawingReader::addObject(AcDbObject* object, AcDbObjectId owner, AcDbHandle handle, std::uint32_t line)
{
    AcDbObjectId id;
    if (m_db->addAcDbObjectClosed(id, object, owner, handle) == Acad::eOk)
        return id;
    if (m_db->addAcDbObjectClosed(id, object, owner, AcDbHandle()) == Acad::eOk) {
        fix(line, "handle " + handle.toHex() + " is used twice; the object gets a new one");
        return id;
    }
    delete object;
    fail(line, "the object cannot be added to the drawing");
}

void DrawingReader::applyCommon(AcDbEntity& e, const CommonFields& c, std::uint32_t line)
{
    const std::string& layer = c.layer.empty() ? std::string("0") : c.layer;
    if (c.layer.empty())
        fix(line, "entity without a layer name is put on layer 0");
    e.setLayer(layer, false);
    if (layer != m_lastLayer) {
        m_layersUsed.insert(layer);
        m_lastLayer = layer;
    }
    e.setLinetype(c.linetype.empty() ? std::string("ByLayer") : c.linetype, false);
    int color = c.color;
    if (color < 0 || color > 257) {
        fix(line, "colour " + std::to_string(color) + " is not an index colour; by layer is used");
        color = 256;
    }
    AcCmColor full;
    full.setColorIndex(static_cast<std::uint16_t>(color));
    if (c.trueColor >= 0) {
        full.setTrueColor(static_cast<std::uint32_t>(c.trueColor));
        full.setColorName(c.colorName);
    }
    e.setColor(full, false);
    if (c.transparency >= 0)
        e.setTransparency(AcCmTransparency::fromDxf(static_cast<std::uint32_t>(c.transparency)));
    e.setLineWeight(static_cast<AcDb::LineWeight>(c.lineweight), false);
    e.setLinetypeScale(c.linetypeScale, false);
    e.setVisibility(c.invisible == 0);
    e.setInPaperSpace(c.paperSpace == 1);
}

std::unique_ptr<AcDbEntity> DrawingReader::makeEntity(const Record& rec, const AcDbEntity* parent, CommonFields& common,
                                                      std::string* blockName, bool& unmodelled)
{
    const LoadContext c = ctx();
    RecordExtras extras;
    std::unique_ptr<AcDbEntity> e;
    bool loaded = false;
    std::string refusal;
    if (const EntityType* type = entityTypeNamed(rec.type)) {
        BuildInput in{c, rec.line, parent, {}, {}};
        e = type->load(rec, common, extras, in);
        loaded = true;
        if (!e) {
            c.error(rec.line, std::string(rec.type) + " kept unmodelled: " + in.refusal);
            refusal = in.refusal.empty() ? std::string("its values describe no valid entity") : in.refusal;
        } else if (blockName && !in.blockName.empty()) {
            *blockName = in.blockName;
        }
    }
    if (!e) {
        if (!loaded)
            loadEntityRecord<NoFields>(rec, nullptr, nullptr, common, extras, c);
        std::string key(rec.type);
        key += '\n';
        key += extras.lastMarker;
        auto it = m_rawClasses.find(key);
        if (it == m_rawClasses.end())
            it = m_rawClasses.emplace(key, OzkRawEntity::classFor(std::string(rec.type), std::string(extras.lastMarker))).first;
        auto raw = std::make_unique<OzkRawEntity>(it->second, std::string(rec.type));
        raw->setRefusal(std::move(refusal));
        if (const std::optional<AcDbExtents> box = keptRecordExtents(rec, m_name))
            raw->setGeomExtents(*box);
        e = std::move(raw);
    }
    applyCommon(*e, common, rec.line);
    unmodelled = extras.unmodelled;
    return e;
}

void DrawingReader::readEntity(Record& rec, AcDbBlockTableRecord* container, bool paperBlock)
{
    // A sequence end belongs to the polyline or block reference whose list it closes; one on its
    // own closes nothing and is no entity of a drawing.
    if (rec.type == "SEQEND") {
        fix(rec.line, "SEQEND without a polyline or block reference before it is left out");
        return;
    }
    CommonFields common;
    std::string pendingBlock;
    bool unmodelled = true;
    std::unique_ptr<AcDbEntity> entity = makeEntity(rec, nullptr, common, &pendingBlock, unmodelled);
    const bool rehandled = givesUnusableHandle(rec, 5);
    const std::uint32_t line = rec.line;
    const std::string type(rec.type);
    const std::string_view raw = rec.text;
    const AcDbHandle handle = common.handle;

    // Vertices and attributes follow their entity up to a SEQEND.
    OzkSubObjectList* subs = entity->subObjectList();
    bool complex = false;
    if (subs && type == "POLYLINE") {
        complex = true;
    } else if (subs && type == "INSERT") {
        const RawTag* follow = rec.find(66);
        complex = follow && parseInt(*follow, m_name) == 1;
    }
    struct KeptSub {
        std::string_view raw;
        bool keep;  // the record goes back out as read; else from its model, with what it kept
        bool unmodelled;
    };
    std::vector<KeptSub> keptSubs;
    KeptSub keptSeqend{{}, false, true};
    if (complex) {
        std::unordered_set<std::uint64_t> localHandles;
        if (!handle.isNull())
            localHandles.insert(handle.value());
        const char* childType = type == "POLYLINE" ? "VERTEX" : "ATTRIB";
        Record child;
        for (;;) {
            if (!m_records.next(child) || child.type == "EOF" || child.type == "SECTION" || child.type == "ENDSEC" ||
                child.type == "ENDBLK" || (child.type != childType && child.type != "SEQEND"))
                fail(line, type + " has no SEQEND after its " + (type == "POLYLINE" ? "vertices" : "attributes"));
            m_lastLine = child.line;
            CommonFields childCommon;
            bool childUnmodelled = true;
            std::unique_ptr<AcDbEntity> sub = makeEntity(child, entity.get(), childCommon, nullptr, childUnmodelled);
            const bool childRehandled = givesUnusableHandle(child, 5);
            const AcDbHandle childHandle =
                childRehandled ? AcDbHandle() : usableHandle(childCommon.handle, child.line, &localHandles);
            const bool keep = !childRehandled && childHandle == childCommon.handle;
            if (child.type == "SEQEND") {
                auto* seqend = AcDbSequenceEnd::cast(sub.get());
                if (!seqend)
                    fail(child.line, "SEQEND cannot be read");
                sub.release();
                subs->setSequenceEnd(seqend, *entity, childHandle);
                // The list end takes its entity's properties; the file's own come back on top.
                applyCommon(*seqend, childCommon, child.line);
                keptSeqend = {child.text, keep, childUnmodelled};
                break;
            }
            subs->append(sub.release(), *entity, childHandle);
            keptSubs.push_back({child.text, keep, childUnmodelled});
        }
        if (const auto* mesh = AcDbPolygonMesh::cast(entity.get()))
            checkMeshGrid(*mesh, handle, line);
    }

    AcDbBlockTableRecord* space = container;
    if (!space) {
        AcDbBlockTableRecord*& known = common.paperSpace == 1 ? m_paperSpace : m_modelSpace;
        if (!known)
            known = blockRecord(common.paperSpace == 1 ? ACDB_PAPER_SPACE : ACDB_MODEL_SPACE, true, line);
        space = known;
    } else if (paperBlock) {
        entity->setInPaperSpace(true);
    }
    const AcDbHandle usable = rehandled ? AcDbHandle() : usableHandle(handle, line);
    AcDbEntity* e = entity.release();
    const AcDbObjectId id = addObject(e, space->objectId(), usable, line);
    space->adoptEntity(id);
    // A record whose handle changed goes out from its model (with what its text holds besides), but
    // one the database does not model goes out as its text, patched.
    const bool rawEntity = dynamic_cast<OzkRawEntity*>(e) != nullptr;
    e->setRawRecord(raw, (!rehandled && usable == handle) || rawEntity, unmodelled);
    if (subs) {
        for (std::size_t i = 0; i < keptSubs.size() && i < subs->size(); ++i)
            subs->at(i)->setRawRecord(keptSubs[i].raw, keptSubs[i].keep, keptSubs[i].unmodelled);
        if (subs->sequenceEnd())
            subs->sequenceEnd()->setRawRecord(keptSeqend.raw, keptSeqend.keep, keptSeqend.unmodelled);
    }
    if (!pendingBlock.empty())
        m_pendingInserts.push_back({e, pendingBlock, line});
    if (auto* model = OzkModelerGeometry::cast(e))
        m_modelers.push_back({model, line});
    if (auto* mline = AcDbMline::cast(e))
        m_mlines.push_back(mline);
    if (auto* mleader = AcDbMLeader::cast(e))
        m_mleaders.push_back(mleader);
    if (auto* leader = AcDbLeader::cast(e))
        m_leaders.push_back(leader);
}

void DrawingReader::finish()
{
    const LoadContext c = ctx();
    if (m_unusableHandles > 0)
        fix(m_firstUnusableHandleLine,
            std::to_string(m_unusableHandles) + (m_unusableHandles == 1 ? " record has" : " records have") +
                " the handle 0 or FFFFFFFFFFFFFFFF, which no object may have; each got a new one");
    // Every drawing has its layer and block tables, layer 0 and both spaces.
    AcDbSymbolTable* layers = tableNamed("LAYER", true);
    tableNamed("BLOCK_RECORD", true);
    blockRecord(ACDB_MODEL_SPACE, true, 0);
    blockRecord(ACDB_PAPER_SPACE, true, 0);
    if (!layers->has("0")) {
        m_db->ensureLayer("0");
        if (hasRecordHandles(m_version) || !layers->recordIds().empty())
            fix(0, "layer 0 missing, created");
    }
    for (const std::string& name : m_layersUsed)
        if (!layers->has(name)) {
            m_db->ensureLayer(name);
            fix(0, "layer " + name + " missing, created");
        }

    resolvePendingBlocks(c);
    bindByHandles();
    resolveLinetypeStyles(c);

    // Binary ACIS models join their entities.
    for (auto& [owner, bytes] : m_sab) {
        AcDbObjectId id;
        auto* model = m_db->getAcDbObjectId(id, owner) == Acad::eOk ? OzkModelerGeometry::cast(id.stub()->object) : nullptr;
        if (!model) {
            c.error(m_sabLine, "ACIS data for handle " + owner.toHex() +
                                   ", which names no solid, region or body; kept in the ACDSDATA section");
            continue;
        }
        // A named reference: clang 14 (the fuzz build's compiler) cannot capture a structured binding.
        std::string& data = bytes;
        completeLoaded(*model, [&data](OzkModelerGeometry& m) { m.setSabData(std::move(data)); });
    }
    checkModelers(c);
    m_db->setModifiedSinceRead(false);
}

void DrawingReader::resolveLinetypeStyles(const LoadContext& c)
{
    for (const LinetypeStyles& l : m_linetypeStyles) {
        std::vector<AcDbLinetypeDash> dashes = l.linetype->dashes();
        bool missing = false;
        for (std::size_t i = 0; i < dashes.size() && i < l.styles.size(); ++i) {
            if (l.styles[i].isNull())
                continue;
            AcDbObjectId id;
            if (m_db->getAcDbObjectId(id, l.styles[i]) == Acad::eOk && AcDbTextStyleTableRecord::cast(id.stub()->object))
                dashes[i].style = id;
            else
                missing = true;
        }
        // The record keeps the handle it read and goes back out as it was.
        if (missing)
            c.error(l.line, "linetype " + l.linetype->name() + " names a text style that the drawing does not have");
        completeLoaded(*l.linetype, [&dashes](AcDbLinetypeTableRecord& t) { t.setDashes(std::move(dashes)); });
    }
}

// Block references and dimensions name their blocks; blocks defined after them are found now. A
// reference's missing block is made empty (a reference needs one); a dimension without its block
// draws its points.
void DrawingReader::resolvePendingBlocks(const LoadContext& c)
{
    for (const PendingInsert& p : m_pendingInserts) {
        if (auto* ref = AcDbBlockReference::cast(p.entity)) {
            AcDbBlockTableRecord* block = blockRecord(p.block, false, p.line);
            if (!block) {
                c.fix(p.line, "block " + p.block + " missing, created empty");
                block = blockRecord(p.block, true, p.line);
                block->setRawRecord({});
            }
            completeLoaded(*ref, [block](AcDbBlockReference& r) { r.setBlockTableRecord(block->objectId()); });
        } else if (auto* dimension = AcDbDimension::cast(p.entity)) {
            if (AcDbBlockTableRecord* block = blockRecord(p.block, false, p.line))
                completeLoaded(*dimension, [block](AcDbDimension& d) { d.setDimBlockId(block->objectId()); });
        }
    }
}

// Multilines get their styles' elements (by handle, else by name); multileaders find the blocks and
// styles they name; leaders the size of their arrowheads. None of it changes what is saved.
void DrawingReader::bindByHandles()
{
    for (AcDbMline* mline : m_mlines) {
        const MlineStyle* found = nullptr;
        for (const MlineStyle& style : m_mlineStyles)
            if ((!mline->styleHandle().isNull() && style.handle == mline->styleHandle()) ||
                (!found && ozkFoldSymbolName(style.name) == ozkFoldSymbolName(mline->styleName())))
                found = &style;
        if (found)
            mline->setStyle(found->elements, found->flags);
    }
    for (AcDbMLeader* mleader : m_mleaders)
        mleader->bindHandles(*m_db);
    for (AcDbLeader* leader : m_leaders) {
        const AcDbObjectId style = leader->dimensionStyle();
        const AcDbObject* record = style.isValid() ? style.stub()->object : nullptr;
        const double size =
            leaderArrowheadSize(leader->rawRecord(), record ? record->rawRecord() : std::string_view(), m_name);
        completeLoaded(*leader, [size](AcDbLeader& l) { l.setArrowheadSize(size); });
    }
}

// ACIS data that cannot be read are kept as they are, to go back out unchanged; the one line says
// which solid and why, since nothing will draw, explode or move it.
// A mesh's header gives its grid, and its vertices follow: when they do not fill the grid, the mesh
// cannot be drawn; vertices beyond it are not drawn.
void DrawingReader::checkMeshGrid(const AcDbPolygonMesh& mesh, AcDbHandle handle, std::uint32_t line)
{
    const AcDbPolygonMesh::OzkDrawnGrid grid = mesh.ozkDrawnGrid();
    const std::string which = "POLYLINE" + (handle.isNull() ? std::string() : " " + handle.toHex()) + ": a mesh of " +
                              std::to_string(grid.rows) + " x " + std::to_string(grid.columns) + " vertices";
    const std::string holds = " holds " + std::to_string(grid.vertices);
    if (!grid.drawable())
        ctx().error(line, which + holds + "; it cannot be drawn and is kept as read");
    else if (grid.vertices > grid.needed())
        fix(line, which + holds + "; the " + std::to_string(grid.vertices - grid.needed()) + " beyond are not drawn");
}

void DrawingReader::checkModelers(const LoadContext& c) const
{
    for (const ReadModeler& m : m_modelers) {
        std::string why;
        if (m.entity->hasModel() && !m.entity->solidModel(&why))
            c.error(m.line, std::string(m.entity->isA()->name()) + " " + m.entity->handle().toHex() +
                                ": its ACIS data cannot be read (" + why + "); kept unchanged");
    }
}

}  // namespace

DxfError::DxfError(const std::string& file, std::uint32_t line, const std::string& what)
    : std::runtime_error(ozk::visibleNuls(file) + ":" + std::to_string(line) + ": " + ozk::visibleNuls(what)),
      m_file(file),
      m_line(line),
      m_reason(ozk::visibleNuls(what))
{
}

std::unique_ptr<AcDbDatabase> readDxfText(std::string text, const std::string& name, ReadReport* report)
{
    auto buffer = std::make_shared<const std::string>(std::move(text));
    return DrawingReader(std::move(buffer), name, report).read();
}

std::unique_ptr<AcDbDatabase> readDxfFile(const std::string& path, ReadReport* report)
{
    return readDxfText(readInputFile(path, kDrawingFileLimits), path, report);
}

}  // namespace ozk::dxf
