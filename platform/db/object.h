// The base of every database object: identity, ownership, the open/close discipline and the kept DXF text.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "core/error_status.h"
#include "core/rx_object.h"
#include "db/db_types.h"
#include "db/object_id.h"

class AcDbObject : public AcRxObject {
public:
    OZK_RX_DECLARE(AcDbObject)
    ~AcDbObject() override;

    AcDbObjectId objectId() const { return AcDbObjectId(m_stub); }
    AcDbDatabase* database() const;
    AcDbHandle handle() const;
    AcDbObjectId ownerId() const { return m_owner; }
    Acad::ErrorStatus setOwnerId(AcDbObjectId owner);
    bool isDatabaseResident() const { return database() != nullptr; }

    // Open state. An object is open for read by any number of readers or for write by one writer,
    // never both. A new object appended to a database is open for write until closed. close() fails
    // with eNotInDatabase for an object without an id (sub-objects of an entity outside any database
    // have ids and are closed as usual), and with eNotOpenForRead when the object is not open.
    Acad::ErrorStatus close();
    bool isReadEnabled() const { return m_readers > 0 || m_writer; }
    bool isWriteEnabled() const { return m_writer; }
    bool isOpen() const { return m_readers > 0 || m_writer; }
    Acad::ErrorStatus upgradeOpen();
    Acad::ErrorStatus downgradeOpen();

    bool isErased() const { return m_erased; }
    // Erases (or with false, unerases) the object; it must be open for write. Sub-objects go with
    // their entity. eWasErased when already erased, eInvalidInput when unerasing a live object,
    // eNotApplicable for what a drawing cannot lose (tables, layer "0", model and paper space).
    Acad::ErrorStatus erase(bool erasing = true);

    // Changed since it was read from a file (or new): such an object is saved from its model,
    // an unchanged one from its kept DXF text.
    bool isModified() const { return m_modified; }
    // Every change starts here. eOk when the object may change, and it is then marked changed: it
    // belongs to no database, or it is open for write, or it is a vertex, attribute or sequence end
    // of an entity open for write. Otherwise eNotOpenForWrite, and the change must not be made: an
    // object opened for read, or one whose pointer was kept after close(), stays as it is. Refusals
    // assert in debug builds and are noted on the database for the host's check after each command.
    [[nodiscard]] Acad::ErrorStatus assertWriteEnabled();
    // The DXF record text the object was read from (empty for new objects). unchanged: the object is
    // as the text says (else it is saved from its model, the text giving what the model does not
    // hold: a record whose handle had to change, say). unmodelledGroups: the text holds groups the
    // model does not (false when the reader knows it holds none, which spares the writer a look).
    std::string_view rawRecord() const { return m_raw; }
    void setRawRecord(std::string_view text, bool unchanged = true, bool unmodelledGroups = true)
    {
        m_raw = text;
        m_modified = !unchanged;
        m_rawUnmodelled = unmodelledGroups;
    }
    bool rawHasUnmodelledGroups() const { return m_rawUnmodelled && !m_raw.empty(); }

    // A copy that belongs to no database: same class and model, no id, no owner, no kept DXF text.
    virtual AcDbObject* clone() const;
    // Passes every id of another object that this object keeps (the block a reference shows, a text's
    // style) to visit, which may replace it: a copy into another drawing points its ids at the
    // objects that stand for theirs there. Names (layers, linetypes) are not ids and are not visited.
    virtual void ozkVisitObjectIds(const std::function<void(AcDbObjectId&)>& visit);
    // The whole state of the object as undo keeps it: the model, and what the object holds of the
    // database (a block's entities, a table's records). clone() by default; classes whose clone()
    // leaves such things out copy them here. Null when the object cannot be copied.
    virtual AcDbObject* copyForUndo() const { return clone(); }
    // Whether what this object saves names other objects of its drawing by handle (an associative
    // hatch's boundaries, a table's style): no copy into another drawing can point those elsewhere,
    // so such an object is not copied there.
    virtual bool ozkNamesObjectsByHandle() const { return false; }

protected:
    AcDbObject() = default;
    AcDbObject(const AcDbObject& other);
    AcDbObject& operator=(const AcDbObject&) = delete;

    // A setter's body: applied when assertWriteEnabled() allows it, with its status.
    template <class F> Acad::ErrorStatus change(F&& apply)
    {
        if (Acad::ErrorStatus es = assertWriteEnabled())
            return es;
        apply();
        return Acad::eOk;
    }

    // The access check of assertWriteEnabled() alone, for changes that leave the object's own saved
    // data as it was (appending to a block or a table).
    Acad::ErrorStatus checkWriteAccess() const;

private:
    friend class AcDbDatabase;
    friend class OzkUndoHistory;
    // Tells the database when the object starts or stops being open, so that it can say at once
    // whether anything is open (the host asks after every command).
    void noteOpenedOrClosed(bool wasOpen) const;
    // Adds the object to (or with false takes it off) its database's count of open objects.
    void countAsOpen(bool open) const;
    friend Acad::ErrorStatus ozkOpenObject(AcDbObject*&, AcDbObjectId, AcDb::OpenMode, bool);
    friend void ozkAttachStub(AcDbObject*, AcDbStub*);

    AcDbStub* m_stub = nullptr;
    AcDbObjectId m_owner;
    std::string_view m_raw;
    std::uint16_t m_readers = 0;
    std::uint16_t m_undoStamp = 0;  // the undo step that has recorded the object's state (0: none)
    bool m_writer = false;
    bool m_erased = false;
    bool m_modified = true;
    bool m_rawUnmodelled = true;
};

// Called for every change refused for want of write access, before the refusal returns: test
// programs install one that fails the running test. None is installed by default.
using OzkWriteRefusalHandler = void (*)(const AcDbObject& object);
void ozkSetWriteRefusalHandler(OzkWriteRefusalHandler handler);

// Opens the object of an id. Fails with eNullObjectId, eWasErased (unless openErased),
// eWasOpenForWrite (already open for write), eLockViolation (for write, in a document that is not
// locked for write), eWasOpenForRead (opened for write while readers hold it),
// eAtMaxReaders (256 readers). Notification is not modelled: kForNotify opens for read.
Acad::ErrorStatus acdbOpenAcDbObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased = false);

// Opens and checks the class; eNotThatKindOfClass leaves the object closed.
template <class T>
Acad::ErrorStatus acdbOpenObject(T*& obj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased = false)
{
    obj = nullptr;
    AcDbObject* raw = nullptr;
    Acad::ErrorStatus es = acdbOpenAcDbObject(raw, id, mode, openErased);
    if (es != Acad::eOk)
        return es;
    obj = T::cast(raw);
    if (!obj) {
        raw->close();
        return Acad::eNotThatKindOfClass;
    }
    return Acad::eOk;
}

// Low-level open used by the helpers above and by iterators.
Acad::ErrorStatus ozkOpenObject(AcDbObject*& obj, AcDbObjectId id, AcDb::OpenMode mode, bool openErased);
// Binds an object to a stub; used by the database and by entities that own sub-objects.
void ozkAttachStub(AcDbObject* obj, AcDbStub* stub);
