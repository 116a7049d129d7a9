// Showing the axonometry dialog, and destroying it when the module unloads.
#include "dialog/show_dialog.h"

#include <memory>
#include <new>

#include "ap/document_manager.h"
#include "dialog/axonometry_dialog.h"
#include "dialog/module_resources.h"
#include "ed/editor.h"
#include "projection/module_options.h"
#include "runs/dialog_progress.h"
#include "runs/kept_settings.h"
#include "runs/sdi_guard.h"
#include "ui/main_window.h"

namespace ozkpro {

Dlg* axonometryDialog = nullptr;

namespace {

// The module's resources are the current ones while the dialog is made, and the previous ones again on
// every way out.
class ModuleResourceScope {
public:
    ModuleResourceScope() { acDocManager->pushResourceHandle(moduleResourceHandle()); }
    ~ModuleResourceScope() { acDocManager->popResourceHandle(); }
    ModuleResourceScope(const ModuleResourceScope&) = delete;
    ModuleResourceScope& operator=(const ModuleResourceScope&) = delete;
};

// The dialog follows the current drawing in its caption, and the option table in its controls.
class CurrentDrawingFollower : public AcApDocManagerReactor {
public:
    void documentActivated(AcApDocument* doc) override
    {
        (void)doc;
        if (axonometryDialog)
            axonometryDialog->showCurrentDrawing();
    }
    // The current drawing closing is current while it goes; the next one, if any, is activated after.
    void documentToBeDestroyed(AcApDocument* doc) override
    {
        if (axonometryDialog && acDocManager->documentCount() == 1 && acDocManager->curDocument() == doc)
            axonometryDialog->showDrawing(nullptr);
    }
};

CurrentDrawingFollower currentDrawingFollower;

void showOptionsInDialog()
{
    if (axonometryDialog)
        axonometryDialog->showOptions();
}

bool createAxonometryDialog(CWnd* parent)
{
    const ModuleResourceScope resources;
    std::unique_ptr<Dlg> dialog(new (std::nothrow) Dlg(parent));
    if (!dialog)
        return false;
    if (!dialog->Create(Dlg::IDD, parent)) {
        acutPrintf("\nошибка при создании окна\n");
        return false;
    }
    axonometryDialog = dialog.release();
    axonometryDialogProgress = &axonometryDialog->m_progress;
    acDocManager->addReactor(&currentDrawingFollower);
    setOptionsChangedHandler(showOptionsInDialog);
    return true;
}

}  // namespace

void showAxonometryDialog()
{
    if (!ensureMultiDocumentMode())
        return;
    acedUpdateDisplay();
    CWnd* parent = CWnd::FromHandle(adsw_acadMainWnd());
    if (!axonometryDialog && !createAxonometryDialog(parent))
        return;
    axonometryDialog->showCurrentDrawing();
    axonometryDialog->showOptions();
    axonometryDialog->showLastRun();
    axonometryDialog->ShowWindow(SW_SHOWNORMAL);
}

void destroyAxonometryDialog()
{
    if (!axonometryDialog)
        return;
    axonometryDialogProgress = nullptr;
    setOptionsChangedHandler(nullptr);
    acDocManager->removeReactor(&currentDrawingFollower);
    axonometryDialog->keepChoices();
    saveKeptSettings();
    axonometryDialog->DestroyWindow();
    delete axonometryDialog;
    axonometryDialog = nullptr;
}

}  // namespace ozkpro
