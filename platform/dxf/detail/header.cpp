// Header variables: reading the few the reader needs, and writing kept or new headers.
#include "dxf/detail/header.h"

#include "dxf/detail/raw_rewrite.h"
#include "dxf/detail/tag_values.h"

namespace ozk::dxf::detail {

namespace {

struct VersionName {
    AcDb::DwgVersion version;
    const char* acadver;
};

constexpr VersionName kVersions[] = {
    {AcDb::DwgVersion::kR12, "AC1009"},   {AcDb::DwgVersion::kR13, "AC1012"},   {AcDb::DwgVersion::kR14, "AC1014"},
    {AcDb::DwgVersion::kR2000, "AC1015"}, {AcDb::DwgVersion::kR2004, "AC1018"}, {AcDb::DwgVersion::kR2007, "AC1021"},
    {AcDb::DwgVersion::kR2010, "AC1024"}, {AcDb::DwgVersion::kR2013, "AC1027"}, {AcDb::DwgVersion::kR2018, "AC1032"},
};

bool isMetric(int insUnits)
{
    // Millimetres, centimetres, metres, kilometres and the metric units after them.
    return (insUnits >= 4 && insUnits <= 7) || (insUnits >= 12 && insUnits <= 20) || insUnits == 25;
}

}  // namespace

std::optional<AcDb::DwgVersion> versionOfAcadver(std::string_view acadver)
{
    for (const VersionName& v : kVersions)
        if (acadver == v.acadver)
            return v.version;
    return std::nullopt;
}

const char* acadverOf(AcDb::DwgVersion version)
{
    for (const VersionName& v : kVersions)
        if (v.version == version)
            return v.acadver;
    return "AC1032";
}

namespace {

// The look variables a header lacks, after $ACADVER; $LWDISPLAY from R2000 on.
void writeMissingLook(const AcDbDatabase::LookVariables& look, const HeaderInfo::Present& present, bool lineweights,
                      TagWriter& out)
{
    if (!present.ltscale) {
        out.tag(9, "$LTSCALE");
        out.real(40, look.ltscale);
    }
    if (!present.psltscale) {
        out.tag(9, "$PSLTSCALE");
        out.integer(70, look.psltscale ? 1 : 0);
    }
    if (lineweights && !present.lineWeightDisplay) {
        out.tag(9, "$LWDISPLAY");
        out.integer(290, look.lineWeightDisplay ? 1 : 0);
    }
}

HeaderInfo headerInfoOf(std::string_view header, const std::string& fileName)
{
    Record rec;
    RawTagReader tags(header, fileName);
    RawTag tag;
    rec.tags.emplace_back();  // readHeaderInfo starts after the section's name
    while (tags.next(tag))
        rec.tags.push_back(tag);
    return readHeaderInfo(rec, fileName);
}

}  // namespace

HeaderInfo readHeaderInfo(const Record& section, const std::string& fileName)
{
    HeaderInfo info;
    std::string_view var;
    for (std::size_t i = 1; i < section.tags.size(); ++i) {
        const RawTag& tag = section.tags[i];
        if (tag.code == 9) {
            var = trimmedValue(tag.value);
            continue;
        }
        if (var == "$ACADVER" && tag.code == 1) {
            info.acadver = trimmedValue(tag.value);
            info.acadverLine = valueLine(tag);
        } else if (var == "$DWGCODEPAGE" && tag.code == 3) {
            info.codePage = trimmedValue(tag.value);
        } else if (var == "$HANDSEED" && tag.code == 5) {
            info.handseed = parseHandle(tag, fileName);
        } else if (var == "$HANDLING" && tag.code == 70) {
            info.handling = parseInt(tag, fileName);
        } else if (var == "$INSUNITS" && tag.code == 70) {
            info.insUnits = parseInt(tag, fileName);
        } else if (var == "$LTSCALE" && tag.code == 40) {
            // A scale that is no positive number draws nothing: the host's default is taken.
            const double scale = parseDouble(tag, fileName);
            info.look.ltscale = scale > 0.0 ? scale : 1.0;
            info.present.ltscale = true;
        } else if (var == "$PSLTSCALE" && tag.code == 70) {
            info.look.psltscale = parseInt(tag, fileName) != 0;
            info.present.psltscale = true;
        } else if (var == "$LWDISPLAY" && tag.code == 290) {
            info.look.lineWeightDisplay = parseInt(tag, fileName) != 0;
            info.present.lineWeightDisplay = true;
        } else if ((var == "$EXTMIN" || var == "$EXTMAX") && (tag.code == 10 || tag.code == 20 || tag.code == 30)) {
            auto& p = var == "$EXTMIN" ? info.extMin : info.extMax;
            if (!p)
                p = AcGePoint3d();
            (*p)[tag.code / 10 - 1] = parseDouble(tag, fileName);
        }
    }
    return info;
}

std::optional<AcDbHandle> handseedOfHeader(std::string_view header)
{
    const std::string name;
    RawTagReader tags(header, name);
    RawTag tag;
    bool inSeed = false;
    try {
        while (tags.next(tag)) {
            if (tag.code == 9)
                inSeed = trimmedValue(tag.value) == "$HANDSEED";
            else if (inSeed && tag.code == 5)
                return parseHandle(tag, name);
        }
    } catch (const DxfError&) {
    }
    return std::nullopt;
}

std::optional<HeaderExtents> extentsOfHeader(std::string_view header)
{
    const std::string name;
    RawTagReader tags(header, name);
    RawTag tag;
    std::string_view var;
    std::optional<AcGePoint3d> mn, mx;
    try {
        while (tags.next(tag)) {
            if (tag.code == 9) {
                var = trimmedValue(tag.value);
            } else if ((var == "$EXTMIN" || var == "$EXTMAX") && (tag.code == 10 || tag.code == 20 || tag.code == 30)) {
                auto& p = var == "$EXTMIN" ? mn : mx;
                if (!p)
                    p = AcGePoint3d();
                (*p)[tag.code / 10 - 1] = parseDouble(tag, name);
            }
        }
    } catch (const DxfError&) {
        return std::nullopt;
    }
    if (!mn || !mx)
        return std::nullopt;
    return HeaderExtents{*mn, *mx};
}

std::optional<HeaderExtents> extentsOf(const AcDbDatabase& db)
{
    const AcGePoint3d mn = db.extMin(), mx = db.extMax();
    if (!(mn.x <= mx.x && mn.y <= mx.y && mn.z <= mx.z))
        return std::nullopt;
    return HeaderExtents{mn, mx};
}

void writeKeptHeader(std::string_view header, AcDb::DwgVersion version, const std::string& codePage,
                     const HeaderUpdates& updates, const TextCodec& sourceCodec, SaveContext& ctx)
{
    TagWriter& out = ctx.out;
    RawTagReader tags(header, ctx.fileName);
    RawTag tag;
    std::string_view var;
    bool seedWritten = false;
    const bool reencode = !sourceCodec.sameAs(out.codec());
    const std::optional<AcDbHandle>& handseed = updates.handseed;
    const std::optional<HeaderExtents>& extents = updates.extents;
    const std::optional<AcDbDatabase::LookVariables>& look = updates.look;
    const HeaderInfo kept = look ? headerInfoOf(header, ctx.fileName) : HeaderInfo{};
    const bool lineweightVar = version >= AcDb::DwgVersion::kR2000;
    while (tags.next(tag)) {
        if (tag.code == 9)
            var = trimmedValue(tag.value);
        if (var == "$ACADVER" && tag.code == 1) {
            out.tag(1, acadverOf(version));
            if (look)
                writeMissingLook(*look, kept.present, lineweightVar, out);
            if (handseed && !handseedOfHeader(header)) {
                out.tag(9, "$HANDSEED");
                out.handle(5, *handseed);
                seedWritten = true;
            }
            if (extents && !extentsOfHeader(header)) {
                out.tag(9, "$EXTMIN");
                out.point(10, extents->min);
                out.tag(9, "$EXTMAX");
                out.point(10, extents->max);
            }
        } else if (var == "$DWGCODEPAGE" && tag.code == 3) {
            out.tag(3, codePage);
        } else if (var == "$HANDSEED" && tag.code == 5 && handseed && !seedWritten) {
            out.handle(5, *handseed);
            seedWritten = true;
        } else if ((var == "$EXTMIN" || var == "$EXTMAX") && extents && (tag.code == 10 || tag.code == 20 || tag.code == 30)) {
            const AcGePoint3d& p = var == "$EXTMIN" ? extents->min : extents->max;
            out.real(tag.code, p[tag.code / 10 - 1]);
        } else if (look && var == "$LTSCALE" && tag.code == 40) {
            out.real(40, look->ltscale);
        } else if (look && var == "$PSLTSCALE" && tag.code == 70) {
            out.integer(70, look->psltscale ? 1 : 0);
        } else if (look && var == "$LWDISPLAY" && tag.code == 290) {
            out.integer(290, look->lineWeightDisplay ? 1 : 0);
        } else if (reencode && valueTypeOf(tag.code) == ValueType::kString) {
            writeReencodedTag(tag, sourceCodec, out);
        } else {
            out.tag(tag.code, tag.value);
        }
    }
}

void writeNewHeader(const AcDbDatabase& db, const std::string& codePage, AcDbHandle handseed, SaveContext& ctx)
{
    TagWriter& out = ctx.out;
    const auto var = [&out](const char* name) { out.tag(9, name); };
    var("$ACADVER");
    out.tag(1, acadverOf(ctx.version));
    if (ctx.version >= AcDb::DwgVersion::kR2000) {
        var("$ACADMAINTVER");
        out.integer(ctx.version >= AcDb::DwgVersion::kR2018 ? 90 : 70, 0);
    }
    var("$DWGCODEPAGE");
    out.tag(3, codePage);
    var("$INSBASE");
    out.point(10, AcGePoint3d::kOrigin);
    if (const std::optional<HeaderExtents> extents = extentsOf(db)) {
        var("$EXTMIN");
        out.point(10, extents->min);
        var("$EXTMAX");
        out.point(10, extents->max);
    }
    if (ctx.version == AcDb::DwgVersion::kR12) {
        var("$HANDLING");
        out.integer(70, ctx.handles ? 1 : 0);
    }
    if (ctx.handles) {
        var("$HANDSEED");
        out.handle(5, handseed);
    }
    var("$MEASUREMENT");
    out.integer(70, isMetric(db.insUnits()) ? 1 : 0);
    // A new drawing's header names the look variables that differ from their defaults.
    const AcDbDatabase::LookVariables& look = db.look(), defaults{};
    writeMissingLook(look,
                     {look.ltscale == defaults.ltscale, look.psltscale == defaults.psltscale,
                      look.lineWeightDisplay == defaults.lineWeightDisplay},
                     ctx.version >= AcDb::DwgVersion::kR2000, out);
    if (ctx.version > AcDb::DwgVersion::kR12) {
        var("$INSUNITS");
        out.integer(70, db.insUnits());
    }
}

}  // namespace ozk::dxf::detail
