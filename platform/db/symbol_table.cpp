// Symbol tables: named records in insertion order, looked up case-insensitively.
#include "db/symbol_table.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <utility>

#include "db/block_table.h"
#include "db/database.h"
#include "db/layer_table.h"
#include "db/linetype_table.h"
#include "db/text_style_table.h"

namespace {

struct TableClassNames {
    const char* dxfName;
    const char* table;
    const char* record;
};

// Host class names of the tables the database keeps without a model of their own.
constexpr TableClassNames kGenericTables[] = {
    {"VPORT", "AcDbViewportTable", "AcDbViewportTableRecord"},
    {"VIEW", "AcDbViewTable", "AcDbViewTableRecord"},
    {"UCS", "AcDbUCSTable", "AcDbUCSTableRecord"},
    {"APPID", "AcDbRegAppTable", "AcDbRegAppTableRecord"},
    {"DIMSTYLE", "AcDbDimStyleTable", "AcDbDimStyleTableRecord"},
};

const TableClassNames* genericNames(const std::string& dxfName)
{
    for (const TableClassNames& names : kGenericTables)
        if (ozkFoldSymbolName(dxfName) == names.dxfName)
            return &names;
    return nullptr;
}

// The class of a generic record follows its DXF type, which the owning table may set after
// construction; the class is looked up once per type and kept, since isA() is on every hot path.
class OzkGenericRecord : public AcDbSymbolTableRecord {
public:
    explicit OzkGenericRecord(std::string dxfType) { setDxfType(std::move(dxfType)); }
    explicit OzkGenericRecord(const AcDbSymbolTableRecord& other) : AcDbSymbolTableRecord(other) {}
    const AcRxClass* isA() const override
    {
        if (m_classType != dxfType()) {
            const TableClassNames* names = genericNames(dxfType());
            m_class = names ? AcRxClass::intern(names->record, AcDbSymbolTableRecord::desc()) : AcDbSymbolTableRecord::desc();
            m_classType = dxfType();
        }
        return m_class;
    }

private:
    mutable const AcRxClass* m_class = nullptr;
    mutable std::string m_classType = "\x01";
};

class OzkGenericTable : public AcDbSymbolTable {
public:
    explicit OzkGenericTable(std::string dxfName) : AcDbSymbolTable(std::move(dxfName))
    {
        const TableClassNames* names = genericNames(this->dxfName());
        m_class = names ? AcRxClass::intern(names->table, AcDbSymbolTable::desc()) : AcDbSymbolTable::desc();
    }
    const AcRxClass* isA() const override { return m_class; }
    AcDbObject* copyForUndo() const override { return new OzkGenericTable(*this); }

private:
    const AcRxClass* m_class;
};

// The tables the database models: the table and its records have classes of their own.
struct ModelledTable {
    const char* dxfName;
    const AcRxClass* (*recordClass)();
    AcDbSymbolTable* (*make)();
};

template <class T> AcDbSymbolTable* makeTable()
{
    return new T();
}

constexpr ModelledTable kModelledTables[] = {
    {"LAYER", &AcDbLayerTableRecord::desc, &makeTable<AcDbLayerTable>},
    {"BLOCK_RECORD", &AcDbBlockTableRecord::desc, &makeTable<AcDbBlockTable>},
    {"LTYPE", &AcDbLinetypeTableRecord::desc, &makeTable<AcDbLinetypeTable>},
    {"STYLE", &AcDbTextStyleTableRecord::desc, &makeTable<AcDbTextStyleTable>},
};

const ModelledTable* modelledTable(const std::string& tableName)
{
    for (const ModelledTable& table : kModelledTables)
        if (tableName == table.dxfName)
            return &table;
    return nullptr;
}

// Whether a record may go into a table of this DXF name: the modelled tables take records of their
// class, the other tables the generic records of their own type.
bool fitsTable(const AcDbSymbolTableRecord& record, const std::string& tableName)
{
    if (const ModelledTable* table = modelledTable(tableName))
        return record.isKindOf(table->recordClass());
    for (const ModelledTable& table : kModelledTables)
        if (record.isKindOf(table.recordClass()))
            return false;
    return record.dxfType().empty() || ozkFoldSymbolName(record.dxfType()) == tableName;
}

AcDbSymbolTable* owningTable(const AcDbSymbolTableRecord& record)
{
    AcDbStub* stub = record.ownerId().stub();
    return stub ? AcDbSymbolTable::cast(stub->object) : nullptr;
}

}  // namespace

OZK_RX_DEFINE(AcDbSymbolTableRecord, AcDbObject)
OZK_RX_DEFINE(AcDbSymbolTable, AcDbObject)

Acad::ErrorStatus AcDbSymbolTableRecord::setName(const std::string& name)
{
    if (name.empty())
        return Acad::eInvalidInput;
    AcDbSymbolTable* table = isDatabaseResident() ? owningTable(*this) : nullptr;
    if (!table) {
        if (Acad::ErrorStatus es = assertWriteEnabled())
            return es;
        m_name = name;
        return Acad::eOk;
    }
    AcDbObjectId other;
    if (table->getAt(name, other) == Acad::eOk && other != objectId())
        return Acad::eDuplicateRecordName;
    if (Acad::ErrorStatus es = assertWriteEnabled())
        return es;
    // The table's index changes with the name, though the table is not open for write.
    if (AcDbDatabase* db = database())
        db->recordBeforeChange(*table);
    AcDbObjectId mine;
    if (table->getAt(m_name, mine, true) == Acad::eOk && mine == objectId())
        table->unindexRecord(m_name);
    m_name = name;
    table->indexRecord(objectId(), m_name);
    return Acad::eOk;
}

AcDbObject* AcDbSymbolTableRecord::clone() const
{
    return new OzkGenericRecord(*this);
}

AcDbSymbolTableRecord* AcDbSymbolTableRecord::createGeneric(std::string dxfType)
{
    return new OzkGenericRecord(std::move(dxfType));
}

namespace {

std::atomic<std::uint64_t> nextIndexStamp{1};

// A run looks the same few names up for every entity it makes (the layer of its source, model
// space): each thread keeps its last lookups, by the exact name and the state of the index.
struct RememberedLookup {
    std::uint64_t stamp = 0;
    std::string name;
    AcDbObjectId id;  // null when the name was not in the index
};

struct LookupMemory {
    std::array<RememberedLookup, 8> lookups;
    std::size_t next = 0;
};

LookupMemory& lookupMemory()
{
    thread_local LookupMemory memory;
    return memory;
}

}  // namespace

AcDbSymbolTable::IndexStamp::IndexStamp() : value(nextIndexStamp++) {}

AcDbSymbolTable::IndexStamp::IndexStamp(const IndexStamp&) : value(nextIndexStamp++) {}

void AcDbSymbolTable::IndexStamp::renew()
{
    value = nextIndexStamp++;
}

Acad::ErrorStatus AcDbSymbolTable::getAt(const std::string& name, AcDbObjectId& id, bool getErased) const
{
    id = AcDbObjectId();
    LookupMemory& memory = lookupMemory();
    const RememberedLookup* remembered = nullptr;
    for (const RememberedLookup& r : memory.lookups)
        if (r.stamp == m_stamp.value && r.name == name) {
            remembered = &r;
            break;
        }
    if (!remembered) {
        RememberedLookup& slot = memory.lookups[memory.next++ % memory.lookups.size()];
        slot.stamp = m_stamp.value;
        slot.name = name;
        slot.id = lookUp(name);
        remembered = &slot;
    }
    if (remembered->id.isNull() || (remembered->id.isErased() && !getErased))
        return Acad::eKeyNotFound;
    id = remembered->id;
    return Acad::eOk;
}

AcDbObjectId AcDbSymbolTable::lookUp(const std::string& name) const
{
    // Every appended entity looks its layer up by name: the usual short name is folded on the stack.
    constexpr std::size_t kShortName = 128;
    char shortFolded[kShortName];
    std::string longFolded;
    std::string_view folded;
    if (name.size() <= kShortName) {
        ozkFoldSymbolNameInto(name, shortFolded);
        folded = std::string_view(shortFolded, name.size());
    } else {
        longFolded = ozkFoldSymbolName(name);
        folded = longFolded;
    }
    const auto it = m_byName.find(folded);
    return it == m_byName.end() ? AcDbObjectId() : it->second;
}

bool AcDbSymbolTable::has(const std::string& name) const
{
    AcDbObjectId id;
    return getAt(name, id) == Acad::eOk;
}

bool AcDbSymbolTable::has(AcDbObjectId id) const
{
    return m_members.contains(id.stub()) && !id.isErased();
}

Acad::ErrorStatus AcDbSymbolTable::add(AcDbObjectId& id, AcDbSymbolTableRecord* record)
{
    id = AcDbObjectId();
    if (!record)
        return Acad::eNullObjectPointer;
    AcDbDatabase* db = database();
    if (!db)
        return Acad::eNotInDatabase;
    if (Acad::ErrorStatus es = checkWriteAccess())
        return es;
    if (record->objectId().stub())
        return Acad::eAlreadyInDb;
    if (record->name().empty())
        return Acad::eInvalidInput;
    if (!fitsTable(*record, m_dxfName))
        return Acad::eNotThatKindOfClass;
    if (has(record->name()))
        return Acad::eDuplicateRecordName;
    if (record->dxfType().empty())
        record->setDxfType(m_dxfName);
    // A block is written as BLOCK ... ENDBLK records that have handles of their own but no objects.
    if (auto* block = AcDbBlockTableRecord::cast(record);
        block && (block->blockBeginHandle().isNull() || block->blockEndHandle().isNull()))
        block->setBlockRecordHandles(db->newHandle(), db->newHandle());
    const Acad::ErrorStatus es = db->addAcDbObject(id, record, objectId());
    if (es != Acad::eOk)
        return es;
    indexRecord(id, record->name());
    return Acad::eOk;
}

Acad::ErrorStatus AcDbSymbolTable::newIterator(AcDbSymbolTableIterator*& iterator, bool atBeginning, bool skipDeleted) const
{
    iterator = new AcDbSymbolTableIterator(m_records, atBeginning, skipDeleted);
    return Acad::eOk;
}

void AcDbSymbolTable::indexRecord(AcDbObjectId id, const std::string& name)
{
    if (id.isNull())
        return;
    if (m_members.insert(id.stub()).second)
        m_records.push_back(id);
    // The first record of a name keeps it; an erased one gives it up to a live one.
    auto [it, inserted] = m_byName.try_emplace(ozkFoldSymbolName(name), id);
    if (!inserted && it->second != id && it->second.isErased() && !id.isErased())
        it->second = id;
    m_stamp.renew();
}

void AcDbSymbolTable::unindexRecord(const std::string& name)
{
    m_byName.erase(ozkFoldSymbolName(name));
    m_stamp.renew();
}

AcDbSymbolTable* AcDbSymbolTable::createGeneric(std::string dxfName)
{
    return new OzkGenericTable(std::move(dxfName));
}

bool AcDbSymbolTable::isModelled(const std::string& dxfName)
{
    return modelledTable(dxfName) != nullptr;
}

AcDbSymbolTable* AcDbSymbolTable::create(const std::string& dxfName)
{
    if (const ModelledTable* table = modelledTable(dxfName))
        return table->make();
    return createGeneric(dxfName);
}

AcDbSymbolTableIterator::AcDbSymbolTableIterator(std::vector<AcDbObjectId> ids, bool atBeginning, bool skipDeleted)
    : m_ids(std::move(ids)), m_skipDeleted(skipDeleted)
{
    m_pos = atBeginning ? 0 : static_cast<std::ptrdiff_t>(m_ids.size()) - 1;
    while (m_skipDeleted && !done() && m_ids[static_cast<std::size_t>(m_pos)].isErased())
        m_pos += atBeginning ? 1 : -1;
}

bool AcDbSymbolTableIterator::done() const
{
    return m_pos < 0 || m_pos >= static_cast<std::ptrdiff_t>(m_ids.size());
}

void AcDbSymbolTableIterator::step(bool forward, bool skipDeleted)
{
    if (done())
        return;
    const bool skip = m_skipDeleted && skipDeleted;
    do
        m_pos += forward ? 1 : -1;
    while (skip && !done() && m_ids[static_cast<std::size_t>(m_pos)].isErased());
}

Acad::ErrorStatus AcDbSymbolTableIterator::getRecordId(AcDbObjectId& id) const
{
    if (done()) {
        id = AcDbObjectId();
        return Acad::eInvalidIndex;
    }
    id = m_ids[static_cast<std::size_t>(m_pos)];
    return Acad::eOk;
}
