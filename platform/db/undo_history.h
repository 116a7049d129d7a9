// A database's undo history: the steps of changes that undo takes back and redo brings again.
//
// While a database records, the first change to an object in a step (its first open for write, or a
// change the database makes to it in place) keeps a copy of the object's whole state from before
// it, and every object added in the step is noted. Undoing the step puts the kept states back in
// their objects' place (the states they replace are kept for redo) and erases what the step added;
// redoing it does the reverse. Nothing here knows any entity class: whatever a class copies in
// copyForUndo() comes back.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/error_status.h"
#include "db/object_id.h"

class AcDbDatabase;
class AcDbObject;

class OzkUndoHistory {
public:
    explicit OzkUndoHistory(AcDbDatabase& db);
    ~OzkUndoHistory();
    OzkUndoHistory(const OzkUndoHistory&) = delete;
    OzkUndoHistory& operator=(const OzkUndoHistory&) = delete;

    // Marks the objects the open step has recorded.
    std::uint16_t stamp() const { return m_stamp; }
    // The object's state before its first change in the open step (the object is not stamped yet).
    void recordBeforeChange(AcDbObject& object);
    // An object the open step added to the database.
    void recordAdded(AcDbObject& object);

    // Closes the open step; a step without changes is dropped. The label names it in messages.
    void endStep(std::string_view label);
    bool stepHasChanges() const { return m_openHasChanges; }

    // Takes back the last step (eNotApplicable when there is none; eWasOpenForWrite, changing
    // nothing, while an object of it is open); its label is given back.
    Acad::ErrorStatus undo(std::string& label);
    Acad::ErrorStatus redo(std::string& label);
    std::size_t undoSteps() const { return m_done.size(); }
    std::size_t redoSteps() const { return m_undone.size(); }
    // Names the state the drawing is in: the last step done (0 before any). Undoing back to a state
    // gives its name back.
    std::uint64_t position() const { return m_done.empty() ? 0 : m_done.back().serial; }
    // Whether a step ended since last asked held a change that could not be recorded (an object
    // without a copy): neither it nor what came before it can be undone.
    bool takeUnrecordedChange() { return std::exchange(m_unrecorded, false); }

private:
    // The bookkeeping a database keeps on an object besides its model.
    struct Bookkeeping {
        AcDbObjectId owner;
        std::string_view raw;
        bool modified = false;
        bool rawUnmodelled = false;
        bool erased = false;
    };
    struct Saved {
        AcDbStub* stub = nullptr;
        std::unique_ptr<AcDbObject> state;  // the other state of the object, outside the database
        Bookkeeping bookkeeping;            // and what went with it
    };
    struct Added {
        AcDbStub* stub = nullptr;
        bool erasedAfter = false;  // its erased state at the end of the step, while it is undone
    };
    struct Step {
        std::vector<Saved> saved;
        std::vector<Added> added;
        std::string label;
        std::uint64_t serial = 0;
        std::size_t bytes = 0;  // what it keeps, estimated when it last went onto the done list
    };

    void startChange();
    // What the step keeps, estimated.
    static std::size_t bytesOf(const Step& step);
    // Puts each kept state in its object's place, keeping the one it replaces.
    void exchange(Step& step);
    bool anyOpen(const Step& step) const;
    // Erases (or unerases) an object with its sub-objects, as erase() would, without asking for access.
    static void setErased(AcDbObject& object, bool erased);

    AcDbDatabase& m_db;
    Step m_open;
    bool m_openHasChanges = false;
    bool m_openIncomplete = false;
    bool m_unrecorded = false;
    std::vector<Step> m_done;    // oldest first
    std::vector<Step> m_undone;  // the last undone last
    std::uint16_t m_stamp = 1;
    std::uint64_t m_nextSerial = 1;
};
