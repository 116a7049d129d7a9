// The parts every entity record has: the common properties (handle, owner, layer, colour, ...), the
// application groups and extended data that go back out as they came, and the walk over a record's
// tags that sorts them into the common part and the type's own struct.
#pragma once

#include <string>
#include <string_view>

#include "dxf/detail/field_table.h"

namespace ozk::dxf::detail {

struct CommonFields {
    AcDbHandle handle;
    AppGroups appGroups;
    AcDbHandle owner;
    int paperSpace = 0;
    std::string layer = "0";
    std::string linetype;  // empty: by layer, which the file says by leaving the group out
    int color = 256;
    int trueColor = -1;       // 0xRRGGBB; -1: none
    std::string colorName;    // "BOOK$COLOR" of a colour book
    int transparency = -1;    // the file's value; -1: by layer
    int lineweight = -1;
    double linetypeScale = 1.0;
    int invisible = 0;
};

const Table<CommonFields>& commonEntityTable();

// The type part of an entity the database does not model: nothing to load.
struct NoFields {};

// What a record carries besides its modelled values.
struct RecordExtras {
    std::string_view xdata;       // from the first group 1001 to the end of the record, as read
    std::string_view lastMarker;  // the last group 100 before the extended data ("" in R12 files)
    bool unmodelled = false;      // some group went to neither the common part nor the type's table
};

// The index after a run of 102 {...} groups starting at first (first itself when none starts there).
inline std::size_t endOfAppGroups(const Record& rec, std::size_t first)
{
    std::size_t i = first;
    while (i < rec.tags.size() && rec.tags[i].code == 102 && trimmedValue(rec.tags[i].value).starts_with("{")) {
        ++i;
        while (i < rec.tags.size() && rec.tags[i].code != 102 && rec.tags[i].code != 100)
            ++i;
        if (i < rec.tags.size() && rec.tags[i].code == 102)
            ++i;
    }
    return i;
}

// Sorts a record's tags: the head (up to the first marker after AcDbEntity) into the common part,
// everything else into the type's struct when its table has the code. Tags inside 102 groups, after
// an embedded object (101) and in the extended data are not model values. claimed, when given, gets
// one entry per tag: whether a table took it.
template <class S>
void loadEntityRecord(const Record& rec, const Table<S>* table, S* s, CommonFields& common, RecordExtras& extras,
                      const LoadContext& ctx, std::vector<bool>* claimed = nullptr)
{
    const Table<CommonFields>& head = commonEntityTable();
    bool inHead = true;
    bool embedded = false;
    TableCursor cursor;
    if (claimed)
        claimed->assign(rec.tags.size(), false);
    for (std::size_t i = 0; i < rec.tags.size(); ++i) {
        const RawTag& tag = rec.tags[i];
        if (tag.code == 102) {
            // A run of 102 {...} groups goes back out whole; the owner handles inside are not ours.
            const std::size_t end = endOfAppGroups(rec, i);
            if (common.appGroups.text.empty() && end > i)
                common.appGroups.text = rec.textOf(i, end);
            if (end > i)
                i = end - 1;
            continue;
        }
        if (tag.code >= 1000) {
            if (tag.code == 1001) {
                extras.xdata = rec.textFrom(i);
                break;
            }
            continue;
        }
        if (tag.code == 100) {
            extras.lastMarker = trimmedValue(tag.value);
            if (extras.lastMarker != "AcDbEntity")
                inHead = false;
            if (table && !inHead)
                table->enterSection(extras.lastMarker, cursor);
            continue;
        }
        if (tag.code == 101) {
            // An embedded object (a multiline text's columns) goes back out as it came.
            embedded = true;
            extras.unmodelled = true;
            continue;
        }
        if (tag.code == 999 || embedded)
            continue;
        bool taken = inHead && head.read(tag, common, ctx);
        if (!taken && table)
            taken = table->read(tag, *s, ctx, cursor);
        if (!taken)
            extras.unmodelled = true;
        if (claimed)
            (*claimed)[i] = taken;
    }
}

}  // namespace ozk::dxf::detail
