// The block table, block table records (model space, paper space, blocks) and their entity iterators.
#pragma once

#include <string>
#include <vector>

#include "db/entity.h"
#include "db/symbol_table.h"

class AcDbBlockTableRecordIterator;

inline constexpr const char* ACDB_MODEL_SPACE = "*Model_Space";
inline constexpr const char* ACDB_PAPER_SPACE = "*Paper_Space";

class AcDbBlockTableRecord : public AcDbSymbolTableRecord {
public:
    OZK_RX_DECLARE(AcDbBlockTableRecord)
    AcDbBlockTableRecord();

    // Appends a new entity (outside any database) to this record, which must be database-resident
    // and open for write. The database takes the entity; it stays open for write until closed.
    Acad::ErrorStatus appendAcDbEntity(AcDbObjectId& id, AcDbEntity* entity);
    Acad::ErrorStatus appendAcDbEntity(AcDbEntity* entity) { AcDbObjectId id; return appendAcDbEntity(id, entity); }
    Acad::ErrorStatus newIterator(AcDbBlockTableRecordIterator*& iterator, bool atBeginning = true,
                                  bool skipDeleted = true) const;
    const std::vector<AcDbObjectId>& entityIds() const { return m_entities; }
    // Adopts an entity already in the database (the DXF reader's path); no open state changes.
    void adoptEntity(AcDbObjectId id) { m_entities.push_back(id); }
    // Takes off the list the entities the database has deleted (see releaseNewlyErased).
    void forgetReleasedEntities();

    AcGePoint3d origin() const { return m_origin; }
    Acad::ErrorStatus setOrigin(const AcGePoint3d& origin) { return change([&] { m_origin = origin; }); }
    bool isLayout() const;  // model space and paper spaces
    bool isAnonymous() const;
    // Blocks whose entities live in another drawing (flags 4, attached, and 8, overlaid).
    bool isFromExternalReference() const { return (m_blockFlags & (4 | 8)) != 0; }
    bool isFromOverlayReference() const { return (m_blockFlags & 8) != 0; }
    bool hasAttributeDefinitions() const;
    // Flags of the BLOCK record (group 70): anonymous, has attributes, xref, ...
    int blockFlags() const { return m_blockFlags; }
    Acad::ErrorStatus setBlockFlags(int flags) { return change([&] { m_blockFlags = flags; }); }
    // DXF text of the BLOCK and ENDBLK records as read, kept for saving unchanged blocks.
    std::string_view rawBlockBegin() const { return m_rawBegin; }
    std::string_view rawBlockEnd() const { return m_rawEnd; }
    void setRawBlockRecords(std::string_view begin, std::string_view end) { m_rawBegin = begin; m_rawEnd = end; }
    AcDbHandle blockBeginHandle() const { return m_beginHandle; }
    AcDbHandle blockEndHandle() const { return m_endHandle; }
    // Handles of the BLOCK and ENDBLK records. In a database they are kept from any object (also when
    // the record enters a database with them set); a record added through its table gets new ones.
    void setBlockRecordHandles(AcDbHandle begin, AcDbHandle end);
    const std::string& blockLayer() const { return m_blockLayer; }
    Acad::ErrorStatus setBlockLayer(std::string layer) { return change([&] { m_blockLayer = std::move(layer); }); }

    // The record's own data (name, origin, flags, layer); not its entities, handles or kept DXF text.
    AcDbObject* clone() const override;
    // All of it, its entities' ids and handles too.
    AcDbObject* copyForUndo() const override { return new AcDbBlockTableRecord(*this); }

private:
    std::vector<AcDbObjectId> m_entities;
    AcGePoint3d m_origin;
    int m_blockFlags = 0;
    std::string m_blockLayer = "0";
    std::string_view m_rawBegin, m_rawEnd;
    AcDbHandle m_beginHandle, m_endHandle;
};

class AcDbBlockTable : public AcDbSymbolTable {
public:
    OZK_RX_DECLARE(AcDbBlockTable)
    AcDbBlockTable() : AcDbSymbolTable("BLOCK_RECORD") {}
    AcDbObject* copyForUndo() const override { return new AcDbBlockTable(*this); }
};

// Walks the entities of a block table record in order.
class AcDbBlockTableRecordIterator {
public:
    AcDbBlockTableRecordIterator(std::vector<AcDbObjectId> ids, bool atBeginning, bool skipDeleted);
    void start(bool atBeginning = true, bool skipDeleted = true);
    bool done() const;
    void step(bool forward = true, bool skipDeleted = true);
    Acad::ErrorStatus getEntityId(AcDbObjectId& id) const;
    Acad::ErrorStatus getEntity(AcDbEntity*& entity, AcDb::OpenMode mode, bool openErased = false) const;

private:
    void skipErased(bool forward);
    std::vector<AcDbObjectId> m_ids;
    std::ptrdiff_t m_pos = 0;
};
