// The module's exported entry points: application messages, interface version and version resource.
#include "host/form_app.h"
#include "rx/app_messages.h"

namespace {

ozkpro::CFormApp theApp;

constexpr AcRxModuleVersion kModuleVersion{
    "0.0.2.9",
    "0.0.2.9",
    "OzkPro ObjectARX application",
    "OzkPro",
    "OzkPro Application",
    "OzkPro",
    "",
    "ozkpro.arx",
};

}  // namespace

OZK_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId)
{
    return theApp.dispatch(msg, appId);
}

ACRX_DEFINE_API_VERSION()

OZK_EXPORT const AcRxModuleVersion* acrxModuleVersion()
{
    return &kModuleVersion;
}
