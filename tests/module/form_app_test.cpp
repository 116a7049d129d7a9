// The application object: load-time settings, the LISP table defined per drawing, SDI restored at unload.
#include "ed/editor.h"
#include "editor_test_support.h"
#include "host/form_app.h"
#include "module_test_support.h"
#include "runs/sdi_guard.h"

using namespace ozkpro;

namespace {

short sdi()
{
    resbuf value;
    EXPECT_EQ(acedGetVar("SDI", &value), RTNORM);
    return value.resval.rint;
}

void setSdi(short v)
{
    resbuf value;
    value.restype = RTSHORT;
    value.resval.rint = v;
    ASSERT_EQ(acedSetVar("SDI", &value), RTNORM);
}

class FormAppTest : public ModuleTest {
protected:
    void TearDown() override
    {
        setSdi(0);
        sdiChangedByApp = false;
        ModuleTest::TearDown();
    }
    AcRx::AppRetCode send(AcRx::AppMsgCode msg)
    {
        const OzkModuleScope running(&app);
        return app.dispatch(msg, &app);
    }
    CFormApp app;
};

}  // namespace

// Without kept settings (an empty profile) the load-time values hold, and one line says so.
TEST_F(FormAppTest, InitialisationSetsTheLoadTimeValuesWhenNothingIsKept)
{
    projectionSettings.segmentCount = 7;
    projectionSettings.mirrorSign = -1;
    projectionSettings.axonometryType = AxonometryType::kFrontalDimetric;
    projectionSettings.axisAngles = {1, 2, 3};
    sdiChangedByApp = true;
    EditorScope editor;
    EXPECT_EQ(send(AcRx::kInitAppMsg), AcRx::kRetOK);
    EXPECT_EQ(projectionSettings.segmentCount, 20);
    EXPECT_EQ(projectionSettings.mirrorSign, 1);
    EXPECT_FALSE(sdiChangedByApp);
    EXPECT_EQ(projectionSettings.axonometryType, AxonometryType::kIsometric);
    EXPECT_EQ(projectionSettings.axisAngles, (std::array<double, 3>{180, 315, 90}));
    EXPECT_EQ(editor.text(), "\nНастройки OzkPro не найдены в профиле " + profile->path() +
                                 ": взяты значения по умолчанию\n");
}

TEST_F(FormAppTest, EveryDrawingGetsTheFourFunctionsWithTheirCodesAndLosesThemAtItsUnload)
{
    ASSERT_EQ(send(AcRx::kInitAppMsg), AcRx::kRetOK);
    EXPECT_EQ(send(AcRx::kLoadDwgMsg), AcRx::kRetOK);
    const struct {
        const char* name;
        int code;
    } expected[] = {{"C:OZKSDI", 0}, {"C:OZKSEL", 1}, {"C:OZKPRO", 2}, {"OZKPRO-OPTION", 3}};
    for (const auto& e : expected) {
        const OzkLispFunctions::Function* f = ozkEditor().lisp().find(e.name);
        ASSERT_TRUE(f) << e.name;
        EXPECT_EQ(f->code, e.code) << e.name;
    }
    EXPECT_EQ(send(AcRx::kUnloadDwgMsg), AcRx::kRetOK);
    for (const auto& e : expected)
        EXPECT_FALSE(ozkEditor().lisp().find(e.name)) << e.name;
    EXPECT_EQ(send(AcRx::kUnloadAppMsg), AcRx::kRetOK);
}

TEST_F(FormAppTest, UnloadSetsSdiBackToOneOnlyWhenTheGuardChangedIt)
{
    ASSERT_EQ(send(AcRx::kInitAppMsg), AcRx::kRetOK);
    EXPECT_EQ(send(AcRx::kUnloadAppMsg), AcRx::kRetOK);
    EXPECT_EQ(sdi(), 0);

    ASSERT_EQ(send(AcRx::kInitAppMsg), AcRx::kRetOK);
    sdiChangedByApp = true;  // as the guard leaves it after switching SDI off
    EXPECT_EQ(send(AcRx::kUnloadAppMsg), AcRx::kRetOK);
    EXPECT_EQ(sdi(), 1);
}

TEST_F(FormAppTest, MessagesWithoutAHandlerAnswerOk)
{
    for (AcRx::AppMsgCode msg : {AcRx::kNullMsg, AcRx::kCfgMsg, AcRx::kSaveMsg, AcRx::kEndDialogMsg, AcRx::kSuspendMsg})
        EXPECT_EQ(send(msg), AcRx::kRetOK) << msg;
}
