// The editor session: one per process. It holds where answers come from, where output goes, the
// system variables, the LISP functions, the selection sets, the coordinate systems and the progress
// meter, and knows which module's code is running.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ed/display.h"
#include "ed/input_request.h"
#include "ed/input_source.h"
#include "ed/lisp_functions.h"
#include "ed/progress_meter.h"
#include "ed/selection_sets.h"
#include "ed/system_variables.h"
#include "ed/transcript.h"
#include "ed/ucs.h"

class AcDbDatabase;

class OzkEditor {
public:
    OzkEditor();
    ~OzkEditor();
    OzkEditor(const OzkEditor&) = delete;
    OzkEditor& operator=(const OzkEditor&) = delete;

    // Output: standard output until the host or a test installs another transcript.
    OzkTranscript& transcript() { return *m_transcript; }
    void setTranscript(std::shared_ptr<OzkTranscript> transcript);
    // The session's log (ozkhost --log): kept across transcripts, null for none.
    void setTranscriptLog(std::shared_ptr<OzkTranscriptLog> log);

    // Input: none until the host installs a script, the terminal or the GUI's command line.
    void setInputSource(std::shared_ptr<OzkInputSource> source);
    OzkInputSource* inputSource() const { return m_input.get(); }
    // The next answer to a prompt. False when there is no more input; the end is remembered so the
    // command loop stops after the command that met it. While a command runs, an answer 'NAME that
    // names a transparent command runs that command and the prompt is asked again.
    bool getInput(const std::string& prompt, std::string& answer);
    // The command loop's prompt ("Command: "): an input like any other, but while it is the prompt
    // being answered (no prompt of a dialog's handler asked inside its wait), isAtCommandPrompt().
    bool getCommandInput(const std::string& prompt, std::string& answer);
    // The command prompt waits for its answer, and no prompt is asked inside it: queued command
    // strings may run, and the window's menu commands may be given.
    bool isAtCommandPrompt() const { return m_commandPromptDepth != 0 && m_promptDepth == m_commandPromptDepth; }
    // How many prompts are being answered now, one inside the other.
    int promptDepth() const { return m_promptDepth; }
    // The host's runner of transparent commands: true when the typed text was a command's name (and
    // it ran, or was refused with a message), false when it is an ordinary answer.
    using TransparentCommands = std::function<bool(const std::string& typed)>;
    void setTransparentCommands(TransparentCommands run) { m_transparent = std::move(run); }
    bool inputEnded() const { return m_inputEnded; }

    // What a prompt does after a wrong answer. A person at the terminal is asked again. A script is
    // asked again only for answers left on the line it is reading (a few times at most), so that its
    // later lines never answer a prompt they were not written for. Under --strict the first wrong
    // answer gives the command up.
    enum class WrongAnswers { kAskAgain, kAskFromTheSameLine, kGiveUp };
    void setWrongAnswers(WrongAnswers policy) { m_wrongAnswers = policy; }
    WrongAnswers wrongAnswers() const { return m_wrongAnswers; }
    // Whether the line being read has answers left, and dropping them (a command given up).
    bool answersLeftOnLine() const;
    void discardLine();
    // A prompt gave its command up; the host takes the mark after each command.
    void noteGaveUp() { m_gaveUp = true; }
    bool takeGaveUp() { bool gaveUp = m_gaveUp; m_gaveUp = false; return gaveUp; }

    // What the prompt being answered asks for (a text prompt when none said otherwise).
    const OzkInputRequest& inputRequest() const;
    void pushInputRequest(OzkInputRequest request) { m_requests.push_back(std::move(request)); }
    void popInputRequest() { m_requests.pop_back(); }

    // The drawing view, when the host has one (the window); null when it runs headless.
    OzkDisplay* display() const { return m_display.get(); }
    void setDisplay(std::shared_ptr<OzkDisplay> display) { m_display = std::move(display); }
    // Half the side of the pick box in world units: the view's, or without a view that of the
    // drawing's extents seen across kOzkHeadlessViewPixels.
    double pickAperture(const AcDbDatabase* db) const;

    // Entities shown highlighted (those an object selection has picked so far); the count moves with
    // every change, so a view knows when to mark them anew.
    const std::vector<AcDbObjectId>& highlighted() const { return m_highlighted; }
    std::uint64_t highlightCount() const { return m_highlightChanges; }
    void setHighlighted(std::vector<AcDbObjectId> ids);

    OzkSystemVariables& variables() { return m_vars; }
    OzkLispFunctions& lisp() { return m_lisp; }
    OzkSelectionSets& selections() { return m_selections; }
    OzkUcsTable& ucs() { return m_ucs; }
    OzkProgressMeter& progress() { return m_progress; }

    AcDbDatabase* workingDatabase() const;
    const OzkUcs& currentUcs() const { return m_ucs.current(workingDatabase()); }
    // The last point entered (current UCS), the base of relative point input.
    AcGePoint3d lastPoint() const { return m_lastPoint; }
    void setLastPoint(const AcGePoint3d& p) { m_lastPoint = p; }

    // The module whose code runs now (null for the host itself): the loader marks it around every
    // call into a module, so definitions made by that code belong to that module.
    const void* currentModule() const { return m_modules.empty() ? nullptr : m_modules.back(); }
    void pushModule(const void* module) { m_modules.push_back(module); }
    void popModule() { m_modules.pop_back(); }

    // A fresh "Command: " prompt is due (acedPostCommandPrompt); the command loop takes the mark
    // when it shows its prompt.
    void postCommandPrompt() { m_promptDue = true; }
    bool commandPromptDue() const { return m_promptDue; }
    bool takeCommandPromptDue() { bool due = m_promptDue; m_promptDue = false; return due; }
    // Nested command depth: queued command strings wait until no command runs.
    bool isCommandActive() const { return m_commandDepth > 0; }
    int commandDepth() const { return m_commandDepth; }
    void enterCommand() { ++m_commandDepth; }
    void leaveCommand() { --m_commandDepth; }

    // The current layer of a drawing (CLAYER), "0" until set.
    std::string currentLayer(const AcDbDatabase* db) const;
    void setCurrentLayer(const AcDbDatabase* db, std::string name) { m_clayer[db] = std::move(name); }

    // The full file name of the current drawing (for DWGNAME and DWGPREFIX); the document manager
    // installs its provider, the default takes the working database's file name.
    void setDrawingNameProvider(std::function<std::string()> f) { m_drawingName = std::move(f); }
    std::string drawingName() const;

    // Everything the editor keeps about a drawing that is being closed.
    void forgetDatabase(const AcDbDatabase* db);

private:
    void defineDrawingVariables();

    std::shared_ptr<OzkTranscript> m_transcript;
    std::shared_ptr<OzkTranscriptLog> m_log;
    std::shared_ptr<OzkInputSource> m_input;
    std::shared_ptr<OzkDisplay> m_display;
    std::vector<OzkInputRequest> m_requests;
    std::vector<AcDbObjectId> m_highlighted;
    std::uint64_t m_highlightChanges = 0;
    OzkSystemVariables m_vars;
    OzkLispFunctions m_lisp;
    OzkSelectionSets m_selections;
    OzkUcsTable m_ucs;
    OzkProgressMeter m_progress;
    std::vector<const void*> m_modules;
    std::map<const AcDbDatabase*, std::string> m_clayer;
    std::function<std::string()> m_drawingName;
    TransparentCommands m_transparent;
    AcGePoint3d m_lastPoint;
    int m_commandDepth = 0;
    int m_promptDepth = 0;
    int m_commandPromptDepth = 0;
    bool m_inputEnded = false;
    bool m_promptDue = false;
    WrongAnswers m_wrongAnswers = WrongAnswers::kAskFromTheSameLine;
    bool m_gaveUp = false;
};

OzkEditor& ozkEditor();

// Marks a module's code as running for the scope's lifetime.
class OzkModuleScope {
public:
    explicit OzkModuleScope(const void* module) { ozkEditor().pushModule(module); }
    ~OzkModuleScope() { ozkEditor().popModule(); }
    OzkModuleScope(const OzkModuleScope&) = delete;
    OzkModuleScope& operator=(const OzkModuleScope&) = delete;
};

// Marks a command as running for the scope's lifetime.
class OzkCommandScope {
public:
    OzkCommandScope() { ozkEditor().enterCommand(); }
    ~OzkCommandScope() { ozkEditor().leaveCommand(); }
    OzkCommandScope(const OzkCommandScope&) = delete;
    OzkCommandScope& operator=(const OzkCommandScope&) = delete;
};
