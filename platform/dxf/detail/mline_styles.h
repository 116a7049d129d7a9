// Multiline styles, read out of the OBJECTS section (which is kept as read) for the multilines that
// name them: their elements' offsets, colours and linetypes, and their flags.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "db/entities/mline.h"
#include "dxf/detail/contexts.h"
#include "dxf/detail/records.h"

namespace ozk::dxf::detail {

struct MlineStyle {
    AcDbHandle handle;
    std::string name;
    int flags = 0;
    std::vector<OzkMlineStyleElement> elements;
};

// The style an MLINESTYLE record describes; nothing for other records or groups that are no numbers.
std::optional<MlineStyle> mlineStyleOf(const Record& rec, const LoadContext& ctx);

}  // namespace ozk::dxf::detail
