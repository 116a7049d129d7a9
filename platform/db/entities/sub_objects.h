// The owned sub-objects of a complex entity: polyline vertices or block reference attributes, then
// the sequence end. They have ids even while the parent is outside any database, so they can be
// opened the same way in both cases.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "db/entity.h"
#include "db/object_iterator.h"

// Ends the vertex or attribute list of a complex entity in a file (SEQEND).
class AcDbSequenceEnd : public AcDbEntity {
public:
    OZK_RX_DECLARE(AcDbSequenceEnd)
    AcDbObject* clone() const override { return new AcDbSequenceEnd(*this); }
};

class OzkSubObjectList {
public:
    OzkSubObjectList() = default;
    OzkSubObjectList(const OzkSubObjectList& other);  // deep copy, new stubs, no database
    OzkSubObjectList& operator=(const OzkSubObjectList&) = delete;
    ~OzkSubObjectList();

    // Takes the object; it gets an id at once (in the parent's database when the parent is resident).
    // A handle read from a file is kept, and registered when the parent enters a database. The first
    // sub-object of a resident parent brings a sequence end along when there is none yet.
    AcDbObjectId append(AcDbEntity* object, const AcDbObject& parent, AcDbHandle handle = {});
    std::vector<AcDbObjectId> ids() const;
    std::size_t size() const { return m_items.size(); }
    AcDbEntity* at(std::size_t i) const { return m_items[i].object.get(); }
    AcDbObjectIterator* newIterator() const { return new AcDbObjectIterator(ids()); }

    AcDbSequenceEnd* sequenceEnd() const { return m_seqend.get(); }
    AcDbObjectId sequenceEndId() const;
    // Sets (or replaces, keeping its id) the sequence end; it takes the parent's properties, and a
    // non-null handle moves it to that handle.
    void setSequenceEnd(AcDbSequenceEnd* seqend, const AcDbObject& parent, AcDbHandle handle = {});

    // Binds every sub-object to the database that now holds the parent, and adds the sequence end a
    // non-empty list needs in a file when it has none.
    void adoptInto(AcDbDatabase& db, const AcDbObject& parent);

    // Undo puts one state of an entity in place of another: the sub-objects of this list take the
    // ids of the other's, item by item, and the other's take theirs (the sequence ends too).
    void exchangeIds(OzkSubObjectList& other);

private:
    struct Item {
        std::unique_ptr<AcDbStub> stub;
        std::unique_ptr<AcDbEntity> object;
    };
    std::deque<Item> m_items;
    std::unique_ptr<AcDbStub> m_seqendStub;
    std::unique_ptr<AcDbSequenceEnd> m_seqend;
};
