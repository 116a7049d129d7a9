// What the module adds to the host's application base: its LISP functions and its load and unload steps.
#include "host/form_app.h"

#include <array>

#include "dialog/show_dialog.h"
#include "projection/module_options.h"
#include "projection/projection_settings.h"
#include "runs/kept_settings.h"
#include "runs/lisp_entry.h"
#include "runs/made_pictures.h"
#include "runs/option_entry.h"
#include "runs/sdi_guard.h"

namespace ozkpro {

namespace {

// Both commands open the dialog, which offers the version text itself (its "?" button); both may be
// used inside another command.
constexpr std::array<AcRxCommandEntry, 2> kCommands{{
    {"OZK", "_OZKVERS", "O029", ACRX_CMD_TRANSPARENT, showAxonometryDialog},
    {"OZK", "_OZKPRO", "OZKPRO", ACRX_CMD_TRANSPARENT, showAxonometryDialog},
}};

// The position is the function code the host is given: c:ozksdi 0, c:ozksel 1, c:ozkpro 2,
// ozkpro-option 3.
constexpr std::array<AcRxLispEntry, 4> kLispFunctions{{
    {"c:ozksdi", lispOzksdi, true},
    {"c:ozksel", lispOzksel, true},
    {"c:ozkpro", lispOzkpro, true},
    {"ozkpro-option", lispOzkproOption, true},
}};

}  // namespace

AcRx::AppRetCode CFormApp::On_kInitAppMsg(void* appId)
{
    const AcRx::AppRetCode result = AcRxArxApp::On_kInitAppMsg(appId);
    projectionSettings.segmentCount = kLoadTimeSegmentCount;
    sdiChangedByApp = false;
    projectionSettings.mirrorSign = kLoadTimeMirrorSign;
    resetOptions();
    loadKeptSettings();
    startNotingPictures();
    return result;
}

AcRx::AppRetCode CFormApp::On_kUnloadAppMsg(void* appId)
{
    const AcRx::AppRetCode result = AcRxArxApp::On_kUnloadAppMsg(appId);
    destroyAxonometryDialog();
    stopNotingPictures();
    restoreSingleDocumentMode();
    return result;
}

std::span<const AcRxCommandEntry> CFormApp::commandTable() const
{
    return kCommands;
}

std::span<const AcRxLispEntry> CFormApp::lispTable() const
{
    return kLispFunctions;
}

}  // namespace ozkpro
