// Owned sub-objects: ids for vertices and attributes wherever their entity lives.
#include "db/entities/sub_objects.h"

#include "db/database.h"

// Pairs each owned object with a heap-allocated stub and builds ids from the stub's address, so an
// id lasts as long as its stub, whatever object is attached to it. Appending binds the stub at
// once to the parent's database or, without one, keeps the handle in it until the list is adopted.
// Replacing the sequence end and exchanging ids both rest on this split: the first changes the
// object under a stub, the second swaps stubs between objects.
OZK_RX_DEFINE(AcDbSequenceEnd, AcDbEntity)

namespace {

// A stub for a sub-object; it is bound to the parent's database when the parent has one.
std::unique_ptr<AcDbStub> bindStub(AcDbObject& object, const AcDbObject& parent, AcDbHandle handle)
{
    auto stub = std::make_unique<AcDbStub>();
    ozkAttachStub(&object, stub.get());
    if (AcDbDatabase* db = parent.database())
        db->adoptSubObject(stub.get(), parent.objectId(), handle);
    else
        stub->handle = handle;  // kept until the parent enters a database
    object.setOwnerId(parent.objectId());
    return stub;
}

}  // namespace

// The copies get stubs of their own, and the source's handles are not carried over to them.
OzkSubObjectList::OzkSubObjectList(const OzkSubObjectList& other)
{
    for (const Item& item : other.m_items) {
        Item copy;
        copy.object.reset(AcDbEntity::cast(item.object->clone()));
        copy.stub = std::make_unique<AcDbStub>();
        ozkAttachStub(copy.object.get(), copy.stub.get());
        m_items.push_back(std::move(copy));
    }
    if (other.m_seqend) {
        m_seqend.reset(AcDbSequenceEnd::cast(other.m_seqend->clone()));
        m_seqendStub = std::make_unique<AcDbStub>();
        ozkAttachStub(m_seqend.get(), m_seqendStub.get());
    }
}

// Members are destroyed in reverse order of declaration, so each object goes before the stub it is
// attached to.
OzkSubObjectList::~OzkSubObjectList() = default;

AcDbObjectId OzkSubObjectList::append(AcDbEntity* object, const AcDbObject& parent, AcDbHandle handle)
{
    Item item;
    item.object.reset(object);
    item.stub = bindStub(*object, parent, handle);
    // Taken before the item is moved; the move leaves the stub at its address, so the id stays
    // valid.
    const AcDbObjectId id(item.stub.get());
    m_items.push_back(std::move(item));
    // A resident complex entity always has its sequence end, as a file needs one to end the list.
    if (!m_seqend && parent.database())
        setSequenceEnd(new AcDbSequenceEnd(), parent);
    return id;
}

std::vector<AcDbObjectId> OzkSubObjectList::ids() const
{
    std::vector<AcDbObjectId> result;
    result.reserve(m_items.size());
    for (const Item& item : m_items)
        result.emplace_back(item.stub.get());
    return result;
}

AcDbObjectId OzkSubObjectList::sequenceEndId() const
{
    return AcDbObjectId(m_seqendStub.get());
}

void OzkSubObjectList::setSequenceEnd(AcDbSequenceEnd* seqend, const AcDbObject& parent, AcDbHandle handle)
{
    if (auto* entity = AcDbEntity::cast(&parent))
        seqend->copyPropertiesFrom(*entity);
    if (!m_seqendStub) {
        m_seqend.reset(seqend);
        m_seqendStub = bindStub(*seqend, parent, handle);
        return;
    }
    // Replacing the sequence end keeps its id; a file's handle moves it there.
    ozkAttachStub(m_seqend.get(), nullptr);
    // The old end is destroyed here, already detached. Its stub lives on, so ids handed out
    // earlier now lead to the new end.
    m_seqend.reset(seqend);
    ozkAttachStub(seqend, m_seqendStub.get());
    seqend->setOwnerId(parent.objectId());
    if (AcDbDatabase* db = parent.database())
        db->adoptSubObject(m_seqendStub.get(), parent.objectId(), handle);
    else if (!handle.isNull())
        m_seqendStub->handle = handle;
}

// The parent must already be in the database: a sequence end made here is bound through
// parent.database(), not through db.
void OzkSubObjectList::adoptInto(AcDbDatabase& db, const AcDbObject& parent)
{
    for (Item& item : m_items)
        db.adoptSubObject(item.stub.get(), parent.objectId());
    if (m_seqendStub)
        db.adoptSubObject(m_seqendStub.get(), parent.objectId());
    else if (!m_items.empty())
        setSequenceEnd(new AcDbSequenceEnd(), parent);
}

void OzkSubObjectList::exchangeIds(OzkSubObjectList& other)
{
    auto trade = [](std::unique_ptr<AcDbStub>& a, AcDbObject* objectA, std::unique_ptr<AcDbStub>& b, AcDbObject* objectB) {
        std::swap(a, b);
        ozkAttachStub(objectA, a.get());
        ozkAttachStub(objectB, b.get());
    };
    // Pairs go by position up to the shorter list: with 3 items against 5, items 3 and 4 of the
    // longer list keep their ids.
    for (std::size_t i = 0; i < m_items.size() && i < other.m_items.size(); ++i)
        trade(m_items[i].stub, m_items[i].object.get(), other.m_items[i].stub, other.m_items[i].object.get());
    if (m_seqend && other.m_seqend)
        trade(m_seqendStub, m_seqend.get(), other.m_seqendStub, other.m_seqend.get());
}
