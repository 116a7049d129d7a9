// One run of the host program: the documents and modules it starts with, the command loop over its
// input, and the exit status it ends with.
#pragma once

#include <fstream>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "ed/input_source.h"
#include "rx/command_processor.h"

class AcApDocument;

// How the window asks its user about unsaved work: a message box and a file dialog. Without them, and
// for the lines of a script, the host asks on the command line.
struct OzkPersonQuestions {
    enum class SaveAnswer { kSave, kDiscard, kCancel };
    // "Save changes to NAME?" with Save, Don't save and Cancel.
    std::function<SaveAnswer(const AcApDocument& doc)> saveChanges;
    // Where to save a drawing that has no file of its own yet (or is a read-only copy): a path and a
    // version name ("R2018"); nullopt when the user cancelled.
    struct Target {
        std::string path;
        std::string version;
    };
    std::function<std::optional<Target>(const AcApDocument& doc)> saveAs;
};

struct OzkHostOptions {
    std::vector<std::string> drawings;
    std::vector<std::string> modules;   // --load; empty: the module the host was built with
    std::vector<std::string> supportDirs;
    std::string script;                 // empty: the terminal (or standard input when it is not one)
    std::string log;                    // --log: the command line's text goes to this file too
    // Answers from the program that drives the session (the batch converter), used instead of a
    // script or the terminal.
    std::shared_ptr<OzkLineInput> input;
    // That input is a person's (the window's command line): host errors are reported and the session
    // goes on, as at the terminal.
    bool interactiveInput = false;
    bool strict = false;                // unknown commands stop the run; objects left open or changed
                                        // without write access fail it
    std::string defaultModule;          // loaded when no --load is given (a missing file is a warning)
    // The user's profile is read but never written: the batch converter takes the user's settings
    // and must not change them.
    bool readOnlyProfile = false;
    bool undo = true;                   // the documents record their changes for U, UNDO and REDO
    OzkPersonQuestions questions;       // the window's; none headless
};

class OzkHostSession {
public:
    explicit OzkHostSession(OzkHostOptions options);
    ~OzkHostSession();

    // Starts, runs the input to its end (or QUIT, or a host error) and shuts down; the exit status.
    int run();

    // For the host commands.
    OzkCommandProcessor& processor() { return m_processor; }
    // A host error: reported as "ozkhost: message". Reading a script, it stops the run with status 1;
    // at the terminal the user goes on.
    void hostError(const std::string& message);
    void requestQuit() { m_quit = true; }
    bool interactive() const { return m_interactive; }
    // The window's questions, when a person at the window gives the answers now (not the lines of
    // the script it was started with); null otherwise.
    const OzkPersonQuestions* personQuestions() const;
    // A person gives the answers now (at the terminal, or in the window), not a script.
    bool answeredByAPerson() const { return m_interactive && !(m_input && m_input->readingScript()); }
    bool strict() const { return m_options.strict; }

private:
    bool start();
    bool openLog();
    void commandLoop();
    void checkObjectRules();
    void shutdown();
    void installInput();

    OzkHostOptions m_options;
    std::ifstream m_script;  // read by the input source until shutdown
    std::shared_ptr<OzkLineInput> m_input;
    OzkCommandProcessor m_processor;
    std::vector<std::string> m_reportedOpen;
    int m_status = 0;
    bool m_quit = false;
    bool m_interactive = false;
    bool m_rulesBroken = false;
};
