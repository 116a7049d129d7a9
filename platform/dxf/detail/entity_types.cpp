// The registry of modelled entity types, by DXF name and by database class.
#include <unordered_map>

#include "dxf/detail/entity_type.h"

namespace ozk::dxf::detail {

namespace {

struct Registry {
    std::vector<const EntityType*> all;
    std::unordered_map<std::string_view, const EntityType*> byName;
    std::unordered_map<const AcRxClass*, const EntityType*> byClass;

    Registry()
    {
        for (auto list : {curveEntityTypes(), polylineEntityTypes(), planarEntityTypes(), textEntityTypes(),
                          insertEntityTypes(), modelerEntityTypes(), annotationEntityTypes(), hatchEntityTypes(),
                          dimensionEntityTypes(), markEntityTypes(), mlineMeshEntityTypes()})
            for (const EntityType* type : list) {
                all.push_back(type);
                byName.emplace(type->dxfType(), type);
                for (const AcRxClass* cls : type->classes())
                    byClass.emplace(cls, type);
            }
    }
};

const Registry& registry()
{
    static const Registry r;
    return r;
}

}  // namespace

const std::vector<const EntityType*>& entityTypes()
{
    return registry().all;
}

const EntityType* entityTypeNamed(std::string_view dxfType)
{
    const auto& byName = registry().byName;
    const auto it = byName.find(dxfType);
    return it == byName.end() ? nullptr : it->second;
}

const EntityType* entityTypeOf(const AcDbEntity& entity)
{
    const auto& byClass = registry().byClass;
    const auto it = byClass.find(entity.isA());
    return it == byClass.end() ? nullptr : it->second;
}

}  // namespace ozk::dxf::detail
