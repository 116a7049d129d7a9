// The host's own commands.
#include "host_commands.h"

#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <system_error>

#include "ap/document_manager.h"
#include "ap/drawing_files.h"
#include "ap/zoom_extents.h"
#include "core/atomic_file.h"
#include "db/entities/block_reference.h"
#include "drawing_dump.h"
#include "file_commands.h"
#include "ed/editor.h"
#include "ed/editor_session.h"
#include "ed/prompts.h"
#include "host_session.h"
#include "picture_commands.h"
#include "rx/command_processor.h"
#include "rx/dynamic_linker.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kTemplate = "acad.dwt";


void newDrawing(OzkHostSession& session)
{
    AcApDocManager* dm = acDocManager;
    if (std::string refusal = dm->openRefusal(); !refusal.empty()) {
        acutPrintf("%s\n", refusal.c_str());
        return;
    }
    std::string error;
    if (!dm->newDocument(kTemplate, error))
        session.hostError(error);
}

void openDrawing(OzkHostSession& session)
{
    std::string path;
    if (ozkGetAnswer("Enter name of drawing to open: ", path) != RTNORM)
        return;
    AcApDocManager* dm = acDocManager;
    if (std::string refusal = dm->openRefusal(); !refusal.empty()) {
        acutPrintf("%s\n", refusal.c_str());
        return;
    }
    std::string error;
    if (!dm->openDocument(path, error))
        session.hostError(error);
}

void listDocuments()
{
    AcApDocManager* dm = acDocManager;
    const std::vector<AcApDocument*> docs = dm->documents();
    if (docs.empty()) {
        acutPrintf("No drawing is open.\n");
        return;
    }
    for (std::size_t i = 0; i < docs.size(); ++i)
        acutPrintf("%s %zu  %s\n", docs[i] == dm->curDocument() ? "*" : " ", i + 1, docs[i]->fileName().c_str());
}

void switchDocument()
{
    int n = 0;
    if (ozkGetInteger("Document number: ", n) != RTNORM)
        return;
    AcApDocument* doc = acDocManager->documentAt(n - 1);
    if (!doc) {
        acutPrintf("No document %d; DOCS lists them.\n", n);
        return;
    }
    acDocManager->setCurDocument(doc);
    acutPrintf("Current drawing: %s\n", ozkDocumentName(*doc).c_str());
}

void listModules()
{
    const std::vector<AcRxDynamicLinker::ModuleInfo> loaded = acrxDynamicLinker->loadedModules();
    if (loaded.empty()) {
        acutPrintf("No modules are loaded.\n");
        return;
    }
    for (const AcRxDynamicLinker::ModuleInfo& m : loaded) {
        const AcRxModuleVersion* v = m.version;
        acutPrintf("%s  %s  %s  %s%s\n", m.name.c_str(), v && v->fileVersion ? v->fileVersion : "-",
                   v && v->description ? v->description : "-", v && v->productName ? v->productName : "-",
                   m.locked ? "  (locked)" : "");
    }
}

void arxCommand(OzkHostSession& session)
{
    std::string option;
    if (ozkGetKeyword("Enter an option [?/Load/Unload]: ", {"?", "Load", "Unload"}, option) != RTNORM)
        return;
    if (option == "?") {
        listModules();
        return;
    }
    std::string name;
    if (ozkGetAnswer(option == "Load" ? "Module file name: " : "Module name: ", name) != RTNORM)
        return;
    std::string error;
    const bool ok = option == "Load" ? acrxDynamicLinker->loadModule(name, error) : acrxDynamicLinker->unloadModule(name, error);
    if (ok) {
        acutPrintf("%s %s.\n", name.c_str(), option == "Load" ? "loaded" : "unloaded");
    } else if (session.strict()) {
        session.hostError("ARX " + option + " failed: " + error);
    } else {
        acutPrintf("ARX %s failed: %s\n", option.c_str(), error.c_str());
    }
}

void setvarCommand()
{
    std::string name;
    if (ozkGetAnswer("Enter variable name or [?]: ", name) != RTNORM)
        return;
    if (name == "?") {
        for (const std::string& n : ozkEditor().variables().names())
            acutPrintf("%-12s %s\n", n.c_str(), ozkFormatVariable(n).c_str());
        return;
    }
    ozkSetVariableInteractively(name);
}

void ucsCommand()
{
    if (!ozkCurrentDocumentOrComplain())
        return;
    OzkEditor& ed = ozkEditor();
    std::string option;
    int rc = ozkGetKeyword("Enter an option [World/Origin/3point] <World>: ", {"World", "Origin", "3point"}, option);
    if (rc == RTCAN)
        return;
    if (rc == RTNONE)
        option = "World";
    const AcGeMatrix3d toWorld = ed.currentUcs().toWorld();
    if (option == "World") {
        ed.ucs().set(ed.workingDatabase(), OzkUcs{});
        return;
    }
    AcGePoint3d origin;
    rc = ozkGetPoint("Specify new origin point <0,0,0>: ", origin);
    if (rc == RTCAN)
        return;
    if (option == "Origin") {
        OzkUcs ucs = ed.currentUcs();
        ucs.origin = toWorld.apply(origin);
        ed.ucs().set(ed.workingDatabase(), ucs);
        return;
    }
    AcGePoint3d onX = origin + AcGeVector3d::kXAxis, onY = origin + AcGeVector3d::kYAxis;
    rc = ozkGetPoint("Specify point on positive portion of X-axis: ", onX);
    if (rc == RTCAN)
        return;
    rc = ozkGetPoint("Specify point on positive-Y portion of the UCS XY plane: ", onY);
    if (rc == RTCAN)
        return;
    std::optional<OzkUcs> ucs = OzkUcs::fromThreePoints(toWorld.apply(origin), toWorld.apply(onX), toWorld.apply(onY));
    if (!ucs) {
        acutPrintf("The three points do not span a plane; the UCS is unchanged.\n");
        return;
    }
    ed.ucs().set(ed.workingDatabase(), *ucs);
}

// Without a view only the drawing's extents are computed; the window's view also zooms.
void zoomCommand()
{
    AcApDocument* doc = ozkCurrentDocumentOrComplain();
    if (!doc)
        return;
    std::string option;
    int rc = ozkGetKeyword("Specify corner of window, enter a scale factor (nX or nXP), or\n"
                           "[All/Center/Dynamic/Extents/Previous/Scale/Window/Object] <real time>: ",
                           {"All", "Center", "Dynamic", "Extents", "Previous", "Scale", "Window", "Object"}, option);
    if (rc != RTNORM)
        return;
    OzkDisplay* display = ozkEditor().display();
    if (option == "Extents" || option == "All") {
        AcDbObjectId refused;
        OzkExtentsLeftOut leftOut;
        const Acad::ErrorStatus es = ozkZoomExtents(*doc->database(), nullptr, &refused, &leftOut);
        if (const std::string line = leftOut.line(); !line.empty())
            acutPrintf("%s\n", line.c_str());
        if (es == Acad::eNestingTooDeep || es == Acad::eTooManyPieces) {
            const AcDbObject* entity = refused.stub() ? refused.stub()->object : nullptr;
            const std::string what = es == Acad::eNestingTooDeep
                                         ? "nests blocks deeper than " + std::to_string(kOzkMaxBlockNesting) + " levels"
                                         : "would place more than " + std::to_string(kOzkMaxExtentsPieces) + " entities";
            acutPrintf("%s %s %s; the extents stay as they were.\n", entity ? entity->isA()->name() : "Entity",
                       refused.handle().toHex().c_str(), what.c_str());
            return;
        }
        if (display)
            display->zoomExtents();
        return;
    }
    if (!display) {
        acutPrintf("ZOOM %s needs a drawing view; only ZOOM Extents works without one.\n", option.c_str());
        return;
    }
    if (option == "Window") {
        AcGePoint3d c1, c2;
        if (ozkGetPoint("Specify first corner: ", c1) != RTNORM || ozkGetPoint("Specify opposite corner: ", c2) != RTNORM)
            return;
        const AcGeMatrix3d toWorld = ozkEditor().currentUcs().toWorld();
        display->zoomWindow(toWorld.apply(c1), toWorld.apply(c2));
    } else if (option == "Previous") {
        if (!display->zoomPrevious())
            acutPrintf("No previous view saved.\n");
    } else if (option == "Scale") {
        std::string answer;
        if (ozkGetAnswer("Enter a scale factor (nX): ", answer) != RTNORM)
            return;
        if (!answer.empty() && (answer.back() == 'x' || answer.back() == 'X'))
            answer.pop_back();
        char* end = nullptr;
        const double factor = std::strtod(answer.c_str(), &end);
        if (end == answer.c_str() || *end || !(factor > 0.0) || !std::isfinite(factor)) {
            acutPrintf("Requires a positive scale factor.\n");
            return;
        }
        display->zoomFactor(factor);
    } else {
        acutPrintf("ZOOM %s is not supported; use Extents, All, Window, Previous or Scale.\n", option.c_str());
    }
}

void dumpCommand(OzkHostSession& session)
{
    AcApDocument* doc = ozkCurrentDocumentOrComplain();
    if (!doc)
        return;
    std::string path;
    if (ozkGetAnswer("Dump file name or - for the transcript: ", path) != RTNORM)
        return;
    const std::string text =
        ozkDumpDrawing(*doc->database(), doc->fileName()).dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    if (path == "-") {
        ozkEditor().transcript().write(text);
        return;
    }
    if (ozkRefuseOpenDrawingFile(session, path, "a dump"))
        return;
    try {
        ozk::writeFileAtomically(path, [&](std::FILE* file) {
            if (std::fwrite(text.data(), 1, text.size(), file) != text.size())
                throw ozk::FileWriteError(path, std::string("cannot write: ") + std::strerror(errno));
        });
    } catch (const ozk::FileWriteError& e) {
        session.hostError(e.what());
    }
}

}  // namespace

// Without a drawing, the command's answers left on the line are dropped with it: "ZOOM E" does not
// go on to run "E" as a command.
AcApDocument* ozkCurrentDocumentOrComplain()
{
    AcApDocument* doc = acDocManager->curDocument();
    if (!doc) {
        acutPrintf("No drawing is open.\n");
        ozkEditor().discardLine();
    }
    return doc;
}

bool ozkRefuseOpenDrawingFile(OzkHostSession& session, const std::string& path, const std::string& what)
{
    const AcApDocument* open = acDocManager->documentOfFile(path);
    if (open)
        session.hostError(path + ": is the file of the open drawing " + ozkDocumentName(*open) + "; " + what +
                          " never writes over a drawing");
    return open != nullptr;
}

void ozkAddHostCommands(OzkHostSession& session)
{
    OzkCommandProcessor& p = session.processor();
    p.addHostCommand("NEW", [&session] { newDrawing(session); });
    p.addHostCommand("OPEN", [&session] { openDrawing(session); });
    p.addHostCommand("DOCS", listDocuments);
    p.addHostCommand("DOC", switchDocument);
    p.addHostCommand("ARX", [&session] { arxCommand(session); });
    p.addHostCommand("SETVAR", setvarCommand);
    p.addHostCommand("UCS", ucsCommand);
    p.addHostCommand("ZOOM", zoomCommand);
    p.addHostCommand("DUMP", [&session] { dumpCommand(session); });
    ozkAddPictureCommands(session);
}
