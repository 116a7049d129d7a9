// The axonometry dialog's tests share this: the module's resources attached, the dialog shown by its
// command, and its controls by id.
#pragma once

#include <memory>
#include <string>

#include "ap/document_manager.h"
#include "dialog/axonometry_dialog.h"
#include "dialog/module_resources.h"
#include "dialog/show_dialog.h"
#include "module_test_support.h"
#include "ui/resources.h"

class AxonometryDialogTest : public ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        std::string error;
        instance = OzkModuleInstance::load("ozkpro.arx", &ozkpro::moduleResourceData, error);
        ASSERT_TRUE(instance) << error;
        ASSERT_TRUE(ozkpro::attachModuleResources(instance.get()));
    }
    void TearDown() override
    {
        ozkpro::destroyAxonometryDialog();
        ozkpro::detachModuleResources();
        acDocManager->closeAll();
        ModuleTest::TearDown();
    }
    // The dialog shown by the command, as a user sees it.
    HWND shown()
    {
        ozkpro::showAxonometryDialog();
        return ozkpro::axonometryDialog ? ozkpro::axonometryDialog->m_hWnd : nullptr;
    }
    HWND item(int id) const { return GetDlgItem(ozkpro::axonometryDialog->m_hWnd, id); }
    bool checked(int id) const { return SendMessage(item(id), BM_GETCHECK, 0, 0) == BST_CHECKED; }
    std::string field() const { return ozkWindowText(item(ozkpro::IDC_SEGMENTS)); }

    std::unique_ptr<OzkModuleInstance> instance;
};
