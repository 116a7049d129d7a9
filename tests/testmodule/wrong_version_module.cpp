// A module built against another version of the host interface: the host must refuse it unopened.
#include "rx/app_messages.h"

OZK_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId)
{
    (void)msg;
    (void)appId;
    return AcRx::kRetOK;
}

OZK_EXPORT int acrxGetApiVersion()
{
    return OZK_ACRX_API_VERSION - 1;
}
