// Finding records by name while reading: the text style of a text, the block of a block reference.
// The database's own lookups fold names and search its tables on every call; a drawing asks for the
// same few names a great many times, so the answers are kept.
#pragma once

#include <string>
#include <unordered_map>

#include "db/database.h"

namespace ozk::dxf::detail {

class NameLookup {
public:
    explicit NameLookup(AcDbDatabase* db) : m_db(db) {}
    // Null when the table has no record of the name (yet: blocks may be defined after their use).
    AcDbObjectId record(const char* tableName, const std::string& name);
    // The table of a DXF name, or null.
    AcDbSymbolTable* table(const std::string& dxfName);
    // Forgets a table after it was added.
    void tableAdded() { m_tables.clear(); }

private:
    AcDbDatabase* m_db;
    std::unordered_map<std::string, AcDbSymbolTable*> m_tables;
    std::unordered_map<std::string, AcDbObjectId> m_found;  // key: table name, a newline, the record name
};

}  // namespace ozk::dxf::detail
