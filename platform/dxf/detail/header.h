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
};

// The variables of a HEADER section record (its tags after "2 HEADER").
HeaderInfo readHeaderInfo(const Record& section, const std::string& fileName);
// The $HANDSEED of a header text, if it has one.
std::optional<AcDbHandle> handseedOfHeader(std::string_view header);

std::optional<AcDb::DwgVersion> versionOfAcadver(std::string_view acadver);
const char* acadverOf(AcDb::DwgVersion version);

// Writes a kept header body, replacing the values of $ACADVER, $DWGCODEPAGE and $HANDSEED (adding
// $HANDSEED when the header has none and one is given). Strings are re-encoded when the source
// codec differs.
void writeKeptHeader(std::string_view header, AcDb::DwgVersion version, const std::string& codePage,
                     std::optional<AcDbHandle> handseed, const TextCodec& sourceCodec, SaveContext& ctx);
// Writes the header body of a drawing that has no kept header.
void writeNewHeader(const AcDbDatabase& db, const std::string& codePage, AcDbHandle handseed, SaveContext& ctx);

}  // namespace ozk::dxf::detail
