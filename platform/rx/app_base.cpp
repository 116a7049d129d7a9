// The application base classes: message dispatch and table-driven registration.
#include "rx/app_base.h"

#include "ed/editor_session.h"
#include "rx/dynamic_linker.h"

AcRxDbxApp::AcRxDbxApp() = default;

AcRx::AppRetCode AcRxDbxApp::dispatch(AcRx::AppMsgCode msg, void* appId)
{
    switch (msg) {
    case AcRx::kInitAppMsg: return On_kInitAppMsg(appId);
    case AcRx::kUnloadAppMsg: return On_kUnloadAppMsg(appId);
    case AcRx::kLoadDwgMsg: return On_kLoadDwgMsg(appId);
    case AcRx::kUnloadDwgMsg: return On_kUnloadDwgMsg(appId);
    case AcRx::kInvkSubrMsg: return On_kInvkSubrMsg(appId);
    case AcRx::kNullMsg:
    case AcRx::kCfgMsg:
    case AcRx::kEndMsg:
    case AcRx::kQuitMsg:
    case AcRx::kSaveMsg:
    case AcRx::kDependencyMsg:
    case AcRx::kNoDependencyMsg:
    case AcRx::kOleUnloadAppMsg:
    case AcRx::kPreQuitMsg:
    case AcRx::kInitDialogMsg:
    case AcRx::kEndDialogMsg:
    case AcRx::kSuspendMsg: return On_kOtherMsg(msg, appId);
    }
    return AcRx::kRetOK;
}

AcRx::AppRetCode AcRxDbxApp::On_kInitAppMsg(void* appId)
{
    if (m_bUnlocked)
        acrxDynamicLinker->unlockApplication(appId);
    if (m_bMDIAware)
        acrxDynamicLinker->registerAppMDIAware(appId);
    return AcRx::kRetOK;
}

AcRx::AppRetCode AcRxDbxApp::On_kUnloadAppMsg(void* appId)
{
    (void)appId;
    return AcRx::kRetOK;
}

AcRx::AppRetCode AcRxArxApp::On_kInitAppMsg(void* appId)
{
    AcRx::AppRetCode rc = AcRxDbxApp::On_kInitAppMsg(appId);
    AcEdCommandStack* stack = AcEdCommandStack::cast(acrxSysRegistry()->at(ACRX_COMMAND_DOCK));
    if (stack)
        for (const AcRxCommandEntry& c : commandTable())
            stack->addCommand(c.group, c.globalName, c.localName, c.flags, c.function, nullptr, -1, m_hInstance);
    return rc;
}

AcRx::AppRetCode AcRxArxApp::On_kUnloadAppMsg(void* appId)
{
    AcEdCommandStack* stack = AcEdCommandStack::cast(acrxSysRegistry()->at(ACRX_COMMAND_DOCK));
    if (stack)
        for (const AcRxCommandEntry& c : commandTable())
            stack->removeCmd(c.group, c.globalName);
    return AcRxDbxApp::On_kUnloadAppMsg(appId);
}

AcRx::AppRetCode AcRxArxApp::On_kLoadDwgMsg(void* appId)
{
    (void)appId;
    std::span<const AcRxLispEntry> table = lispTable();
    for (std::size_t code = 0; code < table.size(); ++code) {
        acedDefun(table[code].name, static_cast<int>(code));
        if (table[code].registerForDirectCall)
            acedRegFunc(table[code].function, static_cast<int>(code));
    }
    return AcRx::kRetOK;
}

AcRx::AppRetCode AcRxArxApp::On_kUnloadDwgMsg(void* appId)
{
    (void)appId;
    std::span<const AcRxLispEntry> table = lispTable();
    for (std::size_t code = 0; code < table.size(); ++code)
        acedUndef(table[code].name, static_cast<int>(code));
    return AcRx::kRetOK;
}

AcRx::AppRetCode AcRxArxApp::On_kInvkSubrMsg(void* appId)
{
    (void)appId;
    const int code = acedGetFunCode();
    std::span<const AcRxLispEntry> table = lispTable();
    if (code >= 0 && static_cast<std::size_t>(code) < table.size() && table[static_cast<std::size_t>(code)].function)
        ozkEditor().lisp().reportHandlerStatus(table[static_cast<std::size_t>(code)].function());
    return AcRx::kRetOK;
}
