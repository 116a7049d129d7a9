// The record of a copy between drawings: which object of the source became which of the destination.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "db/object_id.h"

class AcDbIdPair {
public:
    AcDbIdPair() = default;
    AcDbIdPair(AcDbObjectId key, AcDbObjectId value, bool isCloned, bool isPrimary = false)
        : m_key(key), m_value(value), m_cloned(isCloned), m_primary(isPrimary)
    {
    }
    // The source object.
    AcDbObjectId key() const { return m_key; }
    // What stands for it in the destination: its copy, the record of the same name that was there
    // already, or null when it could not be copied.
    AcDbObjectId value() const { return m_value; }
    // Whether the value is a copy made by this clone.
    bool isCloned() const { return m_cloned; }
    // Whether the object was one of those asked for, rather than one they refer to or own.
    bool isPrimary() const { return m_primary; }
    void setKey(AcDbObjectId key) { m_key = key; }
    void setValue(AcDbObjectId value) { m_value = value; }
    void setIsCloned(bool cloned) { m_cloned = cloned; }
    void setIsPrimary(bool primary) { m_primary = primary; }

private:
    AcDbObjectId m_key, m_value;
    bool m_cloned = false, m_primary = false;
};

class AcDbIdMapping {
public:
    AcDbIdMapping() = default;
    // Enters a pair, or replaces the pair of the same key.
    void assign(const AcDbIdPair& pair);
    // Fills in the pair of pair's key; false when the key is not mapped.
    bool compute(AcDbIdPair& pair) const;
    // The databases copied from and into, once a clone has used the mapping.
    AcDbDatabase* origDb() const { return m_orig; }
    AcDbDatabase* destDb() const { return m_dest; }
    void setDatabases(AcDbDatabase* orig, AcDbDatabase* dest)
    {
        m_orig = orig;
        m_dest = dest;
    }
    // The pairs in the order they were entered.
    const std::vector<AcDbIdPair>& pairs() const { return m_pairs; }
    std::size_t size() const { return m_pairs.size(); }

private:
    std::vector<AcDbIdPair> m_pairs;
    std::unordered_map<AcDbObjectId, std::size_t> m_byKey;
    AcDbDatabase* m_orig = nullptr;
    AcDbDatabase* m_dest = nullptr;
};
