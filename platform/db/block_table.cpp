// Block table records: the ordered entities of a block or layout, and walking them.
#include "db/block_table.h"

#include "db/database.h"
#include "db/entities/text.h"

OZK_RX_DEFINE(AcDbBlockTableRecord, AcDbSymbolTableRecord)
OZK_RX_DEFINE(AcDbBlockTable, AcDbSymbolTable)

AcDbBlockTableRecord::AcDbBlockTableRecord()
{
    setDxfType("BLOCK_RECORD");
}

Acad::ErrorStatus AcDbBlockTableRecord::appendAcDbEntity(AcDbObjectId& id, AcDbEntity* entity)
{
    id = AcDbObjectId();
    if (!entity)
        return Acad::eNullObjectPointer;
    if (entity->objectId().stub())
        return Acad::eAlreadyInDb;
    AcDbDatabase* db = database();
    if (!db)
        return Acad::eNotInDatabase;
    if (Acad::ErrorStatus es = checkWriteAccess())
        return es;
    // The entity may name a layer the drawing does not have yet; the saved file must define it.
    db->ensureLayer(entity->layer());
    const Acad::ErrorStatus es = db->addAcDbObject(id, entity, objectId());
    if (es != Acad::eOk)
        return es;
    m_entities.push_back(id);
    if (ozkFoldSymbolName(name()).starts_with("*PAPER_SPACE"))
        entity->setInPaperSpace(true);
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecord::newIterator(AcDbBlockTableRecordIterator*& iterator, bool atBeginning,
                                                   bool skipDeleted) const
{
    iterator = new AcDbBlockTableRecordIterator(m_entities, atBeginning, skipDeleted);
    return Acad::eOk;
}

void AcDbBlockTableRecord::setBlockRecordHandles(AcDbHandle begin, AcDbHandle end)
{
    m_beginHandle = begin;
    m_endHandle = end;
    if (AcDbDatabase* db = database()) {
        db->reserveHandle(begin);
        db->reserveHandle(end);
    }
}

bool AcDbBlockTableRecord::isLayout() const
{
    const std::string folded = ozkFoldSymbolName(name());
    return folded.starts_with("*MODEL_SPACE") || folded.starts_with("*PAPER_SPACE");
}

bool AcDbBlockTableRecord::isAnonymous() const
{
    return (m_blockFlags & 1) || (name().starts_with("*") && !isLayout());
}

bool AcDbBlockTableRecord::hasAttributeDefinitions() const
{
    for (const AcDbObjectId& id : m_entities)
        if (id.stub() && !id.isErased() && AcDbAttributeDefinition::cast(id.stub()->object))
            return true;
    return false;
}

AcDbObject* AcDbBlockTableRecord::clone() const
{
    auto* copy = new AcDbBlockTableRecord();
    copy->setName(name());
    copy->m_origin = m_origin;
    copy->m_blockFlags = m_blockFlags;
    copy->m_blockLayer = m_blockLayer;
    return copy;
}

AcDbBlockTableRecordIterator::AcDbBlockTableRecordIterator(std::vector<AcDbObjectId> ids, bool atBeginning,
                                                           bool skipDeleted)
    : m_ids(std::move(ids))
{
    start(atBeginning, skipDeleted);
}

void AcDbBlockTableRecordIterator::start(bool atBeginning, bool skipDeleted)
{
    m_pos = atBeginning ? 0 : static_cast<std::ptrdiff_t>(m_ids.size()) - 1;
    if (skipDeleted)
        skipErased(atBeginning);
}

bool AcDbBlockTableRecordIterator::done() const
{
    return m_pos < 0 || m_pos >= static_cast<std::ptrdiff_t>(m_ids.size());
}

void AcDbBlockTableRecordIterator::step(bool forward, bool skipDeleted)
{
    if (done())
        return;
    m_pos += forward ? 1 : -1;
    if (skipDeleted)
        skipErased(forward);
}

Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntityId(AcDbObjectId& id) const
{
    if (done()) {
        id = AcDbObjectId();
        return Acad::eInvalidIndex;
    }
    id = m_ids[static_cast<std::size_t>(m_pos)];
    return Acad::eOk;
}

Acad::ErrorStatus AcDbBlockTableRecordIterator::getEntity(AcDbEntity*& entity, AcDb::OpenMode mode, bool openErased) const
{
    entity = nullptr;
    AcDbObjectId id;
    const Acad::ErrorStatus es = getEntityId(id);
    return es != Acad::eOk ? es : acdbOpenAcDbEntity(entity, id, mode, openErased);
}

void AcDbBlockTableRecordIterator::skipErased(bool forward)
{
    while (!done() && m_ids[static_cast<std::size_t>(m_pos)].isErased())
        m_pos += forward ? 1 : -1;
}

void AcDbBlockTableRecord::forgetReleasedEntities()
{
    std::erase_if(m_entities, [](const AcDbObjectId& id) { return !id.isValid(); });
}
