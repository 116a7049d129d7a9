// The keys of annotations and the kinds like them in DUMP: each is part of the contract.
#include "annotation_dump.h"

#include <numbers>

#include "db/entities.h"
#include "dump_values.h"

using nlohmann::json;

namespace {

json worldPoints(const std::vector<AcGePoint3d>& ps)
{
    json out = json::array();
    for (const AcGePoint3d& p : ps)
        out.push_back(ozkJsonPoint(p));
    return out;
}

std::string nameOr(AcDbObjectId id, const std::string& fallback)
{
    const std::string name = ozkRecordName(id);
    return name.empty() ? fallback : name;
}

void dumpMText(const AcDbMText& t, json& e)
{
    e["position"] = ozkJsonPoint(t.location());
    e["text"] = t.contents();
    e["height"] = t.textHeight();
    e["width"] = t.width();
    e["attachment"] = static_cast<double>(t.attachment());
    e["direction"] = t.givesDirection() ? ozkJsonVector(t.direction()) : json(nullptr);
    // Degrees, as the drawing gives it.
    e["rotation"] = t.givesRotation() ? t.rotation() * 180.0 / std::numbers::pi : 0.0;
    e["style"] = ozkJsonTextOrNull(nameOr(t.textStyle(), t.textStyleName()));
    e["normal"] = ozkJsonVector(t.normal());
}

void dumpDimension(const AcDbDimension& d, json& e)
{
    e["block"] = ozkJsonTextOrNull(nameOr(d.dimBlockId(), d.dimBlockName()));
    e["style"] = ozkJsonTextOrNull(nameOr(d.dimensionStyle(), d.dimensionStyleName()));
    e["dimensionType"] = static_cast<double>(d.flags());
    e["definitionPoint"] = ozkJsonPoint(d.definitionPoint());
    e["textPosition"] = ozkJsonPoint(d.textPosition());
    e["measurement"] = d.measurement() ? json(*d.measurement()) : json(nullptr);
    e["text"] = d.dimensionText() ? json(*d.dimensionText()) : json(nullptr);
}

void dumpHatch(const AcDbHatch& h, json& e)
{
    e["pattern"] = h.patternName();
    e["solidFill"] = h.isSolidFill();
    e["boundaryPaths"] = static_cast<double>(h.numLoops());
    e["elevation"] = h.elevation();
    e["normal"] = ozkJsonVector(h.normal());
}

void dumpExtents(const AcDbEntity& entity, json& e)
{
    AcDbExtents box;
    e["extents"] = entity.getGeomExtents(box) == Acad::eOk
                       ? json{{"min", ozkJsonPoint(box.minPoint())}, {"max", ozkJsonPoint(box.maxPoint())}}
                       : json(nullptr);
}

bool dumpKind(const AcDbEntity& entity, json& e)
{
    if (const auto* p = AcDbPoint::cast(&entity)) {
        e["position"] = ozkJsonPoint(p->position());
        e["thickness"] = p->thickness();
        e["normal"] = ozkJsonVector(p->normal());
    } else if (const auto* t = AcDbMText::cast(&entity)) {
        dumpMText(*t, e);
    } else if (const auto* d = AcDbDimension::cast(&entity)) {
        dumpDimension(*d, e);
    } else if (const auto* h = AcDbHatch::cast(&entity)) {
        dumpHatch(*h, e);
    } else if (const auto* l = AcDbLeader::cast(&entity)) {
        e["vertices"] = worldPoints(l->vertices());
        e["style"] = ozkJsonTextOrNull(nameOr(l->dimensionStyle(), l->dimensionStyleName()));
    } else if (const auto* m = AcDbMline::cast(&entity)) {
        std::vector<AcGePoint3d> vertices;
        for (const OzkMlineVertex& v : m->vertices())
            vertices.push_back(v.position);
        e["vertices"] = worldPoints(vertices);
        e["style"] = ozkJsonTextOrNull(m->styleName());
    } else if (const auto* tr = AcDbTrace::cast(&entity)) {
        std::vector<AcGePoint3d> corners(4);
        for (int i = 0; i < 4; ++i)
            tr->getPointAt(i, corners[static_cast<std::size_t>(i)]);
        e["points"] = worldPoints(corners);
        e["normal"] = ozkJsonVector(tr->normal());
    } else if (const auto* line = OzkInfiniteLine::cast(&entity)) {
        e["basePoint"] = ozkJsonPoint(line->basePoint());
        e["direction"] = ozkJsonVector(line->unitDir());
    } else if (const auto* ml = AcDbMLeader::cast(&entity)) {
        const OzkMLeaderGeometry geo = ml->geometry();
        e["text"] = geo.text ? json(geo.text->contents) : json(nullptr);
        e["position"] = ozkJsonPoint(geo.contentBase);
    } else if (const auto* mesh = AcDbSubDMesh::cast(&entity)) {
        e["vertexCount"] = mesh->vertices().size();
        e["faceCount"] = mesh->faces().size();
    } else if (const auto* table = AcDbTable::cast(&entity)) {
        e["rows"] = table->numRows();
        e["columns"] = table->numColumns();
        e["direction"] = ozkJsonVector(table->direction());
    } else {
        return false;
    }
    return true;
}

}  // namespace

bool ozkDumpAnnotation(const AcDbEntity& entity, json& e)
{
    if (!dumpKind(entity, e))
        return false;
    dumpExtents(entity, e);
    return true;
}
