// Tables of the records outside the entity sections that the database models: layers, linetypes,
// text styles, block records, and the BLOCK and ENDBLK records around a block's entities; and the
// head every other table record has (handle, owner, name, flags).
#pragma once

#include <string>

#include "db/block_table.h"
#include "db/layer_table.h"
#include "db/linetype_table.h"
#include "db/text_style_table.h"
#include "dxf/detail/field_table.h"

namespace ozk::dxf::detail {

struct LayerFields {
    AcDbHandle handle;
    AppGroups appGroups;
    AcDbHandle owner;
    std::string name;
    int flags = 0;
    int color = 7;  // negative: the layer is off
    int trueColor = -1;     // 0xRRGGBB; -1: none
    std::string colorName;  // "BOOK$COLOR" of a colour book
    std::string linetype = "Continuous";
    int plottable = 1;
    int lineweight = -3;
    AcDbHandle plotStyle;
};
const Table<LayerFields>& layerTable();
void layerFromFields(const LayerFields& f, AcDbLayerTableRecord& layer);
void fieldsFromLayer(const AcDbLayerTableRecord& layer, LayerFields& f);

struct LinetypeFields {
    AcDbHandle handle;
    AppGroups appGroups;
    AcDbHandle owner;
    std::string name;
    int flags = 0;
    std::string description;
    int alignment = 'A';
    double patternLength = 0.0;
    std::vector<LinetypeElement> elements;
};
const Table<LinetypeFields>& linetypeTable();
// The dashes' text styles are records of a later table: their handles are given back for the reader
// to resolve once every table is read.
std::vector<AcDbHandle> linetypeFromFields(const LinetypeFields& f, AcDbLinetypeTableRecord& linetype);
void fieldsFromLinetype(const AcDbLinetypeTableRecord& linetype, LinetypeFields& f);

struct TextStyleFields {
    AcDbHandle handle;
    AppGroups appGroups;
    AcDbHandle owner;
    std::string name;
    int flags = 0;
    double fixedHeight = 0.0;
    double widthFactor = 1.0;
    double oblique = 0.0;  // degrees
    int generation = 0;
    double lastHeight = 2.5;
    std::string font = "txt";
    std::string bigFont;
};
const Table<TextStyleFields>& textStyleTable();
void textStyleFromFields(const TextStyleFields& f, AcDbTextStyleTableRecord& style);
void fieldsFromTextStyle(const AcDbTextStyleTableRecord& style, TextStyleFields& f);

// The TrueType face a style's extended data names: the group of the application "ACAD" with the
// face's name (1000) and its flags (1071). Other data of that application (the annotative marker some
// files put there) names no face.
struct StyleFace {
    std::string typeface;
    int flags = 0;
    bool operator==(const StyleFace&) const = default;
};
StyleFace styleFaceOf(const Record& rec, const LoadContext& ctx);

struct BlockRecordFields {
    AcDbHandle handle;
    AppGroups appGroups;
    AcDbHandle owner;
    std::string name;
    AcDbHandle layout;
    int units = 0;
    int explodable = 1;
    int scalable = 0;
};
const Table<BlockRecordFields>& blockRecordTable();

// BLOCK and ENDBLK share their head with entities.
struct BlockBeginFields {
    AcDbHandle handle;
    AppGroups appGroups;
    AcDbHandle owner;
    int paperSpace = 0;
    std::string layer = "0";
    std::string name;
    int flags = 0;
    AcGePoint3d base;
    std::string name2;
    std::string xrefPath;
    std::string description;
};
const Table<BlockBeginFields>& blockBeginTable();
const Table<BlockBeginFields>& blockEndTable();

// The head of any symbol table record; DIMSTYLE records keep their handle in group 105.
struct SymbolRecordFields {
    AcDbHandle handle;
    AcDbHandle dimstyleHandle;
    AcDbHandle owner;
    std::string name;
    int flags = 0;
};
const Table<SymbolRecordFields>& symbolRecordTable();

// Loads the tags of a table record (no common entity part) into a struct: 102 groups and extended
// data are left to the raw record.
template <class S>
void loadTableRecord(const Record& rec, const Table<S>& table, S& s, const LoadContext& ctx)
{
    for (std::size_t i = 0; i < rec.tags.size(); ++i) {
        const RawTag& tag = rec.tags[i];
        if (tag.code == 102) {
            while (i + 1 < rec.tags.size() && rec.tags[i + 1].code != 102)
                ++i;
            ++i;
            continue;
        }
        if (tag.code >= 1000)
            break;
        table.read(tag, s, ctx);
    }
}

// The name R12 gives the layout blocks, and back.
std::string blockNameFromFile(const std::string& name);
std::string blockNameForFile(const std::string& name, AcDb::DwgVersion version);

}  // namespace ozk::dxf::detail
