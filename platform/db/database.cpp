// The drawing database: object ownership, ids and handles, the tables and the default drawing.
#include "db/database.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include "db/entities/sub_objects.h"

namespace {

std::uint64_t nextDatabaseSerial()
{
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

template <class Table> Acad::ErrorStatus openTable(Table*& table, AcDbObjectId id, AcDb::OpenMode mode)
{
    table = nullptr;
    return id.isNull() ? Acad::eKeyNotFound : acdbOpenObject(table, id, mode);
}

}  // namespace

AcDbDatabase::AcDbDatabase(bool buildDefault) : m_serial(nextDatabaseSerial())
{
    if (buildDefault)
        buildDefaultDrawing();
}

AcDbDatabase::~AcDbDatabase()
{
    // Objects go first: their destructors clear the stubs they point back from.
    m_owned.clear();
}

Acad::ErrorStatus AcDbDatabase::getSymbolTable(AcDbBlockTable*& table, AcDb::OpenMode mode) const
{
    return openTable(table, blockTableId(), mode);
}

Acad::ErrorStatus AcDbDatabase::getSymbolTable(AcDbLayerTable*& table, AcDb::OpenMode mode) const
{
    return openTable(table, layerTableId(), mode);
}

Acad::ErrorStatus AcDbDatabase::getSymbolTable(AcDbLinetypeTable*& table, AcDb::OpenMode mode) const
{
    return openTable(table, tableId("LTYPE"), mode);
}

Acad::ErrorStatus AcDbDatabase::getSymbolTable(AcDbTextStyleTable*& table, AcDb::OpenMode mode) const
{
    return openTable(table, tableId("STYLE"), mode);
}

void AcDbDatabase::setLook(const LookVariables& look)
{
    if (look == m_look)
        return;
    m_look = look;
    setModifiedSinceRead(true);
}

AcDbObjectId AcDbDatabase::tableId(std::string_view dxfName) const
{
    // Table names are kept upper-case: most callers pass them so and need no folding.
    for (const AcDbObjectId& id : m_tables)
        if (const auto* table = static_cast<const AcDbSymbolTable*>(id.stub()->object); table->dxfName() == dxfName)
            return id;
    const std::string wanted = ozkFoldSymbolName(std::string(dxfName));
    for (const AcDbObjectId& id : m_tables)
        if (const auto* table = AcDbSymbolTable::cast(id.stub()->object); table && table->dxfName() == wanted)
            return id;
    return AcDbObjectId();
}

namespace {

// Looks a record up without opening the table: the database's own bookkeeping must work while
// a caller holds the table open.
AcDbObjectId recordIn(AcDbObjectId tableId, const std::string& name)
{
    const auto* table = tableId.isNull() ? nullptr : AcDbSymbolTable::cast(tableId.stub()->object);
    AcDbObjectId id;
    if (table)
        table->getAt(name, id);
    return id;
}

}  // namespace

AcDbObjectId AcDbDatabase::modelSpaceId() const
{
    return recordIn(blockTableId(), ACDB_MODEL_SPACE);
}

AcDbObjectId AcDbDatabase::paperSpaceId() const
{
    return recordIn(blockTableId(), ACDB_PAPER_SPACE);
}

AcDbObjectId AcDbDatabase::layerZero() const
{
    return recordIn(layerTableId(), "0");
}

Acad::ErrorStatus AcDbDatabase::addAcDbObject(AcDbObjectId& id, AcDbObject* object, AcDbObjectId owner, AcDbHandle handle)
{
    return takeObject(id, object, owner, handle, true);
}

Acad::ErrorStatus AcDbDatabase::addAcDbObjectClosed(AcDbObjectId& id, AcDbObject* object, AcDbObjectId owner,
                                                    AcDbHandle handle)
{
    return takeObject(id, object, owner, handle, false);
}

Acad::ErrorStatus AcDbDatabase::takeObject(AcDbObjectId& id, AcDbObject* object, AcDbObjectId owner, AcDbHandle handle,
                                           bool openForWrite)
{
    id = AcDbObjectId();
    if (!object)
        return Acad::eNullObjectPointer;
    if (object->m_stub)
        return Acad::eAlreadyInDb;
    if (openForWrite)
        if (Acad::ErrorStatus es = checkWriteLock())
            return es;

    // Every handle the object brings (its own and those its sub-objects read from a file) must be free
    // and distinct, checked before anything changes so that a refusal leaves no trace.
    auto* entity = AcDbEntity::cast(object);
    OzkSubObjectList* subs = entity ? entity->subObjectList() : nullptr;
    if (!handle.isNull() && !handle.isUsable())
        return Acad::eInvalidKey;
    std::vector<std::uint64_t> wanted;
    if (!handle.isNull())
        wanted.push_back(handle.value());
    if (subs) {
        for (const AcDbObjectId& sub : subs->ids())
            if (!sub.handle().isNull())
                wanted.push_back(sub.handle().value());
        if (!subs->sequenceEndId().handle().isNull())
            wanted.push_back(subs->sequenceEndId().handle().value());
    }
    std::sort(wanted.begin(), wanted.end());
    if (std::adjacent_find(wanted.begin(), wanted.end()) != wanted.end())
        return Acad::eDuplicateKey;
    for (std::uint64_t h : wanted)
        if (m_byHandle.contains(h))
            return Acad::eDuplicateKey;

    AcDbStub* stub = newStub(handle);
    ozkAttachStub(object, stub);
    object->m_owner = owner;
    m_owned.emplace_back(object);
    if (subs)
        subs->adoptInto(*this, *object);
    if (const auto* block = AcDbBlockTableRecord::cast(object)) {
        reserveHandle(block->blockBeginHandle());
        reserveHandle(block->blockEndHandle());
    }
    if (openForWrite) {
        object->m_writer = true;
        object->noteOpenedOrClosed(false);
    }
    noteAdded(*object, openForWrite);
    ++m_changes;
    id = AcDbObjectId(stub);
    return Acad::eOk;
}

std::size_t AcDbDatabase::releaseNewlyErased()
{
    std::vector<AcDbBlockTableRecord*> owners;
    std::size_t released = 0;
    for (std::size_t i = m_ownedAtLastRelease; i < m_owned.size(); ++i) {
        AcDbObject* object = m_owned[i].get();
        if (!object->isErased() || object->isOpen() || !AcDbEntity::cast(object))
            continue;
        // Only entities of a block record: its list is the one place that knows them by id.
        const AcDbObjectId owner = object->ownerId();
        auto* record = owner.isValid() ? AcDbBlockTableRecord::cast(owner.stub()->object) : nullptr;
        if (!record)
            continue;
        if (std::find(owners.begin(), owners.end(), record) == owners.end())
            owners.push_back(record);
        m_owned[i].reset();  // the destructor clears the stub: the id now names an object gone
        ++released;
    }
    if (released > 0) {
        std::erase(m_owned, nullptr);
        for (AcDbBlockTableRecord* record : owners)
            record->forgetReleasedEntities();
        ++m_changes;
    }
    m_ownedAtLastRelease = m_owned.size();
    return released;
}

Acad::ErrorStatus AcDbDatabase::addTable(AcDbObjectId& id, AcDbSymbolTable* table, AcDbHandle handle)
{
    id = AcDbObjectId();
    if (!table)
        return Acad::eNullObjectPointer;
    if (!tableId(table->dxfName()).isNull())
        return Acad::eDuplicateKey;
    const Acad::ErrorStatus es = takeObject(id, table, AcDbObjectId(), handle, false);
    if (es != Acad::eOk)
        return es;
    m_tables.push_back(id);
    if (table->dxfName() == "BLOCK_RECORD")
        m_blockTableId = id;
    else if (table->dxfName() == "LAYER")
        m_layerTableId = id;
    return es;
}

Acad::ErrorStatus AcDbDatabase::getAcDbObjectId(AcDbObjectId& id, AcDbHandle handle) const
{
    id = AcDbObjectId();
    AcDbStub* stub = m_byHandle.find(handle.value());
    if (!stub)
        return Acad::eKeyNotFound;
    id = AcDbObjectId(stub);
    return Acad::eOk;
}

void AcDbDatabase::adoptSubObject(AcDbStub* stub, AcDbObjectId owner, AcDbHandle handle)
{
    if (!stub)
        return;
    // An open object that moves between databases takes its open state along.
    const bool open = stub->object && stub->object->isOpen();
    if (stub->database == this) {
        if (handle.isUsable() && handle != stub->handle && !m_byHandle.contains(handle.value())) {
            m_byHandle.erase(stub->handle.value());
            stub->handle = handle;
            registerHandle(handle.value(), stub);
        }
    } else {
        AcDbHandle h = handle.isNull() ? stub->handle : handle;
        if (!h.isUsable() || m_byHandle.contains(h.value()))
            h = AcDbHandle(allocateHandle());
        if (open) {
            if (stub->database)
                --stub->database->m_openCount;
            ++m_openCount;
        }
        stub->database = this;
        stub->handle = h;
        registerHandle(h.value(), stub);
    }
    if (stub->object)
        stub->object->m_owner = owner;
}

AcDbObjectId AcDbDatabase::ensureLayer(const std::string& name)
{
    if (name.empty())
        return AcDbObjectId();
    const AcDbObjectId tableId = layerTableId();
    if (tableId.isNull())
        return AcDbObjectId();
    if (AcDbObjectId existing = recordIn(tableId, name); !existing.isNull())
        return existing;
    auto* layer = new AcDbLayerTableRecord();
    layer->setName(name);
    if (addRecordClosed(tableId, layer) != Acad::eOk) {
        delete layer;
        return AcDbObjectId();
    }
    return layer->objectId();
}

Acad::ErrorStatus AcDbDatabase::addRecordClosed(AcDbObjectId tableId, AcDbSymbolTableRecord* record)
{
    auto* table = AcDbSymbolTable::cast(tableId.stub()->object);
    recordBeforeChange(*table);  // its index changes without an open for write
    if (record->dxfType().empty())
        record->setDxfType(table->dxfName());
    AcDbObjectId id;
    const Acad::ErrorStatus es = takeObject(id, record, tableId, AcDbHandle(), false);
    if (es == Acad::eOk)
        table->indexRecord(id, record->name());
    return es;
}

void AcDbDatabase::setHandseed(AcDbHandle seed)
{
    m_nextHandle = std::max(m_nextHandle, seed.value());
}

AcDbHandle AcDbDatabase::newHandle()
{
    const std::uint64_t h = allocateHandle();
    registerHandle(h, nullptr);
    return AcDbHandle(h);
}

bool AcDbDatabase::reserveHandle(AcDbHandle handle)
{
    if (!handle.isUsable() || m_byHandle.contains(handle.value()))
        return false;
    registerHandle(handle.value(), nullptr);
    return true;
}

std::vector<AcDbObjectId> AcDbDatabase::openObjects() const
{
    std::vector<AcDbObjectId> open;
    if (m_openCount == 0)
        return open;
    m_byHandle.forEach([&open](std::uint64_t, AcDbStub* stub) {
        if (stub && stub->object && stub->object->isOpen())
            open.emplace_back(stub);
    });
    std::sort(open.begin(), open.end(),
              [](const AcDbObjectId& a, const AcDbObjectId& b) { return a.handle() < b.handle(); });
    return open;
}

void AcDbDatabase::noteRefusedWrite(const AcDbObject& object)
{
    // A loop that keeps writing through a stale pointer is one fault: a few examples name it.
    constexpr std::size_t kExamples = 8;
    if (m_refused.first.size() < kExamples)
        m_refused.first.push_back({object.handle(), object.isA()->name()});
    ++m_refused.count;
}

AcDbDatabase::RefusedWrites AcDbDatabase::takeRefusedWrites()
{
    return std::exchange(m_refused, RefusedWrites{});
}

AcDbStub* AcDbDatabase::newStub(AcDbHandle handle)
{
    AcDbStub& stub = m_stubs.emplace_back();
    stub.database = this;
    stub.handle = handle.isNull() ? AcDbHandle(allocateHandle()) : handle;
    registerHandle(stub.handle.value(), &stub);
    return &stub;
}

std::uint64_t AcDbDatabase::allocateHandle()
{
    // registerHandle keeps the seed above every handle in the index, so the seed itself is free.
    if (m_nextHandle < AcDbHandle::kTop)
        return m_nextHandle++;
    // A file whose handles reach the top of the range leaves none above them: the lowest free one
    // is taken, never the null handle or one in use.
    while (m_byHandle.contains(m_lowestFree))
        ++m_lowestFree;
    return m_lowestFree++;
}

void AcDbDatabase::registerHandle(std::uint64_t handle, AcDbStub* stub)
{
    m_byHandle.set(handle, stub);
    // The seed stays above every handle in use, so a drawing saved and read again hands out no
    // handle twice; the top of the range, which no object has, is as far as it goes.
    if (handle >= m_nextHandle)
        m_nextHandle = handle < AcDbHandle::kTop ? handle + 1 : AcDbHandle::kTop;
}

void AcDbDatabase::buildDefaultDrawing()
{
    static constexpr const char* kTableOrder[] = {"VPORT", "LTYPE", "LAYER", "STYLE", "VIEW",
                                                  "UCS", "APPID", "DIMSTYLE", "BLOCK_RECORD"};
    for (const char* name : kTableOrder) {
        AcDbSymbolTable* table = AcDbSymbolTable::create(name);
        AcDbObjectId id;
        addTable(id, table);
    }
    const auto addGeneric = [this](const char* table, const char* name) {
        AcDbSymbolTableRecord* record = AcDbSymbolTableRecord::createGeneric(table);
        record->setName(name);
        addRecordClosed(tableId(table), record);
    };
    for (const char* name : {"ByBlock", "ByLayer", "Continuous"}) {
        auto* linetype = new AcDbLinetypeTableRecord();
        linetype->setName(name);
        if (std::string(name) == "Continuous")
            linetype->setComments("Solid line");
        addRecordClosed(tableId("LTYPE"), linetype);
    }
    auto* layer0 = new AcDbLayerTableRecord();
    layer0->setName("0");
    addRecordClosed(layerTableId(), layer0);
    auto* standard = new AcDbTextStyleTableRecord();
    standard->setName("Standard");
    addRecordClosed(tableId("STYLE"), standard);
    addGeneric("APPID", "ACAD");
    addGeneric("DIMSTYLE", "Standard");
    for (const char* name : {ACDB_MODEL_SPACE, ACDB_PAPER_SPACE}) {
        auto* block = new AcDbBlockTableRecord();
        block->setName(name);
        addRecordClosed(blockTableId(), block);
        block->setBlockRecordHandles(newHandle(), newHandle());
    }
    m_unrecordedChange = false;
}

bool AcDbDatabase::isModifiedSinceRead() const
{
    if (m_unrecordedChange)
        return true;
    return m_undo && (m_undo->stepHasChanges() || m_undo->position() != m_savedPosition);
}

void AcDbDatabase::setModifiedSinceRead(bool m)
{
    if (m) {
        m_unrecordedChange = true;
        ++m_changes;
        return;
    }
    if (m_undo) {
        m_undo->endStep({});
        m_undo->takeUnrecordedChange();
    }
    m_unrecordedChange = false;
    m_savedPosition = m_undo ? m_undo->position() : 0;
}

void AcDbDatabase::noteWrite(AcDbObject& object)
{
    if (!m_undo) {
        m_unrecordedChange = true;
        ++m_changes;
        return;
    }
    recordChange(object);
    ++m_changes;
}

void AcDbDatabase::recordChange(AcDbObject& object)
{
    // A vertex, attribute or sequence end changes with its entity: the entity's state holds it.
    AcDbObject* target = &object;
    if (const AcDbStub* owner = object.ownerId().stub(); owner && owner->object && AcDbEntity::cast(owner->object))
        target = owner->object;
    if (target->m_undoStamp != m_undo->stamp())
        m_undo->recordBeforeChange(*target);
}

void AcDbDatabase::noteAdded(AcDbObject& object, bool openForWrite)
{
    if (m_undo)
        m_undo->recordAdded(object);
    else if (openForWrite)
        m_unrecordedChange = true;
}

void AcDbDatabase::setUndoRecording(bool on)
{
    if (on == isUndoRecording())
        return;
    const bool modified = isModifiedSinceRead();
    m_undo = on ? std::make_unique<OzkUndoHistory>(*this) : nullptr;
    m_unrecordedChange = modified;
    m_savedPosition = 0;
}

void AcDbDatabase::endUndoStep(std::string_view label)
{
    if (m_undo) {
        m_undo->endStep(label);
        if (m_undo->takeUnrecordedChange())
            m_unrecordedChange = true;
    }
}

Acad::ErrorStatus AcDbDatabase::undoStep(std::string& label)
{
    return m_undo ? m_undo->undo(label) : Acad::eNotApplicable;
}

Acad::ErrorStatus AcDbDatabase::redoStep(std::string& label)
{
    return m_undo ? m_undo->redo(label) : Acad::eNotApplicable;
}

std::size_t AcDbDatabase::undoSteps() const
{
    return m_undo ? m_undo->undoSteps() : 0;
}

std::size_t AcDbDatabase::redoSteps() const
{
    return m_undo ? m_undo->redoSteps() : 0;
}
