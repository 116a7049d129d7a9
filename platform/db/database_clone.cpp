// Copying blocks and entities from one drawing into another, with the records they refer to.
#include <memory>
#include <string>

#include "db/block_table.h"
#include "db/database.h"
#include "db/entities/block_reference.h"
#include "db/id_mapping.h"
#include "db/layer_table.h"
#include "db/object_pointer.h"

// Copies blocks and entities of one database into another and records which copy stands for which
// source object. wblockCloneObjects checks the request and hands the ids to a Cloner, which copies
// a block by copying its entities, and an entity by first bringing over the records and blocks it
// refers to, so the two paths call each other. The id mapping is both the result and the memory
// that keeps a block from being copied twice. A refusal is thrown as CloneRefused through the
// recursion and becomes a status at the top.
void AcDbIdMapping::assign(const AcDbIdPair& pair)
{
    // A key met again has its pair replaced in place, so the positions held in m_byKey stay right.
    if (const auto it = m_byKey.find(pair.key()); it != m_byKey.end()) {
        m_pairs[it->second] = pair;
        return;
    }
    m_byKey.emplace(pair.key(), m_pairs.size());
    m_pairs.push_back(pair);
}

bool AcDbIdMapping::compute(AcDbIdPair& pair) const
{
    const auto it = m_byKey.find(pair.key());
    if (it == m_byKey.end())
        return false;
    pair = m_pairs[it->second];
    return true;
}

namespace {

// A copy refused part-way: the status goes up to the caller of the clone.
struct CloneRefused {
    Acad::ErrorStatus status;
};

void check(Acad::ErrorStatus es)
{
    if (es != Acad::eOk)
        throw CloneRefused{es};
}

// Reads the object through its stub without opening it, so it works even while the object is open
// for write; null for a null or erased id or an object of another class. Used on destination ids
// as well.
template <class T> const T* sourceObject(AcDbObjectId id)
{
    return id.isValid() && !id.isErased() ? T::cast(id.stub()->object) : nullptr;
}

class Cloner {
public:
    Cloner(AcDbDatabase& from, AcDbDatabase& to, AcDbIdMapping& map) : m_from(from), m_to(to), m_map(map) {}

    AcDbObjectId block(AcDbObjectId sourceId, bool primary)
    {
        if (AcDbIdPair known(sourceId, {}, false); m_map.compute(known))
            return known.value();
        const auto* source = sourceObject<AcDbBlockTableRecord>(sourceId);
        if (!source || source->isLayout())
            throw CloneRefused{Acad::eInvalidInput};
        // m_depth is 0 for the outermost block, so a chain of kOzkMaxBlockNesting blocks passes
        // and the next one is refused before its record is added.
        if (m_depth >= kOzkMaxBlockNesting)
            throw CloneRefused{Acad::eNestingTooDeep};

        AcDbObjectPointer<AcDbBlockTable> table(m_to.blockTableId(), AcDb::kForWrite);
        check(table.openStatus());
        if (!source->isAnonymous()) {
            if (AcDbObjectId existing; table->getAt(source->name(), existing) == Acad::eOk) {
                m_map.assign(AcDbIdPair(sourceId, existing, false, primary));
                return existing;
            }
        }
        std::unique_ptr<AcDbBlockTableRecord> copy(static_cast<AcDbBlockTableRecord*>(source->clone()));
        if (source->isAnonymous())
            copy->setName(freshAnonymousName(*table, source->name()));
        AcDbObjectId copyId;
        // The unique_ptr still owns the copy while add can fail; release follows only once the
        // database has taken it.
        check(table->add(copyId, copy.get()));
        AcDbBlockTableRecord* record = copy.release();
        // Closed before the entities are copied, because a nested block opens the same table for
        // write.
        table.close();
        m_map.assign(AcDbIdPair(sourceId, copyId, true, primary));

        // The record is mapped before its entities are copied, so a block that shows itself (directly
        // or not) refers to its copy instead of being copied again.
        ++m_depth;
        try {
            for (const AcDbObjectId& id : source->entityIds())
                if (const auto* entity = sourceObject<AcDbEntity>(id))
                    entityInto(*entity, *record, false);
        } catch (...) {
            // The depth and the open record are put back before the refusal goes on; the block and
            // the entities copied so far stay in the destination.
            --m_depth;
            record->close();
            throw;
        }
        --m_depth;
        record->close();
        return copyId;
    }

    void entityInto(const AcDbEntity& source, AcDbBlockTableRecord& owner, bool primary)
    {
        if (source.ozkNamesObjectsByHandle()) {
            // A null value tells the caller that the entity was met but left out; the copying goes
            // on.
            m_map.assign(AcDbIdPair(source.objectId(), {}, false, primary));
            return;
        }
        std::unique_ptr<AcDbEntity> copy(AcDbEntity::cast(source.clone()));
        if (!copy)
            throw CloneRefused{Acad::eNotApplicable};
        // Ids are translated while the copy is still outside any database, so a refusal here just
        // destroys the copy.
        pointIntoDestination(*copy);
        OzkSubObjectList* copies = copy->subObjectList();
        if (copies)
            for (std::size_t i = 0; i < copies->size(); ++i)
                pointIntoDestination(*copies->at(i));
        AcDbObjectId copyId;
        check(owner.appendAcDbEntity(copyId, copy.get()));
        copy.release()->close();
        m_map.assign(AcDbIdPair(source.objectId(), copyId, true, primary));
        // Sub-objects get their ids when the entity is appended, so they can be paired only now.
        mapSubObjects(source, copyId);
    }

private:
    // The copy names the destination's layer and linetype and refers to the destination's objects.
    void pointIntoDestination(AcDbEntity& copy)
    {
        // Called for their effect: the names in the copy stay as they are, and the records they
        // name are brought into the destination if it lacks them.
        layer(copy.layer());
        namedRecord("LTYPE", copy.linetype());
        copy.ozkVisitObjectIds([this](AcDbObjectId& id) { id = counterpart(id); });
    }

    AcDbObjectId counterpart(AcDbObjectId id)
    {
        if (id.isNull() || id.database() != &m_from)
            return id;
        // Blocks come before the general record case, which would copy the record without its
        // entities. A reference to a layout block makes block() refuse the whole clone.
        if (sourceObject<AcDbBlockTableRecord>(id))
            return block(id, false);
        if (const auto* record = sourceObject<AcDbSymbolTableRecord>(id)) {
            const auto* table = sourceObject<AcDbSymbolTable>(record->ownerId());
            if (table)
                return namedRecord(table->dxfName(), record->name(), id);
        }
        // Nothing there stands for an object the destination cannot hold.
        return AcDbObjectId::kNull;
    }

    // The destination's record of that name in a table, copied from the source's when it has none.
    AcDbObjectId namedRecord(const std::string& tableName, const std::string& name, AcDbObjectId sourceId = {})
    {
        if (name.empty())
            return {};
        const AcDbObjectId tableId = m_to.tableId(tableName);
        const auto* destinationTable = sourceObject<AcDbSymbolTable>(tableId);
        if (!destinationTable)
            return {};
        if (AcDbObjectId existing; destinationTable->getAt(name, existing) == Acad::eOk) {
            if (!sourceId.isNull())
                m_map.assign(AcDbIdPair(sourceId, existing, false));
            return existing;
        }
        if (sourceId.isNull())
            sourceId = recordOfSource(tableName, name);
        const auto* source = sourceObject<AcDbSymbolTableRecord>(sourceId);
        if (!source)
            return {};  // a name the source's table lacks too: the writer of the file makes it up
        std::unique_ptr<AcDbSymbolTableRecord> copy(static_cast<AcDbSymbolTableRecord*>(source->clone()));
        if (!copy)
            return {};
        // Done before the table is opened for write, since counterpart can come back here for a
        // record of the same table.
        copy->ozkVisitObjectIds([this](AcDbObjectId& id) { id = counterpart(id); });
        AcDbObjectPointer<AcDbSymbolTable> table(tableId, AcDb::kForWrite);
        check(table.openStatus());
        AcDbObjectId copyId;
        check(table->add(copyId, copy.get()));
        copy.release()->close();
        m_map.assign(AcDbIdPair(sourceId, copyId, true));
        return copyId;
    }

    void layer(const std::string& name)
    {
        namedRecord("LAYER", name);
        // Read from the destination, since a layer already there keeps its own linetype, which may
        // differ from that of the source's layer.
        if (const auto* copied = sourceObject<AcDbLayerTableRecord>(recordOfDestination("LAYER", name)))
            namedRecord("LTYPE", copied->linetypeName());
    }

    AcDbObjectId recordOfSource(const std::string& tableName, const std::string& name) const
    {
        return recordIn(m_from, tableName, name);
    }
    AcDbObjectId recordOfDestination(const std::string& tableName, const std::string& name) const
    {
        return recordIn(m_to, tableName, name);
    }
    static AcDbObjectId recordIn(const AcDbDatabase& db, const std::string& tableName, const std::string& name)
    {
        const auto* table = sourceObject<AcDbSymbolTable>(db.tableId(tableName));
        AcDbObjectId id;
        if (table)
            table->getAt(name, id);
        return id;
    }

    static std::string freshAnonymousName(const AcDbBlockTable& table, const std::string& sourceName)
    {
        // "*U", "*D", ...: the kind letter stays, the number is the first one free.
        const std::string kind = sourceName.size() >= 2 ? sourceName.substr(0, 2) : "*U";
        // With *U1 and *U2 taken, a source named *U7 becomes *U3. The name stays free because the
        // caller adds the record while it holds the table open.
        for (std::size_t n = 1;; ++n)
            if (std::string name = kind + std::to_string(n); !table.has(name))
                return name;
    }

    void mapSubObjects(const AcDbEntity& source, AcDbObjectId copyId)
    {
        const OzkSubObjectList* sources = source.subObjectList();
        const auto* copy = sourceObject<AcDbEntity>(copyId);
        const OzkSubObjectList* copies = copy ? copy->subObjectList() : nullptr;
        // Pairs are made by position, so lists of different length are left unpaired.
        if (!sources || !copies || sources->size() != copies->size())
            return;
        for (std::size_t i = 0; i < sources->size(); ++i)
            m_map.assign(AcDbIdPair(sources->at(i)->objectId(), copies->at(i)->objectId(), true));
    }

    AcDbDatabase& m_from;
    AcDbDatabase& m_to;
    AcDbIdMapping& m_map;
    std::size_t m_depth = 0;
};

}  // namespace

Acad::ErrorStatus AcDbDatabase::wblockCloneObjects(const AcDbObjectIdArray& objectIds, AcDbObjectId owner,
                                                   AcDbIdMapping& idMap, AcDb::DuplicateRecordCloning drc)
{
    if (drc != AcDb::kDrcIgnore)
        return Acad::eNotApplicable;
    AcDbDatabase* destination = owner.database();
    if (!destination || !owner.isValid())
        return Acad::eInvalidInput;
    if (destination == this)
        return Acad::eWrongDatabase;
    idMap.setDatabases(this, destination);
    Cloner cloner(*this, *destination, idMap);
    // The owner decides what the ids must be: block table records when it is the block table, else
    // entities for one block record.
    const bool intoBlockTable = owner == destination->blockTableId();
    try {
        if (intoBlockTable) {
            for (const AcDbObjectId& id : objectIds) {
                if (id.database() != this)
                    return Acad::eInvalidInput;
                cloner.block(id, true);
            }
            return Acad::eOk;
        }
        AcDbObjectPointer<AcDbBlockTableRecord> record(owner, AcDb::kForWrite);
        // An owner that opens as another class counts as bad input; other failures keep their own
        // status.
        if (record.openStatus() != Acad::eOk)
            return record.openStatus() == Acad::eNotThatKindOfClass ? Acad::eInvalidInput : record.openStatus();
        for (const AcDbObjectId& id : objectIds) {
            // An id is checked only when its turn comes, so the copies made before a bad one stay.
            const auto* entity = id.database() == this ? sourceObject<AcDbEntity>(id) : nullptr;
            if (!entity || entity->ownerId().isNull())
                return Acad::eInvalidInput;
            cloner.entityInto(*entity, *record, true);
        }
        return Acad::eOk;
    } catch (const CloneRefused& refused) {
        return refused.status;
    }
}
