// The host in its window: the application, the backends, and the session.
#include "window_host.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdlib>
#include <fstream>

#include "ap/document_manager.h"
#include "busy_input.h"
#include "command_line.h"
#include "drawing_view.h"
#include "ed/editor_session.h"
#include "ed/user_break.h"
#include "gui_backends.h"
#include "gui_input.h"
#include "main_window.h"
#include "ui_qt/qt_message_box.h"
#include "ui_qt/qt_ui_backend.h"

namespace {

bool hasVariable(const char* name)
{
    const char* v = std::getenv(name);
    return v && *v;
}

}  // namespace

bool ozkWindowSystemAvailable()
{
    return hasVariable("DISPLAY") || hasVariable("WAYLAND_DISPLAY") || hasVariable("QT_QPA_PLATFORM");
}

OzkWindowHost::OzkWindowHost(OzkHostOptions options, std::vector<std::string> scriptLines)
    : m_options(std::move(options)), m_input(std::make_shared<OzkGuiInput>(std::move(scriptLines))),
      m_window(std::make_unique<OzkMainWindow>(*m_input)), m_busy(std::make_unique<OzkBusyInput>(*m_input))
{
    OzkEditor& ed = ozkEditor();
    ed.setTranscript(std::make_shared<OzkGuiTranscript>(m_window->commandLine()));
    ed.setDisplay(std::make_shared<OzkViewDisplay>(m_window->view()));
    ed.progress().setLive(false);
    OzkMainWindow* window = m_window.get();
    OzkBusyInput* busy = m_busy.get();
    // While work runs, the window shows its progress, repaints and takes Esc as a request to stop.
    ed.progress().setObserver([window, busy](const OzkProgressMeter&) {
        window->showProgress();
        busy->catchUp();
    });
    ozkSetUserInputPoll([busy] { busy->catchUp(); });
    QObject::connect(m_input.get(), &OzkGuiInput::waitingForInput, busy, &OzkBusyInput::replay);
    // The session asks the user about unsaved work through the window.
    m_options.questions.saveChanges = [window](const AcApDocument& doc) { return window->askToSave(doc); };
    m_options.questions.saveAs = [window](const AcApDocument& doc) { return window->askWhereToSave(doc); };
    // Work queued to a document while the command prompt waits (by a dialog's button) runs at once.
    OzkGuiInput* input = m_input.get();
    acDocManager->setQueuedInputObserver([input] { input->wakeForQueuedWork(); });
    // Dialogs become tool windows of the main window; message boxes are Qt's, over it.
    ozkSetUiBackend(std::make_shared<OzkQtUiBackend>(window));
    ozkSetMessageBoxBackend(std::make_shared<OzkTranscribedMessageBox>(std::make_shared<OzkQtMessageBox>(window)));
}

OzkWindowHost::~OzkWindowHost()
{
    OzkEditor& ed = ozkEditor();
    ozkSetMessageBoxBackend(nullptr);
    ozkSetUiBackend(nullptr);
    acDocManager->setQueuedInputObserver(nullptr);
    ozkSetUserInputPoll(nullptr);
    ed.progress().setObserver(nullptr);
    ed.setDisplay(nullptr);
    if (auto* transcript = dynamic_cast<OzkGuiTranscript*>(&ed.transcript()))
        transcript->flush();
    ed.setTranscript(std::make_shared<OzkStreamTranscript>(stdout));
}

int OzkWindowHost::run()
{
    m_window->show();
    OzkHostOptions options = m_options;
    options.script.clear();  // the window reads it
    options.input = m_input;
    options.interactiveInput = true;
    return OzkHostSession(std::move(options)).run();
}

void ozkInstallTranslations()
{
    // Each translator lives as long as the application; installed again, the old ones go first.
    static QTranslator own, qt;
    QCoreApplication::removeTranslator(&own);
    QCoreApplication::removeTranslator(&qt);
    const QLocale locale;
    if (own.load(locale, QStringLiteral("ozkhost"), QStringLiteral("_"), QStringLiteral(":/i18n")))
        QCoreApplication::installTranslator(&own);
    if (qt.load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qt);
}

int ozkRunWithWindow(OzkHostOptions options, int& argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("OzkPro"));
    QApplication::setApplicationName(QStringLiteral("ozkhost"));
    ozkInstallTranslations();

    std::vector<std::string> scriptLines;
    if (!options.script.empty()) {
        std::ifstream in(options.script);
        if (!in) {
            std::fprintf(stderr, "ozkhost: %s: cannot open the script\n", options.script.c_str());
            return 1;
        }
        for (std::string line; std::getline(in, line);) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            scriptLines.push_back(std::move(line));
        }
        if (!scriptLines.empty() && scriptLines.front().rfind("\xEF\xBB\xBF", 0) == 0)
            scriptLines.front().erase(0, 3);
    }
    OzkWindowHost host(std::move(options), std::move(scriptLines));
    return host.run();
}
