// Extents of model space for ZOOM Extents.
#include "ap/zoom_extents.h"

#include <algorithm>
#include <exception>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "core/thread_team.h"
#include "db/block_table.h"
#include "db/entities.h"
#include "db/layer_table.h"
#include "db/object_pointer.h"

namespace {

bool isFrozenLayer(const AcDbDatabase& db, const std::string& name, std::map<std::string, bool>& cache)
{
    auto it = cache.find(name);
    if (it != cache.end())
        return it->second;
    bool frozen = false;
    AcDbLayerTable* table = nullptr;
    if (db.getLayerTable(table, AcDb::kForRead) == Acad::eOk) {
        AcDbLayerTableRecord* layer = nullptr;
        if (table->getAt(name, layer, AcDb::kForRead) == Acad::eOk) {
            frozen = layer->isFrozen();
            layer->close();
        }
        table->close();
    }
    return cache[name] = frozen;
}

// Entities whose extents come from their own data alone (no other object is opened, nothing is
// changed) may be measured on several threads at once. Block references, solids and the polylines
// with vertex objects open what they are made of, and are measured on this thread.
bool measuresAlone(const AcDbEntity& e)
{
    const AcRxClass* c = e.isA();
    return c == AcDbLine::desc() || c == AcDbCircle::desc() || c == AcDbArc::desc() || c == AcDbEllipse::desc() ||
           c == AcDbSpline::desc() || c == AcDbText::desc() || c == AcDbPolyline::desc();
}

// Below this many, starting threads costs more than they save; more threads than this gain little.
constexpr std::size_t kParallelEntities = 8192;
constexpr unsigned kMaxThreads = 8;

struct Measured {
    AcDbExtents box;
    Acad::ErrorStatus status = Acad::eOk;
};

// measured[i] = the extents of entities[i], on up to kMaxThreads threads for a long list.
void measure(const std::vector<const AcDbEntity*>& entities, std::vector<Measured>& measured)
{
    measured.assign(entities.size(), Measured{});
    const auto range = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            measured[i].status = entities[i]->getGeomExtents(measured[i].box);
    };
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const unsigned threads = entities.size() < kParallelEntities ? 1u : std::min(cores, kMaxThreads);
    if (threads <= 1) {
        range(0, entities.size());
        return;
    }
    std::vector<std::exception_ptr> errors(threads);
    const std::size_t share = (entities.size() + threads - 1) / threads;
    const auto part = [&](unsigned t) {
        try {
            range(std::min(entities.size(), t * share), std::min(entities.size(), (t + 1) * share));
        } catch (...) {
            errors[t] = std::current_exception();
        }
    };
    // The parts of the threads the system would not start are measured here.
    ozk::ThreadTeam team(threads, part);
    for (unsigned t = team.started(); t < threads; ++t)
        part(t);
    team.join();
    for (const std::exception_ptr& e : errors)
        if (e)
            std::rethrow_exception(e);
}

}  // namespace

std::size_t OzkExtentsLeftOut::count() const
{
    std::size_t n = 0;
    for (const auto& [cls, k] : byClass)
        n += k;
    return n;
}

std::string OzkExtentsLeftOut::line() const
{
    const std::size_t n = count();
    if (n == 0)
        return {};
    std::string out = std::to_string(n) + (n == 1 ? " entity has" : " entities have") + " no extents and " +
                      (n == 1 ? "was" : "were") + " left out:";
    for (std::size_t i = 0; i < byClass.size(); ++i)
        out += (i ? ", " : " ") + byClass[i].first + " " + std::to_string(byClass[i].second);
    return out;
}

Acad::ErrorStatus ozkZoomExtents(AcDbDatabase& db, AcDbExtents* extents, AcDbObjectId* refused,
                                 OzkExtentsLeftOut* leftOut)
{
    AcDbBlockTableRecord* ms = nullptr;
    Acad::ErrorStatus es = acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForRead);
    if (es != Acad::eOk)
        return es;
    const std::vector<AcDbObjectId> ids = ms->entityIds();
    ms->close();

    // In the order of model space: each drawn entity's class and its box, measured here, or the index
    // of the entity that is measured with the others that measure alone.
    static constexpr std::size_t kMeasuredHere = static_cast<std::size_t>(-1);
    struct Part {
        const AcRxClass* cls = nullptr;
        Measured here;
        std::size_t alone = kMeasuredHere;
    };
    std::vector<Part> parts;
    parts.reserve(ids.size());
    // Entities that measure alone are closed as soon as they are read for their layer, while they are
    // at hand: nothing runs between here and their measuring that could change or erase them.
    std::vector<const AcDbEntity*> alone;
    // Boxes are joined, and what has none is counted, in the order of model space, as one thread would.
    const auto join = [&] {
        std::vector<Measured> measured;
        measure(alone, measured);
        AcDbExtents box;
        for (const Part& part : parts) {
            const Measured& m = part.alone == kMeasuredHere ? part.here : measured[part.alone];
            if (m.status == Acad::eOk) {
                box.addExt(m.box);
            } else if (leftOut) {
                const std::string cls = part.cls->name();
                auto it = std::find_if(leftOut->byClass.begin(), leftOut->byClass.end(),
                                       [&cls](const auto& entry) { return entry.first == cls; });
                if (it == leftOut->byClass.end())
                    leftOut->byClass.emplace_back(cls, 1);
                else
                    ++it->second;
            }
        }
        return box;
    };
    std::map<std::string, bool> frozen;
    for (const AcDbObjectId& id : ids) {
        AcDbEntity* ent = nullptr;
        if (acdbOpenObject(ent, id, AcDb::kForRead) != Acad::eOk)
            continue;
        if (isFrozenLayer(db, ent->layer(), frozen)) {
            ent->close();
            continue;
        }
        if (measuresAlone(*ent)) {
            parts.push_back({ent->isA(), {}, alone.size()});
            alone.push_back(ent);
            ent->close();
            continue;
        }
        AcDbObjectPointer<AcDbEntity> held;
        held.acquire(ent);
        Part part{held->isA(), {}, kMeasuredHere};
        part.here.status = held->getGeomExtents(part.here.box);
        if (part.here.status == Acad::eNestingTooDeep || part.here.status == Acad::eTooManyPieces) {
            join();  // what the entities before it have no extents for is still told
            if (refused)
                *refused = id;
            return part.here.status;
        }
        parts.push_back(part);
    }
    const AcDbExtents box = join();
    if (box.isEmpty())
        return Acad::eDegenerateGeometry;
    db.setExtents(box.minPoint(), box.maxPoint());
    if (extents)
        *extents = box;
    return Acad::eOk;
}
