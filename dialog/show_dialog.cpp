// Showing the axonometry dialog, and destroying it when the module unloads.
#include "dialog/show_dialog.h"

#include <memory>
#include <new>

#include "ap/document_manager.h"
#include "dialog/axonometry_dialog.h"
#include "dialog/module_resources.h"
#include "ed/editor.h"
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
    axonometryDialog->ShowWindow(SW_SHOWNORMAL);
}

void destroyAxonometryDialog()
{
    if (!axonometryDialog)
        return;
    axonometryDialogProgress = nullptr;
    axonometryDialog->keepChoices();
    saveKeptSettings();
    axonometryDialog->DestroyWindow();
    delete axonometryDialog;
    axonometryDialog = nullptr;
}

}  // namespace ozkpro
