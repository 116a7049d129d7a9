// The host program's run: start-up, the command loop and shutdown.
#include "host_session.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include <unistd.h>

#include "ap/document_manager.h"
#include "core/atomic_file.h"
#include "ed/command_line_tokens.h"
#include "ed/editor.h"
#include "ed/editor_session.h"
#include "ed/user_profile.h"
#include "dialog_commands.h"
#include "file_commands.h"
#include "layer_command.h"
#include "host_commands.h"
#include "install_paths.h"
#include "rx/dynamic_linker.h"
#include "undo_commands.h"

namespace {

constexpr const char* kTemplate = "acad.dwt";

bool strictOpenCheckFromEnvironment()
{
    const char* v = std::getenv("OZK_STRICT_OPEN_CHECK");
    return v && std::string(v) == "1";
}

// Command strings queued to documents: handed to the input once the current line is used up and
// the editor is back at the command prompt.
bool takeQueuedStrings(OzkLineInput::Interjected& out)
{
    // Only the command prompt takes them: never a prompt that a dialog's handler asks meanwhile.
    if (ozkEditor().isCommandActive() || !ozkEditor().isAtCommandPrompt())
        return false;
    AcApDocManager* dm = acDocManager;
    AcApDocument* doc = dm->documentWithDueInput();
    if (!doc)
        return false;
    if (doc != dm->curDocument())
        dm->setCurDocument(doc);
    out.echo = true;
    for (OzkQueuedInput& q : dm->takeQueuedInput(doc)) {
        out.echo = out.echo && q.echo;
        for (const std::string& piece : q.inputs)
            for (std::string& token : ozkSplitCommandLine(piece).tokens)
                out.tokens.push_back(std::move(token));
    }
    return !out.tokens.empty();
}

}  // namespace

OzkHostSession::OzkHostSession(OzkHostOptions options) : m_options(std::move(options))
{
    ozkAddHostCommands(*this);
    ozkAddDialogCommands(*this);
    ozkAddUndoCommands(*this);
    ozkAddFileCommands(*this);
    ozkAddLayerCommand(*this);
}

OzkHostSession::~OzkHostSession() = default;

void OzkHostSession::hostError(const std::string& message)
{
    ozkEditor().transcript().write("\nozkhost: " + message + "\n");
    if (!m_interactive) {
        m_status = 1;
        m_quit = true;
    }
}

const OzkPersonQuestions* OzkHostSession::personQuestions() const
{
    const OzkPersonQuestions& q = m_options.questions;
    return answeredByAPerson() && q.saveChanges && q.saveAs ? &q : nullptr;
}

void OzkHostSession::installInput()
{
    std::shared_ptr<OzkLineInput> input;
    if (m_options.input) {
        m_interactive = m_options.interactiveInput;
        input = m_options.input;
    } else if (!m_options.script.empty()) {
        m_script.open(m_options.script);
        input = std::make_shared<OzkScriptInput>(m_script, m_options.script);
    } else if (isatty(STDIN_FILENO)) {
        m_interactive = true;
        input = std::make_shared<OzkTerminalInput>();
    } else {
        input = std::make_shared<OzkScriptInput>(std::cin, "standard input");
    }
    input->setInterjection(takeQueuedStrings);
    m_input = input;
    using W = OzkEditor::WrongAnswers;
    ozkEditor().setWrongAnswers(m_interactive      ? W::kAskAgain
                                : m_options.strict ? W::kGiveUp
                                                   : W::kAskFromTheSameLine);
    ozkEditor().setInputSource(input);
}

bool OzkHostSession::openLog()
{
    const std::string& path = m_options.log;
    // A log is written as the session goes: never over a drawing it opens.
    const std::optional<ozk::FileIdentity> log = ozk::fileIdentity(path);
    for (const std::string& drawing : m_options.drawings)
        if (log && ozk::fileIdentity(drawing) == log) {
            ozkEditor().transcript().write("ozkhost: " + path + ": is a drawing the session opens; the log never writes over one\n");
            m_status = 2;
            return false;
        }
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) {
        ozkEditor().transcript().write("ozkhost: " + path + ": cannot write the log: " + std::strerror(errno) + "\n");
        m_status = 2;
        return false;
    }
    ozkEditor().setTranscriptLog(std::make_shared<OzkTranscriptLog>(file));
    return true;
}

bool OzkHostSession::start()
{
    AcDbHostApplicationServices* services = acdbHostApplicationServices();
    for (const std::string& dir : m_options.supportDirs)
        services->addSupportPath(dir);
#ifdef OZK_SUPPORT_DIR
    services->addSupportPath(ozkInstalledOrBuilt(OZK_INSTALLED_SUPPORT, OZK_SUPPORT_DIR));
#endif
    ozkUserProfile().open(OzkUserProfile::defaultPath(), m_options.readOnlyProfile);

    if (!m_options.log.empty() && !openLog())
        return false;
    installInput();
    if (!m_options.script.empty() && !m_script.is_open()) {
        ozkEditor().transcript().write("ozkhost: " + m_options.script + ": cannot open the script\n");
        m_status = 1;
        return false;
    }

    AcApDocManager* dm = acDocManager;
    dm->setUndoRecording(m_options.undo);
    for (const std::string& path : m_options.drawings) {
        std::string error;
        if (dm->openDocument(path, error))
            continue;
        ozkEditor().transcript().write("ozkhost: " + error + "\n");
        // In the window the reason stands on its command line, and the user goes on with the drawings
        // that did open (or a new one); a script or terminal run stops here.
        if (!m_options.interactiveInput) {
            m_status = 1;
            return false;
        }
    }
    if (dm->documentCount() == 0) {
        std::string error;
        if (!dm->newDocument(kTemplate, error)) {
            ozkEditor().transcript().write("ozkhost: " + error + "\n");
            m_status = 1;
            return false;
        }
    }

    std::vector<std::string> modules = m_options.modules;
    if (modules.empty() && !m_options.defaultModule.empty()) {
        std::error_code ec;
        if (std::filesystem::exists(m_options.defaultModule, ec))
            modules.push_back(m_options.defaultModule);
        else
            ozkEditor().transcript().write("ozkhost: warning: " + m_options.defaultModule +
                                           " not found; running without the OzkPro module\n");
    }
    for (const std::string& path : modules) {
        std::string error;
        if (!acrxDynamicLinker->loadModule(path, error)) {
            ozkEditor().transcript().write("ozkhost: " + error + "\n");
            m_status = 1;
            return false;
        }
    }
    return true;
}

void OzkHostSession::checkObjectRules()
{
    for (AcApDocument* doc : acDocManager->documents()) {
        for (const AcDbObjectId& id : doc->database()->openObjects()) {
            const std::string key = doc->fileName() + "#" + id.handle().toHex();
            if (std::find(m_reportedOpen.begin(), m_reportedOpen.end(), key) != m_reportedOpen.end())
                continue;
            m_reportedOpen.push_back(key);
            m_rulesBroken = true;
            AcDbObject* obj = id.stub() ? id.stub()->object : nullptr;
            const char* cls = obj ? obj->isA()->name() : "object";
            acutPrintf("\nWarning: %s %s of %s left open\n", cls, id.handle().toHex().c_str(),
                       std::filesystem::path(doc->fileName()).filename().string().c_str());
        }
        const AcDbDatabase::RefusedWrites refused = doc->database()->takeRefusedWrites();
        if (refused.count == 0)
            continue;
        m_rulesBroken = true;
        std::string examples;
        for (const AcDbDatabase::RefusedWrites::Object& o : refused.first)
            examples += (examples.empty() ? "" : ", ") + o.className + " " + o.handle.toHex();
        acutPrintf("\nWarning: %zu change%s refused in %s: not open for write (%s%s)\n", refused.count,
                   refused.count == 1 ? " was" : "s were",
                   std::filesystem::path(doc->fileName()).filename().string().c_str(), examples.c_str(),
                   refused.count > refused.first.size() ? ", ..." : "");
    }
}

void OzkHostSession::commandLoop()
{
    OzkEditor& ed = ozkEditor();
    while (!m_quit) {
        std::string input;
        ed.takeCommandPromptDue();
        if (!ed.getCommandInput("Command: ", input))
            break;
        OzkCommandProcessor::Outcome outcome = m_processor.execute(input);
        checkObjectRules();
        const bool failed = outcome == OzkCommandProcessor::Outcome::kUnknown || outcome == OzkCommandProcessor::Outcome::kFailed;
        if (failed && m_options.strict && !m_interactive) {
            m_status = 1;
            break;
        }
        if (ed.takeGaveUp() && m_options.strict && !m_interactive) {
            hostError(m_input->place() + ": a wrong answer gave the command up (--strict)");
            break;
        }
        if (ed.inputEnded())
            break;
    }
    // The last prompt (or a typed Ctrl+D) leaves a line open.
    ed.transcript().startLine();
    if (m_input && !m_input->error().empty())
        hostError(m_input->error());
}

void OzkHostSession::shutdown()
{
    acrxDynamicLinker->unloadAll();
    acDocManager->closeAll();
    ozkEditor().setInputSource(nullptr);
    ozkEditor().setTranscriptLog(nullptr);
    std::fflush(stdout);
}

int OzkHostSession::run()
{
    if (start())
        commandLoop();
    shutdown();
    if (m_status == 0 && m_rulesBroken && (m_options.strict || strictOpenCheckFromEnvironment()))
        m_status = 1;
    return m_status;
}
