// A module for the host's tests: reports its application messages and the calls it gets, so a
// transcript shows their order.
#include <array>
#include <cstdlib>

#include "ap/document_manager.h"
#include "ed/editor.h"
#include "ed/lisp.h"
#include "rx/app_base.h"

namespace {

// The name of the drawing a message is about: the current document while the host sends it.
const char* drawingName()
{
    AcApDocument* doc = acDocManager->curDocument();
    if (!doc)
        return "(none)";
    const std::string& name = doc->fileName();
    const std::size_t slash = name.find_last_of('/');
    static std::string base;
    base = slash == std::string::npos ? name : name.substr(slash + 1);
    return base.c_str();
}

void helloCommand()
{
    acutPrintf("\ntestmod: hello from TMHELLO\n");
}

// Prints its arguments, one line each with its type, and returns how many there were.
int reportArguments(const char* function)
{
    int count = 0;
    for (const resbuf* rb = acedGetArgs(); rb; rb = rb->rbnext, ++count) {
        switch (rb->restype) {
        case RTSHORT: acutPrintf("\n%s: RTSHORT %d", function, rb->resval.rint); break;
        case RTLONG: acutPrintf("\n%s: RTLONG %d", function, rb->resval.rlong); break;
        case RTREAL: acutPrintf("\n%s: RTREAL %.17g", function, rb->resval.rreal); break;
        case RTSTR: acutPrintf("\n%s: RTSTR %s", function, rb->resval.rstring.c_str()); break;
        default: acutPrintf("\n%s: type %d", function, rb->restype); break;
        }
    }
    acutPrintf("\n%s: %d argument(s) in %s\n", function, count, drawingName());
    return count;
}

int directFunction()
{
    acedRetInt(reportArguments("tmdirect"));
    return RSRSLT;
}

int dispatchedFunction()
{
    acutPrintf("\ntmdispatched: code %d", acedGetFunCode());
    acedRetStr("dispatched");
    reportArguments("tmdispatched");
    return RSRSLT;
}

class TestModuleApp : public AcRxArxApp {
public:
    TestModuleApp()
    {
        // The host's own flags decide; the test of single-drawing modules turns MDI support off.
        if (std::getenv("OZK_TESTMOD_NOT_MDI_AWARE"))
            m_bMDIAware = false;
    }

    AcRx::AppRetCode On_kInitAppMsg(void* appId) override
    {
        AcRx::AppRetCode rc = AcRxArxApp::On_kInitAppMsg(appId);
        acutPrintf("\ntestmod: init\n");
        return rc;
    }
    AcRx::AppRetCode On_kUnloadAppMsg(void* appId) override
    {
        acutPrintf("\ntestmod: unload\n");
        return AcRxArxApp::On_kUnloadAppMsg(appId);
    }
    AcRx::AppRetCode On_kLoadDwgMsg(void* appId) override
    {
        acutPrintf("\ntestmod: load-drawing %s\n", drawingName());
        return AcRxArxApp::On_kLoadDwgMsg(appId);
    }
    AcRx::AppRetCode On_kUnloadDwgMsg(void* appId) override
    {
        acutPrintf("\ntestmod: unload-drawing %s\n", drawingName());
        return AcRxArxApp::On_kUnloadDwgMsg(appId);
    }
    AcRx::AppRetCode On_kInvkSubrMsg(void* appId) override
    {
        acutPrintf("\ntestmod: invoke-subroutine %d\n", acedGetFunCode());
        return AcRxArxApp::On_kInvkSubrMsg(appId);
    }

protected:
    std::span<const AcRxCommandEntry> commandTable() const override { return kCommands; }
    std::span<const AcRxLispEntry> lispTable() const override { return kFunctions; }

private:
    static constexpr std::array<AcRxCommandEntry, 1> kCommands{{
        {"TESTMOD", "_TMHELLO", "TMHELLO", ACRX_CMD_TRANSPARENT, helloCommand},
    }};
    static constexpr std::array<AcRxLispEntry, 2> kFunctions{{
        {"c:tmdirect", directFunction, true},
        {"c:tmdispatched", dispatchedFunction, false},
    }};
};

TestModuleApp theApp;

const AcRxModuleVersion kVersion{
    "1.2.3.4", "1.2.3.4", "Host test module", "TestMod", "OzkPro Test Module", "OzkPro", "", "testmod.arx",
};

}  // namespace

OZK_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId)
{
    return theApp.dispatch(msg, appId);
}

OZK_EXPORT const AcRxModuleVersion* acrxModuleVersion()
{
    return &kVersion;
}

ACRX_DEFINE_API_VERSION()
