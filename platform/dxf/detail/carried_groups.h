// Groups of a kept record that no table models (a material, a plot style, a preview image, a
// solid's history, groups of later releases): a record written from its model carries them back
// out, each at the end of the subclass it stood in, so that saving loses nothing the model does not
// know about.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dxf/detail/entity_record.h"

namespace ozk::dxf::detail {

// Where carried groups go: a target of the source's version or later takes them all; an earlier one
// only those known to exist in it (what a later release added is left out, as the model's own
// fields of that release are); R12, which has no subclasses to put them in, none.
struct CarryTarget {
    AcDb::DwgVersion version;
    AcDb::DwgVersion sourceVersion;
    const TextCodec& sourceCodec;  // the encoding of the kept text
    const std::string& fileName;
};

class CarriedGroups : public ExtraGroups {
public:
    // Whether a table models a code; inHead: the tag stands in the common part of an entity.
    using Modelled = std::function<bool(int code, bool inHead)>;

    CarriedGroups() = default;
    // The groups of a kept entity record (entity: its common part is told apart as the loader does)
    // or table record that modelled() says no table takes, as far as the target can hold them.
    CarriedGroups(std::string_view raw, bool entity, const Modelled& modelled, const CarryTarget& target);
    // The groups of a kept entity record that no table took when it was loaded (claimed: one entry
    // per tag of rec, as loadEntityRecord gives it), as far as the target can hold them. rec's text
    // must outlive this.
    CarriedGroups(const Record& rec, const std::vector<bool>& claimed, const CarryTarget& target);

    void writeAfter(std::string_view marker, SaveContext& ctx) override;
    // What no written section took (groups of records without subclass markers, or of sections the
    // target does not write): after the record's last section.
    void writeRest(SaveContext& ctx);
    bool empty() const { return m_groups.empty(); }

private:
    struct Group {
        std::string_view marker;  // the subclass it stood in; "" when the record has no markers
        RawTag tag;
        bool written = false;
    };
    void write(Group& g, SaveContext& ctx);
    using Carried = std::function<bool(std::size_t index, int code, bool inHead)>;
    void collect(const Record& rec, bool entity, const Carried& carried, const CarryTarget& target);

    std::vector<Group> m_groups;
    const TextCodec* m_sourceCodec = nullptr;
    bool m_markers = true;  // the kept record has subclass markers
};

// The same for a table record.
template <class S>
CarriedGroups carriedRecordGroups(std::string_view raw, const Table<S>& table, const CarryTarget& target)
{
    return CarriedGroups(raw, false, [&table](int code, bool) { return table.models(code); }, target);
}

}  // namespace ozk::dxf::detail
