// Stage four of reading and the first of writing: an entity type the database models, converting
// between its table's struct of file values and the database's entity class.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/entity.h"
#include "dxf/detail/entity_record.h"

namespace ozk::dxf::detail {

// What building one entity from its file values needs and gives besides the entity.
struct BuildInput {
    const LoadContext& ctx;
    std::uint32_t line;                 // the record's line, for messages
    const AcDbEntity* parent = nullptr; // the polyline or block reference a vertex or attribute belongs to
    std::string refusal;                // why the values describe no valid entity (then nothing is built)
    std::string blockName;              // a block reference's block, when it is not defined yet
};

class EntityType {
public:
    virtual ~EntityType() = default;
    virtual std::string_view dxfType() const = 0;
    // The database classes this type writes (a DXF type may stand for several: POLYLINE, VERTEX).
    virtual std::vector<const AcRxClass*> classes() const = 0;
    // The type's values from the record, and the entity built from them; null with in.refusal set
    // when the values describe no valid entity.
    virtual std::unique_ptr<AcDbEntity> load(const Record& rec, CommonFields& common, RecordExtras& extras,
                                             BuildInput& in) const = 0;
    // Writes the type's own groups (everything after the common part), with the kept groups its
    // table does not model after the sections they stood in.
    virtual void save(const AcDbEntity& entity, SaveContext& ctx, ExtraGroups* extra = nullptr) const = 0;
    // Whether the type's table models a group code.
    virtual bool models(int code) const = 0;
    // Which tags of a record of the type its tables take (one entry per tag).
    virtual std::vector<bool> claims(const Record& rec, const LoadContext& ctx) const = 0;
    virtual std::vector<FieldInfo> describe() const = 0;
};

template <class S>
class TableEntityType : public EntityType {
public:
    using Build = std::unique_ptr<AcDbEntity> (*)(const S&, BuildInput&);
    using Extract = void (*)(const AcDbEntity&, S&, const SaveContext&);

    TableEntityType(const Table<S>& table, std::vector<const AcRxClass*> classes, Build build, Extract extract)
        : m_table(table), m_classes(std::move(classes)), m_build(build), m_extract(extract)
    {
    }

    std::string_view dxfType() const override { return m_table.dxfType(); }
    std::vector<const AcRxClass*> classes() const override { return m_classes; }
    std::unique_ptr<AcDbEntity> load(const Record& rec, CommonFields& common, RecordExtras& extras,
                                     BuildInput& in) const override
    {
        S s{};
        loadEntityRecord(rec, &m_table, &s, common, extras, in.ctx);
        return m_build(s, in);
    }
    void save(const AcDbEntity& entity, SaveContext& ctx, ExtraGroups* extra = nullptr) const override
    {
        S s{};
        m_extract(entity, s, ctx);
        m_table.write(s, ctx, extra);
    }
    bool models(int code) const override { return m_table.models(code); }
    std::vector<bool> claims(const Record& rec, const LoadContext& ctx) const override
    {
        S s{};
        CommonFields common;
        RecordExtras extras;
        std::vector<bool> claimed;
        loadEntityRecord(rec, &m_table, &s, common, extras, ctx, &claimed);
        return claimed;
    }
    std::vector<FieldInfo> describe() const override { return m_table.describe(); }

private:
    const Table<S>& m_table;
    std::vector<const AcRxClass*> m_classes;
    Build m_build;
    Extract m_extract;
};

// Every modelled type.
const std::vector<const EntityType*>& entityTypes();
const EntityType* entityTypeNamed(std::string_view dxfType);
const EntityType* entityTypeOf(const AcDbEntity& entity);

// The type lists of the files that define them.
std::vector<const EntityType*> curveEntityTypes();
std::vector<const EntityType*> polylineEntityTypes();
std::vector<const EntityType*> planarEntityTypes();
std::vector<const EntityType*> textEntityTypes();
std::vector<const EntityType*> insertEntityTypes();
std::vector<const EntityType*> modelerEntityTypes();
std::vector<const EntityType*> annotationEntityTypes();
std::vector<const EntityType*> hatchEntityTypes();
std::vector<const EntityType*> dimensionEntityTypes();
std::vector<const EntityType*> markEntityTypes();
std::vector<const EntityType*> mlineMeshEntityTypes();

}  // namespace ozk::dxf::detail
