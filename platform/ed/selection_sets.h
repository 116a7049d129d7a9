// Entity names and selection sets: the editor's handles on database objects, valid while the object's
// drawing is open.
#pragma once

#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "db/object_id.h"
#include "ed/ads.h"

class OzkSelectionSets {
public:
    // The name of an object, the same for every call; the null name for a null id.
    ads_name entityName(AcDbObjectId id);
    // The object a name stands for; null for a name that is not an entity name or whose drawing has
    // been closed.
    AcDbObjectId objectId(const ads_name& entity) const;

    ads_name newSet(std::vector<AcDbObjectId> ids = {});
    // The members in the order they came; null for a name that is not a live set.
    const std::vector<AcDbObjectId>* members(const ads_name& set) const;
    // Adds the object unless the set holds it already, in constant time; false for a name that is
    // not a live set.
    bool addMember(const ads_name& set, AcDbObjectId id);
    bool freeSet(const ads_name& set);
    std::size_t setCount() const { return m_sets.size(); }

    // What the last object selection picked (the "Previous" answer).
    const std::vector<AcDbObjectId>& previous() const { return m_previous; }
    void setPrevious(std::vector<AcDbObjectId> ids) { m_previous = std::move(ids); }

    // Names and set members of a drawing that is being closed stop standing for anything.
    void forgetDatabase(const AcDbDatabase* db);

private:
    struct Named {
        AcDbObjectId id;
        const AcDbDatabase* db;
    };
    std::unordered_map<const AcDbStub*, std::int64_t> m_serialOf;
    std::map<std::int64_t, Named> m_named;
    // A set's members in order, and the same members for lookups, so that a set grown one entity
    // at a time stays linear.
    struct Members {
        std::vector<AcDbObjectId> ids;
        std::unordered_set<const AcDbStub*> present;
    };
    std::map<std::int64_t, Members> m_sets;
    std::vector<AcDbObjectId> m_previous;
    std::int64_t m_nextEntity = 1;
    std::int64_t m_nextSet = 1;
};
