// The host's main window: document tabs over the drawing view, the command line docked below, the
// status bar with the cursor's coordinates and the progress meter, and the File menu.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QMainWindow>

#include "host_session.h"

class AcApDocument;
class QDockWidget;
class QLabel;
class QMenu;
class QProgressBar;
class QTabBar;
class OzkCommandLine;
class OzkDrawingView;
class OzkGuiInput;
class OzkLayersPanel;

class OzkMainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit OzkMainWindow(OzkGuiInput& input, QWidget* parent = nullptr);

    OzkDrawingView& view() const { return *m_view; }
    OzkCommandLine& commandLine() const { return *m_commandLine; }
    // The parent of the host's tool windows (the axonometry dialog shows as one).
    QWidget* toolWindowParent() { return this; }

    // Shows the documents as they are now: a tab each, the current one in the view.
    void syncDocuments();
    // The progress meter's state, shown in the status bar.
    void showProgress();
    // Runs a command as if typed, once the command line is back at "Command: "; while a command runs
    // the status bar says why nothing happens.
    void runCommand(const std::string& line);
    // The same for a command that takes several lines (each a line typed); false when a command runs.
    bool runCommandLines(const std::vector<std::string>& lines);
    OzkLayersPanel& layersPanel() const { return *m_layers; }
    void addRecentFile(const QString& path);

    // The questions the session asks the user about unsaved work: "Save changes to NAME?" as a
    // message box, and where to save a drawing as a file dialog that proposes the drawing's version.
    OzkPersonQuestions::SaveAnswer askToSave(const AcApDocument& doc);
    std::optional<OzkPersonQuestions::Target> askWhereToSave(const AcApDocument& doc);
    // Ends the session the way QUIT does (asking about unsaved work); a command that runs is
    // cancelled first.
    void quit();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildMenus();
    void openDrawing();
    void saveDrawingAs();
    void exportPdf();
    void updateRecentMenu();
    void tabChosen(int index);
    void tabCloseRequested(int index);
    // The command line waits at "Command: " (no command runs, no prompt of one waits).
    bool atCommandPrompt() const;
    // Runs the line as soon as the command line is back at "Command: ".
    void runWhenIdle(const std::string& line);

    OzkGuiInput& m_input;
    OzkDrawingView* m_view;
    OzkCommandLine* m_commandLine;
    QTabBar* m_tabs;
    QLabel* m_coordinates;
    QLabel* m_progressLabel;
    QProgressBar* m_progress;
    QMenu* m_recentMenu = nullptr;
    QDockWidget* m_commandDock = nullptr;
    OzkLayersPanel* m_layers = nullptr;
    bool m_syncing = false;
    bool m_docksSized = false;
    std::string m_idleLine;  // waits for the command prompt
};

// A path as the command line reads it: in double quotes when it holds a blank.
std::string ozkQuotedPath(const QString& path);
