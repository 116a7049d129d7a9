// The open/close discipline of database objects, erasing, and the copy that leaves the database behind.
#include "db/object.h"

#include <cassert>

#include "db/block_table.h"
#include "db/database.h"
#include "db/entities/sub_objects.h"
#include "db/layer_table.h"

namespace {

// The host allows this many simultaneous readers of one object.
constexpr int kMaxReaders = 256;

// Vertices, attributes and the sequence end are changed through their entity: open for write, it
// opens them too. Only an entity owner counts, not a block that holds the object.
bool ownerOpenForWrite(const AcDbObject& obj)
{
    const AcDbStub* owner = obj.ownerId().stub();
    return owner && owner->object && owner->object->isWriteEnabled() && AcDbEntity::cast(owner->object);
}

// Tables and the records every drawing needs cannot be erased: the drawing would not be valid without them.
bool isPermanent(const AcDbObject& obj)
{
    if (AcDbSymbolTable::cast(&obj))
        return true;
    if (const auto* layer = AcDbLayerTableRecord::cast(&obj))
        return layer->name() == "0";
    if (const auto* block = AcDbBlockTableRecord::cast(&obj))
        return block->isLayout();
    return false;
}

}  // namespace

OZK_RX_DEFINE(AcDbObject, AcRxObject)

AcDbObject::~AcDbObject()
{
    if (isOpen())
        noteOpenedOrClosed(true);
    if (m_stub && m_stub->object == this)
        m_stub->object = nullptr;
}

void AcDbObject::noteOpenedOrClosed(bool wasOpen) const
{
    if (wasOpen != isOpen())
        countAsOpen(!wasOpen);
}

void AcDbObject::countAsOpen(bool open) const
{
    AcDbDatabase* db = database();
    if (!db)
        return;
    if (open)
        ++db->m_openCount;
    else
        --db->m_openCount;
}

AcDbObject::AcDbObject(const AcDbObject& other) : AcRxObject(other) {}

AcDbDatabase* AcDbObject::database() const
{
    return m_stub ? m_stub->database : nullptr;
}

AcDbHandle AcDbObject::handle() const
{
    return m_stub ? m_stub->handle : AcDbHandle();
}

Acad::ErrorStatus AcDbObject::setOwnerId(AcDbObjectId owner)
{
    m_owner = owner;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::close()
{
    // Sub-objects of an entity outside any database have a stub of their own and follow the same
    // discipline; only objects without any id are outside it.
    if (!m_stub)
        return Acad::eNotInDatabase;
    if (m_writer) {
        m_writer = false;
        noteOpenedOrClosed(true);
        // What the writer changed is complete only now: views that drew the object redraw it.
        if (AcDbDatabase* db = database())
            db->noteChange();
        return Acad::eOk;
    }
    if (m_readers > 0) {
        --m_readers;
        noteOpenedOrClosed(true);
        return Acad::eOk;
    }
    return Acad::eNotOpenForRead;
}

Acad::ErrorStatus AcDbObject::upgradeOpen()
{
    if (m_writer)
        return Acad::eWasOpenForWrite;
    if (m_readers == 0)
        return Acad::eNotOpenForRead;
    if (m_readers > 1)
        return Acad::eWasOpenForRead;
    if (AcDbDatabase* db = database())
        if (Acad::ErrorStatus es = db->checkWriteLock())
            return es;
    if (AcDbDatabase* db = database())
        db->noteWrite(*this);
    m_readers = 0;
    m_writer = true;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::downgradeOpen()
{
    if (!m_writer)
        return Acad::eNotOpenForWrite;
    m_writer = false;
    m_readers = 1;
    return Acad::eOk;
}

Acad::ErrorStatus AcDbObject::erase(bool erasing)
{
    if (!m_stub)
        return Acad::eNotInDatabase;
    if (Acad::ErrorStatus es = checkWriteAccess())
        return es;
    if (erasing == m_erased)
        return erasing ? Acad::eWasErased : Acad::eInvalidInput;
    if (erasing && isPermanent(*this))
        return Acad::eNotApplicable;
    if (Acad::ErrorStatus es = assertWriteEnabled())
        return es;
    m_erased = erasing;
    // Vertices, attributes and the sequence end go with their entity.
    if (auto* entity = AcDbEntity::cast(this)) {
        if (OzkSubObjectList* list = entity->subObjectList()) {
            for (std::size_t i = 0; i < list->size(); ++i)
                list->at(i)->m_erased = erasing;
            if (AcDbSequenceEnd* seqend = list->sequenceEnd())
                seqend->m_erased = erasing;
        }
    }
    return Acad::eOk;
}

namespace {
OzkWriteRefusalHandler refusalHandler = nullptr;
}

void ozkSetWriteRefusalHandler(OzkWriteRefusalHandler handler)
{
    refusalHandler = handler;
}

Acad::ErrorStatus AcDbObject::checkWriteAccess() const
{
    AcDbDatabase* db = database();
    if (!db || m_writer || ownerOpenForWrite(*this))
        return Acad::eOk;
    db->noteRefusedWrite(*this);
    if (refusalHandler)
        refusalHandler(*this);
    assert(!"a change to an object that is not open for write");
    return Acad::eNotOpenForWrite;
}

Acad::ErrorStatus AcDbObject::assertWriteEnabled()
{
    if (Acad::ErrorStatus es = checkWriteAccess())
        return es;
    if (AcDbDatabase* db = database())
        db->noteWrite(*this);
    m_modified = true;
    return Acad::eOk;
}

AcDbObject* AcDbObject::clone() const
{
    // Only concrete classes have a model to copy; each of them overrides this.
    return nullptr;
}

void AcDbObject::ozkVisitObjectIds(const std::function<void(AcDbObjectId&)>&)
{
    // The owner is the database's to set; most kinds keep no other id.
}

void ozkAttachStub(AcDbObject* obj, AcDbStub* stub)
{
    // An open object that changes its stub may change its database too.
    const bool open = obj->isOpen();
    if (open)
        obj->countAsOpen(false);
    obj->m_stub = stub;
    if (stub)
        stub->object = obj;
    if (open)
        obj->countAsOpen(true);
}

Acad::ErrorStatus ozkOpenObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased)
{
    obj = nullptr;
    if (id.isNull())
        return Acad::eNullObjectId;
    AcDbObject* target = id.stub()->object;
    if (!target)
        return Acad::eWasErased;  // the object is gone for good
    if (target->m_erased && !openErased)
        return Acad::eWasErased;
    if (target->m_writer)
        return Acad::eWasOpenForWrite;
    switch (mode) {
    case AcDb::kForWrite:
        if (AcDbDatabase* db = target->database())
            if (Acad::ErrorStatus es = db->checkWriteLock())
                return es;
        if (target->m_readers > 0)
            return Acad::eWasOpenForRead;
        // Its state from before is recorded while it is still closed.
        if (AcDbDatabase* db = target->database())
            db->noteWrite(*target);
        target->m_writer = true;
        target->noteOpenedOrClosed(false);
        break;
    case AcDb::kForRead:
    case AcDb::kForNotify:  // notification is not modelled: a notifier reads
        if (target->m_readers >= kMaxReaders)
            return Acad::eAtMaxReaders;
        ++target->m_readers;
        target->noteOpenedOrClosed(target->m_readers > 1);
        break;
    }
    obj = target;
    return Acad::eOk;
}

Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased)
{
    return ozkOpenObject(obj, id, mode, openErased);
}
