/*
 * Tests starting programs through platform::Process, finding running ones with
 * findProcessesByName, and the per-name InstanceLock. Each test gets its own scratch folder from
 * SetUp. Most tests start a copy of /bin/sleep under a pid-suffixed name so the name search can
 * single it out. A started process is terminate()d and then wait()ed, and the tests expect wait()
 * to give 128 plus the signal number for a killed program and the plain exit code otherwise. The
 * lock tests check that there is one holder per name, that a child of the holder does not keep the
 * lock, and that bad names, symlinks and missing folders give Error.
 */
#include "platform/instance_lock.h"
#include "platform/process.h"
#include "support/wait_until.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testsupport::waitUntil;

// A scratch folder per test; program names carry our pid so tests running
// in parallel on the same machine never see each other's processes.
class ProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The folder name joins the pid and the test's name, so two tests of one run, or two runs
        // at once, never share a folder; remove_all first clears anything an earlier run with the
        // same pid left behind.
        dir_ = fs::temp_directory_path() / ("vanta-process-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path copyOfSleep(const std::string& name)
    {
        const fs::path target = dir_ / name;
        // With default options copy_file throws when the target exists; the emptied folder and the
        // pid-suffixed names keep it from existing.
        fs::copy_file("/bin/sleep", target);
        return target;
    }

    // Example: with pid 4321, unique("vt") gives "vt4321", well inside 15 bytes, while
    // "vanta-long-program-name-" is already 24 characters before the pid.
    std::string unique(const std::string& stem) { return stem + std::to_string(::getpid()); }

    static std::string readFile(const fs::path& file)
    {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir_;
};

TEST_F(ProcessTest, FindsAStartedProgramByItsFileNameUntilItEnds)
{
    // One name that fits the kernel's 15-byte process name, one that does not.
    for (const std::string stem : {"vt", "vanta-long-program-name-"}) {
        const std::string name = unique(stem);
        SCOPED_TRACE(name);
        auto process = platform::Process::start(copyOfSleep(name), {"30"});
        ASSERT_TRUE(process);
        EXPECT_TRUE(waitUntil([&] { return platform::findProcessesByName(name).size() == 1; }, 5s));
        EXPECT_EQ(platform::findProcessesByName(name).at(0), process->pid());
        // Dropping the last character must match nothing, so the search compares whole names; for
        // the long name even the shortened name exceeds 15 bytes, so the kernel's short name alone
        // cannot decide it.
        EXPECT_TRUE(platform::findProcessesByName(name.substr(0, name.size() - 1)).empty());
        EXPECT_TRUE(process->running());
        EXPECT_TRUE(process->terminate());
        // The test expects terminate() to end the program by SIGKILL and wait() to report that as
        // 128 plus the signal number.
        EXPECT_EQ(process->wait(), 128 + SIGKILL);
        EXPECT_FALSE(process->running());
        // Once the program is reaped, a second terminate() has nothing to end and returns false.
        EXPECT_FALSE(process->terminate());
        EXPECT_TRUE(platform::findProcessesByName(name).empty());
    }
}

TEST_F(ProcessTest, ZombiesDoNotCount)
{
    const std::string name = unique("vz");
    auto process = platform::Process::start(copyOfSleep(name), {"30"});
    ASSERT_TRUE(process);
    ASSERT_TRUE(waitUntil([&] { return platform::findProcessesByName(name).size() == 1; }, 5s));
    ASSERT_TRUE(process->terminate());
    // Not reaped yet: the process is a zombie but must no longer be listed.
    EXPECT_TRUE(waitUntil([&] { return platform::findProcessesByName(name).empty(); }, 5s));
    // kill with signal 0 only checks that the pid exists, which still holds for an unreaped
    // zombie; this proves the listing skipped a process that is still there.
    EXPECT_EQ(::kill(process->pid(), 0), 0) << "still a zombie, not reaped";
    EXPECT_EQ(process->wait(), 128 + SIGKILL);
}

TEST_F(ProcessTest, ScriptIsFoundByItsProcessName)
{
    const std::string name = unique("vs");
    const fs::path script = dir_ / name;
    {
        std::ofstream out(script);
        out << "#!/bin/sh\nsleep 30\n";
    }
    // owner_all gives the owner read, write and execute, which is enough to run the script through
    // its #! line.
    fs::permissions(script, fs::perms::owner_all);
    auto process = platform::Process::start(script, {});
    ASSERT_TRUE(process);
    EXPECT_TRUE(waitUntil(
        [&] {
            // The script runs under /bin/sh, yet the search must find it under the script's file
            // name and return the pid that start() gave.
            const auto found = platform::findProcessesByName(name);
            return found.size() == 1 && found[0] == process->pid();
        },
        5s));
    process->terminate();
    process->wait();
}

// Arguments reach the program exactly as given: no shell ever reads them.
TEST_F(ProcessTest, ArgumentsArePassedLiterallyInTheGivenFolder)
{
    // After -c comes the script and then "sh" as $0, so the six strings after it are $1 onward;
    // the script writes the working folder and then each argument on its own line, and the empty
    // last one gives an empty line.
    const std::vector<std::string> args = {"-c",        "pwd > out.txt; printf '%s\\n' \"$@\" >> out.txt",
                                           "sh",        "plain",
                                           "two words", "; touch injected",
                                           "$(id)",     "\"q\"",
                                           ""};
    // The options start the program in dir_, which is why pwd prints that folder and out.txt lands
    // there.
    auto process = platform::Process::start("/bin/sh", args, {dir_, true});
    ASSERT_TRUE(process);
    EXPECT_EQ(process->wait(), 0);
    EXPECT_EQ(readFile(dir_ / "out.txt"),
              fs::canonical(dir_).string() + "\nplain\ntwo words\n; touch injected\n$(id)\n\"q\"\n\n");
    EXPECT_FALSE(fs::exists(dir_ / "injected"));
}

TEST_F(ProcessTest, MissingProgramDoesNotStart)
{
    EXPECT_FALSE(platform::Process::start(dir_ / "no-such-program", {}));
    EXPECT_FALSE(platform::Process::start("sleep", {"1"})) << "a bare name is never looked up in PATH";
}

TEST_F(ProcessTest, ExitCodeAndRunningAfterANormalEnd)
{
    auto process = platform::Process::start("/bin/sh", {"-c", "exit 7"});
    ASSERT_TRUE(process);
    // running() must turn false once the program has ended, before wait() is called; wait() then
    // still yields exit code 7.
    EXPECT_TRUE(waitUntil([&] { return !process->running(); }, 5s));
    EXPECT_EQ(process->wait(), 7);
}

TEST_F(ProcessTest, InstanceLockKeepsToOneHolder)
{
    std::optional<platform::InstanceLock> first;
    ASSERT_EQ(platform::InstanceLock::acquire("UniqueName", first, dir_), platform::InstanceLock::Result::Acquired);
    EXPECT_TRUE(fs::exists(dir_ / "UniqueName.lock"));

    std::optional<platform::InstanceLock> second;
    EXPECT_EQ(platform::InstanceLock::acquire("UniqueName", second, dir_),
              platform::InstanceLock::Result::HeldElsewhere);
    // A refused acquire leaves the optional empty.
    EXPECT_FALSE(second);
    // Another name is another lock.
    EXPECT_EQ(platform::InstanceLock::acquire("OtherName", second, dir_), platform::InstanceLock::Result::Acquired);
    // Dropping the OtherName lock empties second again for the acquire further down.
    second.reset();

    // A program started by the holder must not inherit the lock.
    auto child = platform::Process::start("/bin/sleep", {"30"});
    ASSERT_TRUE(child);
    // The sleep child keeps running while first releases; had the child inherited the lock, the
    // acquire below would get HeldElsewhere.
    first.reset();
    EXPECT_EQ(platform::InstanceLock::acquire("UniqueName", second, dir_), platform::InstanceLock::Result::Acquired);
    child->terminate();
    child->wait();
}

TEST_F(ProcessTest, InstanceLockRefusesSymlinksAndOddNames)
{
    fs::create_symlink(dir_ / "elsewhere", dir_ / "Linked.lock");
    std::optional<platform::InstanceLock> lock;
    EXPECT_EQ(platform::InstanceLock::acquire("Linked", lock, dir_), platform::InstanceLock::Result::Error);
    // The symlink's target must not be created: acquire refuses the link instead of following it.
    EXPECT_FALSE(fs::exists(dir_ / "elsewhere"));
    EXPECT_EQ(platform::InstanceLock::acquire("", lock, dir_), platform::InstanceLock::Result::Error);
    EXPECT_EQ(platform::InstanceLock::acquire("a/b", lock, dir_), platform::InstanceLock::Result::Error);
    EXPECT_EQ(platform::InstanceLock::acquire("x", lock, dir_ / "missing"), platform::InstanceLock::Result::Error);
}

} // namespace
