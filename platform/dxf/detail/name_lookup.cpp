// Cached lookups of records by name.
#include "dxf/detail/name_lookup.h"

namespace ozk::dxf::detail {

AcDbSymbolTable* NameLookup::table(const std::string& dxfName)
{
    if (const auto it = m_tables.find(dxfName); it != m_tables.end())
        return it->second;
    const AcDbObjectId id = m_db ? m_db->tableId(dxfName) : AcDbObjectId();
    AcDbSymbolTable* t = id.isNull() ? nullptr : AcDbSymbolTable::cast(id.stub()->object);
    if (t)
        m_tables.emplace(dxfName, t);
    return t;
}

AcDbObjectId NameLookup::record(const char* tableName, const std::string& name)
{
    std::string key(tableName);
    key += '\n';
    key += name;
    if (const auto it = m_found.find(key); it != m_found.end() && !it->second.isErased())
        return it->second;
    AcDbSymbolTable* t = table(tableName);
    AcDbObjectId id;
    if (!t || t->getAt(name, id) != Acad::eOk)
        return {};
    m_found[key] = id;
    return id;
}

}  // namespace ozk::dxf::detail
