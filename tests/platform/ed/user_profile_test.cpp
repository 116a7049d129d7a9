// The user's profile: where it lives, what counts as a profile file, writes that keep what they
// replace, and the read-only profile of a program that must not change the user's settings.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "ed/ads.h"
#include "ed/user_profile.h"

namespace fs = std::filesystem;

namespace {

class UserProfileTest : public testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::path(testing::TempDir()) / ("ozk-user-profile-" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        path = (folder / "ozkhost" / "profile").string();
    }
    void TearDown() override
    {
        ozkUserProfile().open("");
        fs::remove_all(folder);
    }
    void writeFile(const std::string& text)
    {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    std::string readFile(const std::string& file) const
    {
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    fs::path folder;
    std::string path;
};

// Sets an environment variable for one scope.
class EnvironmentScope {
public:
    EnvironmentScope(const char* name, const char* value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvironmentScope()
    {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }
    EnvironmentScope(const EnvironmentScope&) = delete;
    EnvironmentScope& operator=(const EnvironmentScope&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

}  // namespace

TEST_F(UserProfileTest, TheDefaultPathFollowsTheBaseDirectoryRules)
{
    const EnvironmentScope home("HOME", "/home/someone");
    {
        const EnvironmentScope config("XDG_CONFIG_HOME", "/tmp/config");
        EXPECT_EQ(OzkUserProfile::defaultPath(), "/tmp/config/ozkhost/profile");
    }
    for (const char* ignored : {static_cast<const char*>(nullptr), "", "relative/config"}) {
        const EnvironmentScope config("XDG_CONFIG_HOME", ignored);
        EXPECT_EQ(OzkUserProfile::defaultPath(), "/home/someone/.config/ozkhost/profile") << (ignored ? ignored : "unset");
    }
    const EnvironmentScope noConfig("XDG_CONFIG_HOME", nullptr);
    const EnvironmentScope noHome("HOME", nullptr);
    EXPECT_EQ(OzkUserProfile::defaultPath(), "");
}

TEST_F(UserProfileTest, ValuesGoToTheFileAtOnceAndComeBackInTheNextSession)
{
    OzkUserProfile& profile = ozkUserProfile();
    profile.open(path);
    EXPECT_EQ(profile.state(), OzkUserProfile::State::kMissing);
    ASSERT_EQ(acedSetEnv("Module.Name", "Аксонометрия = \\ \"1\"\nвторая строка"), RTNORM);
    ASSERT_EQ(acedSetEnv("Module.Count", "20"), RTNORM);
    profile.open(path);
    EXPECT_EQ(profile.state(), OzkUserProfile::State::kRead);
    std::string value;
    ASSERT_EQ(acedGetEnv("Module.Name", value), RTNORM);
    EXPECT_EQ(value, "Аксонометрия = \\ \"1\"\nвторая строка");
    ASSERT_EQ(acedGetEnv("Module.Count", value), RTNORM);
    EXPECT_EQ(value, "20");
    EXPECT_EQ(acedGetEnv("Module.Other", value), RTERROR);
    // Names are those a line can hold; a value is UTF-8 text without NUL.
    std::string error;
    EXPECT_FALSE(profile.setValue("two words", "1", error));
    EXPECT_FALSE(profile.setValue("Module.Bytes", std::string("a\0b", 3), error));
    EXPECT_FALSE(profile.setValue("Module.Bytes", "\xC3", error));
    EXPECT_EQ(acedSetEnv("a=b", "1"), RTERROR);
}

TEST_F(UserProfileTest, WhatIsNoProfileIsDamagedAndKeptAsideBeforeItIsWrittenOver)
{
    const struct {
        std::string text;
        int line;
    } cases[] = {
        {"# comment\nA=1\nno equals sign\n", 3},
        {"A=1\n=2\n", 2},
        {"A=1\nA=2\n", 2},
        {"A=\\q\n", 1},
        {"A=\xFF\xFE\n", 0},
        {std::string(2 << 20, '#'), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        writeFile(c.text);
        fs::remove(path + ".damaged");
        OzkUserProfile& profile = ozkUserProfile();
        profile.open(path);
        EXPECT_EQ(profile.state(), OzkUserProfile::State::kDamaged);
        EXPECT_EQ(profile.problemLine(), c.line);
        EXPECT_FALSE(profile.problem().empty());
        std::string value;
        EXPECT_EQ(acedGetEnv("A", value), RTERROR);  // a damaged file gives nothing
        ASSERT_EQ(acedSetEnv("B", "2"), RTNORM);
        EXPECT_EQ(readFile(path + ".damaged"), c.text);
        ASSERT_EQ(acedSetEnv("C", "3"), RTNORM);
        EXPECT_EQ(readFile(path + ".damaged"), c.text);  // kept once, not replaced by the new profile
        profile.open(path);
        EXPECT_EQ(profile.state(), OzkUserProfile::State::kRead);
        ASSERT_EQ(acedGetEnv("B", value), RTNORM);
    }
}

TEST_F(UserProfileTest, AnUnreadableProfileIsNeverWrittenOver)
{
    fs::create_directories(path);  // a folder where the file would be
    OzkUserProfile& profile = ozkUserProfile();
    profile.open(path);
    EXPECT_EQ(profile.state(), OzkUserProfile::State::kUnreadable);
    EXPECT_NE(profile.problem().find("folder"), std::string::npos);
    std::string error;
    EXPECT_FALSE(profile.setValue("A", "1", error));
    EXPECT_NE(error.find("not written over"), std::string::npos) << error;
    std::string value;
    ASSERT_EQ(acedGetEnv("A", value), RTNORM);  // kept for the session
    EXPECT_TRUE(fs::is_directory(path));
}

TEST_F(UserProfileTest, AReadOnlyProfileReadsTheFileAndNeverChangesIt)
{
    writeFile("A=1\n");
    OzkUserProfile& profile = ozkUserProfile();
    profile.open(path, true);
    std::string value;
    ASSERT_EQ(acedGetEnv("A", value), RTNORM);
    EXPECT_EQ(value, "1");
    EXPECT_EQ(acedSetEnv("A", "2"), RTNORM);
    ASSERT_EQ(acedGetEnv("A", value), RTNORM);
    EXPECT_EQ(value, "2");
    EXPECT_EQ(readFile(path), "A=1\n");
    // Nor is a missing one made.
    fs::remove(path);
    profile.open(path, true);
    EXPECT_EQ(acedSetEnv("A", "2"), RTNORM);
    EXPECT_FALSE(fs::exists(path));
}
