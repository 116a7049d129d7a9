// The single-document guard: when it asks, what it prints, and the SDI restore at unload.
#include <memory>

#include "ap/document_manager.h"
#include "ed/editor.h"
#include "editor_test_support.h"
#include "module_test_support.h"
#include "runs/sdi_guard.h"
#include "ui/message_box.h"

using namespace ozkpro;

namespace {

constexpr const char* kNeedsZero =
    "\nДля корректной работы всех функций приложения переменная SDI должна быть равна 0\n";

class AnsweringBox : public OzkMessageBoxBackend {
public:
    explicit AnsweringBox(int answer) : m_answer(answer) {}
    int show(const std::string& text, const std::string& caption, UINT type) override
    {
        ++shown;
        lastText = text;
        lastCaption = caption;
        lastType = type;
        return m_answer;
    }
    int shown = 0;
    std::string lastText, lastCaption;
    UINT lastType = 0;

private:
    int m_answer;
};

int sdi()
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

class SdiGuardTest : public testing::Test {
protected:
    void SetUp() override { sdiChangedByApp = false; }
    void TearDown() override
    {
        ozkEditor().variables().setNonMdiApplicationLoaded(false);
        setSdi(0);
        sdiChangedByApp = false;
        ozkSetMessageBoxBackend(nullptr);
    }
    std::shared_ptr<AnsweringBox> answer(int id)
    {
        auto box = std::make_shared<AnsweringBox>(id);
        ozkSetMessageBoxBackend(box);
        return box;
    }
};

}  // namespace

TEST_F(SdiGuardTest, WithSdiZeroNothingIsAskedAndUnloadLeavesSdiAlone)
{
    setSdi(0);
    const auto box = answer(IDCANCEL);
    EditorScope editor;
    EXPECT_TRUE(ensureMultiDocumentMode());
    EXPECT_EQ(box->shown, 0);
    EXPECT_EQ(editor.text(), "");
    EXPECT_FALSE(sdiChangedByApp);
    restoreSingleDocumentMode();
    EXPECT_EQ(sdi(), 0);
}

TEST_F(SdiGuardTest, OkSwitchesToSeveralDocumentsAndUnloadSwitchesBack)
{
    setSdi(1);
    const auto box = answer(IDOK);
    EditorScope editor;
    EXPECT_TRUE(ensureMultiDocumentMode());
    EXPECT_EQ(sdi(), 0);
    EXPECT_TRUE(sdiChangedByApp);
    EXPECT_EQ(editor.text(), kNeedsZero);
    EXPECT_EQ(box->lastCaption, "OzkPro");
    EXPECT_EQ(box->lastType, MB_OKCANCEL);
    EXPECT_EQ(box->lastText,
              "Для корректной работы всех функций приложения переменная SDI должна быть равна 0\n"
              "То есть требуется возможность открывать несколько документов в одном окне\n"
              "Изменить значение переменной?");
    for (int run = 0; run < 3; ++run)
        EXPECT_TRUE(ensureMultiDocumentMode());
    EXPECT_EQ(box->shown, 1);
    EXPECT_TRUE(sdiChangedByApp);
    restoreSingleDocumentMode();
    EXPECT_EQ(sdi(), 1);
}

TEST_F(SdiGuardTest, CancelRefusesTheRunAndUnloadDoesNotWriteSdi)
{
    setSdi(1);
    answer(IDCANCEL);
    EditorScope editor;
    EXPECT_FALSE(ensureMultiDocumentMode());
    EXPECT_EQ(editor.text(), std::string(kNeedsZero) +
                                 "\nВ режиме SDI на данном этапе работает только функция (C:OZKSDI <ARGS>)\n");
    EXPECT_EQ(sdi(), 1);
    EXPECT_FALSE(sdiChangedByApp);
    setSdi(0);  // the user's own change later is not undone at unload
    restoreSingleDocumentMode();
    EXPECT_EQ(sdi(), 0);
}

TEST_F(SdiGuardTest, RefusedWriteReportsWithoutALeadingLineFeed)
{
    ozkEditor().variables().setNonMdiApplicationLoaded(true);  // SDI is 2 and user writes are refused
    answer(IDOK);
    EditorScope editor;
    EXPECT_FALSE(ensureMultiDocumentMode());
    EXPECT_EQ(editor.text(), std::string(kNeedsZero) +
                                 "Неудачно, попробуйте изменить значение SDI вручную\nПриложение OzkPro не загружено\n");
    EXPECT_FALSE(sdiChangedByApp);
}

// When SDI could not be read, the guard took the untouched value it had asked for as 0 and let a
// run that needs several documents start.
TEST_F(SdiGuardTest, RegressionSdiThatCannotBeReadIsNotTakenForZero)
{
    const OzkSystemVariables saved = ozkEditor().variables();
    ASSERT_TRUE(ozkEditor().variables().undefine("SDI"));
    const auto box = answer(IDOK);
    EditorScope editor;
    EXPECT_FALSE(ensureMultiDocumentMode());
    EXPECT_EQ(box->shown, 1);
    EXPECT_EQ(editor.text(), std::string(kNeedsZero) +
                                 "Неудачно, попробуйте изменить значение SDI вручную\nПриложение OzkPro не загружено\n");
    EXPECT_FALSE(sdiChangedByApp);
    ozkEditor().variables() = saved;
}

// With more than one drawing open the host refuses SDI 1, and the restore at unload failed silently:
// the user was left in multi-document mode without a word.
TEST_F(SdiGuardTest, RegressionRefusedRestoreAtUnloadSaysWhy)
{
    std::string error;
    AcApDocument* first = acDocManager->newDocument("no-such-template.dwt", error);
    AcApDocument* second = acDocManager->newDocument("no-such-template.dwt", error);
    ASSERT_TRUE(first && second) << error;
    sdiChangedByApp = true;
    {
        EditorScope editor;
        restoreSingleDocumentMode();
        EXPECT_EQ(editor.text(), "\nНе удалось вернуть переменной SDI значение 1: открыто несколько документов. "
                                 "Закройте лишние документы и задайте SDI вручную\n");
        EXPECT_EQ(sdi(), 0);
    }
    acDocManager->closeDocument(second);
    EditorScope editor;
    restoreSingleDocumentMode();
    EXPECT_EQ(editor.text(), "");
    EXPECT_EQ(sdi(), 1);
    acDocManager->closeDocument(first);
}
