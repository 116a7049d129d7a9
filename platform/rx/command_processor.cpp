// Dispatch of command-line input.
#include "rx/command_processor.h"

#include <malloc.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "ap/document_manager.h"
#include "core/exception_text.h"
#include "ed/editor.h"
#include "ed/editor_session.h"
#include "ed/input_source.h"
#include "ed/lisp_eval.h"
#include "ed/prompts.h"
#include "ed/system_variables.h"
#include "ed/user_break.h"
#include "rx/command_stack.h"

namespace {

std::string formatValue(const resbuf& v)
{
    char buf[128];
    switch (v.restype) {
    case RTSHORT: return std::to_string(v.resval.rint);
    case RTLONG: return std::to_string(v.resval.rlong);
    case RTREAL:
        std::snprintf(buf, sizeof buf, "%.10g", v.resval.rreal);
        return buf;
    case RTSTR: return "\"" + v.resval.rstring + "\"";
    case RT3DPOINT:
    case RTPOINT:
        std::snprintf(buf, sizeof buf, "%.10g,%.10g,%.10g", v.resval.rpoint[0], v.resval.rpoint[1], v.resval.rpoint[2]);
        return buf;
    default: return "?";
    }
}

// The typed text as a value of the variable's type; false when it is not one.
bool parseValue(short type, const std::string& text, resbuf& out)
{
    out = resbuf();
    out.restype = type;
    char* end = nullptr;
    errno = 0;
    switch (type) {
    case RTSHORT: {
        long v = std::strtol(text.c_str(), &end, 10);
        if (end != text.c_str() + text.size() || errno || v < -32768 || v > 32767)
            return false;
        out.resval.rint = static_cast<short>(v);
        return true;
    }
    case RTREAL:
        out.resval.rreal = std::strtod(text.c_str(), &end);
        return end == text.c_str() + text.size() && !errno && !text.empty();
    case RTSTR:
        // "." stands for the empty text, which a bare Enter cannot give.
        out.resval.rstring = text == "." ? std::string() : text;
        return true;
    case RT3DPOINT: {
        OzkEditor& ed = ozkEditor();
        std::optional<AcGePoint3d> p = ozkParsePoint(text, ed.lastPoint(), ed.currentUcs());
        if (!p)
            return false;
        out.resval.rpoint[0] = p->x;
        out.resval.rpoint[1] = p->y;
        out.resval.rpoint[2] = p->z;
        return true;
    }
    default: return false;
    }
}

// What the last command erased of what it had made is gone before the next one starts: a run that
// gave up a large picture leaves its memory to the zoom and the save that follow. Past a few thousand
// objects, the freed memory goes back to the system too.
void releaseNewlyErased()
{
    constexpr std::size_t kReturnToSystem = 4096;
    std::size_t released = 0;
    for (AcApDocument* doc : acDocManager->documents())
        released += doc->database()->releaseNewlyErased();
    if (released >= kReturnToSystem)
        ::malloc_trim(0);
}

// A command that stopped on an exception cannot close what it opened: the host closes it, and says so.
void closeWhatWasLeftOpen()
{
    for (AcApDocument* doc : acDocManager->documents())
        for (const AcDbObjectId& id : doc->database()->openObjects()) {
            AcDbObject* obj = id.stub()->object;
            acutPrintf("The stopped command left %s %s open; it is closed.\n", obj->isA()->name(), id.handle().toHex().c_str());
            while (obj->isOpen() && obj->close() == Acad::eOk) {
            }
        }
}

std::string stripPrefixes(std::string name, bool& builtinOnly)
{
    builtinOnly = false;
    while (!name.empty() && (name.front() == '_' || name.front() == '.' || name.front() == '\'')) {
        builtinOnly = builtinOnly || name.front() == '.';
        name.erase(0, 1);
    }
    return ozkUpperAscii(name);
}

}  // namespace

std::string ozkFormatVariable(const std::string& name)
{
    resbuf v;
    if (acedGetVar(name.c_str(), &v) != RTNORM)
        return {};
    return formatValue(v);
}

void ozkSetVariableInteractively(const std::string& name)
{
    OzkSystemVariables& vars = ozkEditor().variables();
    const std::string upper = ozkUpperAscii(name);
    if (!vars.has(upper)) {
        acutPrintf("Unknown variable name.\n");
        return;
    }
    const std::string current = ozkFormatVariable(upper);
    if (vars.isReadOnly(upper)) {
        acutPrintf("%s = %s (read only)\n", upper.c_str(), current.c_str());
        return;
    }
    std::string answer;
    int rc = ozkGetAnswer("Enter new value for " + upper + " <" + current + ">: ", answer);
    if (rc != RTNORM)
        return;
    resbuf value;
    if (!parseValue(vars.typeOf(upper), answer, value)) {
        acutPrintf("Requires %s.\n", vars.typeOf(upper) == RTSHORT  ? "an integer value"
                                     : vars.typeOf(upper) == RTREAL ? "a real value"
                                                                    : "a point");
        return;
    }
    std::string reason;
    if (vars.set(upper, value, &reason) != RTNORM)
        acutPrintf("%s\n", reason.c_str());
}

void OzkCommandProcessor::addHostCommand(const std::string& name, HostCommand run)
{
    m_host[ozkUpperAscii(name)] = std::move(run);
}

bool OzkCommandProcessor::hasHostCommand(const std::string& name) const
{
    return m_host.count(ozkUpperAscii(name)) > 0;
}

namespace {

// Runs a registered command with its module marked as running and its resources current.
void runRegistered(const AcEdCommandStack::Command& cmd)
{
    // Copied: the command may remove itself (a module unloading from its own command).
    const AcRxFunctionPtr function = cmd.function;
    const void* module = cmd.module;
    HINSTANCE resource = cmd.resourceHandle;
    OzkModuleScope inModule(module);
    acDocManager->pushResourceHandle(resource);
    struct Pop {
        ~Pop() { acDocManager->popResourceHandle(); }
    } pop;
    function();
}

// A command's name as typed (without its prefixes, in capitals), or a LISP expression cut short.
std::string undoLabel(const std::string& input)
{
    constexpr std::size_t kLongest = 40;
    if (input.find('(') != std::string::npos)
        return input.size() > kLongest ? input.substr(0, kLongest) + "..." : input;
    bool builtinOnly = false;
    return stripPrefixes(input, builtinOnly);
}

bool runTransparent(const std::string& typed)
{
    const AcEdCommandStack::Command* cmd = acedRegCmds()->lookupCmd(typed);
    if (!cmd) {
        if (!acedRegCmds()->lookupCmd(typed.substr(1)))
            return false;
        acutPrintf("** That command may not be invoked transparently **\n");
        return true;
    }
    runRegistered(*cmd);
    acutPrintf("Resuming command.\n");
    return true;
}

}  // namespace

OzkCommandProcessor::OzkCommandProcessor()
{
    ozkEditor().setTransparentCommands(runTransparent);
}

OzkCommandProcessor::~OzkCommandProcessor()
{
    ozkEditor().setTransparentCommands(nullptr);
}

OzkCommandProcessor::Outcome OzkCommandProcessor::execute(const std::string& input)
{
    if (input.empty() || input == kOzkCancelAnswer) {
        if (input == kOzkCancelAnswer)
            acutPrintf("*Cancel*\n");
        return Outcome::kNothing;
    }
    if (ozkEditor().commandDepth() == 0)
        releaseNewlyErased();
    OzkCommandScope running;
    if (ozkEditor().commandDepth() == 1)
        ozkClearUserBreak();  // an Esc from before belongs to no run of this command
    // What the command changed in any drawing is one step of undo, named by the command.
    struct EndStep {
        const std::string& input;
        ~EndStep()
        {
            if (ozkEditor().commandDepth() == 1)
                acDocManager->endUndoSteps(undoLabel(input));
        }
    } endStep{input};
    try {
        if (input.front() == '(' || (input.front() == '\'' && input.size() > 1 && input[1] == '(')) {
            OzkLispOutcome out = ozkEvaluateLisp(input.front() == '\'' ? input.substr(1) : input);
            // The result or the error shows on a line of its own, after whatever the call printed.
            ozkEditor().transcript().startLine();
            if (!out.ok) {
                acutPrintf("%s\n", out.error.c_str());
                return Outcome::kLispError;
            }
            if (out.value.kind != OzkLispValue::Kind::kVoid)
                acutPrintf("%s\n", ozkPrintLisp(out.value).c_str());
            return Outcome::kDone;
        }

        bool builtinOnly = false;
        const std::string name = stripPrefixes(input, builtinOnly);
        if (!builtinOnly) {
            if (const AcEdCommandStack::Command* cmd = acedRegCmds()->lookupCmd(input)) {
                runRegistered(*cmd);
                return Outcome::kDone;
            }
        }
        if (auto it = m_host.find(name); it != m_host.end()) {
            HostCommand run = it->second;
            run();
            return Outcome::kDone;
        }
        if (ozkEditor().variables().has(name)) {
            ozkSetVariableInteractively(name);
            return Outcome::kDone;
        }
        if (!builtinOnly && ozkEditor().lisp().find("C:" + name)) {
            OzkLispOutcome out = ozkEvaluateLisp("(C:" + name + ")");
            if (!out.ok) {
                ozkEditor().transcript().startLine();
                acutPrintf("%s\n", out.error.c_str());
                return Outcome::kLispError;
            }
            return Outcome::kDone;
        }
        acutPrintf("Unknown command \"%s\".  Press F1 for help.\n", name.c_str());
        return Outcome::kUnknown;
    } catch (const std::exception& e) {
        acutPrintf("\n; error: %s\n", ozk::exceptionText(e).c_str());
    } catch (...) {
        acutPrintf("\n; error: the command stopped on an exception of an unknown kind\n");
    }
    // Between commands nothing is open: what is open now, the failed command left so.
    if (ozkEditor().commandDepth() == 1)
        closeWhatWasLeftOpen();
    return Outcome::kFailed;
}
