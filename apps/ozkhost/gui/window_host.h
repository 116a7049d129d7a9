// Runs the host with its window: the same session as the headless host, its input and output
// through the window's command line, view and message boxes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host_session.h"

class OzkBusyInput;
class OzkGuiInput;
class OzkMainWindow;

// Whether a window can be shown: a display to show it on, or a Qt platform named outright
// (QT_QPA_PLATFORM, such as "offscreen").
bool ozkWindowSystemAvailable();

// The window and the session in it, wired together: the editor's transcript, display, progress
// meter, dialogs and message boxes go to the window while it lives. A QApplication must exist.
class OzkWindowHost {
public:
    // The script's lines run first, as if typed; then the window's command line.
    OzkWindowHost(OzkHostOptions options, std::vector<std::string> scriptLines = {});
    ~OzkWindowHost();
    OzkWindowHost(const OzkWindowHost&) = delete;
    OzkWindowHost& operator=(const OzkWindowHost&) = delete;

    OzkMainWindow& window() { return *m_window; }
    OzkGuiInput& input() { return *m_input; }
    // Shows the window and runs the session until the window is closed or QUIT ends it; its exit status.
    int run();

private:
    OzkHostOptions m_options;
    std::shared_ptr<OzkGuiInput> m_input;
    std::unique_ptr<OzkMainWindow> m_window;
    std::unique_ptr<OzkBusyInput> m_busy;
};

// Makes the window's texts, and Qt's own, follow the system's language (Russian or English; another
// language gets English). Call once a QApplication exists.
void ozkInstallTranslations();

// Opens the window on a new QApplication, runs the session in it and returns its exit status.
int ozkRunWithWindow(OzkHostOptions options, int& argc, char** argv);
