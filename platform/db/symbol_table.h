// Symbol tables (layers, blocks, linetypes, text styles, ...) and their named records.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "db/object.h"

class AcDbSymbolTableRecord : public AcDbObject {
public:
    OZK_RX_DECLARE(AcDbSymbolTableRecord)
    Acad::ErrorStatus getName(std::string& name) const { name = m_name; return Acad::eOk; }
    const std::string& name() const { return m_name; }
    Acad::ErrorStatus setName(const std::string& name);
    // DXF record type of the table this record belongs in ("LAYER", "LTYPE", "STYLE", ...).
    const std::string& dxfType() const { return m_dxfType; }
    void setDxfType(std::string type) { m_dxfType = std::move(type); }
    // Flags of group 70 that the database does not model, kept for saving.
    int flags() const { return m_flags; }
    Acad::ErrorStatus setFlags(int flags) { return change([&] { m_flags = flags; }); }
    AcDbObject* clone() const override;

protected:
    AcDbSymbolTableRecord() = default;
    AcDbSymbolTableRecord(const AcDbSymbolTableRecord&) = default;

private:
    std::string m_name;
    std::string m_dxfType;
    int m_flags = 0;

public:
    // A record of a table that the database keeps but does not model (VIEW, UCS, APPID, ...).
    static AcDbSymbolTableRecord* createGeneric(std::string dxfType);
};

class AcDbSymbolTableIterator;

// Names are compared case-insensitively, as the host does; records keep the order they were added in.
class AcDbSymbolTable : public AcDbObject {
public:
    OZK_RX_DECLARE(AcDbSymbolTable)

    Acad::ErrorStatus getAt(const std::string& name, AcDbObjectId& id, bool getErased = false) const;
    template <class R>
    Acad::ErrorStatus getAt(const std::string& name, R*& record, AcDb::OpenMode mode, bool openErased = false) const
    {
        record = nullptr;
        AcDbObjectId id;
        Acad::ErrorStatus es = getAt(name, id, openErased);
        return es != Acad::eOk ? es : acdbOpenObject(record, id, mode, openErased);
    }
    bool has(const std::string& name) const;
    bool has(AcDbObjectId id) const;
    // Adds a new record (table open for write, record outside any database): the database takes it,
    // open for write. eDuplicateRecordName when the name is taken, eInvalidInput for an empty name.
    Acad::ErrorStatus add(AcDbObjectId& id, AcDbSymbolTableRecord* record);
    Acad::ErrorStatus add(AcDbSymbolTableRecord* record) { AcDbObjectId id; return add(id, record); }

    Acad::ErrorStatus newIterator(AcDbSymbolTableIterator*& iterator, bool atBeginning = true, bool skipDeleted = true) const;
    const std::vector<AcDbObjectId>& recordIds() const { return m_records; }
    const std::string& dxfName() const { return m_dxfName; }  // "LAYER", "BLOCK_RECORD", ...

    // Called by the database when a record's name changes or a record is read from a file: lists the
    // record (once) and makes its name find it, unless a live record already has the name.
    void indexRecord(AcDbObjectId id, const std::string& name);
    void unindexRecord(const std::string& name);
    // A table has no clone(): undo keeps its index and records by this copy, which every kind of
    // table gives.
    AcDbObject* copyForUndo() const override = 0;

protected:
    explicit AcDbSymbolTable(std::string dxfName) : m_dxfName(std::move(dxfName)) {}

private:
    // Names a state of the name index: a new value, unique in the process, whenever the index
    // changes (and for a copy), so lookups remembered under it are never stale.
    struct IndexStamp {
        IndexStamp();
        IndexStamp(const IndexStamp&);
        IndexStamp& operator=(const IndexStamp&) = delete;
        void renew();
        std::uint64_t value;
    };
    // The id the index holds for the name, erased or not; null when none.
    AcDbObjectId lookUp(const std::string& name) const;

    std::string m_dxfName;
    IndexStamp m_stamp;
    std::vector<AcDbObjectId> m_records;
    std::map<std::string, AcDbObjectId, std::less<>> m_byName;  // key: upper-cased name
    std::unordered_set<const AcDbStub*> m_members;  // the stubs of m_records, for membership tests

public:
    // A table that the database keeps without a model of its own.
    static AcDbSymbolTable* createGeneric(std::string dxfName);
    // The table of a DXF name (upper-case): of its own class where the database models it, else generic.
    static AcDbSymbolTable* create(const std::string& dxfName);
    // Whether the database models the table of a DXF name (upper-case): it and its records have
    // classes of their own, and it holds only records of its class.
    static bool isModelled(const std::string& dxfName);
};

class AcDbSymbolTableIterator {
public:
    AcDbSymbolTableIterator(std::vector<AcDbObjectId> ids, bool atBeginning, bool skipDeleted);
    bool done() const;
    void step(bool forward = true, bool skipDeleted = true);
    Acad::ErrorStatus getRecordId(AcDbObjectId& id) const;
    template <class R> Acad::ErrorStatus getRecord(R*& record, AcDb::OpenMode mode, bool openErased = false) const
    {
        AcDbObjectId id;
        Acad::ErrorStatus es = getRecordId(id);
        return es != Acad::eOk ? es : acdbOpenObject(record, id, mode, openErased);
    }

private:
    std::vector<AcDbObjectId> m_ids;
    std::ptrdiff_t m_pos = 0;
    bool m_skipDeleted = true;
};

// Upper-cases ASCII letters and Cyrillic letters for name comparison.
std::string ozkFoldSymbolName(const std::string& name);
// The same into out, which holds name.size() bytes: folding keeps every name's length.
void ozkFoldSymbolNameInto(std::string_view name, char* out);
