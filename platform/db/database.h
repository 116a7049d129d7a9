// A drawing database: owns every object of one drawing, its tables, and what its file kept unmodelled.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "db/block_table.h"
#include "db/detail/handle_map.h"
#include "db/layer_table.h"
#include "db/linetype_table.h"
#include "db/text_style_table.h"
#include "db/object.h"
#include "db/undo_history.h"

// DXF sections and header variables kept as read, so an unchanged drawing saves without loss.
struct AcDbKeptFileData {
    std::vector<std::shared_ptr<const std::string>> buffers;  // file texts that raw records point into
    std::string_view headerSection;    // HEADER section body (between "2 HEADER" and ENDSEC), as read
    std::string_view classesSection;   // CLASSES section body
    std::string_view objectsSection;   // OBJECTS section body
    std::string_view acdsdataSection;  // ACDSDATA section body (R2013+ solid data)
    std::string_view thumbnailSection; // THUMBNAILIMAGE section body
    std::vector<std::string_view> otherSections;  // whole unknown sections, in file order
    std::string_view tailComment;       // anything between the last ENDSEC and EOF
};

// Decides whether a database may be changed now. The document layer gives one to the database of
// every document, so that the document's lock rules hold; a database without one (a drawing being
// read, one outside any document) may always be changed.
class OzkWriteGate {
public:
    virtual ~OzkWriteGate() = default;
    // eOk, or why not (eLockViolation).
    virtual Acad::ErrorStatus checkWrite(const AcDbDatabase& db) const = 0;
};

class AcDbIdMapping;

class AcDbDatabase {
public:
    // With buildDefaultDrawing, the database holds the minimal drawing every drawing has: the tables,
    // layer "0", linetypes ByBlock/ByLayer/Continuous, text style "Standard", model and paper space.
    explicit AcDbDatabase(bool buildDefaultDrawing = true);
    ~AcDbDatabase();
    AcDbDatabase(const AcDbDatabase&) = delete;
    AcDbDatabase& operator=(const AcDbDatabase&) = delete;

    Acad::ErrorStatus getSymbolTable(AcDbBlockTable*& table, AcDb::OpenMode mode) const;
    Acad::ErrorStatus getSymbolTable(AcDbLayerTable*& table, AcDb::OpenMode mode) const;
    Acad::ErrorStatus getBlockTable(AcDbBlockTable*& table, AcDb::OpenMode mode) const { return getSymbolTable(table, mode); }
    Acad::ErrorStatus getLayerTable(AcDbLayerTable*& table, AcDb::OpenMode mode) const { return getSymbolTable(table, mode); }
    Acad::ErrorStatus getSymbolTable(AcDbLinetypeTable*& table, AcDb::OpenMode mode) const;
    Acad::ErrorStatus getSymbolTable(AcDbTextStyleTable*& table, AcDb::OpenMode mode) const;
    Acad::ErrorStatus getLinetypeTable(AcDbLinetypeTable*& table, AcDb::OpenMode mode) const { return getSymbolTable(table, mode); }
    Acad::ErrorStatus getTextStyleTable(AcDbTextStyleTable*& table, AcDb::OpenMode mode) const { return getSymbolTable(table, mode); }
    // Any table by its DXF name ("LTYPE", "STYLE", "VIEW", "UCS", "VPORT", "APPID", "DIMSTYLE", "LAYER", "BLOCK_RECORD").
    AcDbObjectId tableId(std::string_view dxfName) const;
    // Table ids in DXF order.
    const std::vector<AcDbObjectId>& tableIds() const { return m_tables; }
    // Kept as the tables are added: every appended entity asks for them.
    AcDbObjectId blockTableId() const { return m_blockTableId; }
    AcDbObjectId layerTableId() const { return m_layerTableId; }
    AcDbObjectId modelSpaceId() const;
    AcDbObjectId paperSpaceId() const;
    AcDbObjectId layerZero() const;

    // Adds a new object (outside any database) with the given owner; the database takes it, open for
    // write. A non-null handle is kept (a file's handle); otherwise the next free handle is given.
    // Sub-objects of an entity are bound along with it. Fails with eNullObjectPointer, eAlreadyInDb
    // (the object has an id already) or eDuplicateKey (the handle, or a handle its sub-objects carry,
    // is in use), and then the caller keeps the object.
    Acad::ErrorStatus addAcDbObject(AcDbObjectId& id, AcDbObject* object, AcDbObjectId owner = {}, AcDbHandle handle = {});
    // Same, but the object is left closed (for readers building a drawing from a file).
    Acad::ErrorStatus addAcDbObjectClosed(AcDbObjectId& id, AcDbObject* object, AcDbObjectId owner = {}, AcDbHandle handle = {});
    // Registers a table (the DXF reader's path, or the default drawing).
    Acad::ErrorStatus addTable(AcDbObjectId& id, AcDbSymbolTable* table, AcDbHandle handle = {});
    Acad::ErrorStatus getAcDbObjectId(AcDbObjectId& id, AcDbHandle handle) const;

    // Copies objects of this drawing into another, as the host writes a block out: the objects are
    // block table records (owner: the other drawing's block table) or entities (owner: one of its block
    // table records). A block comes with its entities, and every copied entity brings what it refers
    // to: the blocks it shows, and the records of its layer, linetype and text style. A named record
    // of the same name there stands for the source's and is not copied (kDrcIgnore, the one rule
    // supported: others give eNotApplicable); an anonymous block gets a fresh anonymous name. idMap
    // gets a pair for every object met; an entity whose saved data name objects of this drawing by
    // handle (a kind kept as read, an associative hatch, a table: ozkNamesObjectsByHandle) is not
    // copied, and its pair has a null value. eWrongDatabase
    // when owner is in this drawing, eInvalidInput for other kinds of object or owner, and
    // eNestingTooDeep for blocks nested deeper than kOzkMaxBlockNesting; what was copied before such
    // a refusal stays.
    Acad::ErrorStatus wblockCloneObjects(const AcDbObjectIdArray& objectIds, AcDbObjectId owner,
                                         AcDbIdMapping& idMap, AcDb::DuplicateRecordCloning drc);
    // Binds the sub-objects of an entity (vertices, attributes, sequence end) to this database. The
    // handle is the one given, else the one the stub already carries (read from a file), else a new
    // one; a handle already in use is replaced by a new one. For a stub already bound here, a free
    // non-null handle moves the stub to it.
    void adoptSubObject(AcDbStub* stub, AcDbObjectId owner, AcDbHandle handle = {});
    // The id of the layer of this name; a layer with default properties is added first when the
    // table has none (as the file loader does for layers that entities name but the table lacks).
    // Null when the database has no layer table or the name is empty.
    AcDbObjectId ensureLayer(const std::string& name);

    AcDbHandle handseed() const { return AcDbHandle(m_nextHandle); }
    // Raises the next free handle to at least seed (a file's $HANDSEED).
    void setHandseed(AcDbHandle seed);
    // A new handle that no object has and none will get: for records a file carries without an
    // object of their own (BLOCK and ENDBLK of a block).
    AcDbHandle newHandle();
    // Marks a handle read from a file as used by such a record; false when it is already in use or
    // is no object's (null, the top of the range).
    bool reserveHandle(AcDbHandle handle);
    // Whether an object, a sub-object or a reserved record has the handle.
    bool isHandleInUse(AcDbHandle handle) const { return m_byHandle.contains(handle.value()); }

    // Opening for write and adding objects ask the gate first (null: no gate).
    void setWriteGate(const OzkWriteGate* gate) { m_gate = gate; }
    Acad::ErrorStatus checkWriteLock() const { return m_gate ? m_gate->checkWrite(*this) : Acad::eOk; }

    // Objects now open, in the order of their handles: after every command the host expects none.
    std::vector<AcDbObjectId> openObjects() const;
    // Changes refused since last asked because their object was not open for write (the host reports
    // them after every command, as it does objects left open): the first few, and how many in all.
    struct RefusedWrites {
        struct Object {
            AcDbHandle handle;
            std::string className;
        };
        std::vector<Object> first;
        std::size_t count = 0;
    };
    void noteRefusedWrite(const AcDbObject& object);
    RefusedWrites takeRefusedWrites();
    // Deletes the objects added since the last call that are erased and not open, and takes them off
    // the block records that list them: their ids stay, and open as erased (eWasErased). Objects
    // added before the last call stay as they are, erased or not, so whatever brings back what a
    // command erased of an older drawing still finds it. The host calls it before every command, so
    // a run that erased what it drew gives the memory back before the next command. Returns how many
    // objects went.
    std::size_t releaseNewlyErased();
    std::size_t numObjects() const { return m_stubs.size(); }
    // Every object, in the order it was added.
    template <class F> void forEachObject(F&& f) const
    {
        for (const AcDbStub& s : m_stubs)
            if (s.object)
                f(*s.object);
    }

    // File facts: version of the file it was read from (or the version new drawings get), its code page.
    AcDb::DwgVersion originalFileVersion() const { return m_version; }
    void setOriginalFileVersion(AcDb::DwgVersion v) { m_version = v; }
    const std::string& codePage() const { return m_codePage; }  // "ANSI_1252", "ANSI_1251", ...
    void setCodePage(std::string cp) { m_codePage = std::move(cp); }
    const std::string& fileName() const { return m_fileName; }
    void setFileName(std::string name) { m_fileName = std::move(name); }
    // Whether the drawing carries handles (R12 files may not).
    bool hasHandles() const { return m_hasHandles; }
    void setHasHandles(bool h) { m_hasHandles = h; }
    AcDbKeptFileData& keptFileData() { return m_kept; }
    const AcDbKeptFileData& keptFileData() const { return m_kept; }
    // True once anything changed after reading or the last save (a new object, an open for write),
    // unless undo has taken the drawing back to the state it was read or saved in.
    bool isModifiedSinceRead() const;
    // false: the drawing as it is now is the one read or saved; true: it differs from it.
    void setModifiedSinceRead(bool m);

    // Undo. A database that records (the documents' databases do; one being read or built by a
    // program does not) keeps, in steps, what it takes to take every change back (see
    // undo_history.h): the host ends a step after every command.
    void setUndoRecording(bool on);
    bool isUndoRecording() const { return m_undo != nullptr; }
    void endUndoStep(std::string_view label);
    // Takes back the last step, or brings back the last one taken back: eOk with the step's label;
    // eNotApplicable when there is none (and always, when the database does not record);
    // eWasOpenForWrite (nothing changed) while an object of it is open.
    Acad::ErrorStatus undoStep(std::string& label);
    Acad::ErrorStatus redoStep(std::string& label);
    std::size_t undoSteps() const;
    std::size_t redoSteps() const;
    // Told before an object changes in a way no open for write covers (a table whose index a record's
    // new name changes): the object's state is recorded.
    void recordBeforeChange(AcDbObject& object)
    {
        if (m_undo)
            recordChange(object);
    }
    // Grows with every change: each object added, each open for write, each setter and each close of
    // a writer. A view that kept what it drew at one count rebuilds it when the count has moved.
    std::uint64_t changeCount() const { return m_changes; }
    void noteChange() { ++m_changes; }
    // Unique for the life of the process, so a cache keyed by a database is never fooled by a new
    // database at the address of a deleted one.
    std::uint64_t serial() const { return m_serial; }

    // Header values the module and the host use, kept modelled beside the raw header.
    AcGePoint3d extMin() const { return m_extMin; }
    AcGePoint3d extMax() const { return m_extMax; }
    void setExtents(const AcGePoint3d& mn, const AcGePoint3d& mx) { m_extMin = mn; m_extMax = mx; }
    int insUnits() const { return m_insUnits; }
    void setInsUnits(int u) { m_insUnits = u; }
    // How the drawing looks: the global linetype scale ($LTSCALE), linetype scaling by paper units
    // in paper space viewports ($PSLTSCALE), and whether lineweights are shown ($LWDISPLAY). A change
    // is a change of the drawing (its views are drawn again); the values the file gave are kept
    // beside, so that the writer puts back only what changed.
    struct LookVariables {
        double ltscale = 1.0;
        bool psltscale = true;
        bool lineWeightDisplay = false;
        bool operator==(const LookVariables&) const = default;
    };
    const LookVariables& look() const { return m_look; }
    void setLook(const LookVariables& look);
    const LookVariables& lookAsRead() const { return m_lookAsRead; }
    void setLookAsRead(const LookVariables& look) { m_look = m_lookAsRead = look; }

private:
    friend class AcDbObject;
    friend class OzkUndoHistory;
    friend Acad::ErrorStatus ozkOpenObject(AcDbObject*&, AcDbObjectId, AcDb::OpenMode, bool);
    // A change to the object (opened for write, or changed in place): recorded for undo, or else
    // noted as a change that undo does not know.
    void noteWrite(AcDbObject& object);
    void recordChange(AcDbObject& object);
    void noteAdded(AcDbObject& object, bool openForWrite);
    Acad::ErrorStatus takeObject(AcDbObjectId& id, AcDbObject* object, AcDbObjectId owner, AcDbHandle handle,
                                 bool openForWrite);
    Acad::ErrorStatus addRecordClosed(AcDbObjectId table, AcDbSymbolTableRecord* record);
    AcDbStub* newStub(AcDbHandle handle);
    std::uint64_t allocateHandle();
    void registerHandle(std::uint64_t handle, AcDbStub* stub);
    void buildDefaultDrawing();

    std::deque<AcDbStub> m_stubs;
    std::vector<std::unique_ptr<AcDbObject>> m_owned;
    std::size_t m_ownedAtLastRelease = 0;  // m_owned from here on was added since releaseNewlyErased
    // Every handle in use: objects, sub-objects, and (mapped to null) handles reserved without an object.
    ozk::db::HandleMap m_byHandle;
    std::vector<AcDbObjectId> m_tables;
    AcDbObjectId m_blockTableId, m_layerTableId;
    std::uint64_t m_nextHandle = 1;
    std::uint64_t m_lowestFree = 1;  // where the search for a free handle starts once the top is reached
    AcDb::DwgVersion m_version = AcDb::DwgVersion::kR2018;
    std::string m_codePage = "ANSI_1252";
    std::string m_fileName;
    bool m_hasHandles = true;
    bool m_unrecordedChange = false;  // changed while not recording (undo cannot go back from it)
    std::uint64_t m_savedPosition = 0;  // the undo position of the drawing as read or saved
    std::uint64_t m_changes = 0;
    std::uint64_t m_serial;
    AcDbKeptFileData m_kept;
    RefusedWrites m_refused;
    std::unique_ptr<OzkUndoHistory> m_undo;
    const OzkWriteGate* m_gate = nullptr;
    std::size_t m_openCount = 0;  // objects now open: openObjects() walks them only when there are any
    AcGePoint3d m_extMin{1e20, 1e20, 1e20}, m_extMax{-1e20, -1e20, -1e20};
    int m_insUnits = 4;
    LookVariables m_look, m_lookAsRead;
};
