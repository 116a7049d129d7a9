// Arrow sizes of leaders from their styles and their overrides (DIMSTYLE groups 41 and 40; the
// "DSTYLE" list of the ACAD extended data, dimension variable 41 or 40 then its value).
#include "dxf/detail/arrow_sizes.h"

#include <optional>

#include "dxf/detail/records.h"
#include "dxf/detail/tag_values.h"
#include "dxf/detail/write_state.h"
#include "dxf/dxf_io.h"

namespace ozk::dxf::detail {

namespace {

constexpr double kDefaultArrowSize = 0.18;
constexpr int kArrowSize = 41, kOverallScale = 40;

struct ArrowValues {
    std::optional<double> size, scale;
};

ArrowValues styleValues(std::string_view raw, const std::string& fileName)
{
    ArrowValues v;
    Record rec;
    if (raw.empty() || !parseKeptRecord(raw, rec, fileName))
        return v;
    for (const RawTag& tag : rec.tags) {
        if (tag.code >= 1000)
            break;
        if (tag.code == kArrowSize)
            v.size = parseDouble(tag, fileName);
        else if (tag.code == kOverallScale)
            v.scale = parseDouble(tag, fileName);
    }
    return v;
}

void overrides(std::string_view raw, const std::string& fileName, ArrowValues& v)
{
    Record rec;
    if (raw.empty() || !parseKeptRecord(raw, rec, fileName))
        return;
    bool acad = false, inList = false;
    int variable = -1;  // the dimension variable whose value comes next; -1: none
    for (const RawTag& tag : rec.tags) {
        if (tag.code == 1001) {
            acad = trimmedValue(tag.value) == "ACAD";
            inList = false;
        } else if (acad && tag.code == 1000 && trimmedValue(tag.value) == "DSTYLE") {
            inList = true;
        } else if (inList && tag.code == 1070 && variable < 0) {
            variable = parseInt(tag, fileName);
        } else if (inList && variable >= 0 && tag.code >= 1000 && tag.code != 1002) {
            if (tag.code == 1040 && variable == kArrowSize)
                v.size = parseDouble(tag, fileName);
            else if (tag.code == 1040 && variable == kOverallScale)
                v.scale = parseDouble(tag, fileName);
            variable = -1;
        }
    }
}

}  // namespace

double leaderArrowheadSize(std::string_view leaderRecord, std::string_view styleRecord, const std::string& fileName)
{
    ArrowValues v;
    try {
        v = styleValues(styleRecord, fileName);
        overrides(leaderRecord, fileName, v);
    } catch (const DxfError&) {
        // A value that is no number leaves what was found so far.
    }
    const double scale = v.scale && *v.scale > 0.0 ? *v.scale : 1.0;
    return v.size.value_or(kDefaultArrowSize) * scale;
}

}  // namespace ozk::dxf::detail
