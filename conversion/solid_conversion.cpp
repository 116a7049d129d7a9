// Reading the boundary, choosing the lines a draftsman draws, and drawing them now or with the run.
#include "conversion/solid_conversion.h"

#include <string>
#include <vector>

#include "conversion/curve_pictures.h"
#include "conversion/solid_pictures.h"
#include "conversion/solid_shape_reader.h"
#include "db/entities.h"
#include "ed/editor.h"
#include "projection/module_options.h"
#include "projection/smooth_edges.h"
#include "projection/surface_contours.h"
#include "projection/view_direction.h"

namespace ozkpro {

namespace {

constexpr int kDrawnWhole = 1;
constexpr int kDrawnInPart = 0;

// "3D-тело 2A", or the class alone for a piece of a block, which has no handle of its own.
std::string named(const AcDbEntity& entity)
{
    const std::string noun = AcDbBody::cast(&entity) ? "Тело" : "3D-тело";
    const AcDbObjectId id = entity.objectId();
    return id.isNull() ? noun + " в блоке" : noun + " " + id.handle().toHex();
}

std::string joined(const std::vector<std::string>& reasons)
{
    std::string list;
    for (const std::string& r : reasons)
        list += (list.empty() ? "" : "; ") + r;
    return list;
}

// The lines of the solid: its edges but seams (and smooth ones unless they are asked for), and the
// contour lines of its faces. Notes what could not be drawn.
SolidLines solidLines(const SolidShape& shape, const std::optional<AcGeVector3d>& toViewer, std::vector<std::string>& missing)
{
    SolidLines lines;
    bool unevaluable = false;
    for (std::size_t e = 0; e < shape.edges.size(); ++e) {
        const ShapeEdge& edge = shape.edges[e];
        if (!edge.curve) {
            unevaluable = unevaluable || !edge.evaluable;
            continue;
        }
        if (isSeam(edge) || (smoothEdges() == SmoothEdges::kHide && isSmoothEdge(shape, edge)))
            continue;
        lines.curves.push_back({edge.curve, static_cast<int>(e), {edge.faces[0], edge.faces[1]}, {}});
    }
    if (unevaluable)
        missing.push_back("не все рёбра вычисляются");
    if (!toViewer)
        return lines;
    std::vector<int> unfound;
    std::vector<std::vector<double>> ends(shape.edges.size());
    for (std::size_t f = 0; f < shape.faces.size(); ++f) {
        FaceContours contours = faceContours(shape, static_cast<int>(f), *toViewer);
        if (!contours.found)
            unfound.push_back(static_cast<int>(f) + 1);
        for (ContourPiece& piece : contours.pieces)
            lines.curves.push_back({std::move(piece.curve), -1, {piece.face, -1}, {}});
        for (const ContourEnd& end : contours.ends)
            ends[static_cast<std::size_t>(end.edge)].push_back(end.param);
    }
    for (SolidCurve& curve : lines.curves)
        if (curve.edge >= 0)
            curve.splits = std::move(ends[static_cast<std::size_t>(curve.edge)]);
    if (!unfound.empty()) {
        std::string list;
        for (int f : unfound)
            list += (list.empty() ? "" : ", ") + std::to_string(f);
        missing.push_back("не найден очерк " + std::string(unfound.size() == 1 ? "грани " : "граней ") + list);
    }
    return lines;
}

}  // namespace

int convertSolidBoundary(AcDbDatabase& target, CreatedIdList& ids, const AcDbEntity& solid, AxonometryType type)
{
    auto shape = std::make_shared<SolidShape>();
    std::string why;
    if (!readSolidShape(solid, *shape, why)) {
        acutPrintf("\n%s не изображено: %s\n", named(solid).c_str(), why.c_str());
        return kDrawnInPart;
    }
    const std::optional<AcGeVector3d> toViewer = viewDirection(type);
    std::vector<std::string> missing;
    SolidLines lines = solidLines(*shape, toViewer, missing);
    if (lines.curves.empty()) {
        const std::string nothing = missing.empty() ? "нет ни одной линии" : joined(missing);
        acutPrintf("\n%s не изображено: %s\n", named(solid).c_str(), nothing.c_str());
        return kDrawnInPart;
    }
    if (hiddenLines() == HiddenLines::kShow || !toViewer) {
        const PictureStyle style{&solid, nullptr};
        for (const SolidCurve& c : lines.curves)
            addCurvePicture(target, ids, style, *c.curve, c.curve->startParam(), c.curve->endParam(), type);
    } else {
        lines.shape = shape;
        addToSolidPictures(std::move(lines), solid, *toViewer);
    }
    if (missing.empty())
        return kDrawnWhole;
    acutPrintf("\n%s изображено не полностью: %s\n", named(solid).c_str(), joined(missing).c_str());
    return kDrawnInPart;
}

}  // namespace ozkpro
