// Layer, linetype, text style, block record, BLOCK/ENDBLK and symbol record tables, and the flags
// of layers and text styles in memory.
#include "dxf/detail/table_records.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>

#include "dxf/detail/ocs.h"

namespace ozk::dxf::detail {

namespace {

constexpr int kFrozen = 1, kFrozenInNewViewports = 2, kLocked = 4;
constexpr int kShapeFile = 1, kVerticalText = 4;

template <class S>
std::vector<Field<S>> recordHead()
{
    return {
        {.code = 5, .member = &S::handle},
        {.code = 102, .member = &S::appGroups, .since = AcDb::DwgVersion::kR13},
        {.code = 330, .member = &S::owner, .since = AcDb::DwgVersion::kR13},
    };
}

bool notPlottable(const LayerFields& f) { return f.plottable == 0; }

}  // namespace

const Table<LayerFields>& layerTable()
{
    static const Table<LayerFields> table{"LAYER", {
        {nullptr, recordHead<LayerFields>()},
        {"AcDbSymbolTableRecord", {}},
        {"AcDbLayerTableRecord", {
            {.code = 2, .member = &LayerFields::name},
            {.code = 70, .member = &LayerFields::flags},
            {.code = 62, .member = &LayerFields::color},
            {.code = 420, .member = &LayerFields::trueColor, .omitDefault = true, .since = AcDb::DwgVersion::kR2004},
            {.code = 430, .member = &LayerFields::colorName, .omitDefault = true, .since = AcDb::DwgVersion::kR2004},
            {.code = 6, .member = &LayerFields::linetype},
            {.code = 290, .member = &LayerFields::plottable, .when = notPlottable, .since = AcDb::DwgVersion::kR2000},
            {.code = 370, .member = &LayerFields::lineweight, .since = AcDb::DwgVersion::kR2000},
            {.code = 390, .member = &LayerFields::plotStyle, .since = AcDb::DwgVersion::kR2000},
        }},
    }};
    return table;
}

void layerFromFields(const LayerFields& f, AcDbLayerTableRecord& layer)
{
    layer.setName(f.name);
    layer.setDxfType("LAYER");
    layer.setIsFrozen(f.flags & kFrozen);
    layer.setVPDFLT(f.flags & kFrozenInNewViewports);
    layer.setIsLocked(f.flags & kLocked);
    layer.setFlags(f.flags & ~(kFrozen | kFrozenInNewViewports | kLocked));
    const int index = std::abs(f.color);
    AcCmColor color;
    color.setColorIndex(static_cast<std::uint16_t>(index >= 1 && index <= 255 ? index : 7));
    if (f.trueColor >= 0) {
        color.setTrueColor(static_cast<std::uint32_t>(f.trueColor));
        color.setColorName(f.colorName);
    }
    layer.setColor(color);
    layer.setIsOff(f.color < 0);
    layer.setLinetypeName(f.linetype.empty() ? "Continuous" : f.linetype);
    layer.setIsPlottable(f.plottable != 0);
    layer.setLineWeight(static_cast<AcDb::LineWeight>(f.lineweight));
}

void fieldsFromLayer(const AcDbLayerTableRecord& layer, LayerFields& f)
{
    f.name = layer.name();
    f.flags = (layer.flags() & ~(kFrozen | kFrozenInNewViewports | kLocked)) | (layer.isFrozen() ? kFrozen : 0) |
              (layer.VPDFLT() ? kFrozenInNewViewports : 0) | (layer.isLocked() ? kLocked : 0);
    // A layer has a real colour: by-layer and by-block mean nothing here.
    const int index = layer.color().colorIndex();
    const int color = index >= 1 && index <= 255 ? index : 7;
    f.color = layer.isOff() ? -color : color;
    f.trueColor = layer.color().hasTrueColor() ? static_cast<int>(layer.color().trueColor()) : -1;
    f.colorName = layer.color().hasTrueColor() ? layer.color().colorName() : std::string();
    f.linetype = layer.linetypeName().empty() ? "Continuous" : layer.linetypeName();
    f.plottable = layer.isPlottable() ? 1 : 0;
    f.lineweight = layer.lineWeight();
}

const Table<LinetypeFields>& linetypeTable()
{
    static const Table<LinetypeFields> table{"LTYPE", {
        {nullptr, recordHead<LinetypeFields>()},
        {"AcDbSymbolTableRecord", {}},
        {"AcDbLinetypeTableRecord", {
            {.code = 2, .member = &LinetypeFields::name},
            {.code = 70, .member = &LinetypeFields::flags},
            {.code = 3, .member = &LinetypeFields::description},
            {.code = 72, .member = &LinetypeFields::alignment},
            {.code = 73, .member = +[](const LinetypeFields& f) { return f.elements.size(); }},
            {.code = 40, .member = &LinetypeFields::patternLength},
            {.code = 49, .member = &LinetypeFields::elements},
        }},
    }};
    return table;
}

void readLinetypeElement(const RawTag& tag, std::vector<LinetypeElement>& elements, const LoadContext& ctx)
{
    if (tag.code == 49 || elements.empty())
        elements.emplace_back();
    LinetypeElement& e = elements.back();
    switch (tag.code) {
    case 49: e.length = parseDouble(tag, ctx.fileName); break;
    case 74: e.kind = parseInt(tag, ctx.fileName); break;
    case 75: e.shape = parseInt(tag, ctx.fileName); break;
    case 340: e.style = parseHandle(tag, ctx.fileName); break;
    case 46: e.scale = parseDouble(tag, ctx.fileName); break;
    case 50: e.rotation = parseDouble(tag, ctx.fileName); break;
    case 44: e.x = parseDouble(tag, ctx.fileName); break;
    case 45: e.y = parseDouble(tag, ctx.fileName); break;
    default: e.text = ctx.decode(tag.value); break;
    }
}

void writeLinetypeElements(const std::vector<LinetypeElement>& elements, SaveContext& ctx)
{
    TagWriter& out = ctx.out;
    for (const LinetypeElement& e : elements) {
        out.real(49, e.length);
        if (!ctx.markers())
            continue;
        out.integer(74, e.kind);
        if (e.kind == 0)
            continue;
        out.integer(75, e.shape);
        if (!e.style.isNull() && ctx.handles)
            out.handle(340, e.style);
        out.real(46, e.scale);
        out.real(50, e.rotation);
        out.real(44, e.x);
        out.real(45, e.y);
        if (e.kind & AcDbLinetypeDash::kText)
            out.text(9, e.text);
    }
}

std::vector<AcDbHandle> linetypeFromFields(const LinetypeFields& f, AcDbLinetypeTableRecord& linetype)
{
    linetype.setName(f.name);
    linetype.setFlags(f.flags);
    linetype.setComments(f.description);
    linetype.setAlignment(f.alignment);
    linetype.setPatternLength(f.patternLength);
    std::vector<AcDbLinetypeDash> dashes;
    std::vector<AcDbHandle> styles;
    dashes.reserve(f.elements.size());
    for (const LinetypeElement& e : f.elements) {
        AcDbLinetypeDash d;
        d.length = e.length;
        d.flags = e.kind;
        d.shapeNumber = e.shape;
        d.scale = e.scale;
        d.rotation = degreesToRadians(e.rotation);
        d.offset = {e.x, e.y};
        d.text = e.text;
        dashes.push_back(std::move(d));
        styles.push_back(e.style);
    }
    linetype.setDashes(std::move(dashes));
    return styles;
}

void fieldsFromLinetype(const AcDbLinetypeTableRecord& linetype, LinetypeFields& f)
{
    f.name = linetype.name();
    f.flags = linetype.flags();
    f.description = linetype.comments();
    f.alignment = linetype.alignment();
    f.patternLength = linetype.patternLength();
    // A kept record's elements give the handles of styles that did not resolve (a record of another
    // drawing): those are written as read.
    const std::vector<LinetypeElement> kept = std::move(f.elements);
    f.elements.clear();
    for (std::size_t i = 0; i < linetype.dashes().size(); ++i) {
        const AcDbLinetypeDash& d = linetype.dashes()[i];
        LinetypeElement e;
        e.length = d.length;
        e.kind = d.flags;
        e.shape = d.shapeNumber;
        e.style = !d.style.isNull() ? d.style.handle() : i < kept.size() ? kept[i].style : AcDbHandle();
        e.scale = d.scale;
        e.rotation = radiansToDegrees(d.rotation);
        e.x = d.offset.x;
        e.y = d.offset.y;
        e.text = d.text;
        f.elements.push_back(std::move(e));
    }
}

const Table<TextStyleFields>& textStyleTable()
{
    static const Table<TextStyleFields> table{"STYLE", {
        {nullptr, recordHead<TextStyleFields>()},
        {"AcDbSymbolTableRecord", {}},
        {"AcDbTextStyleTableRecord", {
            {.code = 2, .member = &TextStyleFields::name},
            {.code = 70, .member = &TextStyleFields::flags},
            {.code = 40, .member = &TextStyleFields::fixedHeight},
            {.code = 41, .member = &TextStyleFields::widthFactor},
            {.code = 50, .member = &TextStyleFields::oblique},
            {.code = 71, .member = &TextStyleFields::generation},
            {.code = 42, .member = &TextStyleFields::lastHeight},
            {.code = 3, .member = &TextStyleFields::font},
            {.code = 4, .member = &TextStyleFields::bigFont},
        }},
    }};
    return table;
}

void textStyleFromFields(const TextStyleFields& f, AcDbTextStyleTableRecord& style)
{
    if (!f.name.empty())
        style.setName(f.name);
    style.setIsShapeFile(f.flags & kShapeFile);
    style.setIsVertical(f.flags & kVerticalText);
    style.setFlags(f.flags & ~(kShapeFile | kVerticalText));
    style.setTextSize(f.fixedHeight);
    style.setXScale(f.widthFactor);
    style.setObliquingAngle(degreesToRadians(f.oblique));
    style.setFlagBits(f.generation);
    style.setPriorSize(f.lastHeight);
    style.setFileName(f.font);
    style.setBigFontFileName(f.bigFont);
}

void fieldsFromTextStyle(const AcDbTextStyleTableRecord& style, TextStyleFields& f)
{
    f.name = style.name();
    f.flags = style.flags() | (style.isShapeFile() ? kShapeFile : 0) | (style.isVertical() ? kVerticalText : 0);
    f.fixedHeight = style.textSize();
    f.widthFactor = style.xScale();
    f.oblique = radiansToDegrees(style.obliquingAngle());
    f.generation = style.flagBits();
    f.lastHeight = style.priorSize();
    f.font = style.fileName();
    f.bigFont = style.bigFontFileName();
}

StyleFace styleFaceOf(const Record& rec, const LoadContext& ctx)
{
    StyleFace face;
    bool inAcad = false, named = false, flagged = false;
    for (const RawTag& tag : rec.tags) {
        if (tag.code == 1001) {
            if (inAcad)
                break;
            inAcad = trimmedValue(tag.value) == "ACAD";
        } else if (inAcad && tag.code == 1000 && !named) {
            face.typeface = ctx.decode(tag.value);
            named = true;
        } else if (inAcad && tag.code == 1071 && named && !flagged) {
            // Extended data is kept as read whatever it holds: flags that are no number name no face.
            const std::string_view text = trimmedValue(tag.value);
            long long v = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
            if (ec != std::errc() || end != text.data() + text.size() || v < INT32_MIN || v > INT32_MAX)
                return {};
            face.flags = static_cast<int>(v);
            flagged = true;
        }
    }
    return flagged ? face : StyleFace{};
}

const Table<BlockRecordFields>& blockRecordTable()
{
    static const Table<BlockRecordFields> table{"BLOCK_RECORD", {
        {nullptr, recordHead<BlockRecordFields>()},
        {"AcDbSymbolTableRecord", {}},
        {"AcDbBlockTableRecord", {
            {.code = 2, .member = &BlockRecordFields::name},
            {.code = 340, .member = &BlockRecordFields::layout},
            {.code = 70, .member = &BlockRecordFields::units, .since = AcDb::DwgVersion::kR2000},
            {.code = 280, .member = &BlockRecordFields::explodable, .since = AcDb::DwgVersion::kR2000},
            {.code = 281, .member = &BlockRecordFields::scalable, .since = AcDb::DwgVersion::kR2000},
        }},
    }};
    return table;
}

const Table<BlockBeginFields>& blockBeginTable()
{
    static const Table<BlockBeginFields> table{"BLOCK", {
        {nullptr, recordHead<BlockBeginFields>()},
        {"AcDbEntity", {
            {.code = 67, .member = &BlockBeginFields::paperSpace, .omitDefault = true},
            {.code = 8, .member = &BlockBeginFields::layer},
        }},
        {"AcDbBlockBegin", {
            {.code = 2, .member = &BlockBeginFields::name},
            {.code = 70, .member = &BlockBeginFields::flags},
            {.code = 10, .member = &BlockBeginFields::base},
            {.code = 3, .member = &BlockBeginFields::name2},
            {.code = 1, .member = &BlockBeginFields::xrefPath},
            {.code = 4, .member = &BlockBeginFields::description, .omitDefault = true, .since = AcDb::DwgVersion::kR2000},
        }},
    }};
    return table;
}

const Table<BlockBeginFields>& blockEndTable()
{
    static const Table<BlockBeginFields> table{"ENDBLK", {
        {nullptr, recordHead<BlockBeginFields>()},
        {"AcDbEntity", {
            {.code = 67, .member = &BlockBeginFields::paperSpace, .omitDefault = true},
            {.code = 8, .member = &BlockBeginFields::layer},
        }},
        {"AcDbBlockEnd", {}},
    }};
    return table;
}

const Table<SymbolRecordFields>& symbolRecordTable()
{
    static const Table<SymbolRecordFields> table{"", {{nullptr, {
        {.code = 5, .member = &SymbolRecordFields::handle},
        {.code = 105, .member = &SymbolRecordFields::dimstyleHandle},
        {.code = 330, .member = &SymbolRecordFields::owner},
        {.code = 2, .member = &SymbolRecordFields::name},
        {.code = 70, .member = &SymbolRecordFields::flags},
    }}}};
    return table;
}

std::string blockNameFromFile(const std::string& name)
{
    if (ozkFoldSymbolName(name) == "$MODEL_SPACE")
        return ACDB_MODEL_SPACE;
    if (ozkFoldSymbolName(name) == "$PAPER_SPACE")
        return ACDB_PAPER_SPACE;
    return name;
}

std::string blockNameForFile(const std::string& name, AcDb::DwgVersion version)
{
    if (version > AcDb::DwgVersion::kR12)
        return name;
    if (ozkFoldSymbolName(name) == ozkFoldSymbolName(ACDB_MODEL_SPACE))
        return "$MODEL_SPACE";
    if (ozkFoldSymbolName(name) == ozkFoldSymbolName(ACDB_PAPER_SPACE))
        return "$PAPER_SPACE";
    return name;
}

}  // namespace ozk::dxf::detail
