// Saving documents, and the ways out that ask about unsaved changes first.
#include "file_commands.h"

#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "ap/document_manager.h"
#include "ap/drawing_files.h"
#include "core/atomic_file.h"
#include "drawing_dump.h"
#include "ed/editor.h"
#include "ed/editor_session.h"
#include "ed/prompts.h"
#include "host_commands.h"
#include "host_session.h"
#include "rx/command_processor.h"

namespace fs = std::filesystem;

namespace {

std::optional<AcDb::DwgVersion> versionNamed(const std::string& name)
{
    static const std::pair<const char*, AcDb::DwgVersion> kVersions[] = {
        {"R12", AcDb::DwgVersion::kR12},     {"R2000", AcDb::DwgVersion::kR2000}, {"R2004", AcDb::DwgVersion::kR2004}, {"R2007", AcDb::DwgVersion::kR2007},
        {"R2010", AcDb::DwgVersion::kR2010}, {"R2013", AcDb::DwgVersion::kR2013}, {"R2018", AcDb::DwgVersion::kR2018},
    };
    for (const auto& [n, v] : kVersions)
        if (n == name)
            return v;
    return std::nullopt;
}

// A file name that is a version's name ("R14", "R2019"): SAVEAS would take a version it does not
// write for the file to write to.
bool looksLikeVersionName(const std::string& path)
{
    const std::string name = fs::path(path).filename().string();
    return name.size() >= 2 && (name[0] == 'R' || name[0] == 'r') &&
           name.find_first_not_of("0123456789", 1) == std::string::npos;
}

// Why a file must not be written over from this document: it is the file of another open drawing
// (a read-only copy owns none), or this one's while it is a read-only copy. Empty when it may.
std::string overwriteRefusal(const AcApDocument& doc, const std::string& path)
{
    const std::optional<ozk::FileIdentity> target = ozk::fileIdentity(path);
    if (!target)
        return {};
    if (doc.isReadOnly() && ozk::fileIdentity(doc.fileName()) == target)
        return path + ": this copy of the drawing was opened read-only; save it under another name";
    for (const AcApDocument* other : acDocManager->documents())
        if (other != &doc && other->hasFile() && !other->isReadOnly() && ozk::fileIdentity(other->fileName()) == target)
            return path + ": is the file of the open drawing " + ozkDocumentName(*other) +
                   "; close that drawing first or save under another name";
    return {};
}

// Writes the document the safe way (its save version unless one is given) and makes it the drawing of
// that file, saved. False after a host error saying why.
bool writeDocument(OzkHostSession& session, AcApDocument& doc, const std::string& path,
                   std::optional<AcDb::DwgVersion> version)
{
    if (looksLikeVersionName(path)) {
        session.hostError(path + ": is a version's name, not a file name; SAVEAS writes R12, R2000, R2004, "
                                 "R2007, R2010, R2013 and R2018 (SAVEAS R2010 plan.dxf)");
        return false;
    }
    if (std::string refusal = overwriteRefusal(doc, path); !refusal.empty()) {
        session.hostError(refusal);
        return false;
    }
    const AcDb::DwgVersion written = version.value_or(doc.saveVersion());
    std::string error;
    if (!ozkWriteDrawing(*doc.database(), path, written, error)) {
        session.hostError(error);
        return false;
    }
    std::error_code ec;
    const std::string full = fs::absolute(path, ec).lexically_normal().string();
    doc.setSavedAs(full.empty() ? path : full);
    doc.setSaveVersion(written);
    doc.database()->setModifiedSinceRead(false);
    acutPrintf("Saved %s (%s)\n", path.c_str(), ozkReleaseName(static_cast<int>(written)));
    return true;
}

// Saves the document where it belongs: its own file, in its version. A drawing without a file of its
// own yet, or a read-only copy, asks where (the window's file dialog, or the command line). False
// when it was not saved.
bool saveInPlace(OzkHostSession& session, AcApDocument& doc)
{
    if (doc.hasFile() && !doc.isReadOnly())
        return writeDocument(session, doc, doc.fileName(), std::nullopt);
    if (const OzkPersonQuestions* questions = session.personQuestions()) {
        const std::optional<OzkPersonQuestions::Target> target = questions->saveAs(doc);
        if (!target) {
            acutPrintf("%s was not saved.\n", ozkDocumentName(doc).c_str());
            return false;
        }
        return writeDocument(session, doc, target->path, versionNamed(target->version));
    }
    std::string path;
    const int rc = ozkGetAnswer("Save drawing as <" + doc.fileName() + ">: ", path);
    if (rc == RTCAN)
        return false;
    return writeDocument(session, doc, path.empty() ? doc.fileName() : path, std::nullopt);
}

enum class Closing { kMayClose, kCancelled };

// Before a changed drawing closes: "Save changes to NAME?" Saved or discarded, it may close.
Closing askToSave(OzkHostSession& session, AcApDocument& doc)
{
    if (!doc.isModified())
        return Closing::kMayClose;
    bool save = false;
    if (const OzkPersonQuestions* questions = session.personQuestions()) {
        const OzkPersonQuestions::SaveAnswer answer = questions->saveChanges(doc);
        if (answer == OzkPersonQuestions::SaveAnswer::kCancel)
            return Closing::kCancelled;
        save = answer == OzkPersonQuestions::SaveAnswer::kSave;
    } else {
        std::string choice;
        const int rc = ozkGetKeyword("Save changes to " + ozkDocumentName(doc) + "? [Yes/No/Cancel] <Yes>: ",
                                     {"Yes", "No", "Cancel"}, choice);
        if (rc == RTCAN || choice == "Cancel")
            return Closing::kCancelled;
        save = rc == RTNONE || choice == "Yes";
    }
    if (save && !saveInPlace(session, doc))
        return Closing::kCancelled;
    return Closing::kMayClose;
}

void qsaveCommand(OzkHostSession& session)
{
    if (AcApDocument* doc = ozkCurrentDocumentOrComplain())
        saveInPlace(session, *doc);
}

// SAVE: like QSAVE, but the file name is asked (the drawing's own the default); the version stays.
void saveCommand(OzkHostSession& session)
{
    AcApDocument* doc = ozkCurrentDocumentOrComplain();
    if (!doc)
        return;
    std::string path;
    const int rc = ozkGetAnswer("Save drawing as <" + doc->fileName() + ">: ", path);
    if (rc == RTCAN)
        return;
    if (rc == RTNONE)
        saveInPlace(session, *doc);
    else
        writeDocument(session, *doc, path, std::nullopt);
}

void saveAsCommand(OzkHostSession& session)
{
    AcApDocument* doc = ozkCurrentDocumentOrComplain();
    if (!doc)
        return;
    const AcDb::DwgVersion own = doc->saveVersion();
    std::string answer;
    int rc = ozkGetAnswer(std::string("Enter file format [R12/R2000/R2004/R2007/R2010/R2013/R2018] or file name <") +
                              ozkReleaseName(static_cast<int>(own)) + ">: ",
                          answer);
    if (rc == RTCAN)
        return;
    std::optional<AcDb::DwgVersion> version;
    std::optional<std::string> keyword =
        ozkMatchKeyword(answer, {"R12", "R2000", "R2004", "R2007", "R2010", "R2013", "R2018"});
    if (keyword) {
        version = versionNamed(*keyword);
        rc = ozkGetAnswer("Save drawing as <" + doc->fileName() + ">: ", answer);
        if (rc == RTCAN)
            return;
    }
    writeDocument(session, *doc, answer.empty() ? doc->fileName() : answer, version);
}

void closeCommand(OzkHostSession& session)
{
    AcApDocument* doc = ozkCurrentDocumentOrComplain();
    if (!doc)
        return;
    if (askToSave(session, *doc) == Closing::kCancelled) {
        acutPrintf("%s stays open.\n", ozkDocumentName(*doc).c_str());
        return;
    }
    acDocManager->closeDocument(doc);
}

// QUIT: a person is asked about each changed drawing; a script answers the host's one question
// "Really want to discard all changes to drawing?" on its next line (Y ends the session).
void quitCommand(OzkHostSession& session)
{
    std::vector<AcApDocument*> changed;
    for (AcApDocument* doc : acDocManager->documents())
        if (doc->isModified())
            changed.push_back(doc);
    if (changed.empty()) {
        session.requestQuit();
        return;
    }
    if (session.answeredByAPerson()) {
        for (AcApDocument* doc : changed) {
            acDocManager->setCurDocument(doc);  // the drawing asked about is the one on show
            if (askToSave(session, *doc) == Closing::kCancelled) {
                acutPrintf("QUIT cancelled.\n");
                return;
            }
        }
        session.requestQuit();
        return;
    }
    std::string names;
    for (const AcApDocument* doc : changed)
        names += (names.empty() ? "" : ", ") + ozkDocumentName(*doc);
    acutPrintf("Unsaved changes: %s\n", names.c_str());
    std::string choice;
    const int rc = ozkGetKeyword("Really want to discard all changes to drawing? <N>: ", {"Yes", "No"}, choice);
    if (rc == RTNORM && choice == "Yes") {
        session.requestQuit();
        return;
    }
    const std::string why = "QUIT cancelled: " + names +
                            (changed.size() == 1 ? " has" : " have") +
                            " unsaved changes; save them (QSAVE, SAVEAS) or answer Y to discard them";
    if (session.strict())
        session.hostError(why + " (--strict)");
    else
        acutPrintf("%s.\n", why.c_str());
}

}  // namespace

std::string ozkDocumentName(const AcApDocument& doc)
{
    return fs::path(doc.fileName()).filename().string();
}

void ozkAddFileCommands(OzkHostSession& session)
{
    OzkCommandProcessor& p = session.processor();
    p.addHostCommand("QSAVE", [&session] { qsaveCommand(session); });
    p.addHostCommand("SAVE", [&session] { saveCommand(session); });
    p.addHostCommand("SAVEAS", [&session] { saveAsCommand(session); });
    p.addHostCommand("CLOSE", [&session] { closeCommand(session); });
    p.addHostCommand("QUIT", [&session] { quitCommand(session); });
    p.addHostCommand("EXIT", [&session] { quitCommand(session); });
}
