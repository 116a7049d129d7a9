// The kept solids, and drawing them by their parts' visibility.
#include "conversion/solid_pictures.h"

#include "conversion/curve_pictures.h"
#include "conversion/hidden_linetype.h"
#include "db/entities/line.h"
#include "projection/hidden_lines.h"
#include "projection/module_options.h"

namespace ozkpro {

namespace {

struct KeptSolid {
    SolidLines lines;
    std::unique_ptr<AcDbEntity> properties;  // a stand-in with the source's properties
};

struct SolidPictures {
    std::vector<KeptSolid> solids;
    AcGeVector3d toViewer;
};

SolidPictures kept;

}  // namespace

void addToSolidPictures(SolidLines lines, const AcDbEntity& source, const AcGeVector3d& toViewer)
{
    auto properties = std::make_unique<AcDbLine>();
    (void)properties->copyPropertiesFrom(source);  // a new entity outside a database takes any change
    kept.toViewer = toViewer;
    kept.solids.push_back({std::move(lines), std::move(properties)});
}

void discardSolidPictures()
{
    kept.solids.clear();
}

void drawSolidPictures(AcDbDatabase& target, CreatedIdList& ids, AxonometryType type)
{
    if (kept.solids.empty())
        return;
    SolidPictures pictures = std::move(kept);
    kept = {};
    std::vector<std::shared_ptr<const SolidShape>> shapes;
    std::vector<SceneLine> lines;
    std::vector<const AcDbEntity*> sources;
    for (std::size_t s = 0; s < pictures.solids.size(); ++s) {
        shapes.push_back(pictures.solids[s].lines.shape);
        for (const SolidCurve& c : pictures.solids[s].lines.curves) {
            lines.push_back({c.curve, static_cast<int>(s), {c.faces[0], c.faces[1]}, c.splits});
            sources.push_back(pictures.solids[s].properties.get());
        }
    }
    const std::vector<std::vector<LinePart>> parts = lineVisibility(shapes, lines, pictures.toViewer);
    const bool dashed = hiddenLines() == HiddenLines::kDashed;
    const std::string* linetype = dashed ? &hiddenLinetype(target) : nullptr;
    for (std::size_t i = 0; i < lines.size(); ++i)
        for (const LinePart& part : parts[i]) {
            if (!part.visible && !dashed)
                continue;
            const PictureStyle style{sources[i], part.visible ? nullptr : linetype};
            addCurvePicture(target, ids, style, *lines[i].curve, part.from, part.to, type);
        }
}

}  // namespace ozkpro
