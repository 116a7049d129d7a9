// Pictures of drawings: a scene painted into an image, and written as a PNG or SVG file.
#pragma once

#include <optional>
#include <string>

#include <QImage>

#include "db/database.h"
#include "render/paper.h"
#include "render/scene.h"
#include "render/scene_renderer.h"
#include "render/view2d.h"

namespace ozk::render {

// How a picture looks beside its geometry: the background (dark, as the window's view, or light;
// colour 7 is white on the one and black on the other), and lineweights at the zoom or every line
// a pixel wide. On paper the background is white and lineweights are true.
struct PictureLook {
    bool lightBackground = false;
    bool lineweights = false;
};
RenderState screenRenderState(const Scene& scene, const View2d& view, const PictureLook& look);
RenderState paperRenderState(const PaperLayout& sheet);

// The view that shows the whole scene in a picture of this size.
View2d viewOfExtents(const Scene& scene, int width, int height);

// The scene painted through the view; glyphs are smoothed, lines too when they are wider than a
// pixel (thin ones stay one crisp pixel).
QImage paintImage(const Scene& scene, const View2d& view, const RenderState& state = {});

// Writes a picture of the drawing's model space to path, by the file's extension (".png", ".svg",
// ".pdf", any case): zoomed to its extents in a picture of width x height pixels, or on paper
// (a PDF always is, on an A3 landscape sheet fitted unless paper says otherwise; a PNG on paper
// is the sheet at the size that fits width x height). The file appears whole or not at all. Texts
// need a Qt GUI application (see offscreen_application.h). False with the reason in error.
bool writeDrawingPicture(const AcDbDatabase& db, const std::string& path, int width, int height, std::string& error,
                         const PictureLook& look = {}, const std::optional<PaperSetup>& paper = std::nullopt);
bool writeScenePicture(const Scene& scene, const std::string& path, int width, int height, std::string& error,
                       const PictureLook& look = {}, const std::optional<PaperSetup>& paper = std::nullopt);
// The scene as the view shows it (its size is the picture's): PNG or SVG.
bool writeScenePicture(const Scene& scene, const View2d& view, const std::string& path, std::string& error,
                       const RenderState& state = {});
// Whether the file's extension names a picture format: ".png", ".svg" or ".pdf".
bool isPictureFile(const std::string& path);

}  // namespace ozk::render
