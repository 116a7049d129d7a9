// The main window: documents as tabs, menus, drag and drop of drawings, the status bar.
#include "main_window.h"

#include <algorithm>
#include <utility>

#include <QAbstractButton>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QSettings>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include <filesystem>

#include "ap/document_manager.h"
#include "command_line.h"
#include "drawing_dump.h"
#include "drawing_view.h"
#include "ed/editor_session.h"
#include "ed/user_break.h"
#include "gui_backends.h"
#include "gui_input.h"
#include "layers_panel.h"
#include "view_settings.h"

namespace {

constexpr int kRecentFiles = 8;
const char* const kRecentKey = "recentFiles";

bool isDrawingFile(const QString& path)
{
    return QFileInfo(path).suffix().compare(QLatin1String("dxf"), Qt::CaseInsensitive) == 0;
}

}  // namespace

std::string ozkQuotedPath(const QString& path)
{
    return ozkQuotedName(path.toStdString());
}

OzkMainWindow::OzkMainWindow(OzkGuiInput& input, QWidget* parent) : QMainWindow(parent), m_input(input)
{
    setWindowTitle(QStringLiteral("ozkhost"));
    setAcceptDrops(true);
    resize(1200, 800);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_tabs = new QTabBar(central);
    m_tabs->setObjectName(QStringLiteral("documentTabs"));
    m_tabs->setExpanding(false);
    m_tabs->setDocumentMode(true);
    m_view = new OzkDrawingView(input, central);
    layout->addWidget(m_tabs);
    layout->addWidget(m_view, 1);
    setCentralWidget(central);
    m_tabs->setTabsClosable(true);
    connect(m_tabs, &QTabBar::currentChanged, this, &OzkMainWindow::tabChosen);
    connect(m_tabs, &QTabBar::tabCloseRequested, this, &OzkMainWindow::tabCloseRequested);

    auto* dock = new QDockWidget(tr("Command line"), this);
    dock->setObjectName(QStringLiteral("commandLineDock"));
    dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    m_commandLine = new OzkCommandLine(input, dock);
    dock->setWidget(m_commandLine);
    addDockWidget(Qt::BottomDockWidgetArea, dock);
    m_commandDock = dock;

    auto* layersDock = new QDockWidget(tr("Layers"), this);
    layersDock->setObjectName(QStringLiteral("layersDock"));
    m_layers = new OzkLayersPanel([this](const std::vector<std::string>& lines) { return runCommandLines(lines); },
                                  layersDock);
    layersDock->setWidget(m_layers);
    addDockWidget(Qt::RightDockWidgetArea, layersDock);
    connect(m_view, &OzkDrawingView::textTyped, m_commandLine, &OzkCommandLine::typeText);

    m_coordinates = new QLabel(this);
    m_coordinates->setObjectName(QStringLiteral("coordinates"));
    m_coordinates->setMinimumWidth(260);
    m_progressLabel = new QLabel(this);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progressMeter"));
    m_progress->setMaximumWidth(300);
    m_progressLabel->hide();
    m_progress->hide();
    statusBar()->addWidget(m_coordinates);
    statusBar()->addPermanentWidget(m_progressLabel);
    statusBar()->addPermanentWidget(m_progress);
    connect(m_view, &OzkDrawingView::cursorMoved, this, [this](double x, double y, double z) {
        m_coordinates->setText(QStringLiteral("%1, %2, %3").arg(x, 0, 'f', 4).arg(y, 0, 'f', 4).arg(z, 0, 'f', 4));
    });
    connect(&m_input, &OzkGuiInput::waitingForInput, this, &OzkMainWindow::syncDocuments);

    buildMenus();
    m_commandLine->inputField()->setFocus();
}

void OzkMainWindow::buildMenus()
{
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addAction(tr("&New"), QKeySequence::New, this, [this] { runCommand("NEW"); });
    file->addAction(tr("&Open..."), QKeySequence::Open, this, &OzkMainWindow::openDrawing);
    m_recentMenu = file->addMenu(tr("Open &Recent"));
    file->addAction(tr("&Save"), QKeySequence::Save, this, [this] { runCommand("QSAVE"); });
    file->addAction(tr("Save &As..."), QKeySequence::SaveAs, this, &OzkMainWindow::saveDrawingAs);
    file->addAction(tr("Export &PDF..."), this, &OzkMainWindow::exportPdf);
    file->addAction(tr("&Close"), QKeySequence::Close, this, [this] { runCommand("CLOSE"); });
    file->addSeparator();
    file->addAction(tr("&Quit"), QKeySequence::Quit, this, [this] { quit(); });
    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    edit->addAction(tr("&Undo"), QKeySequence::Undo, this, [this] { runCommand("U"); });
    QAction* redo = edit->addAction(tr("&Redo"), this, [this] { runCommand("REDO"); });
    QList<QKeySequence> redoKeys{QKeySequence(Qt::CTRL | Qt::Key_Y)};
    for (const QKeySequence& k : QKeySequence::keyBindings(QKeySequence::Redo))
        if (!redoKeys.contains(k))
            redoKeys.push_back(k);
    redo->setShortcuts(redoKeys);
    QMenu* view = menuBar()->addMenu(tr("&View"));
    if (auto* layers = findChild<QDockWidget*>(QStringLiteral("layersDock")))
        view->addAction(layers->toggleViewAction());
    view->addAction(tr("Zoom &Extents"), this, [this] { m_view->zoomExtents(); });
    view->addAction(tr("Zoom &Previous"), this, [this] { m_view->zoomPrevious(); });
    view->addSeparator();
    QAction* light = view->addAction(tr("&Light Background"));
    light->setCheckable(true);
    light->setChecked(m_view->lightBackground());
    connect(light, &QAction::toggled, this, [this](bool on) {
        m_view->setLightBackground(on);
        ozkSetLightBackground(on);
    });
    // Lineweights are a variable of the drawing (LWDISPLAY): the switch shows the current one's.
    QAction* weights = view->addAction(tr("Show Line&weights"));
    weights->setCheckable(true);
    connect(view, &QMenu::aboutToShow, this, [this, weights] {
        const AcApDocument* doc = acDocManager->curDocument();
        weights->setChecked(doc && doc->database()->look().lineWeightDisplay);
    });
    connect(weights, &QAction::triggered, this,
            [this](bool on) { runCommand(std::string("SETVAR LWDISPLAY ") + (on ? "1" : "0")); });
    updateRecentMenu();
}

bool OzkMainWindow::atCommandPrompt() const
{
    return m_input.isWaiting() && !ozkEditor().isCommandActive() && ozkEditor().isAtCommandPrompt();
}

bool OzkMainWindow::runCommandLines(const std::vector<std::string>& lines)
{
    if (!atCommandPrompt()) {
        statusBar()->showMessage(tr("A command is running: finish it or press Esc first."), 5000);
        return false;
    }
    for (const std::string& line : lines)
        m_input.submit(line);
    return true;
}

void OzkMainWindow::runCommand(const std::string& line)
{
    runCommandLines({line});
}

void OzkMainWindow::openDrawing()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Open drawing"), QString(), tr("DXF drawings (*.dxf);;All files (*)"));
    if (path.isEmpty())
        return;
    addRecentFile(path);
    runCommand("OPEN " + ozkQuotedPath(path));
}

std::optional<OzkPersonQuestions::Target> OzkMainWindow::askWhereToSave(const AcApDocument& doc)
{
    // The versions SAVEAS writes, newest first; the drawing's own is proposed.
    static const char* const kVersions[] = {"R2018", "R2013", "R2010", "R2007", "R2004", "R2000", "R12"};
    const QString own = QString::fromLatin1(ozkReleaseName(static_cast<int>(doc.saveVersion())));
    QStringList filters;
    std::vector<std::string> versions;  // of the filters, in turn
    QString proposed;
    for (const char* v : kVersions) {
        filters << tr("DXF %1 (*.dxf)").arg(QLatin1String(v));
        versions.emplace_back(v);
        if (own == QLatin1String(v))
            proposed = filters.back();
    }
    if (proposed.isEmpty()) {  // a version SAVEAS does not name (R14): saved as it is
        filters.prepend(tr("DXF %1 (*.dxf)").arg(own));
        versions.insert(versions.begin(), std::string());
        proposed = filters.front();
    }
    QFileDialog dialog(this, tr("Save drawing as"), QString::fromStdString(doc.fileName()));
    dialog.setObjectName(QStringLiteral("saveAsDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(proposed);
    dialog.setDefaultSuffix(QStringLiteral("dxf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString path = dialog.selectedFiles().front();
    ozkTranscribeAnswer(dialog.windowTitle().toStdString(), "", path.toStdString());
    const qsizetype index = filters.indexOf(dialog.selectedNameFilter());
    addRecentFile(path);
    return OzkPersonQuestions::Target{path.toStdString(),
                                      index >= 0 ? versions[static_cast<std::size_t>(index)] : std::string()};
}

void OzkMainWindow::saveDrawingAs()
{
    AcApDocument* doc = acDocManager->curDocument();
    if (!doc)
        return;
    const std::optional<OzkPersonQuestions::Target> target = askWhereToSave(*doc);
    if (!target)
        return;
    runCommand("SAVEAS " + (target->version.empty() ? std::string() : target->version + " ") +
               ozkQuotedPath(QString::fromStdString(target->path)));
}

OzkPersonQuestions::SaveAnswer OzkMainWindow::askToSave(const AcApDocument& doc)
{
    syncDocuments();  // the drawing asked about is the one on show
    const QString name = QFileInfo(QString::fromStdString(doc.fileName())).fileName();
    QMessageBox box(QMessageBox::Warning, QStringLiteral("ozkhost"), tr("Save changes to %1?").arg(name),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setObjectName(QStringLiteral("saveChangesBox"));
    box.button(QMessageBox::Save)->setText(tr("Save"));
    box.button(QMessageBox::Discard)->setText(tr("Don't save"));
    box.button(QMessageBox::Cancel)->setText(tr("Cancel"));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    const int answer = box.exec();
    // The question and its answer stand on the command line (and in the session's log).
    const char* given = answer == QMessageBox::Save ? "Save" : answer == QMessageBox::Discard ? "Don't save" : "Cancel";
    ozkTranscribeAnswer("ozkhost", box.text().toStdString() + "\n", given);
    if (answer == QMessageBox::Save)
        return OzkPersonQuestions::SaveAnswer::kSave;
    if (answer == QMessageBox::Discard)
        return OzkPersonQuestions::SaveAnswer::kDiscard;
    return OzkPersonQuestions::SaveAnswer::kCancel;
}

void OzkMainWindow::quit()
{
    runWhenIdle("QUIT");
}

void OzkMainWindow::runWhenIdle(const std::string& line)
{
    if (atCommandPrompt()) {
        m_input.submit(line);
        return;
    }
    // What runs is cancelled first (a long run stops at its next check), and the line waits.
    const bool waiting = !m_idleLine.empty();
    m_idleLine = line;
    m_input.cancel();
    ozkRequestUserBreak();
    if (waiting)
        return;
    auto* poll = new QTimer(this);
    connect(poll, &QTimer::timeout, this, [this, poll] {
        if (m_input.isClosed()) {
            poll->deleteLater();
            return;
        }
        if (!atCommandPrompt())
            return;
        poll->deleteLater();
        m_input.submit(std::exchange(m_idleLine, std::string()));
    });
    poll->start(50);
}

void OzkMainWindow::exportPdf()
{
    AcApDocument* doc = acDocManager->curDocument();
    if (!doc)
        return;
    const QString suggested = QString::fromStdString(std::filesystem::path(doc->fileName()).replace_extension(".pdf").string());
    const QString path = QFileDialog::getSaveFileName(this, tr("Export PDF"), suggested, tr("PDF files (*.pdf)"));
    if (path.isEmpty())
        return;
    // The sheet, orientation and scale are asked at the command line, their defaults a bare Enter away.
    runCommand("EXPORTPDF " + ozkQuotedPath(path));
}

void OzkMainWindow::addRecentFile(const QString& path)
{
    QSettings settings;
    QStringList files = settings.value(QLatin1String(kRecentKey)).toStringList();
    const QString full = QFileInfo(path).absoluteFilePath();
    files.removeAll(full);
    files.prepend(full);
    while (files.size() > kRecentFiles)
        files.removeLast();
    settings.setValue(QLatin1String(kRecentKey), files);
    updateRecentMenu();
}

void OzkMainWindow::updateRecentMenu()
{
    m_recentMenu->clear();
    const QStringList files = QSettings().value(QLatin1String(kRecentKey)).toStringList();
    for (const QString& f : files)
        m_recentMenu->addAction(f, this, [this, f] { runCommand("OPEN " + ozkQuotedPath(f)); });
    m_recentMenu->setEnabled(!files.isEmpty());
}

void OzkMainWindow::syncDocuments()
{
    m_syncing = true;
    AcApDocManager* dm = acDocManager;
    const std::vector<AcApDocument*> docs = dm->documents();
    while (m_tabs->count() > static_cast<int>(docs.size()))
        m_tabs->removeTab(m_tabs->count() - 1);
    int current = -1;
    for (std::size_t i = 0; i < docs.size(); ++i) {
        QString name = QFileInfo(QString::fromStdString(docs[i]->fileName())).fileName();
        if (docs[i]->isReadOnly())
            name = tr("%1 (read-only)").arg(name);
        if (docs[i]->isModified())
            name += QStringLiteral(" *");
        if (static_cast<int>(i) >= m_tabs->count())
            m_tabs->addTab(name);
        else
            m_tabs->setTabText(static_cast<int>(i), name);
        m_tabs->setTabToolTip(static_cast<int>(i), QString::fromStdString(docs[i]->fileName()));
        if (docs[i] == dm->curDocument())
            current = static_cast<int>(i);
    }
    m_tabs->setCurrentIndex(current);
    AcApDocument* doc = dm->curDocument();
    m_view->showDrawing(doc ? doc->database() : nullptr);
    m_view->refresh();  // the drawing as the last command left it
    m_layers->showDrawing(doc ? doc->database() : nullptr);
    // "[*]" shows the mark of a changed drawing.
    setWindowTitle(doc ? QStringLiteral("%1[*] - ozkhost").arg(QString::fromStdString(doc->fileName())) : QStringLiteral("ozkhost"));
    setWindowModified(doc && doc->isModified());
    m_syncing = false;
}

void OzkMainWindow::tabChosen(int index)
{
    if (m_syncing || index < 0)
        return;
    AcApDocManager* dm = acDocManager;
    if (dm->documentAt(index) == dm->curDocument())
        return;
    runCommand("DOC " + std::to_string(index + 1));
    // Until the command has switched, the tabs show what is current.
    if (ozkEditor().isCommandActive())
        syncDocuments();
}

void OzkMainWindow::tabCloseRequested(int index)
{
    AcApDocManager* dm = acDocManager;
    if (dm->documentAt(index) == dm->curDocument())
        runCommand("CLOSE");
    else
        runCommand("DOC " + std::to_string(index + 1) + " CLOSE");
}

void OzkMainWindow::showProgress()
{
    const OzkProgressMeter& meter = ozkEditor().progress();
    if (!meter.isActive()) {
        m_progress->hide();
        m_progressLabel->hide();
        return;
    }
    m_progressLabel->setText(QString::fromStdString(meter.label()));
    m_progress->setRange(meter.lower(), meter.upper());
    m_progress->setValue(meter.pos());
    m_progressLabel->show();
    m_progress->show();
}

void OzkMainWindow::closeEvent(QCloseEvent* event)
{
    // The session decides: QUIT asks about unsaved work, and ends it unless the user cancels.
    if (m_input.isClosed()) {
        event->accept();
        return;
    }
    event->ignore();
    quit();
}

void OzkMainWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The command line takes a few lines at the bottom; the drawing the rest.
    if (!std::exchange(m_docksSized, true))
        resizeDocks({m_commandDock}, {std::max(120, height() / 6)}, Qt::Vertical);
}

void OzkMainWindow::dragEnterEvent(QDragEnterEvent* event)
{
    for (const QUrl& url : event->mimeData()->urls())
        if (url.isLocalFile() && isDrawingFile(url.toLocalFile())) {
            event->acceptProposedAction();
            return;
        }
}

void OzkMainWindow::dropEvent(QDropEvent* event)
{
    for (const QUrl& url : event->mimeData()->urls()) {
        if (!url.isLocalFile() || !isDrawingFile(url.toLocalFile()))
            continue;
        addRecentFile(url.toLocalFile());
        runCommand("OPEN " + ozkQuotedPath(url.toLocalFile()));
    }
    event->acceptProposedAction();
}
