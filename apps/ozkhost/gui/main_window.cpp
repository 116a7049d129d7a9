// The main window: documents as tabs, menus, drag and drop of drawings, the status bar.
#include "main_window.h"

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
#include <QMenuBar>
#include <QMimeData>
#include <QProgressBar>
#include <QSettings>
#include <QStatusBar>
#include <QTabBar>
#include <QVBoxLayout>

#include <filesystem>

#include "ap/document_manager.h"
#include "command_line.h"
#include "drawing_view.h"
#include "ed/editor_session.h"
#include "gui_input.h"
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
    const std::string p = path.toStdString();
    return p.find_first_of(" \t") == std::string::npos ? p : "\"" + p + "\"";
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
    connect(m_tabs, &QTabBar::currentChanged, this, &OzkMainWindow::tabChosen);

    auto* dock = new QDockWidget(tr("Command line"), this);
    dock->setObjectName(QStringLiteral("commandLineDock"));
    dock->setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    m_commandLine = new OzkCommandLine(input, dock);
    dock->setWidget(m_commandLine);
    addDockWidget(Qt::BottomDockWidgetArea, dock);
    resizeDocks({dock}, {180}, Qt::Vertical);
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
    file->addAction(tr("Save &As..."), QKeySequence::SaveAs, this, &OzkMainWindow::saveDrawingAs);
    file->addAction(tr("Export &PDF..."), this, &OzkMainWindow::exportPdf);
    file->addAction(tr("&Close"), QKeySequence::Close, this, [this] { runCommand("CLOSE"); });
    file->addSeparator();
    file->addAction(tr("&Quit"), QKeySequence::Quit, this, [this] { close(); });
    QMenu* view = menuBar()->addMenu(tr("&View"));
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

void OzkMainWindow::runCommand(const std::string& line)
{
    if (!m_input.isWaiting() || ozkEditor().isCommandActive() || !ozkEditor().isAtCommandPrompt()) {
        statusBar()->showMessage(tr("A command is running: finish it or press Esc first."), 5000);
        return;
    }
    m_input.submit(line);
}

void OzkMainWindow::openDrawing()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Open drawing"), QString(), tr("DXF drawings (*.dxf);;All files (*)"));
    if (path.isEmpty())
        return;
    addRecentFile(path);
    runCommand("OPEN " + ozkQuotedPath(path));
}

void OzkMainWindow::saveDrawingAs()
{
    AcApDocument* doc = acDocManager->curDocument();
    if (!doc)
        return;
    static const char* const kVersions[] = {"R2018", "R2013", "R2010", "R2007", "R2004", "R2000"};
    QStringList filters;
    for (const char* v : kVersions)
        filters << tr("DXF %1 (*.dxf)").arg(QLatin1String(v));
    QString chosen;
    const QString path = QFileDialog::getSaveFileName(this, tr("Save drawing as"), QString::fromStdString(doc->fileName()),
                                                      filters.join(QStringLiteral(";;")), &chosen);
    if (path.isEmpty())
        return;
    const qsizetype index = filters.indexOf(chosen);
    const std::string version = kVersions[index < 0 ? 0 : index];
    addRecentFile(path);
    runCommand("SAVEAS " + version + " " + ozkQuotedPath(path));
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
        const QString name = QFileInfo(QString::fromStdString(docs[i]->fileName())).fileName();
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
    setWindowTitle(doc ? QStringLiteral("%1 - ozkhost").arg(QString::fromStdString(doc->fileName())) : QStringLiteral("ozkhost"));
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
    // A long command runs on this thread: let the window repaint now and then, without taking input.
    static QElapsedTimer sinceRepaint;
    if (!sinceRepaint.isValid() || sinceRepaint.elapsed() > 50) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        sinceRepaint.restart();
    }
}

void OzkMainWindow::closeEvent(QCloseEvent* event)
{
    // Closing ends the session at the next prompt; a command that is running finishes first.
    m_input.close();
    event->accept();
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
