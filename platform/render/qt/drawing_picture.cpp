// PNG and SVG pictures of scenes.
#include "render/qt/drawing_picture.h"

#include <cerrno>
#include <cstring>

#include <QBuffer>
#include <QFileInfo>
#include <QImageWriter>
#include <QPageSize>
#include <QPdfWriter>
#include <QSvgGenerator>

#include "core/atomic_file.h"
#include "render/qt/qt_painter.h"
#include "render/scene_builder.h"
#include "render/scene_renderer.h"

namespace ozk::render {
namespace {

enum class Format { kPng, kSvg, kPdf, kUnknown };

// A PDF's device pixels: fine enough that the thinnest line is a hairline on any printer.
constexpr int kPdfDotsPerInch = 1200;

// Larger pictures would need gigabytes of memory for the image.
constexpr int kMaxPictureSide = 32768;

Format formatOf(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return Format::kPng;
    if (suffix == QLatin1String("svg"))
        return Format::kSvg;
    if (suffix == QLatin1String("pdf"))
        return Format::kPdf;
    return Format::kUnknown;
}

void paintScene(QPainter& painter, const Scene& scene, const View2d& view, const RenderState& state)
{
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    QtPainter backend(painter, QRectF(0, 0, view.width(), view.height()));
    SceneRenderer().render(scene, view, backend, state);
}

bool writeAtomically(const std::string& path, const QByteArray& bytes, std::string& error)
{
    try {
        ozk::writeFileAtomically(path, [&](std::FILE* f) {
            if (std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), f) !=
                static_cast<std::size_t>(bytes.size()))
                throw ozk::FileWriteError(path, std::string("cannot write: ") + std::strerror(errno));
        });
    } catch (const ozk::FileWriteError& e) {
        error = e.what();
        return false;
    }
    return true;
}

// A vector PDF of one sheet.
bool writeScenePdf(const Scene& scene, const PaperSetup& setup, const std::string& path, std::string& error)
{
    const PaperLayout sheet = layOutPaper(scene, setup, kPdfDotsPerInch / 25.4);
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    {
        QPdfWriter pdf(&out);
        pdf.setResolution(kPdfDotsPerInch);
        pdf.setPageSize(QPageSize(QSizeF(sheet.widthMm, sheet.heightMm), QPageSize::Millimeter, QString(),
                                  QPageSize::ExactMatch));
        pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
        pdf.setTitle(QFileInfo(QString::fromStdString(path)).completeBaseName());
        pdf.setCreator(QStringLiteral("ozkhost"));
        QPainter painter;
        if (!painter.begin(&pdf)) {
            error = path + ": the PDF writer could not start";
            return false;
        }
        paintScene(painter, scene, sheet.view, paperRenderState(sheet));
        painter.end();
    }
    return writeAtomically(path, bytes, error);
}

}  // namespace

View2d viewOfExtents(const Scene& scene, int width, int height)
{
    View2d view(width, height);
    view.fit(scene.extents);
    return view;
}

RenderState screenRenderState(const Scene& scene, const View2d& view, const PictureLook& look)
{
    RenderState state;
    state.background = look.lightBackground ? kLightBackground : kBackground;
    state.ink = look.lightBackground ? kBlack : kWhite;
    state.pixelsPerMillimetre = look.lineweights ? lineweightPixelsPerMillimetre(scene, view) : 0.0;
    return state;
}

RenderState paperRenderState(const PaperLayout& sheet)
{
    RenderState state;
    state.background = kLightBackground;
    state.ink = kBlack;
    state.pixelsPerMillimetre = sheet.pixelsPerMm;
    return state;
}

QImage paintImage(const Scene& scene, const View2d& view, const RenderState& state)
{
    QImage image(view.width(), view.height(), QImage::Format_RGB32);
    QPainter painter(&image);
    paintScene(painter, scene, view, state);
    painter.end();
    return image;
}

bool isPictureFile(const std::string& path)
{
    return formatOf(QString::fromStdString(path)) != Format::kUnknown;
}

bool writeScenePicture(const Scene& scene, const std::string& path, int width, int height, std::string& error,
                       const PictureLook& look, const std::optional<PaperSetup>& paper)
{
    if (width < 1 || height < 1 || width > kMaxPictureSide || height > kMaxPictureSide) {
        error = path + ": a picture is 1 to " + std::to_string(kMaxPictureSide) + " pixels wide and high";
        return false;
    }
    const Format format = formatOf(QString::fromStdString(path));
    if (format == Format::kPdf)
        return writeScenePdf(scene, paper.value_or(PaperSetup{}), path, error);
    if (paper) {
        const PaperLayout sheet = layOutPaperIn(scene, *paper, width, height);
        return writeScenePicture(scene, sheet.view, path, error, paperRenderState(sheet));
    }
    View2d view(width, height);
    // A picture that cannot show what it is of is refused, never written blank.
    if (!scene.extents.isEmpty() && !view.fit(scene.extents)) {
        error = path + ": the drawing's extents cannot be shown in a picture of " + std::to_string(width) + " x " +
                std::to_string(height) + " pixels";
        return false;
    }
    return writeScenePicture(scene, view, path, error, screenRenderState(scene, view, look));
}

bool writeScenePicture(const Scene& scene, const View2d& view, const std::string& path, std::string& error,
                       const RenderState& state)
{
    const int width = view.width(), height = view.height();
    const QString file = QString::fromStdString(path);
    const Format format = formatOf(file);
    if (format == Format::kUnknown || format == Format::kPdf) {
        error = path + ": unknown picture format; name a .png or .svg file";
        return false;
    }
    // The picture is made in memory and written the host's safe way, as every file it writes.
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    if (format == Format::kPng) {
        QImageWriter writer(&out, "png");
        if (!writer.write(paintImage(scene, view, state))) {
            error = path + ": " + writer.errorString().toStdString();
            return false;
        }
    } else {
        QSvgGenerator svg;
        svg.setOutputDevice(&out);
        svg.setSize(QSize(width, height));
        svg.setViewBox(QRect(0, 0, width, height));
        svg.setTitle(QFileInfo(file).completeBaseName());
        QPainter painter;
        if (!painter.begin(&svg)) {
            error = path + ": the SVG writer could not start";
            return false;
        }
        paintScene(painter, scene, view, state);
        painter.end();
    }
    return writeAtomically(path, bytes, error);
}

bool writeDrawingPicture(const AcDbDatabase& db, const std::string& path, int width, int height, std::string& error,
                         const PictureLook& look, const std::optional<PaperSetup>& paper)
{
    return writeScenePicture(buildScene(db), path, width, height, error, look, paper);
}

}  // namespace ozk::render
