// Recording states before changes, and putting them back.
#include "db/undo_history.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "db/block_table.h"
#include "db/database.h"
#include "db/entities/sub_objects.h"

namespace {

// What the history may keep of one database, in bytes (estimated): past it the oldest steps go.
constexpr std::size_t kHistoryBudget = std::size_t{256} << 20;
// The estimate of one kept state without its lists.
constexpr std::size_t kStateBytes = 256;

std::size_t keptBytes(const AcDbObject& state)
{
    std::size_t bytes = kStateBytes;
    if (const auto* block = AcDbBlockTableRecord::cast(&state))
        bytes += block->entityIds().size() * sizeof(AcDbObjectId);
    if (const auto* entity = AcDbEntity::cast(&state))
        if (const OzkSubObjectList* subs = entity->subObjectList())
            bytes += subs->size() * kStateBytes;
    return bytes;
}

}  // namespace

OzkUndoHistory::OzkUndoHistory(AcDbDatabase& db) : m_db(db) {}

OzkUndoHistory::~OzkUndoHistory() = default;

std::size_t OzkUndoHistory::bytesOf(const Step& step)
{
    std::size_t bytes = step.added.size() * sizeof(Added);
    for (const Saved& saved : step.saved)
        bytes += keptBytes(*saved.state);
    return bytes;
}

void OzkUndoHistory::startChange()
{
    if (m_openHasChanges)
        return;
    m_openHasChanges = true;
    // New work: what was undone can no longer come back.
    m_undone.clear();
}

void OzkUndoHistory::recordBeforeChange(AcDbObject& object)
{
    startChange();
    object.m_undoStamp = m_stamp;
    std::unique_ptr<AcDbObject> copy(object.copyForUndo());
    if (!copy) {
        m_openIncomplete = true;
        return;
    }
    // The sub-objects' copies take what the database keeps on them, as their entity's copy does.
    auto* entity = AcDbEntity::cast(&object);
    auto* copiedEntity = AcDbEntity::cast(copy.get());
    if (const OzkSubObjectList* subs = entity ? entity->subObjectList() : nullptr) {
        OzkSubObjectList* copiedSubs = copiedEntity ? copiedEntity->subObjectList() : nullptr;
        auto keep = [](const AcDbObject& from, AcDbObject& to) {
            to.m_raw = from.m_raw;
            to.m_modified = from.m_modified;
            to.m_rawUnmodelled = from.m_rawUnmodelled;
        };
        for (std::size_t i = 0; copiedSubs && i < subs->size() && i < copiedSubs->size(); ++i)
            keep(*subs->at(i), *copiedSubs->at(i));
        if (copiedSubs && subs->sequenceEnd() && copiedSubs->sequenceEnd())
            keep(*subs->sequenceEnd(), *copiedSubs->sequenceEnd());
    }
    Saved saved;
    saved.stub = object.m_stub;
    saved.state = std::move(copy);
    saved.bookkeeping = {object.m_owner, object.m_raw, object.m_modified, object.m_rawUnmodelled, object.m_erased};
    m_open.saved.push_back(std::move(saved));
}

void OzkUndoHistory::recordAdded(AcDbObject& object)
{
    startChange();
    object.m_undoStamp = m_stamp;
    m_open.added.push_back({object.m_stub, false});
}

void OzkUndoHistory::endStep(std::string_view label)
{
    if (!m_openHasChanges)
        return;
    Step step = std::exchange(m_open, Step{});
    m_openHasChanges = false;
    if (std::exchange(m_openIncomplete, false)) {
        // A change without a copy to go back to: neither it nor anything before it can be undone.
        m_done.clear();
        m_unrecorded = true;
    } else {
        step.label = label;
        step.serial = m_nextSerial++;
        step.bytes = bytesOf(step);
        m_done.push_back(std::move(step));
    }
    // The next step marks its objects anew; once the marks run out, every object's mark is cleared.
    if (++m_stamp == 0) {
        m_db.forEachObject([](const AcDbObject& o) { const_cast<AcDbObject&>(o).m_undoStamp = 0; });
        m_stamp = 1;
    }
    // Within the budget, the oldest steps go first; the last one always stays.
    std::size_t bytes = 0;
    for (const Step& s : m_done)
        bytes += s.bytes;
    std::size_t drop = 0;
    while (bytes > kHistoryBudget && drop + 1 < m_done.size())
        bytes -= m_done[drop++].bytes;
    m_done.erase(m_done.begin(), m_done.begin() + static_cast<std::ptrdiff_t>(drop));
}

bool OzkUndoHistory::anyOpen(const Step& step) const
{
    for (const Saved& s : step.saved)
        if (s.stub->object && s.stub->object->isOpen())
            return true;
    for (const Added& a : step.added)
        if (a.stub->object && a.stub->object->isOpen())
            return true;
    return false;
}

void OzkUndoHistory::exchange(Step& step)
{
    if (step.saved.empty())
        return;
    // Where each object is owned, found in one walk of the database's objects.
    std::unordered_map<const AcDbObject*, std::size_t> slots;
    for (const Saved& s : step.saved)
        slots.emplace(s.stub->object, 0);
    std::vector<std::unique_ptr<AcDbObject>>& owned = m_db.m_owned;
    for (std::size_t i = 0, found = 0; i < owned.size() && found < slots.size(); ++i)
        if (auto it = slots.find(owned[i].get()); it != slots.end()) {
            it->second = i;
            ++found;
        }

    for (Saved& s : step.saved) {
        AcDbObject* live = s.stub->object;
        const auto slot = slots.find(live);
        if (!live || slot == slots.end() || owned[slot->second].get() != live)
            continue;
        AcDbObject* incoming = s.state.release();
        const Bookkeeping outgoing{live->m_owner, live->m_raw, live->m_modified, live->m_rawUnmodelled, live->m_erased};
        incoming->m_owner = s.bookkeeping.owner;
        incoming->m_raw = s.bookkeeping.raw;
        incoming->m_modified = s.bookkeeping.modified;
        incoming->m_rawUnmodelled = s.bookkeeping.rawUnmodelled;
        incoming->m_erased = s.bookkeeping.erased;
        incoming->m_undoStamp = 0;
        s.bookkeeping = outgoing;
        ozkAttachStub(live, nullptr);
        ozkAttachStub(incoming, s.stub);
        // The sub-objects keep their ids: those of the state coming in take them over.
        auto* in = AcDbEntity::cast(incoming);
        auto* out = AcDbEntity::cast(live);
        if (OzkSubObjectList* inSubs = in ? in->subObjectList() : nullptr) {
            if (OzkSubObjectList* outSubs = out ? out->subObjectList() : nullptr) {
                inSubs->exchangeIds(*outSubs);
                // Those the state going out has beyond them (added in the step) go with it.
                for (std::size_t i = inSubs->size(); i < outSubs->size(); ++i)
                    outSubs->at(i)->m_erased = true;
            }
            for (std::size_t i = 0; i < inSubs->size(); ++i) {
                inSubs->at(i)->m_owner = incoming->objectId();
                inSubs->at(i)->m_erased = incoming->m_erased;
                if (!inSubs->at(i)->objectId().stub()->database)
                    m_db.adoptSubObject(inSubs->at(i)->objectId().stub(), incoming->objectId());
            }
            if (AcDbSequenceEnd* seqend = inSubs->sequenceEnd()) {
                seqend->m_owner = incoming->objectId();
                seqend->m_erased = incoming->m_erased;
            }
        }
        owned[slot->second].release();
        owned[slot->second].reset(incoming);
        s.state.reset(live);
    }
}

void OzkUndoHistory::setErased(AcDbObject& object, bool erased)
{
    object.m_erased = erased;
    if (auto* entity = AcDbEntity::cast(&object))
        if (OzkSubObjectList* subs = entity->subObjectList()) {
            for (std::size_t i = 0; i < subs->size(); ++i)
                subs->at(i)->m_erased = erased;
            if (AcDbSequenceEnd* seqend = subs->sequenceEnd())
                seqend->m_erased = erased;
        }
}

Acad::ErrorStatus OzkUndoHistory::undo(std::string& label)
{
    if (m_openHasChanges)
        endStep(m_open.label);
    if (m_done.empty())
        return Acad::eNotApplicable;
    Step& step = m_done.back();
    if (anyOpen(step))
        return Acad::eWasOpenForWrite;
    exchange(step);
    for (Added& a : step.added)
        if (AcDbObject* o = a.stub->object) {
            a.erasedAfter = o->m_erased;
            setErased(*o, true);
        }
    label = step.label;
    m_undone.push_back(std::move(step));
    m_done.pop_back();
    m_db.noteChange();
    return Acad::eOk;
}

Acad::ErrorStatus OzkUndoHistory::redo(std::string& label)
{
    if (m_undone.empty())
        return Acad::eNotApplicable;
    Step& step = m_undone.back();
    if (anyOpen(step))
        return Acad::eWasOpenForWrite;
    exchange(step);
    for (const Added& a : step.added)
        if (AcDbObject* o = a.stub->object)
            setErased(*o, a.erasedAfter);
    label = step.label;
    step.bytes = bytesOf(step);  // it keeps the states it took the place of
    m_done.push_back(std::move(step));
    m_undone.pop_back();
    m_db.noteChange();
    return Acad::eOk;
}
