// Every modelled entity type, through its table both ways: a record read into the model and written
// back from the model carries the same values for every group its table describes.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

#include "dxf/detail/entity_type.h"
#include "dxf_test_support.h"

namespace ozk::dxf::test {
namespace {

using detail::FieldKind;

const char* kTables = R"(0 TABLE
2 STYLE
5 3
330 0
100 AcDbSymbolTable
70 1
0 STYLE
5 11
330 3
100 AcDbSymbolTableRecord
100 AcDbTextStyleTableRecord
2 Custom
70 0
40 0
41 1
50 0
71 0
42 2.5
3 txt
4
0 ENDTAB
0 TABLE
2 BLOCK_RECORD
5 1
330 0
100 AcDbSymbolTable
70 3
0 BLOCK_RECORD
5 1F
330 1
100 AcDbSymbolTableRecord
100 AcDbBlockTableRecord
2 *Model_Space
0 BLOCK_RECORD
5 1B
330 1
100 AcDbSymbolTableRecord
100 AcDbBlockTableRecord
2 *Paper_Space
0 BLOCK_RECORD
5 1C
330 1
100 AcDbSymbolTableRecord
100 AcDbBlockTableRecord
2 B1
0 ENDTAB
)";

const char* kBlocks = R"(0 BLOCK
5 20
330 1C
100 AcDbEntity
8 0
100 AcDbBlockBegin
2 B1
70 2
10 0
20 0
30 0
3 B1
1
0 ENDBLK
5 21
330 1C
100 AcDbEntity
8 0
100 AcDbBlockEnd
)";

// One or more records per sample; every record with a handle is compared after a round trip.
struct Sample {
    const char* name;
    std::string records;
    std::string extra = {};  // sections after OBJECTS
};

const std::string kHead = "330 1F\n100 AcDbEntity\n8 L1\n";

std::string acdsRecord(const char* handle, const char* hex)
{
    return std::string("0 ACDSRECORD\n90 0\n2 AcDbDs::ID\n280 10\n320 ") + handle + "\n2 ASM_Data\n280 15\n94 " +
           std::to_string(std::string_view(hex).size() / 2) + "\n310 " + hex + "\n";
}

std::vector<Sample> samples()
{
    const std::string longSat(300, 'x');
    // "700 0 1 0" and two more lines in the SAT character code; the last is longer than a group holds.
    const std::string satLines = "1 hoo o n o\n1 ^ ,",  // "A" then "s": a caret pair in the coded text
        satLong = "1 " + std::string(255, 'g') + "\n3 ggggg\n";
    // Every group of a dimension's common part; its flags say it is a rotated dimension.
    const std::string dimension = "100 AcDbDimension\n" + std::string("280 0\n2 *D1\n10 10\n20 5\n30 0\n11 5\n21 6\n31 0\n12 1\n22 1\n32 0\n70 32\n71 5\n72 1\n41 1\n42 10\n74 0\n75 1\n1 <> mm\n53 10\n51 5\n210 0\n220 0.6\n230 0.8\n3 Standard\n");
    const auto dimensionOf = [&](int flags) {
        std::string d = dimension;
        d.replace(d.find("70 32"), 5, "70 " + std::to_string(flags));
        return d;
    };
    return {
        {"line", "0 LINE\n5 100\n" + kHead +
                     "100 AcDbLine\n39 2.5\n10 1\n20 2\n30 3\n11 4.25\n21 -5\n31 6e-3\n210 0\n220 0.6\n230 0.8\n"},
        {"circle", "0 CIRCLE\n5 101\n" + kHead + "100 AcDbCircle\n39 1\n10 1\n20 2\n30 3\n40 4.5\n210 0\n220 0.6\n230 0.8\n"},
        {"arc", "0 ARC\n5 102\n" + kHead +
                    "100 AcDbCircle\n39 1\n10 1\n20 2\n30 3\n40 4.5\n210 0.6\n220 0\n230 0.8\n100 AcDbArc\n50 30\n51 275.5\n"},
        {"ellipse", "0 ELLIPSE\n5 103\n" + kHead +
                        "100 AcDbEllipse\n10 1\n20 2\n30 3\n11 4\n21 0\n31 0\n210 0\n220 0\n230 1\n40 0.5\n41 0.25\n42 3\n"},
        {"lwpolyline", "0 LWPOLYLINE\n5 104\n" + kHead +
                           "100 AcDbPolyline\n90 3\n70 129\n43 0.5\n38 2\n39 1.5\n10 0\n20 0\n10 5\n20 0\n42 1\n10 5\n20 "
                           "5\n42 -0.25\n210 0\n220 0.6\n230 0.8\n"},
        {"lwpolyline widths", "0 LWPOLYLINE\n5 105\n" + kHead +
                                  "100 AcDbPolyline\n90 2\n70 0\n10 0\n20 0\n40 1\n41 2\n10 5\n20 1\n40 2\n41 0\n"},
        {"spline", "0 SPLINE\n5 106\n" + kHead +
                       "100 AcDbSpline\n210 0\n220 0\n230 1\n70 12\n71 3\n72 8\n73 4\n74 4\n42 1e-10\n43 1e-10\n44 "
                       "1e-10\n12 1\n22 0\n32 0\n13 0\n23 1\n33 0\n40 0\n40 0\n40 0\n40 0\n40 1\n40 1\n40 1\n40 1\n41 "
                       "1\n41 0.5\n41 0.5\n41 1\n10 0\n20 0\n30 0\n10 1\n20 2\n30 0\n10 3\n20 2\n30 0\n10 4\n20 0\n30 "
                       "0\n11 0\n21 0\n31 0\n11 1.5\n21 1.5\n31 0\n11 2.5\n21 1.5\n31 0\n11 4\n21 0\n31 0\n"},
        {"solid", "0 SOLID\n5 107\n" + kHead +
                      "100 AcDbTrace\n10 0\n20 0\n30 1\n11 4\n21 0\n31 1\n12 0\n22 3\n32 1\n13 4\n23 3\n33 1\n39 "
                      "0.5\n210 0\n220 0.6\n230 0.8\n"},
        {"3dface", "0 3DFACE\n5 108\n" + kHead +
                       "100 AcDbFace\n10 0\n20 0\n30 0\n11 1\n21 0\n31 1\n12 1\n22 1\n32 2\n13 0\n23 1\n33 3\n70 10\n"},
        {"text", "0 TEXT\n5 109\n" + kHead +
                     "100 AcDbText\n39 0.5\n10 1\n20 2\n30 3\n40 2.5\n1 Hello\n50 30\n41 0.8\n51 15\n7 Custom\n71 "
                     "2\n72 1\n11 4\n21 5\n31 3\n210 0\n220 0.6\n230 0.8\n100 AcDbText\n73 2\n"},
        {"attdef", "0 ATTDEF\n5 10A\n" + kHead +
                       "100 AcDbText\n39 1\n10 1\n20 2\n30 0\n40 2.5\n1 default\n50 20\n41 1.25\n51 -10\n7 "
                       "Custom\n71 4\n72 2\n11 4\n21 5\n31 0\n210 0\n220 0.6\n230 0.8\n100 "
                       "AcDbAttributeDefinition\n280 0\n3 Prompt?\n2 TAG1\n70 9\n73 12\n74 3\n"},
        {"insert with attributes",
         "0 INSERT\n5 10B\n" + kHead +
             "100 AcDbBlockReference\n66 1\n2 B1\n10 1\n20 2\n30 3\n41 2\n42 3\n43 4\n50 45\n210 0.6\n220 0\n230 "
             "0.8\n"
             "0 ATTRIB\n5 10C\n330 10B\n100 AcDbEntity\n8 L1\n100 AcDbText\n39 2\n10 1\n20 2\n30 0\n40 2.5\n1 "
             "value\n50 10\n41 0.5\n51 5\n7 Custom\n71 2\n72 4\n11 3\n21 2\n31 0\n210 0\n220 -0.6\n230 0.8\n100 "
             "AcDbAttribute\n280 0\n2 TAG1\n70 1\n73 5\n74 1\n0 SEQEND\n5 10D\n330 10B\n100 AcDbEntity\n8 L1\n"},
        {"minsert", "0 INSERT\n5 10E\n" + kHead +
                        "100 AcDbMInsertBlock\n2 B1\n10 1\n20 2\n30 0\n70 3\n71 2\n44 10\n45 20\n"},
        {"2d polyline", "0 POLYLINE\n5 110\n" + kHead +
                            "100 AcDb2dPolyline\n66 1\n10 0\n20 0\n30 1.5\n39 2\n70 5\n40 0.5\n41 0.25\n75 6\n210 "
                            "0\n220 0.6\n230 0.8\n0 VERTEX\n5 111\n330 110\n100 AcDbEntity\n8 L1\n100 AcDbVertex\n100 "
                            "AcDb2dVertex\n10 1\n20 2\n30 1.5\n40 0.1\n41 0.2\n42 0.5\n70 2\n50 45\n0 VERTEX\n5 "
                            "112\n330 110\n100 AcDbEntity\n8 L1\n100 AcDbVertex\n100 AcDb2dVertex\n10 3\n20 4\n30 "
                            "1.5\n70 16\n0 SEQEND\n5 113\n330 110\n100 AcDbEntity\n8 L1\n"},
        {"3d polyline", "0 POLYLINE\n5 114\n" + kHead +
                            "100 AcDb3dPolyline\n66 1\n10 0\n20 0\n30 0\n70 9\n0 VERTEX\n5 115\n330 114\n100 "
                            "AcDbEntity\n8 L1\n100 AcDbVertex\n100 AcDb3dPolylineVertex\n10 1\n20 2\n30 3\n70 32\n0 "
                            "SEQEND\n5 116\n330 114\n100 AcDbEntity\n8 L1\n"},
        {"polygon mesh", "0 POLYLINE\n5 117\n" + kHead +
                             "100 AcDbPolygonMesh\n66 1\n10 0\n20 0\n30 0\n70 49\n71 2\n72 2\n73 6\n74 7\n75 6\n0 "
                             "VERTEX\n5 118\n330 117\n100 AcDbEntity\n8 L1\n100 AcDbVertex\n100 "
                             "AcDbPolygonMeshVertex\n10 1\n20 2\n30 3\n70 64\n0 SEQEND\n5 119\n330 117\n100 "
                             "AcDbEntity\n8 L1\n"},
        {"polyface mesh", "0 POLYLINE\n5 11A\n" + kHead +
                              "100 AcDbPolyFaceMesh\n66 1\n10 0\n20 0\n30 0\n70 64\n71 4\n72 1\n0 VERTEX\n5 11B\n330 "
                              "11A\n100 AcDbEntity\n8 L1\n100 AcDbVertex\n100 AcDbPolyFaceMeshVertex\n10 0\n20 0\n30 "
                              "0\n70 192\n0 VERTEX\n5 11C\n330 11A\n100 AcDbEntity\n8 L1\n100 AcDbVertex\n100 "
                              "AcDbPolyFaceMeshVertex\n10 1\n20 0\n30 0\n70 192\n0 VERTEX\n5 11D\n330 11A\n100 "
                              "AcDbEntity\n8 L1\n100 AcDbVertex\n100 AcDbPolyFaceMeshVertex\n10 1\n20 1\n30 0\n70 "
                              "192\n0 VERTEX\n5 11E\n330 11A\n100 AcDbEntity\n8 L1\n100 AcDbVertex\n100 "
                              "AcDbPolyFaceMeshVertex\n10 0\n20 1\n30 1\n70 192\n0 VERTEX\n5 11F\n330 11A\n100 "
                              "AcDbEntity\n8 L1\n100 AcDbFaceRecord\n10 0\n20 0\n30 0\n70 128\n71 1\n72 2\n73 -3\n74 "
                              "4\n0 SEQEND\n5 120\n330 11A\n100 AcDbEntity\n8 L1\n"},
        {"3dsolid", "0 3DSOLID\n5 121\n" + kHead + "100 AcDbModelerGeometry\n70 1\n" + satLines + "\n" + satLong +
                        "100 AcDb3dSolid\n"},
        {"region", "0 REGION\n5 122\n" + kHead + "100 AcDbModelerGeometry\n70 1\n" + satLines + "\n"},
        {"body", "0 BODY\n5 123\n" + kHead + "100 AcDbModelerGeometry\n70 1\n" + satLines + "\n"},
        {"point", "0 POINT\n5 130\n" + kHead + "100 AcDbPoint\n10 1\n20 2\n30 3\n39 0.5\n210 0\n220 0.6\n230 0.8\n50 30\n"},
        {"trace", "0 TRACE\n5 131\n" + kHead +
                      "100 AcDbTrace\n10 0\n20 0\n30 1\n11 4\n21 0\n31 1\n12 0\n22 3\n32 1\n13 4\n23 3\n33 1\n39 "
                      "0.5\n210 0\n220 0.6\n230 0.8\n"},
        {"ray", "0 RAY\n5 132\n" + kHead + "100 AcDbRay\n10 1\n20 2\n30 3\n11 0.6\n21 0.8\n31 0\n"},
        {"xline", "0 XLINE\n5 133\n" + kHead + "100 AcDbXline\n10 1\n20 2\n30 3\n11 0\n21 0.6\n31 0.8\n"},
        // Contents in two pieces; a background fill and columns, whose heights are groups 50 too.
        {"mtext", "0 MTEXT\n5 134\n" + kHead + "100 AcDbMText\n10 1\n20 2\n30 3\n40 2.5\n41 30\n46 4\n71 5\n72 1\n3 " +
                      std::string(250, 'a') +
                      "\n1 end\\Pline\n7 Custom\n210 0\n220 0.6\n230 0.8\n11 1\n21 0\n31 0\n42 20\n43 6\n50 180\n73 "
                      "2\n44 1.5\n90 1\n63 2\n45 1.5\n75 1\n76 2\n48 10\n49 1\n50 5\n50 6\n"},
        {"leader", "0 LEADER\n5 135\n" + kHead +
                       "100 AcDbLeader\n3 Standard\n71 1\n72 1\n73 0\n74 1\n75 1\n40 2.5\n41 10\n76 3\n10 0\n20 0\n30 "
                       "0\n10 5\n20 5\n30 0\n10 8\n20 5\n30 0\n77 3\n340 134\n210 0\n220 0.6\n230 0.8\n211 0.6\n221 "
                       "0.8\n231 0\n212 1\n222 2\n232 0\n213 0.5\n223 0\n233 0\n"},
        {"multileader", "0 MULTILEADER\n5 136\n" + kHead +
                            "100 AcDbMLeader\n270 2\n300 CONTEXT_DATA{\n40 1\n10 5\n20 5\n30 0\n41 2.5\n140 1\n145 "
                            "0.5\n290 1\n304 Note\n11 0\n21 0\n31 1\n340 11\n12 6\n22 6\n32 0\n13 1\n23 0\n33 0\n42 "
                            "0\n43 10\n171 1\n110 0\n120 0\n130 0\n111 1\n121 0\n131 0\n112 0\n122 1\n132 0\n302 "
                            "LEADER{\n290 1\n291 1\n10 4\n20 5\n30 0\n11 1\n21 0\n31 0\n40 1\n304 LEADER_LINE{\n10 "
                            "0\n20 0\n30 0\n91 0\n305 }\n303 }\n301 }\n340 12\n170 1\n290 1\n291 1\n41 1\n42 1\n172 "
                            "2\n"},
        // A polyline path with an arc and a source entity; an edge path of a line, an arc, a clockwise
        // elliptic arc and a rational spline with fit data; two pattern lines, one dashed; a gradient.
        {"hatch", "0 HATCH\n5 137\n" + kHead +
                      "100 AcDbHatch\n10 0\n20 0\n30 1.5\n210 0\n220 0.6\n230 0.8\n2 ANSI31\n70 0\n71 1\n91 2\n"
                      "92 3\n72 1\n73 1\n93 3\n10 0\n20 0\n42 0\n10 4\n20 0\n42 0.5\n10 4\n20 4\n42 0\n97 1\n330 130\n"
                      "92 1\n93 4\n72 1\n10 10\n20 0\n11 14\n21 0\n72 2\n10 14\n20 2\n40 2\n50 270\n51 90\n73 1\n72 "
                      "3\n10 12\n20 4\n11 2\n21 0\n40 0.5\n50 0\n51 180\n73 0\n72 4\n94 3\n73 1\n74 0\n95 8\n96 4\n40 "
                      "0\n40 0\n40 0\n40 0\n40 1\n40 1\n40 1\n40 1\n10 10\n20 4\n42 1\n10 9\n20 3\n42 0.5\n10 9\n20 "
                      "1\n42 0.5\n10 10\n20 0\n42 1\n97 2\n11 10\n21 4\n11 10\n21 0\n12 -1\n22 0\n13 1\n23 0\n97 0\n"
                      "75 1\n76 1\n52 15\n41 2\n77 0\n78 2\n53 45\n43 0\n44 0\n45 -0.0883883476483185\n46 "
                      "0.0883883476483185\n79 0\n53 135\n43 1\n44 2\n45 -0.5\n46 -0.5\n79 2\n49 0.25\n49 -0.125\n47 "
                      "0.01\n98 1\n10 2\n20 2\n450 1\n451 0\n452 0\n453 2\n460 0.5\n461 0\n462 1\n463 0\n63 5\n421 "
                      "255\n463 1\n63 2\n421 16711680\n470 LINEAR\n"},
        {"rotated dimension", "0 DIMENSION\n5 138\n" + kHead + dimension +
                                  "100 AcDbAlignedDimension\n13 0\n23 0\n33 0\n14 10\n24 0\n34 0\n50 30\n52 15\n100 "
                                  "AcDbRotatedDimension\n"},
        {"radial dimension", "0 DIMENSION\n5 139\n" + kHead + dimensionOf(36) +
                                 "100 AcDbRadialDimension\n15 4\n25 3\n35 0\n40 2\n"},
        {"angular dimension", "0 DIMENSION\n5 13A\n" + kHead + dimensionOf(34) +
                                  "100 AcDb2LineAngularDimension\n13 0\n23 0\n33 0\n14 5\n24 0\n34 0\n15 0\n25 "
                                  "0\n35 0\n16 3\n26 3\n36 0\n"},
        // Its own part has groups 70, 71, 40 and 41 as the common part has.
        {"arc dimension", "0 ARC_DIMENSION\n5 13B\n" + kHead + dimensionOf(37) +
                              "100 AcDbArcDimension\n13 1\n23 0\n33 0\n14 0\n24 1\n34 0\n15 0\n25 0\n35 0\n70 1\n40 "
                              "0\n41 1.57\n71 0\n16 1\n26 1\n36 0\n17 2\n27 2\n37 0\n"},
        {"large radial dimension", "0 LARGE_RADIAL_DIMENSION\n5 13C\n" + kHead + dimensionOf(41) +
                                       "100 AcDbRadialDimensionLarge\n13 1\n23 0\n33 0\n14 2\n24 2\n34 0\n15 3\n25 "
                                       "1\n35 0\n40 0.7\n"},
        {"mline", "0 MLINE\n5 13D\n" + kHead +
                      "100 AcDbMline\n2 STANDARD\n340 18\n40 1.5\n70 1\n71 3\n72 2\n73 2\n10 0\n20 0\n30 0\n210 "
                      "0\n220 0.6\n230 0.8\n11 0\n21 0\n31 0\n12 1\n22 0\n32 0\n13 0\n23 1\n33 0\n74 2\n41 0.75\n41 "
                      "0\n75 0\n74 2\n41 -0.75\n41 0\n75 1\n42 0.5\n11 10\n21 0\n31 0\n12 1\n22 0\n32 0\n13 0\n23 1\n33 "
                      "0\n74 2\n41 0.75\n41 0\n75 0\n74 2\n41 -0.75\n41 0\n75 0\n"},
        {"mesh", "0 MESH\n5 13E\n" + kHead +
                     "100 AcDbSubDMesh\n71 2\n72 0\n91 0\n92 4\n10 0\n20 0\n30 0\n10 1\n20 0\n30 0\n10 1\n20 1\n30 "
                     "0\n10 0\n20 1\n30 1\n93 5\n90 4\n90 0\n90 1\n90 2\n90 3\n94 1\n90 0\n90 2\n95 1\n140 2\n90 0\n"},
        {"table", "0 ACAD_TABLE\n5 13F\n" + kHead +
                      "100 AcDbBlockReference\n2 B1\n10 1\n20 2\n30 3\n41 2\n42 2\n43 2\n210 0\n220 0.6\n230 "
                      "0.8\n100 AcDbTable\n280 0\n342 11\n343 1C\n11 1\n21 0\n31 0\n90 22\n91 1\n92 1\n141 1\n142 "
                      "2\n171 1\n1 cell\n"},
        {"sab models", "0 3DSOLID\n5 124\n" + kHead +
                           "100 AcDbModelerGeometry\n290 1\n2 {11111111-2222-3333-4444-555555555555}\n100 AcDb3dSolid\n"
                           "0 REGION\n5 125\n" + kHead + "100 AcDbModelerGeometry\n290 1\n2 {R}\n"
                           "0 BODY\n5 126\n" + kHead + "100 AcDbModelerGeometry\n290 1\n2 {B}\n",
         "0 SECTION\n2 ACDSDATA\n70 2\n71 6\n" + acdsRecord("124", "41534D21") + acdsRecord("125", "00") +
             acdsRecord("126", "FF") + "0 ENDSEC\n"},
    };
}

bool asNumber(const std::string& s, double& v)
{
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return !s.empty() && end && *end == '\0';
}

// The values of a field's groups in a record, in order (for SAT text: the lines, continuations joined).
std::vector<std::string> fieldValues(const WrittenRecord& r, const detail::FieldInfo& f)
{
    std::vector<std::string> out;
    std::set<int> codes{f.code};
    switch (f.kind) {
    case FieldKind::kPoint:
    case FieldKind::kVector:
    case FieldKind::kOptPoint:
    case FieldKind::kOptVector:
    case FieldKind::kPointList:
        codes = {f.code, f.code + 10, f.code + 20};
        break;
    case FieldKind::kLwVertices:
        codes = {10, 20, 40, 41, 42};
        break;
    case FieldKind::kSat:
        for (const auto& [code, value] : r.tags)
            if (code == 1)
                out.push_back(value);
            else if (code == 3 && !out.empty())
                out.back() += value;
        return out;
    case FieldKind::kTextChunks: {
        std::string joined;
        for (const auto& [code, value] : r.tags)
            if (code == 1 || code == 3)
                joined += value;
        return {joined};
    }
    case FieldKind::kGroupRun: {
        // From the run's first group (or its subclass's marker) to an end code, a marker or the data.
        bool in = false;
        for (const auto& [code, value] : r.tags) {
            const bool ends = code == 100 || code >= 1000 ||
                              std::find(f.until.begin(), f.until.end(), code) != f.until.end();
            if (in && ends)
                break;
            if (!in && (f.code == detail::kWholeSection ? code == 100 && value == f.marker : code == f.code)) {
                in = true;
                if (code == 100)
                    continue;
            }
            if (in)
                out.push_back(std::to_string(code) + "=" + value);
        }
        return out;
    }
    default:
        break;
    }
    for (const auto& [code, value] : r.tags)
        if (codes.contains(code))
            out.push_back(std::to_string(code) + "=" + value);
    return out;
}

bool sameValues(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const std::size_t ea = a[i].find('='), eb = b[i].find('=');
        if (ea == std::string::npos || eb == std::string::npos || a[i].substr(0, ea) != b[i].substr(0, eb)) {
            if (a[i] != b[i])
                return false;
            continue;
        }
        double x = 0, y = 0;
        const std::string va = a[i].substr(ea + 1), vb = b[i].substr(eb + 1);
        if (asNumber(va, x) && asNumber(vb, y)) {
            if (std::abs(x - y) > 1e-9 * std::max(1.0, std::abs(x)))
                return false;
        } else if (va != vb) {
            return false;
        }
    }
    return true;
}

const detail::EntityType* typeOf(const std::string& dxfType)
{
    return detail::entityTypeNamed(dxfType);
}

TEST(EntityTables, SamplesCoverEveryFieldOfEveryTable)
{
    std::map<std::string, std::set<int>> seen;
    for (const Sample& s : samples())
        for (const WrittenRecord& r : records(tags(s.records)))
            for (const auto& [code, value] : r.tags)
                seen[r.type].insert(code);
    for (const detail::EntityType* type : detail::entityTypes()) {
        const std::string name(type->dxfType());
        for (const detail::FieldInfo& f : type->describe())
            EXPECT_TRUE(f.code == detail::kWholeSection || seen[name].contains(f.code))
                << name << " group " << f.code << " has no sample";
    }
}

TEST(EntityTables, EveryFieldRoundTripsThroughTheModel)
{
    for (const Sample& s : samples()) {
        SCOPED_TRACE(s.name);
        const auto db = readDxfText(drawing("AC1032", s.records, kTables, kBlocks, s.extra), "sample.dxf");
        const std::vector<WrittenRecord> input = records(tags(s.records));
        // Without kept text every record is written from its model.
        for (const WrittenRecord& r : input)
            if (AcDbObject* obj = objectWithHandle(*db, r.value(5)))
                obj->setRawRecord({});
            else
                ADD_FAILURE() << "no object for handle " << r.value(5);
        const std::vector<WrittenRecord> output = records(writeDxfText(*db));
        for (const WrittenRecord& in : input) {
            const WrittenRecord* out = recordWithHandle(output, in.value(5));
            ASSERT_TRUE(out) << in.type << " " << in.value(5);
            EXPECT_EQ(out->type, in.type);
            const detail::EntityType* type = typeOf(in.type);
            ASSERT_TRUE(type) << in.type;
            for (const detail::FieldInfo& f : type->describe()) {
                const auto a = fieldValues(in, f), b = fieldValues(*out, f);
                EXPECT_TRUE(sameValues(a, b)) << in.type << " group " << f.code << ": " << ::testing::PrintToString(a)
                                              << " became " << ::testing::PrintToString(b);
            }
            EXPECT_EQ(out->values(100), in.values(100)) << in.type << " subclass markers";
            EXPECT_EQ(out->value(8), in.value(8));
            EXPECT_EQ(out->value(330), in.value(330));
        }
    }
}

TEST(EntityTables, SabDataJoinsItsSolid)
{
    const Sample s = samples().back();
    const auto db = readDxfText(drawing("AC1032", s.records, "", "", s.extra), "sab.dxf");
    const auto* solid = AcDb3dSolid::cast(objectWithHandle(*db, "124"));
    ASSERT_TRUE(solid);
    EXPECT_EQ(solid->sabData(), "ASM!");
    EXPECT_EQ(solid->guid(), "{11111111-2222-3333-4444-555555555555}");
    // Written from the model, the data go to a new ACDSDATA record that names the solid.
    const_cast<AcDb3dSolid*>(solid)->setRawRecord({});
    const std::string text = writeDxfText(*db);
    const auto recs = records(text);
    int dataRecords = 0;
    for (const WrittenRecord& r : recs)
        if (r.type == "ACDSRECORD" && r.value(320) == "124") {
            ++dataRecords;
            EXPECT_EQ(r.values(310), std::vector<std::string>{"41534D21"});
            EXPECT_EQ(r.value(94), "        4");
        }
    EXPECT_EQ(dataRecords, 1);
    // Versions before R2013 cannot carry binary models: refused, not dropped.
    const DxfError e = expectDxfError([&] { writeDxfText(*db, AcDb::DwgVersion::kR2010); });
    EXPECT_NE(e.reason().find("save as R2013 or later"), std::string::npos);
}

TEST(EntityConversions, ObjectCoordinatesAndDegreesBecomeWorldAndRadians)
{
    const std::string ents = "0 ARC\n5 100\n" + kHead +
                             "100 AcDbCircle\n10 1\n20 2\n30 0\n40 1\n210 0\n220 0\n230 -1\n100 AcDbArc\n50 90\n51 180\n"
                             "0 INSERT\n5 101\n" + kHead +
                             "100 AcDbBlockReference\n2 LATER\n10 3\n20 4\n30 5\n50 30\n210 0\n220 0\n230 -1\n"
                             "0 TEXT\n5 102\n" + kHead +
                             "100 AcDbText\n10 1\n20 1\n30 0\n40 1\n1 t\n50 90\n7 custom\n0 TEXT\n5 103\n" + kHead +
                             "100 AcDbText\n10 0\n20 0\n30 0\n40 1\n1 t\n7 Missing\n"
                             "0 SOLID\n5 104\n" + kHead + "100 AcDbTrace\n10 0\n20 0\n30 0\n11 1\n21 0\n31 0\n12 0\n22 1\n32 0\n";
    // Block LATER is defined after a block that refers to it.
    const std::string blocks = std::string(kBlocks) + "0 BLOCK\n5 30\n100 AcDbEntity\n8 0\n100 AcDbBlockBegin\n2 LATER\n70 0\n10 0\n20 0\n30 0\n3 LATER\n1\n0 ENDBLK\n5 31\n100 AcDbEntity\n8 0\n100 AcDbBlockEnd\n";
    const auto db = readDxfText(drawing("AC1032", ents, kTables, blocks), "conv.dxf");
    const auto* arc = AcDbArc::cast(objectWithHandle(*db, "100"));
    ASSERT_TRUE(arc);
    // The OCS of -Z has X = (-1, 0, 0) and Y = (0, 1, 0).
    EXPECT_NEAR(arc->center().x, -1.0, 1e-12);
    EXPECT_NEAR(arc->center().y, 2.0, 1e-12);
    EXPECT_NEAR(arc->startAngle(), std::numbers::pi / 2, 1e-15);
    EXPECT_NEAR(arc->endAngle(), std::numbers::pi, 1e-15);
    const auto* ref = AcDbBlockReference::cast(objectWithHandle(*db, "101"));
    ASSERT_TRUE(ref);
    EXPECT_NEAR(ref->position().x, -3.0, 1e-12);
    EXPECT_NEAR(ref->position().z, -5.0, 1e-12);
    EXPECT_NEAR(ref->rotation(), std::numbers::pi / 6, 1e-15);
    const auto* later = AcDbSymbolTableRecord::cast(ref->blockTableRecord().stub() ? ref->blockTableRecord().stub()->object : nullptr);
    ASSERT_TRUE(later);
    EXPECT_EQ(later->name(), "LATER");
    const auto* styled = AcDbText::cast(objectWithHandle(*db, "102"));
    ASSERT_TRUE(styled);
    EXPECT_FALSE(styled->textStyle().isNull()) << "names are found case-insensitively";
    const auto* unstyled = AcDbText::cast(objectWithHandle(*db, "103"));
    ASSERT_TRUE(unstyled);
    EXPECT_TRUE(unstyled->textStyle().isNull());
    EXPECT_EQ(unstyled->textStyleName(), "Missing");
    const auto* solid = AcDbSolid::cast(objectWithHandle(*db, "104"));
    ASSERT_TRUE(solid);
    AcGePoint3d p3;
    solid->getPointAt(3, p3);
    EXPECT_EQ(p3, AcGePoint3d(0, 1, 0)) << "a three-cornered solid repeats its third corner";

    // Written from the model, angles come back as the degrees they were.
    const_cast<AcDbText*>(styled)->setRawRecord({});
    const_cast<AcDbArc*>(arc)->setRawRecord({});
    const auto out = records(writeDxfText(*db));
    EXPECT_EQ(recordWithHandle(out, "102")->value(50), "90.0");
    EXPECT_EQ(recordWithHandle(out, "102")->value(7), "Custom");
    EXPECT_EQ(recordWithHandle(out, "100")->value(51), "180.0");
}

}  // namespace
}  // namespace ozk::dxf::test
