// The DUMP format: every key name here is part of the contract scripts and tests rely on.
#include "drawing_dump.h"

#include "annotation_dump.h"
#include "dump_values.h"
#include "kept_entity_dump.h"

#include <map>

#include "db/block_table.h"
#include "db/database.h"
#include "db/entities.h"
#include "db/layer_table.h"

using nlohmann::json;

namespace {

json points(const AcGePoint3dArray& ps)
{
    json out = json::array();
    for (const AcGePoint3d& p : ps)
        out.push_back(ozkJsonPoint(p));
    return out;
}

void dumpText(const AcDbText& t, json& e)
{
    e["position"] = ozkJsonPoint(t.position());
    e["alignmentPoint"] = ozkJsonPoint(t.alignmentPoint());
    e["height"] = t.height();
    e["rotation"] = t.rotation();
    e["widthFactor"] = t.widthFactor();
    e["oblique"] = t.oblique();
    e["horizontalMode"] = static_cast<int>(t.horizontalMode());
    e["verticalMode"] = static_cast<int>(t.verticalMode());
    e["text"] = t.textString();
    e["normal"] = ozkJsonVector(t.normal());
    std::string style = ozkRecordName(t.textStyle());
    if (style.empty())
        style = t.textStyleName();
    e["style"] = style.empty() ? json(nullptr) : json(style);
}

void dumpSpline(const AcDbSpline& s, json& e)
{
    const AcGeNurbCurve3d& n = s.nurbs();
    e["order"] = n.order();
    e["fitTolerance"] = s.fitTolerance();
    e["fitPoints"] = points(s.fitPoints());
    std::optional<AcGeVector3d> st = s.startFitTangent(), et = s.endFitTangent();
    e["startTangent"] = st ? ozkJsonVector(*st) : json(nullptr);
    e["endTangent"] = et ? ozkJsonVector(*et) : json(nullptr);
    e["closed"] = s.isClosed();
    e["periodic"] = s.isPeriodic();
    e["rational"] = s.isRational();
    e["controlPoints"] = points(n.controlPoints());
    e["knots"] = n.knots();
    if (s.isRational())
        e["weights"] = n.weights();
}

void dumpLwPolyline(const AcDbPolyline& p, json& e)
{
    json vertices = json::array();
    for (const AcDbPolyline::Vertex& v : p.vertices())
        vertices.push_back({{"point", json::array({v.point.x, v.point.y, p.elevation()})}, {"bulge", v.bulge}});
    e["vertices"] = vertices;
    e["closed"] = p.isClosed();
    e["elevation"] = p.elevation();
    e["normal"] = ozkJsonVector(p.normal());
}

void dump2dPolyline(const AcDb2dPolyline& p, json& e)
{
    json vertices = json::array();
    const OzkSubObjectList& list = p.subObjects();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (const AcDb2dVertex* v = AcDb2dVertex::cast(list.at(i)))
            vertices.push_back({{"point", ozkJsonPoint(p.vertexPosition(*v))}, {"bulge", v->bulge()}, {"flags", v->vertexFlags()}});
    e["vertices"] = vertices;
    e["closed"] = p.isClosed();
    e["elevation"] = p.elevation();
    e["normal"] = ozkJsonVector(p.normal());
}

void dump3dPolyline(const AcDb3dPolyline& p, json& e)
{
    json vertices = json::array();
    const OzkSubObjectList& list = p.subObjects();
    for (std::size_t i = 0; i < list.size(); ++i)
        if (const AcDb3dPolylineVertex* v = AcDb3dPolylineVertex::cast(list.at(i)))
            vertices.push_back({{"point", ozkJsonPoint(v->position())}, {"flags", v->vertexFlags()}});
    e["vertices"] = vertices;
    e["closed"] = p.isClosed();
}

void dumpBlockReference(const AcDbBlockReference& b, json& e)
{
    e["block"] = ozkRecordName(b.blockTableRecord());
    e["position"] = ozkJsonPoint(b.position());
    e["scale"] = ozkJsonVector(b.scaleFactors());
    e["rotation"] = b.rotation();
    e["normal"] = ozkJsonVector(b.normal());
    e["attributes"] = static_cast<int>(b.subObjects().size());
    if (const AcDbMInsertBlock* m = AcDbMInsertBlock::cast(&b)) {
        e["columns"] = m->columns();
        e["rows"] = m->rows();
        e["columnSpacing"] = m->columnSpacing();
        e["rowSpacing"] = m->rowSpacing();
    }
}

void dumpModeler(const OzkModelerGeometry& g, json& e)
{
    if (!g.satLines().empty()) {
        e["acis"] = "SAT";
        e["acisSize"] = g.satLines().size();
    } else if (!g.sabData().empty()) {
        e["acis"] = "SAB";
        e["acisSize"] = g.sabData().size();
    } else {
        e["acis"] = nullptr;
        e["acisSize"] = 0;
    }
    e["modelerVersion"] = g.modelerVersion();
}

json dumpEntities(AcDbObjectId blockId);

void dumpGeometry(const AcDbEntity& ent, json& e)
{
    if (!AcDbBlockReference::cast(&ent) && ozkDumpAnnotation(ent, e))
        return;
    if (const AcDbLine* l = AcDbLine::cast(&ent)) {
        e["start"] = ozkJsonPoint(l->startPoint());
        e["end"] = ozkJsonPoint(l->endPoint());
    } else if (const AcDbSpline* s = AcDbSpline::cast(&ent)) {
        dumpSpline(*s, e);
    } else if (const AcDbText* t = AcDbText::cast(&ent)) {
        dumpText(*t, e);
        if (const AcDbAttributeDefinition* ad = AcDbAttributeDefinition::cast(&ent)) {
            e["tag"] = ad->tag();
            e["prompt"] = ad->prompt();
        } else if (const AcDbAttribute* a = AcDbAttribute::cast(&ent)) {
            e["tag"] = a->tag();
        }
    } else if (const AcDbCircle* c = AcDbCircle::cast(&ent)) {
        e["center"] = ozkJsonPoint(c->center());
        e["radius"] = c->radius();
        e["normal"] = ozkJsonVector(c->normal());
    } else if (const AcDbArc* a = AcDbArc::cast(&ent)) {
        e["center"] = ozkJsonPoint(a->center());
        e["radius"] = a->radius();
        e["normal"] = ozkJsonVector(a->normal());
        e["startAngle"] = a->startAngle();
        e["endAngle"] = a->endAngle();
    } else if (const AcDbEllipse* el = AcDbEllipse::cast(&ent)) {
        e["center"] = ozkJsonPoint(el->center());
        e["majorAxis"] = ozkJsonVector(el->majorAxis());
        e["normal"] = ozkJsonVector(el->normal());
        e["radiusRatio"] = el->radiusRatio();
        e["startParam"] = el->startParam();
        e["endParam"] = el->endParam();
    } else if (const AcDbPolyline* p = AcDbPolyline::cast(&ent)) {
        dumpLwPolyline(*p, e);
    } else if (const AcDb2dPolyline* p2 = AcDb2dPolyline::cast(&ent)) {
        dump2dPolyline(*p2, e);
    } else if (const AcDb3dPolyline* p3 = AcDb3dPolyline::cast(&ent)) {
        dump3dPolyline(*p3, e);
    } else if (const AcDbSolid* so = AcDbSolid::cast(&ent)) {
        AcGePoint3dArray corners(4);
        for (int i = 0; i < 4; ++i)
            so->getPointAt(i, corners[static_cast<std::size_t>(i)]);
        e["points"] = points(corners);
        e["normal"] = ozkJsonVector(so->normal());
    } else if (const AcDbFace* f = AcDbFace::cast(&ent)) {
        AcGePoint3dArray corners(4);
        for (int i = 0; i < 4; ++i)
            f->getVertexAt(i, corners[static_cast<std::size_t>(i)]);
        e["points"] = points(corners);
        e["invisibleEdges"] = f->invisibleEdgeFlags();
    } else if (const AcDbBlockReference* b = AcDbBlockReference::cast(&ent)) {
        dumpBlockReference(*b, e);
        ozkDumpAnnotation(ent, e);
    } else if (const AcDbPolygonMesh* pm = AcDbPolygonMesh::cast(&ent)) {
        e["mSize"] = pm->mSize();
        e["nSize"] = pm->nSize();
        e["vertexCount"] = static_cast<int>(pm->subObjects().size());
        e["mClosed"] = pm->isMClosed();
        e["nClosed"] = pm->isNClosed();
    } else if (const AcDbPolyFaceMesh* pf = AcDbPolyFaceMesh::cast(&ent)) {
        e["vertexCount"] = pf->numVertices();
        e["faceCount"] = pf->numFaces();
    } else if (const OzkModelerGeometry* g = OzkModelerGeometry::cast(&ent)) {
        dumpModeler(*g, e);
    } else if (const auto* kept = dynamic_cast<const OzkRawEntity*>(&ent)) {
        ozkDumpKeptEntity(*kept, e);
    }
}

// The entities of a block table record in order; one that cannot be opened is listed with the reason,
// so a count never drops an entity without saying so.
json dumpEntities(AcDbObjectId blockId)
{
    json entities = json::array();
    AcDbBlockTableRecord* block = nullptr;
    if (acdbOpenObject(block, blockId, AcDb::kForRead) != Acad::eOk)
        return entities;
    const std::vector<AcDbObjectId> ids = block->entityIds();
    block->close();
    for (const AcDbObjectId& id : ids) {
        if (id.isErased())
            continue;
        AcDbEntity* ent = nullptr;
        Acad::ErrorStatus es = acdbOpenAcDbEntity(ent, id, AcDb::kForRead);
        if (es != Acad::eOk) {
            entities.push_back({{"handle", id.handle().toHex()}, {"error", Acad::statusName(es)}});
            continue;
        }
        entities.push_back(ozkDumpEntity(*ent));
        ent->close();
    }
    return entities;
}

}  // namespace

std::string ozkRecordName(AcDbObjectId id)
{
    AcDbSymbolTableRecord* rec = nullptr;
    if (id.isNull() || acdbOpenObject(rec, id, AcDb::kForRead) != Acad::eOk)
        return {};
    std::string name = rec->name();
    rec->close();
    return name;
}

std::string ozkDxfTypeOf(const AcDbEntity& ent)
{
    if (const OzkRawEntity* raw = dynamic_cast<const OzkRawEntity*>(&ent))
        return raw->dxfType();
    // Most derived first: an attribute is a text, a multiple insert a block reference.
    static const std::pair<const AcRxClass* (*)(), const char*> kTypes[] = {
        {&AcDbLine::desc, "LINE"},
        {&AcDbSpline::desc, "SPLINE"},
        {&AcDbAttributeDefinition::desc, "ATTDEF"},
        {&AcDbAttribute::desc, "ATTRIB"},
        {&AcDbText::desc, "TEXT"},
        {&AcDbCircle::desc, "CIRCLE"},
        {&AcDbArc::desc, "ARC"},
        {&AcDbEllipse::desc, "ELLIPSE"},
        {&AcDbPolyline::desc, "LWPOLYLINE"},
        {&AcDb2dPolyline::desc, "POLYLINE"},
        {&AcDb3dPolyline::desc, "POLYLINE"},
        {&AcDbPolygonMesh::desc, "POLYLINE"},
        {&AcDbPolyFaceMesh::desc, "POLYLINE"},
        {&AcDbSolid::desc, "SOLID"},
        {&AcDbFace::desc, "3DFACE"},
        {&AcDbTable::desc, "ACAD_TABLE"},
        {&AcDbMInsertBlock::desc, "INSERT"},
        {&AcDbBlockReference::desc, "INSERT"},
        {&AcDb3dSolid::desc, "3DSOLID"},
        {&AcDbRegion::desc, "REGION"},
        {&AcDbBody::desc, "BODY"},
        {&AcDb2dVertex::desc, "VERTEX"},
        {&AcDb3dPolylineVertex::desc, "VERTEX"},
        {&AcDbPolygonMeshVertex::desc, "VERTEX"},
        {&AcDbPolyFaceMeshVertex::desc, "VERTEX"},
        {&AcDbFaceRecord::desc, "VERTEX"},
        {&AcDbSequenceEnd::desc, "SEQEND"},
        {&AcDbMText::desc, "MTEXT"},
        {&AcDbHatch::desc, "HATCH"},
        {&AcDbArcDimension::desc, "ARC_DIMENSION"},
        {&AcDbRadialDimensionLarge::desc, "LARGE_RADIAL_DIMENSION"},
        {&AcDbDimension::desc, "DIMENSION"},
        {&AcDbLeader::desc, "LEADER"},
        {&AcDbMLeader::desc, "MULTILEADER"},
        {&AcDbPoint::desc, "POINT"},
        {&AcDbTrace::desc, "TRACE"},
        {&AcDbMline::desc, "MLINE"},
        {&AcDbSubDMesh::desc, "MESH"},
        {&AcDbRay::desc, "RAY"},
        {&AcDbXline::desc, "XLINE"},
    };
    for (const auto& [desc, type] : kTypes)
        if (ent.isKindOf(desc()))
            return type;
    return ent.isA()->name();
}

const char* ozkReleaseName(int version)
{
    switch (static_cast<AcDb::DwgVersion>(version)) {
    case AcDb::DwgVersion::kR12: return "R12";
    case AcDb::DwgVersion::kR13: return "R13";
    case AcDb::DwgVersion::kR14: return "R14";
    case AcDb::DwgVersion::kR2000: return "R2000";
    case AcDb::DwgVersion::kR2004: return "R2004";
    case AcDb::DwgVersion::kR2007: return "R2007";
    case AcDb::DwgVersion::kR2010: return "R2010";
    case AcDb::DwgVersion::kR2013: return "R2013";
    case AcDb::DwgVersion::kR2018: return "R2018";
    }
    return "?";
}

const char* ozkAcadVerCode(int version)
{
    switch (static_cast<AcDb::DwgVersion>(version)) {
    case AcDb::DwgVersion::kR12: return "AC1009";
    case AcDb::DwgVersion::kR13: return "AC1012";
    case AcDb::DwgVersion::kR14: return "AC1014";
    case AcDb::DwgVersion::kR2000: return "AC1015";
    case AcDb::DwgVersion::kR2004: return "AC1018";
    case AcDb::DwgVersion::kR2007: return "AC1021";
    case AcDb::DwgVersion::kR2010: return "AC1024";
    case AcDb::DwgVersion::kR2013: return "AC1027";
    case AcDb::DwgVersion::kR2018: return "AC1032";
    }
    return "?";
}

json ozkDumpEntity(const AcDbEntity& ent)
{
    json e;
    e["handle"] = ent.handle().toHex();
    e["class"] = ent.isA()->name();
    e["dxfType"] = ozkDxfTypeOf(ent);
    e["layer"] = ent.layer();
    e["color"] = ent.colorIndex();
    const AcCmColor color = ent.color();
    e["trueColor"] = color.hasTrueColor() ? json(color.trueColor()) : json(nullptr);
    e["transparency"] = ent.transparency().isByLayer() ? json(nullptr) : json(ent.transparency().dxfValue());
    e["lineweight"] = static_cast<int>(ent.lineWeight());
    e["linetypeScale"] = ent.linetypeScale();
    e["linetype"] = ent.linetype();
    e["visible"] = ent.isVisible();
    dumpGeometry(ent, e);
    return e;
}

json ozkDumpDrawing(const AcDbDatabase& db, const std::string& fileName)
{
    json drawing;
    const int version = static_cast<int>(db.originalFileVersion());
    drawing["fileName"] = fileName;
    drawing["dxfVersion"] = ozkAcadVerCode(version);
    drawing["release"] = ozkReleaseName(version);
    drawing["codePage"] = db.codePage();
    drawing["handseed"] = db.handseed().toHex();
    drawing["extents"] = {{"min", ozkJsonPoint(db.extMin())}, {"max", ozkJsonPoint(db.extMax())}};
    drawing["insUnits"] = db.insUnits();

    json layers = json::array();
    AcDbLayerTable* table = nullptr;
    if (db.getLayerTable(table, AcDb::kForRead) == Acad::eOk) {
        const std::vector<AcDbObjectId> ids = table->recordIds();
        table->close();
        for (const AcDbObjectId& id : ids) {
            AcDbLayerTableRecord* l = nullptr;
            if (acdbOpenObject(l, id, AcDb::kForRead) != Acad::eOk)
                continue;
            layers.push_back({{"name", l->name()},
                              {"handle", l->handle().toHex()},
                              {"color", l->color().colorIndex()},
                              {"trueColor", l->color().hasTrueColor() ? json(l->color().trueColor()) : json(nullptr)},
                              {"frozen", l->isFrozen()},
                              {"off", l->isOff()},
                              {"locked", l->isLocked()},
                              {"plottable", l->isPlottable()},
                              {"lineweight", static_cast<int>(l->lineWeight())},
                              {"frozenInNewViewports", l->VPDFLT()},
                              {"linetype", l->linetypeName()}});
            l->close();
        }
    }

    json entities = dumpEntities(db.modelSpaceId());

    // Beyond the contract's keys: the other blocks, so their contents can be compared as well.
    json blocks = json::array();
    AcDbBlockTable* blockTable = nullptr;
    if (db.getBlockTable(blockTable, AcDb::kForRead) == Acad::eOk) {
        const std::vector<AcDbObjectId> ids = blockTable->recordIds();
        blockTable->close();
        for (const AcDbObjectId& id : ids) {
            if (id == db.modelSpaceId())
                continue;
            AcDbBlockTableRecord* block = nullptr;
            if (acdbOpenObject(block, id, AcDb::kForRead) != Acad::eOk)
                continue;
            json b{{"name", block->name()}, {"origin", ozkJsonPoint(block->origin())}};
            block->close();
            b["entities"] = dumpEntities(id);
            blocks.push_back(std::move(b));
        }
    }
    return json{{"format", "ozkhost-dump"}, {"version", 1}, {"drawing", drawing},
                {"layers", layers}, {"entities", entities}, {"blocks", blocks}};
}
