// MLINESTYLE records: 2 name, 70 flags, 71 element count, then 49 offset, 62 colour and 6 linetype
// for each element.
#include "dxf/detail/mline_styles.h"

#include "dxf/detail/tag_values.h"
#include "dxf/dxf_io.h"

namespace ozk::dxf::detail {

std::optional<MlineStyle> mlineStyleOf(const Record& rec, const LoadContext& ctx)
{
    if (rec.type != "MLINESTYLE")
        return std::nullopt;
    MlineStyle style;
    try {
        bool inElements = false;
        for (const RawTag& tag : rec.tags) {
            if (tag.code >= 1000)
                break;
            if (tag.code == 5 && style.handle.isNull())
                style.handle = parseHandle(tag, ctx.fileName);
            else if (tag.code == 2)
                style.name = ctx.decode(trimmedValue(tag.value));
            else if (tag.code == 70 && !inElements)
                style.flags = parseInt(tag, ctx.fileName);
            else if (tag.code == 71)
                inElements = true;
            else if (tag.code == 49 && inElements)
                style.elements.push_back({parseDouble(tag, ctx.fileName), 256, "BYLAYER"});
            else if (tag.code == 62 && inElements && !style.elements.empty())
                style.elements.back().colorIndex = parseInt(tag, ctx.fileName);
            else if (tag.code == 6 && inElements && !style.elements.empty())
                style.elements.back().linetype = ctx.decode(trimmedValue(tag.value));
        }
    } catch (const DxfError&) {
        return std::nullopt;
    }
    return style;
}

}  // namespace ozk::dxf::detail
