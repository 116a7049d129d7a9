// The LISP functions' argument rules: one GOST kind, three axis angles, or anything else to run as set.
#include <initializer_list>

#include "editor_test_support.h"
#include "module_test_support.h"
#include "runs/lisp_entry.h"

using namespace ozkpro;

namespace {

constexpr const char* kUsage =
    "\nАргументы должны быть следующими:\n"
    "\nлибо одно целое число - тип аксонометрии от 0 до 4 по порядку пунктов ГОСТ 2.317-69\n"
    "\nлибо три вещественных числа - углы для осей в градусах для X, Y, Z\n";

// A result-buffer list, as the host hands a LISP function its arguments.
class Args {
public:
    Args(std::initializer_list<resbuf*> values)
    {
        resbuf** tail = &m_head;
        for (resbuf* v : values) {
            *tail = v;
            tail = &v->rbnext;
        }
    }
    ~Args() { acutRelRb(m_head); }
    Args(const Args&) = delete;
    Args& operator=(const Args&) = delete;
    const resbuf* get() const { return m_head; }

private:
    resbuf* m_head = nullptr;
};

resbuf* nil()
{
    return acutNewRb(RTNIL);
}

// The runs are not started: with no current document the hand-off to a new drawing does nothing.
class RunArgumentsTest : public ModuleTest {
protected:
    void SetUp() override
    {
        ModuleTest::SetUp();
        projectionSettings.axonometryType = AxonometryType::kDimetric;
        projectionSettings.axisAngles = {11, 22, 33};
    }
    void expectUnchanged()
    {
        EXPECT_EQ(projectionSettings.axonometryType, AxonometryType::kDimetric);
        EXPECT_EQ(projectionSettings.axisAngles, (std::array<double, 3>{11, 22, 33}));
    }
};

}  // namespace

TEST_F(RunArgumentsTest, RejectedCallsPrintTheUsageAndChangeNothing)
{
    std::vector<std::unique_ptr<Args>> rejected;
    rejected.push_back(std::make_unique<Args>(std::initializer_list<resbuf*>{}));
    for (int kind : {5, -1, 7})
        rejected.push_back(std::make_unique<Args>(std::initializer_list<resbuf*>{acutBuildInt(kind)}));
    rejected.push_back(std::make_unique<Args>(std::initializer_list<resbuf*>{acutBuildInt(30), acutBuildInt(45)}));
    rejected.push_back(std::make_unique<Args>(
        std::initializer_list<resbuf*>{acutBuildInt(30), acutBuildString("a"), acutBuildInt(90)}));
    rejected.push_back(std::make_unique<Args>(std::initializer_list<resbuf*>{acutBuildReal(30.5)}));
    rejected.push_back(
        std::make_unique<Args>(std::initializer_list<resbuf*>{acutBuildReal(30.5), acutBuildReal(1), nil()}));
    for (const auto& args : rejected) {
        EditorScope editor;
        EXPECT_EQ(runConversion(args->get(), true), RTERROR);
        EXPECT_EQ(editor.text(), kUsage);
        expectUnchanged();
    }
}

TEST_F(RunArgumentsTest, SingleIntegerZeroToFourSetsTheKind)
{
    for (int kind = 0; kind <= 4; ++kind) {
        Args args{acutBuildInt(kind)};
        EXPECT_EQ(runConversion(args.get(), true), 0);
        EXPECT_EQ(projectionSettings.axonometryType, static_cast<AxonometryType>(kind));
        EXPECT_EQ(projectionSettings.axisAngles, (std::array<double, 3>{11, 22, 33}));
    }
}

TEST_F(RunArgumentsTest, ThreeNumbersSetCustomAnglesAndFurtherArgumentsAreIgnored)
{
    struct Case {
        std::vector<resbuf*> values;
        std::array<double, 3> angles;
    };
    const auto check = [&](std::initializer_list<resbuf*> values, std::array<double, 3> angles) {
        Args args(values);
        EditorScope editor;
        EXPECT_EQ(runConversion(args.get(), true), 0);
        EXPECT_EQ(projectionSettings.axonometryType, AxonometryType::kCustomAngles);
        EXPECT_EQ(projectionSettings.axisAngles, angles);
        EXPECT_EQ(editor.text(), "");
    };
    check({acutBuildInt(30), acutBuildReal(45.5), acutBuildInt(90)}, {30.0, 45.5, 90.0});
    check({acutBuildInt(30), acutBuildInt(45), acutBuildInt(90), acutBuildInt(12)}, {30.0, 45.0, 90.0});
    check({acutBuildReal(-15.25), acutBuildInt(0), acutBuildReal(1e3), acutBuildString("extra")}, {-15.25, 0.0, 1e3});
}

TEST_F(RunArgumentsTest, AnyOtherFirstArgumentRunsWithTheSettingsAsTheyStand)
{
    {
        Args angles{acutBuildInt(30), acutBuildInt(45), acutBuildInt(90)};
        EXPECT_EQ(runConversion(angles.get(), true), 0);
    }
    const auto longInteger = [] {
        resbuf* rb = acutNewRb(RTLONG);
        rb->resval.rlong = 70000;
        return rb;
    };
    for (resbuf* first : {acutBuildString("x"), nil(), acutNewRb(RTT), longInteger()}) {
        Args args{first};
        EXPECT_EQ(runConversion(args.get(), true), 0);
        EXPECT_EQ(projectionSettings.axonometryType, AxonometryType::kCustomAngles);
        EXPECT_EQ(projectionSettings.axisAngles, (std::array<double, 3>{30, 45, 90}));
    }
}
