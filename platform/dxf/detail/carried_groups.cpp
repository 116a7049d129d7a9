// Carrying a kept record's unmodelled groups into what is written from its model.
#include "dxf/detail/carried_groups.h"

#include "dxf/detail/raw_rewrite.h"
#include "dxf/detail/write_state.h"

namespace ozk::dxf::detail {

namespace {

struct KnownSince {
    std::string_view marker;
    int code;
    AcDb::DwgVersion since;
};

// Unmodelled groups whose first release is known, so that an earlier target can still take them:
// the common part's proxy graphics, layout, shadow, material, visual style and plot style; a layer's
// material; a block's preview; a solid's history; an attribute's lock; a dimension's reserved flag.
constexpr KnownSince kKnownSince[] = {
    {"AcDbEntity", 92, AcDb::DwgVersion::kR2000},   {"AcDbEntity", 310, AcDb::DwgVersion::kR2000},
    {"AcDbEntity", 410, AcDb::DwgVersion::kR2000},  {"AcDbEntity", 160, AcDb::DwgVersion::kR2010},
    {"AcDbEntity", 284, AcDb::DwgVersion::kR2007},  {"AcDbEntity", 347, AcDb::DwgVersion::kR2007},
    {"AcDbEntity", 348, AcDb::DwgVersion::kR2007},  {"AcDbEntity", 380, AcDb::DwgVersion::kR2007},
    {"AcDbEntity", 390, AcDb::DwgVersion::kR2007},
    {"AcDbLayerTableRecord", 347, AcDb::DwgVersion::kR2007},
    {"AcDbLayerTableRecord", 348, AcDb::DwgVersion::kR2007},
    {"AcDbBlockTableRecord", 310, AcDb::DwgVersion::kR2000},
    {"AcDb3dSolid", 350, AcDb::DwgVersion::kR2000},
    {"AcDbAttributeDefinition", 280, AcDb::DwgVersion::kR2010},
    {"AcDbAttribute", 280, AcDb::DwgVersion::kR2010},
    {"AcDbDimension", 73, AcDb::DwgVersion::kR2000},
};

bool fits(std::string_view marker, int code, const CarryTarget& target)
{
    if (target.version == AcDb::DwgVersion::kR12)
        return false;
    if (target.version >= target.sourceVersion)
        return true;
    for (const KnownSince& k : kKnownSince)
        if (k.code == code && k.marker == marker)
            return target.version >= k.since;
    return false;
}

}  // namespace

CarriedGroups::CarriedGroups(std::string_view raw, bool entity, const Modelled& modelled, const CarryTarget& target)
    : m_sourceCodec(&target.sourceCodec)
{
    Record rec;
    if (target.version == AcDb::DwgVersion::kR12 || !parseKeptRecord(raw, rec, target.fileName))
        return;
    collect(rec, entity, [&](std::size_t, int code, bool inHead) { return !modelled(code, inHead); }, target);
}

CarriedGroups::CarriedGroups(const Record& rec, const std::vector<bool>& claimed, const CarryTarget& target)
    : m_sourceCodec(&target.sourceCodec)
{
    if (target.version == AcDb::DwgVersion::kR12)
        return;
    collect(rec, true, [&](std::size_t i, int, bool) { return i >= claimed.size() || !claimed[i]; }, target);
}

void CarriedGroups::collect(const Record& rec, bool entity, const Carried& carried, const CarryTarget& target)
{
    std::string_view marker;
    bool inHead = entity;
    bool anyMarker = false;
    for (std::size_t i = 0; i < rec.tags.size(); ++i) {
        const RawTag& tag = rec.tags[i];
        if (tag.code == 102) {
            // Application groups go back out whole, with the record's head.
            const std::size_t end = endOfAppGroups(rec, i);
            i = end > i ? end - 1 : i;
            continue;
        }
        if (tag.code >= 1000)
            break;  // extended data, kept apart
        if (tag.code == 100) {
            marker = trimmedValue(tag.value);
            anyMarker = true;
            if (marker != "AcDbEntity")
                inHead = false;
            continue;
        }
        if (tag.code == 999 || !carried(i, tag.code, inHead))
            continue;
        // The common part of an entity is its AcDbEntity subclass and what stands before that marker.
        const std::string_view place = entity && inHead ? std::string_view("AcDbEntity") : marker;
        if (fits(place, tag.code, target))
            m_groups.push_back({place, tag});
    }
    m_markers = anyMarker;
}

void CarriedGroups::write(Group& g, SaveContext& ctx)
{
    writeReencodedTag(g.tag, *m_sourceCodec, ctx.out);
    g.written = true;
}

void CarriedGroups::writeAfter(std::string_view marker, SaveContext& ctx)
{
    if (!m_markers)
        return;
    for (Group& g : m_groups)
        if (!g.written && g.marker == marker)
            write(g, ctx);
}

void CarriedGroups::writeRest(SaveContext& ctx)
{
    for (Group& g : m_groups)
        if (!g.written)
            write(g, ctx);
}

}  // namespace ozk::dxf::detail
