// Small DXF texts for the DXF tests, and a reader of written text back into records.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "db/database.h"
#include "db/entities.h"
#include "dxf/detail/records.h"
#include "dxf/dxf_io.h"

namespace ozk::dxf::test {

// Turns "code value" lines (one tag per line, the value after the first space) into DXF text.
inline std::string tags(std::string_view lines, std::string_view lineEnd = "\n")
{
    std::string out;
    std::size_t pos = 0;
    while (pos < lines.size()) {
        std::size_t end = lines.find('\n', pos);
        if (end == std::string_view::npos)
            end = lines.size();
        std::string_view line = lines.substr(pos, end - pos);
        pos = end + 1;
        while (!line.empty() && line.front() == ' ')
            line.remove_prefix(1);
        if (line.empty())
            continue;
        const std::size_t space = line.find(' ');
        const std::string_view code = line.substr(0, space);
        const std::string_view value = space == std::string_view::npos ? std::string_view() : line.substr(space + 1);
        out.append(code.size() < 3 ? 3 - code.size() : 0, ' ');
        out.append(code).append(lineEnd).append(value).append(lineEnd);
    }
    return out;
}

// A drawing of the given version around the given TABLES, BLOCKS and ENTITIES contents (as tags()
// lines); extra is whole sections after ENTITIES. Unless the tables given have one, a block record
// table names model space 1F and paper space 1B.
inline std::string drawing(std::string_view acadver, std::string_view entities, std::string_view tables = "",
                           std::string_view blocks = "", std::string_view extra = "", std::string_view codePage = "ANSI_1252")
{
    std::string allTables(tables);
    if (allTables.find("BLOCK_RECORD") == std::string::npos && acadver != "AC1009")
        allTables += "0 TABLE\n2 BLOCK_RECORD\n5 1\n330 0\n100 AcDbSymbolTable\n70 2\n0 BLOCK_RECORD\n5 1F\n330 1\n"
                     "100 AcDbSymbolTableRecord\n100 AcDbBlockTableRecord\n2 *Model_Space\n0 BLOCK_RECORD\n5 1B\n330 "
                     "1\n100 AcDbSymbolTableRecord\n100 AcDbBlockTableRecord\n2 *Paper_Space\n0 ENDTAB\n";
    std::string header = "0 SECTION\n2 HEADER\n9 $ACADVER\n1 " + std::string(acadver) + "\n9 $DWGCODEPAGE\n3 " +
                         std::string(codePage) + "\n9 $HANDSEED\n5 FFFF\n0 ENDSEC\n";
    std::string text = header + "0 SECTION\n2 TABLES\n" + allTables + "0 ENDSEC\n0 SECTION\n2 BLOCKS\n" +
                       std::string(blocks) + "0 ENDSEC\n0 SECTION\n2 ENTITIES\n" + std::string(entities) +
                       "0 ENDSEC\n" + std::string(extra) + "0 EOF\n";
    return tags(text);
}

struct WrittenRecord {
    std::string type;
    std::vector<std::pair<int, std::string>> tags;

    std::vector<std::string> values(int code) const
    {
        std::vector<std::string> v;
        for (const auto& [c, value] : tags)
            if (c == code)
                v.push_back(value);
        return v;
    }
    std::string value(int code) const
    {
        const auto v = values(code);
        return v.empty() ? std::string() : v.front();
    }
    bool has(int code) const { return !values(code).empty(); }
};

// The records of a DXF text, in order.
inline std::vector<WrittenRecord> records(const std::string& text)
{
    static const std::string name = "written.dxf";
    detail::RawTagReader tags(text, name);
    detail::RecordReader reader(tags);
    detail::Record rec;
    std::vector<WrittenRecord> out;
    while (reader.next(rec)) {
        WrittenRecord w{std::string(rec.type), {}};
        for (const auto& t : rec.tags)
            w.tags.emplace_back(t.code, std::string(t.value));
        out.push_back(std::move(w));
    }
    return out;
}

// The record of a handle (group 5, or 105 for dimension styles).
inline const WrittenRecord* recordWithHandle(const std::vector<WrittenRecord>& recs, const std::string& handle)
{
    for (const WrittenRecord& r : recs)
        if (r.value(5) == handle || r.value(105) == handle)
            return &r;
    return nullptr;
}

inline AcDbObject* objectWithHandle(const AcDbDatabase& db, const std::string& hex)
{
    AcDbObjectId id;
    if (db.getAcDbObjectId(id, AcDbHandle::fromHex(hex)) != Acad::eOk)
        return nullptr;
    return id.stub()->object;
}

inline std::vector<AcDbEntity*> modelSpaceEntities(const AcDbDatabase& db)
{
    std::vector<AcDbEntity*> out;
    const AcDbObjectId msId = db.modelSpaceId();
    const auto* ms = msId.isNull() ? nullptr : AcDbBlockTableRecord::cast(msId.stub()->object);
    if (!ms) {
        ADD_FAILURE() << "no model space";
        return out;
    }
    for (const AcDbObjectId& id : ms->entityIds())
        out.push_back(AcDbEntity::cast(id.stub()->object));
    return out;
}

// Runs f and returns the DxfError it throws; fails the test when it throws none.
template <class F> DxfError expectDxfError(F&& f)
{
    try {
        f();
    } catch (const DxfError& e) {
        return e;
    }
    ADD_FAILURE() << "no DxfError";
    return DxfError("", 0, "");
}

}  // namespace ozk::dxf::test
