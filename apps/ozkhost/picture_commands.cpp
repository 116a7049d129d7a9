// PNGOUT and EXPORTPDF: pictures of the current drawing, in the window and without one.
#include "picture_commands.h"

#include <filesystem>
#include <optional>

#include "ap/document_manager.h"
#include "ed/display.h"
#include "ed/editor.h"
#include "ed/editor_session.h"
#include "ed/prompts.h"
#include "host_commands.h"
#include "host_session.h"
#include "render/paper.h"
#include "render/qt/drawing_picture.h"
#include "render/qt/offscreen_application.h"
#include "render/scene_cache.h"
#include "rx/command_processor.h"
#include "view_settings.h"

namespace fs = std::filesystem;
using ozk::render::PaperFormat;
using ozk::render::PaperSetup;

namespace {

// A picture without a window shows the drawing's extents at this size.
constexpr int kHeadlessWidth = 1600, kHeadlessHeight = 1200;

// One answer read by a parser, the default for a bare Enter; a wrong answer is asked again.
template <class T, class Parse>
int askValue(const std::string& prompt, const T& fallback, Parse&& parse, const std::string& wrong, T& value)
{
    int wrongAnswers = 0;
    for (;;) {
        std::string answer;
        const int rc = ozkGetAnswer(prompt, answer);
        if (rc == RTCAN)
            return RTCAN;
        if (rc == RTNONE || answer.empty()) {
            value = fallback;
            return RTNORM;
        }
        if (const auto parsed = parse(answer)) {
            value = *parsed;
            return RTNORM;
        }
        if (!ozkAskAgain(wrongAnswers, wrong))
            return RTCAN;
    }
}

// The sheet, asked in this order so that scripts can answer: paper, orientation, scale.
int askPaper(PaperSetup& setup)
{
    if (askValue("Paper [A4/A3/A2/A1/A0/Extents] <A3>: ", PaperFormat::kA3, ozk::render::paperFormatNamed,
                 "Requires A4, A3, A2, A1, A0 or Extents.", setup.format) != RTNORM)
        return RTCAN;
    std::string orientation;
    const int rc = ozkGetKeyword("Orientation [Portrait/Landscape] <Landscape>: ", {"Portrait", "Landscape"}, orientation);
    if (rc == RTCAN)
        return RTCAN;
    setup.landscape = rc == RTNONE || orientation == "Landscape";
    return askValue("Scale [Fit/1:N] <Fit>: ", 0.0, ozk::render::paperScaleNamed,
                    "Requires Fit or a scale 1:N with N above 0.", setup.scaleDenominator);
}

std::string describe(const PaperSetup& setup)
{
    std::string sheet = setup.format == PaperFormat::kExtents
                            ? std::string("the extents")
                            : std::string(ozk::render::paperFormatName(setup.format)) + (setup.landscape ? " landscape" : " portrait");
    if (setup.scaleDenominator > 0.0) {
        char scale[64];
        std::snprintf(scale, sizeof scale, "%g", setup.scaleDenominator);
        return sheet + ", 1:" + scale;
    }
    return sheet + ", fitted";
}

// The drawing's extents, or its sheet, drawn without the window's view.
bool writeDrawing(AcApDocument& doc, const std::string& path, const std::optional<PaperSetup>& paper,
                  std::optional<bool> light, std::string& error)
{
    // Texts are laid out by Qt, which needs its GUI application: without a window, an offscreen one.
    ozk::render::OffscreenApplication gui;
    const AcDbDatabase& db = *doc.database();
    const auto scene = ozk::render::sceneOf(db);
    ozk::render::PictureLook look;
    look.lightBackground = light.value_or(ozkLightBackground());
    look.lineweights = db.look().lineWeightDisplay;
    return ozk::render::writeScenePicture(*scene, path, kHeadlessWidth, kHeadlessHeight, error, look, paper);
}

void pngoutCommand(OzkHostSession& session)
{
    AcApDocument* doc = ozkCurrentDocumentOrComplain();
    if (!doc)
        return;
    std::optional<PaperSetup> paper;
    std::optional<bool> light;
    std::string path;
    for (;;) {
        const int rc = ozkGetAnswer("Picture file name (.png or .svg) or [Paper/Background]: ", path);
        if (rc != RTNORM || path.empty())
            return;
        const std::optional<std::string> option = ozkMatchKeyword(path, {"Paper", "Background"});
        if (!option)
            break;
        if (*option == "Paper") {
            PaperSetup setup;
            if (askPaper(setup) != RTNORM)
                return;
            paper = setup;
        } else {
            std::string chosen;
            const bool now = light.value_or(ozkLightBackground());
            const int answered = ozkGetKeyword(std::string("Background [Dark/Light] <") + (now ? "Light" : "Dark") + ">: ",
                                               {"Dark", "Light"}, chosen);
            if (answered == RTCAN)
                return;
            light = answered == RTNONE ? now : chosen == "Light";
        }
    }
    if (ozkRefuseOpenDrawingFile(session, path, "a picture"))
        return;
    std::string error;
    OzkDisplay* display = ozkEditor().display();
    const bool written = !paper && display ? display->writePicture(path, light, error)
                                           : writeDrawing(*doc, path, paper, light, error);
    if (!written)
        session.hostError(error);
    else
        acutPrintf("Wrote %s\n", path.c_str());
}

void exportPdfCommand(OzkHostSession& session)
{
    AcApDocument* doc = ozkCurrentDocumentOrComplain();
    if (!doc)
        return;
    const std::string fallback = fs::path(doc->fileName()).replace_extension(".pdf").string();
    std::string path;
    const int rc = ozkGetAnswer("PDF file name <" + fallback + ">: ", path);
    if (rc == RTCAN)
        return;
    if (path.empty())
        path = fallback;
    if (fs::path(path).extension().empty())
        path += ".pdf";
    PaperSetup setup;
    if (askPaper(setup) != RTNORM)
        return;
    std::string ext = fs::path(path).extension().string();
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext != ".pdf") {
        session.hostError(path + ": EXPORTPDF writes a .pdf file");
        return;
    }
    if (ozkRefuseOpenDrawingFile(session, path, "a picture"))
        return;
    std::string error;
    if (!writeDrawing(*doc, path, setup, std::nullopt, error))
        session.hostError(error);
    else
        acutPrintf("Wrote %s (%s)\n", path.c_str(), describe(setup).c_str());
}

}  // namespace

void ozkAddPictureCommands(OzkHostSession& session)
{
    OzkCommandProcessor& p = session.processor();
    p.addHostCommand("PNGOUT", [&session] { pngoutCommand(session); });
    p.addHostCommand("EXPORTPDF", [&session] { exportPdfCommand(session); });
}
