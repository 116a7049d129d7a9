// Entity names, selection sets, and the operations on the entities they name.
#include "ed/selection_sets.h"

#include <algorithm>
#include <string>

#include "db/entity.h"
#include "ed/editor.h"
#include "ed/editor_session.h"
#include "ed/selection.h"

namespace {

// The second number of a name tells entity names from selection-set names.
constexpr std::int64_t kEntityTag = 0x454e;  // "EN"
constexpr std::int64_t kSetTag = 0x5353;     // "SS"

}  // namespace

ads_name OzkSelectionSets::entityName(AcDbObjectId id)
{
    ads_name name;
    if (id.isNull())
        return name;
    auto [it, added] = m_serialOf.try_emplace(id.stub(), m_nextEntity);
    if (added) {
        m_named[m_nextEntity] = Named{id, id.database()};
        ++m_nextEntity;
    }
    name.id[0] = it->second;
    name.id[1] = kEntityTag;
    return name;
}

AcDbObjectId OzkSelectionSets::objectId(const ads_name& entity) const
{
    if (entity.id[1] != kEntityTag)
        return {};
    auto it = m_named.find(entity.id[0]);
    return it == m_named.end() ? AcDbObjectId() : it->second.id;
}

ads_name OzkSelectionSets::newSet(std::vector<AcDbObjectId> ids)
{
    ads_name name;
    name.id[0] = m_nextSet++;
    name.id[1] = kSetTag;
    Members& set = m_sets[name.id[0]];
    set.ids.reserve(ids.size());
    for (const AcDbObjectId& id : ids)
        if (set.present.insert(id.stub()).second)
            set.ids.push_back(id);
    return name;
}

const std::vector<AcDbObjectId>* OzkSelectionSets::members(const ads_name& set) const
{
    if (set.id[1] != kSetTag)
        return nullptr;
    auto it = m_sets.find(set.id[0]);
    return it == m_sets.end() ? nullptr : &it->second.ids;
}

bool OzkSelectionSets::addMember(const ads_name& set, AcDbObjectId id)
{
    if (set.id[1] != kSetTag)
        return false;
    auto it = m_sets.find(set.id[0]);
    if (it == m_sets.end())
        return false;
    if (it->second.present.insert(id.stub()).second)
        it->second.ids.push_back(id);
    return true;
}

bool OzkSelectionSets::freeSet(const ads_name& set)
{
    return set.id[1] == kSetTag && m_sets.erase(set.id[0]) > 0;
}

void OzkSelectionSets::forgetDatabase(const AcDbDatabase* db)
{
    for (auto it = m_named.begin(); it != m_named.end();) {
        if (it->second.db == db) {
            m_serialOf.erase(it->second.id.stub());
            it = m_named.erase(it);
        } else {
            ++it;
        }
    }
    // Called while the drawing still exists, so the ids can still be asked for their database.
    for (auto& entry : m_sets) {
        auto& set = entry.second;  // not a structured binding: clang 14 cannot capture one
        std::erase_if(set.ids, [&set, db](const AcDbObjectId& id) {
            if (id.database() != db)
                return false;
            set.present.erase(id.stub());
            return true;
        });
    }
    std::erase_if(m_previous, [db](const AcDbObjectId& id) { return id.database() == db; });
}

// The interface modules call.

int acedSSLength(const ads_name& ss, std::int32_t* length)
{
    const std::vector<AcDbObjectId>* ids = ozkEditor().selections().members(ss);
    if (!ids || !length)
        return RTERROR;
    *length = static_cast<std::int32_t>(ids->size());
    return RTNORM;
}

int acedSSName(const ads_name& ss, std::int32_t index, ads_name& entity)
{
    OzkSelectionSets& sets = ozkEditor().selections();
    const std::vector<AcDbObjectId>* ids = sets.members(ss);
    if (!ids || index < 0 || static_cast<std::size_t>(index) >= ids->size())
        return RTERROR;
    entity = sets.entityName((*ids)[static_cast<std::size_t>(index)]);
    return RTNORM;
}

int acedSSAdd(const ads_name* entity, const ads_name* ss, ads_name& result)
{
    OzkSelectionSets& sets = ozkEditor().selections();
    AcDbObjectId id;
    if (entity) {
        id = sets.objectId(*entity);
        if (id.isNull())
            return RTERROR;
    }
    if (!ss) {
        result = sets.newSet(id.isNull() ? std::vector<AcDbObjectId>{} : std::vector<AcDbObjectId>{id});
        return RTNORM;
    }
    if (!sets.members(*ss) || (!id.isNull() && !sets.addMember(*ss, id)))
        return RTERROR;
    result = *ss;
    return RTNORM;
}

int acedSSFree(const ads_name& ss)
{
    return ozkEditor().selections().freeSet(ss) ? RTNORM : RTERROR;
}

int acdbGetObjectId(AcDbObjectId& id, const ads_name& entity)
{
    id = ozkEditor().selections().objectId(entity);
    return id.isNull() ? RTERROR : RTNORM;
}

int acdbGetAdsName(ads_name& entity, AcDbObjectId id)
{
    if (id.isNull() || !id.database())
        return RTERROR;
    entity = ozkEditor().selections().entityName(id);
    return RTNORM;
}

int acdbEntDel(const ads_name& entity)
{
    AcDbObjectId id = ozkEditor().selections().objectId(entity);
    if (id.isNull())
        return RTERROR;
    AcDbEntity* ent = nullptr;
    if (acdbOpenAcDbEntity(ent, id, AcDb::kForWrite, true) != Acad::eOk)
        return RTERROR;
    Acad::ErrorStatus es = ent->erase(!ent->isErased());
    ent->close();
    return es == Acad::eOk ? RTNORM : RTERROR;
}

int acedXformSS(const ads_name& ss, ads_matrix matrix)
{
    const std::vector<AcDbObjectId>* ids = ozkEditor().selections().members(ss);
    if (!ids)
        return RTERROR;
    AcGeMatrix3d m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m.entry[r][c] = matrix[r][c];
    int refused = 0;
    std::string kinds;
    for (const AcDbObjectId& id : *ids) {
        AcDbEntity* ent = nullptr;
        Acad::ErrorStatus es = acdbOpenAcDbEntity(ent, id, AcDb::kForWrite);
        if (es == Acad::eOk) {
            es = ent->transformBy(m);
            if (es != Acad::eOk) {
                ++refused;
                const std::string kind = ent->isA()->name();
                if (kinds.find(kind) == std::string::npos)
                    kinds += (kinds.empty() ? "" : ", ") + kind;
            }
            ent->close();
        } else {
            ++refused;
        }
    }
    if (refused) {
        acutPrintf("\n%d object(s) could not be transformed%s%s\n", refused, kinds.empty() ? "" : ": ", kinds.c_str());
        return RTERROR;
    }
    return RTNORM;
}
