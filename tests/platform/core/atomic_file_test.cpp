// Writing files whole or not at all: what a failed write leaves, and what a new file gets.
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "core/atomic_file.h"

namespace fs = std::filesystem;

namespace {

class AtomicFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() / ("ozk-atomic-" + std::to_string(::getpid()) + "-" +
                                             testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    std::string path(const char* name) const { return (m_dir / name).string(); }
    static std::string contents(const std::string& p)
    {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void write(const std::string& p, const std::string& text)
    {
        ozk::writeFileAtomically(p, [&](std::FILE* f) { std::fwrite(text.data(), 1, text.size(), f); });
    }
    std::size_t entries() const { return static_cast<std::size_t>(std::distance(fs::directory_iterator(m_dir), {})); }
    std::set<std::string> names() const
    {
        std::set<std::string> out;
        for (const auto& e : fs::directory_iterator(m_dir))
            out.insert(e.path().filename().string());
        return out;
    }

    fs::path m_dir;
};

TEST_F(AtomicFileTest, AFailureWhileFillingLeavesTheTargetAndNothingElse)
{
    const std::string target = path("drawing.dxf");
    write(target, "old");
    EXPECT_THROW(ozk::writeFileAtomically(target,
                                          [](std::FILE* f) {
                                              std::fputs("half of the new", f);
                                              throw std::runtime_error("the writer gave up");
                                          }),
                 std::runtime_error);
    EXPECT_EQ(contents(target), "old");
    EXPECT_EQ(entries(), 1u) << "the temporary file is gone";
}

TEST_F(AtomicFileTest, ANewFileGetsThePermissionsNewFilesGetHere)
{
    const mode_t mask = ::umask(022);
    write(path("new.json"), "{}");
    ::umask(mask);
    struct stat st {};
    ASSERT_EQ(::stat(path("new.json").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_EQ(contents(path("new.json")), "{}");
}

TEST_F(AtomicFileTest, RefusalsNameTheReasonAndPrintNulsVisibly)
{
    const std::string withNul = path("a") + std::string(1, '\0') + "b.json";
    try {
        write(withNul, "x");
        FAIL() << "a path with a NUL was written";
    } catch (const ozk::FileWriteError& e) {
        EXPECT_NE(std::string(e.what()).find("a\\0b.json: the file name holds a NUL"), std::string::npos) << e.what();
    }
    EXPECT_THROW(write(path("missing/x.dxf"), "x"), ozk::FileWriteError);
    EXPECT_EQ(entries(), 0u);
}

// A save killed while it wrote (kill -9, the machine's out-of-memory killer) left its new file beside
// the drawing for ever, 139 MB of it after a large drawing.
TEST_F(AtomicFileTest, TheNextSaveRemovesWhatAKilledSaveLeft)
{
    const std::string target = path("plan.dxf");
    write(target, "old");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t saver = ::fork();
    ASSERT_GE(saver, 0);
    if (saver == 0) {
        ozk::writeFileAtomically(target, [&](std::FILE* f) {
            std::fputs("half of the new", f);
            std::fflush(f);
            [[maybe_unused]] const ssize_t n = ::write(ready[1], "x", 1);
            ::pause();
        });
        ::_exit(0);
    }
    char x = 0;
    ASSERT_EQ(::read(ready[0], &x, 1), 1);
    ::kill(saver, SIGKILL);
    ::waitpid(saver, nullptr, 0);
    ::close(ready[0]);
    ::close(ready[1]);
    ASSERT_EQ(entries(), 2u) << "the killed save left its file";

    // A save still running holds its file, and files of other names and of other drawings are no
    // save's leftovers: they stay.
    const std::set<std::string> others = {".plan.dxf.saving-1234567", ".plan.dxf.saved-123456",
                                          ".other.dxf.saving-123456"};
    for (const std::string& name : others)
        std::ofstream(m_dir / name) << "keep";
    const std::string running = (m_dir / ".plan.dxf.saving-runnin").string();
    std::ofstream(running) << "running";
    const int held = ::open(running.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    write(target, "new");
    ::close(held);
    std::set<std::string> expected = others;
    expected.insert({"plan.dxf", ".plan.dxf.saving-runnin"});
    EXPECT_EQ(names(), expected);
    EXPECT_EQ(contents(target), "new");
}

}  // namespace
