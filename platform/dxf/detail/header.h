// The HEADER section: the variables the reader needs, the version names, and writing a header kept
// as read (with $ACADVER and $HANDSEED brought up to date) or made for a new drawing.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "db/database.h"
#include "dxf/detail/contexts.h"
#include "dxf/detail/records.h"

namespace ozk::dxf::detail {

struct HeaderInfo {
    std::string acadver;
    std::uint32_t acadverLine = 0;
    std::string codePage;
    std::optional<AcDbHandle> handseed;
    std::optional<int> handling;
    std::optional<AcGePoint3d> extMin, extMax;
    std::optional<int> insUnits;
    AcDbDatabase::LookVariables look;
    struct Present {
        bool ltscale = false, psltscale = false, lineWeightDisplay = false;
    } present;
};

// The variables of a HEADER section record (its tags after "2 HEADER").
HeaderInfo readHeaderInfo(const Record& section, const std::string& fileName);
// The $HANDSEED of a header text, if it has one.
std::optional<AcDbHandle> handseedOfHeader(std::string_view header);

// A drawing's extents, as $EXTMIN and $EXTMAX give them.
struct HeaderExtents {
    AcGePoint3d min, max;
    bool operator==(const HeaderExtents&) const = default;
};
// The extents of a header text, if it has both variables.
std::optional<HeaderExtents> extentsOfHeader(std::string_view header);
// The drawing's current extents, when it has any (ZOOM Extents found some).
std::optional<HeaderExtents> extentsOf(const AcDbDatabase& db);

std::optional<AcDb::DwgVersion> versionOfAcadver(std::string_view acadver);
const char* acadverOf(AcDb::DwgVersion version);

// What a kept header must say otherwise: a new $HANDSEED, the current extents.
struct HeaderUpdates {
    std::optional<AcDbHandle> handseed;
    std::optional<HeaderExtents> extents;
    std::optional<AcDbDatabase::LookVariables> look;  // when it changed since it was read
};
// Writes a kept header body, replacing the values of $ACADVER, $DWGCODEPAGE and those of the updates
// (added after $ACADVER when the header has none). Strings are re-encoded when the source codec
// differs.
void writeKeptHeader(std::string_view header, AcDb::DwgVersion version, const std::string& codePage,
                     const HeaderUpdates& updates, const TextCodec& sourceCodec, SaveContext& ctx);
// Writes the header body of a drawing that has no kept header.
void writeNewHeader(const AcDbDatabase& db, const std::string& codePage, AcDbHandle handseed, SaveContext& ctx);

}  // namespace ozk::dxf::detail
