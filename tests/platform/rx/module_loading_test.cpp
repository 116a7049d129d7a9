// Loading and unloading modules: the application messages in the host's order, the names a module
// defines, and the refusals.
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include <gtest/gtest.h>

#include "ap/document_manager.h"
#include "ed/editor.h"
#include "ed/editor_session.h"
#include "rx/command_processor.h"
#include "rx/command_stack.h"
#include "rx/dynamic_linker.h"

namespace {

// The lines the test module printed, in order.
std::vector<std::string> moduleLines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("testmod: ", 0) == 0 || line.rfind("tmd", 0) == 0 || line.rfind("Warning", 0) == 0)
            out.push_back(line);
    return out;
}

class ModuleLoadingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_out = std::make_shared<OzkStringTranscript>();
        ozkEditor().setTranscript(m_out);
    }
    void TearDown() override
    {
        acrxDynamicLinker->unloadAll();
        acDocManager->closeAll();
        for (const char* v : {"OZK_TESTMOD_LOCKED", "OZK_TESTMOD_NOT_MDI_AWARE", "OZK_TESTMOD_LEAVE_NAMES"})
            unsetenv(v);
        ozkEditor().setTranscript(std::make_shared<OzkStreamTranscript>(stdout));
    }
    static AcApDocument* newDrawing()
    {
        std::string error;
        return acDocManager->newDocument("no-such-template.dwt", error);
    }
    static std::string name(AcApDocument* doc) { return std::filesystem::path(doc->fileName()).filename().string(); }
    static bool load(std::string* error = nullptr)
    {
        std::string why;
        const bool ok = acrxDynamicLinker->loadModule(OZK_TESTMODULE, why);
        if (error)
            *error = why;
        else
            EXPECT_TRUE(ok) << why;
        return ok;
    }
    static bool unload(std::string* error = nullptr)
    {
        std::string why;
        const bool ok = acrxDynamicLinker->unloadModule("testmod", why);
        if (error)
            *error = why;
        return ok;
    }
    // The transcript without its blank lines (messages begin with a line feed, so they leave some).
    std::string output() const
    {
        std::string out;
        std::istringstream in(m_out->text());
        for (std::string line; std::getline(in, line);)
            if (!line.empty())
                out += line + "\n";
        return out;
    }
    std::shared_ptr<OzkStringTranscript> m_out;
};

TEST_F(ModuleLoadingTest, MessagesComeInTheHostsOrder)
{
    AcApDocument* a = newDrawing();
    AcApDocument* b = newDrawing();
    ASSERT_TRUE(load()) << output();
    AcApDocument* c = newDrawing();
    const std::string an = name(a), bn = name(b), cn = name(c);
    acDocManager->closeDocument(a);
    ASSERT_TRUE(unload());
    EXPECT_EQ(moduleLines(output()), (std::vector<std::string>{
                                         "testmod: init",
                                         "testmod: load-drawing " + an,
                                         "testmod: load-drawing " + bn,
                                         "testmod: load-drawing " + cn,
                                         "testmod: unload-drawing " + an,
                                         "testmod: unload-drawing " + bn,
                                         "testmod: unload-drawing " + cn,
                                         "testmod: unload",
                                     }));
    // The document current before the messages is current again.
    EXPECT_EQ(acDocManager->curDocument(), c);
}

TEST_F(ModuleLoadingTest, CommandsAndFunctionsWorkWhileLoadedAndAreGoneAfter)
{
    AcApDocument* a = newDrawing();
    ASSERT_TRUE(load()) << output();
    AcApDocument* b = newDrawing();
    OzkCommandProcessor p;
    using O = OzkCommandProcessor::Outcome;
    EXPECT_EQ(p.execute("TMHELLO"), O::kDone);
    EXPECT_EQ(p.execute("'_TMHELLO"), O::kDone);  // registered as transparent
    EXPECT_EQ(p.execute("(c:tmdirect 1 70000 2.5)"), O::kDone);
    EXPECT_EQ(p.execute("(c:tmdispatched \"x\")"), O::kDone);
    acDocManager->setCurDocument(a);
    EXPECT_EQ(p.execute("TMDIRECT"), O::kDone);  // c:tmdirect with no arguments, in the other drawing
    const std::string text = output();
    EXPECT_NE(text.find("testmod: hello from TMHELLO\n"), std::string::npos);
    EXPECT_NE(text.find("tmdirect: RTSHORT 1\ntmdirect: RTLONG 70000\ntmdirect: RTREAL 2.5\ntmdirect: 3 argument(s) in " +
                        name(b) + "\n3\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("testmod: invoke-subroutine 1\ntmdispatched: code 1\ntmdispatched: RTSTR x\n"
                        "tmdispatched: 1 argument(s) in " + name(b) + "\n\"dispatched\"\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("tmdirect: 0 argument(s) in " + name(a)), std::string::npos);

    ASSERT_TRUE(unload());
    EXPECT_EQ(acedRegCmds()->lookupCmd("TMHELLO"), nullptr);
    for (AcApDocument* doc : {a, b}) {
        acDocManager->setCurDocument(doc);
        EXPECT_EQ(ozkEditor().lisp().find("c:tmdirect"), nullptr);
        EXPECT_EQ(ozkEditor().lisp().find("c:tmdispatched"), nullptr);
    }
    EXPECT_EQ(p.execute("TMHELLO"), O::kUnknown);
    EXPECT_EQ(moduleLines(output()).back(), "testmod: unload");  // no warnings: it cleaned up itself
    // It loads again.
    ASSERT_TRUE(load());
    EXPECT_EQ(p.execute("TMHELLO"), O::kDone);
}

TEST_F(ModuleLoadingTest, TheVersionResourceAndFlagsAreListed)
{
    newDrawing();
    ASSERT_TRUE(load());
    const std::vector<AcRxDynamicLinker::ModuleInfo> loaded = acrxDynamicLinker->loadedModules();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0].name, "testmod.arx");
    ASSERT_NE(loaded[0].version, nullptr);
    EXPECT_STREQ(loaded[0].version->fileVersion, "1.2.3.4");
    EXPECT_STREQ(loaded[0].version->productName, "OzkPro Test Module");
    EXPECT_TRUE(loaded[0].mdiAware);
    EXPECT_FALSE(loaded[0].locked);
}

TEST_F(ModuleLoadingTest, Refusals)
{
    std::string error;
    newDrawing();
    EXPECT_FALSE(acrxDynamicLinker->loadModule("/no/such/module.arx", error));
    EXPECT_NE(error.find("not found"), std::string::npos);
    EXPECT_FALSE(acrxDynamicLinker->loadModule(OZK_WRONGVERSION_MODULE, error));
    EXPECT_NE(error.find("host interface 15"), std::string::npos) << error;
    ASSERT_TRUE(load());
    EXPECT_FALSE(load(&error));
    EXPECT_NE(error.find("already loaded"), std::string::npos);
    EXPECT_FALSE(acrxDynamicLinker->unloadModule("nosuch", error));
    EXPECT_NE(error.find("not loaded"), std::string::npos);
    // With or without its extension.
    EXPECT_TRUE(acrxDynamicLinker->unloadModule("TESTMOD.ARX", error));
}

TEST_F(ModuleLoadingTest, ALockedModuleRefusesToUnload)
{
    setenv("OZK_TESTMOD_LOCKED", "1", 1);
    newDrawing();
    ASSERT_TRUE(load());
    EXPECT_TRUE(acrxDynamicLinker->isApplicationLocked("testmod"));
    std::string error;
    EXPECT_FALSE(unload(&error));
    EXPECT_NE(error.find("locked"), std::string::npos);
    EXPECT_EQ(acrxDynamicLinker->loadedModules().size(), 1u);
}

TEST_F(ModuleLoadingTest, NamesAModuleLeavesBehindAreRemovedWithAWarning)
{
    setenv("OZK_TESTMOD_LEAVE_NAMES", "1", 1);
    newDrawing();
    ASSERT_TRUE(load());
    ASSERT_TRUE(unload());
    const std::string text = output();
    EXPECT_NE(text.find("Warning: testmod.arx left command TMHELLO registered; removed."), std::string::npos) << text;
    EXPECT_NE(text.find("Warning: testmod.arx left LISP function C:TMDIRECT defined; removed."), std::string::npos);
    EXPECT_EQ(acedRegCmds()->lookupCmd("TMHELLO"), nullptr);
    EXPECT_EQ(ozkEditor().lisp().find("c:tmdirect"), nullptr);
}

TEST_F(ModuleLoadingTest, AModuleForOneDrawingHoldsSdi)
{
    setenv("OZK_TESTMOD_NOT_MDI_AWARE", "1", 1);
    newDrawing();
    ASSERT_TRUE(load());
    resbuf sdi;
    acedGetVar("SDI", &sdi);
    EXPECT_EQ(sdi.resval.rint, 2);
    ASSERT_TRUE(unload());
    acedGetVar("SDI", &sdi);
    EXPECT_EQ(sdi.resval.rint, 0);
}

}  // namespace
